// Plane-splitting exports of both families around the shared route.
#include "interface/plane_routing.h"
#include "ostrel/geometry.h"

namespace route = ostrel::interface::geometry;
using ostrel::interface::Verdict;
using route::PlaneSource;

// Routes of one source, without and with the luma plane.
#define OSTREL_PLANE_ROUTES(Source)                                                  \
  template <class Family>                                                           \
  Verdict Route##Source##Planes(uint8_t* red, uint8_t* green, uint8_t* blue,        \
                                const uint8_t* source, uint32_t width,              \
                                uint32_t height) noexcept {                         \
    return route::RouteSplitPlanes<Family, PlaneSource::k##Source, false>(          \
        red, green, blue, nullptr, source, width, height);                          \
  }
// The luma pointer is handed on as given, and null is allowed for it. It shifts source from fourth
// to fifth place in the argument list, which matters to the older family because its status
// carries the position of the invalid argument.
#define OSTREL_PLANE_ROUTES_WITH_LUMA(Source)                                        \
  template <class Family>                                                           \
  Verdict Route##Source##PlanesWithLuma(uint8_t* red, uint8_t* green, uint8_t* blue, \
                                        uint8_t* luma, const uint8_t* source,       \
                                        uint32_t width, uint32_t height) noexcept {  \
    return route::RouteSplitPlanes<Family, PlaneSource::k##Source, true>(           \
        red, green, blue, luma, source, width, height);                             \
  }

namespace {
// The export macros append only the family to a route's name, while RouteSplitPlanes takes three
// template arguments; these wrappers fix the other two. They stand before the extern "C" block
// because a template cannot have C linkage. The macro argument is pasted into both the wrapper's
// name and the enumerator, so it must match a PlaneSource name without its k.
OSTREL_PLANE_ROUTES(Yuv444)
OSTREL_PLANE_ROUTES(Yuv422)
OSTREL_PLANE_ROUTES(Yuv411)
OSTREL_PLANE_ROUTES_WITH_LUMA(Yuv444)
OSTREL_PLANE_ROUTES_WITH_LUMA(Yuv422)
OSTREL_PLANE_ROUTES_WITH_LUMA(Yuv411)
OSTREL_PLANE_ROUTES_WITH_LUMA(Rgb8)
}  // namespace

// The outer parentheses keep the commas inside one macro argument and also serve as the parameter
// list of the generated function.
#define OSTREL_PLANE_PARAMS                                                  \
  (uint8_t * red, uint8_t * green, uint8_t * blue, const uint8_t* source, \
   uint32_t width, uint32_t height)
// These names are resolved inside the generated function, so they must match OSTREL_PLANE_PARAMS
// in spelling and order.
#define OSTREL_PLANE_ARGS (red, green, blue, source, width, height)
#define OSTREL_LUMA_PLANE_PARAMS                                                         \
  (uint8_t * red, uint8_t * green, uint8_t * blue, uint8_t * luma, const uint8_t* source, \
   uint32_t width, uint32_t height)
// Passing red, green and blue in another order would still compile, since all the planes have the
// same type.
#define OSTREL_LUMA_PLANE_ARGS (red, green, blue, luma, source, width, height)

extern "C" {

// Each use defines two functions, here OslYUV444ToRGBPlanes and HTX_YUV444ToRGBPlanes, with the
// same parameters. The wrapper is instantiated once per family, and its Verdict becomes that
// family's status: BadArgument(2) turns into -7 for the first and 0x88000003 for the second.
OSTREL_EXPORT_PAIR_BY_FAMILY(YUV444ToRGBPlanes, RouteYuv444Planes, OSTREL_PLANE_PARAMS,
                                      OSTREL_PLANE_ARGS)
OSTREL_EXPORT_PAIR_BY_FAMILY(YUV422ToRGBPlanes, RouteYuv422Planes, OSTREL_PLANE_PARAMS,
                                      OSTREL_PLANE_ARGS)
OSTREL_EXPORT_PAIR_BY_FAMILY(YUV411ToRGBPlanes, RouteYuv411Planes, OSTREL_PLANE_PARAMS,
                                      OSTREL_PLANE_ARGS)
OSTREL_EXPORT_PAIR_BY_FAMILY(YUV444ToRGBYPlanes, RouteYuv444PlanesWithLuma,
                                      OSTREL_LUMA_PLANE_PARAMS, OSTREL_LUMA_PLANE_ARGS)
OSTREL_EXPORT_PAIR_BY_FAMILY(YUV422ToRGBYPlanes, RouteYuv422PlanesWithLuma,
                                      OSTREL_LUMA_PLANE_PARAMS, OSTREL_LUMA_PLANE_ARGS)
OSTREL_EXPORT_PAIR_BY_FAMILY(YUV411ToRGBYPlanes, RouteYuv411PlanesWithLuma,
                                      OSTREL_LUMA_PLANE_PARAMS, OSTREL_LUMA_PLANE_ARGS)
OSTREL_EXPORT_PAIR_BY_FAMILY(RGB8ToRGBYPlanes, RouteRgb8PlanesWithLuma,
                                      OSTREL_LUMA_PLANE_PARAMS, OSTREL_LUMA_PLANE_ARGS)

}  // extern "C"
