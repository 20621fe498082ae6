// Per-source-format transforms of the RGB family, the YUV sources and Y8,
// both families: (destination, source, pixel count, OutputFormat code)
// around the one route of pixel_count_routes.h.
#include "interface/pixel_count_routes.h"
#include "ostrel/legacy_transform.h"
#include "ostrel/transform_rgb_yuv.h"

using ostrel::interface::PixelCountSource;
using ostrel::interface::RoutePixelCount;

#define OSTREL_COUNT_PARAMS \
  (void* destination, const void* source, uint32_t pixelCount, uint32_t outputFormat)
#define OSTREL_COUNT_ARGS(kind) \
  (PixelCountSource::kind, destination, source, pixelCount, outputFormat)
#define OSTREL_COUNT_TRANSFORMS(Name, kind) \
  OSTREL_EXPORT_PAIR_BY_FAMILY(Name, RoutePixelCount, OSTREL_COUNT_PARAMS, OSTREL_COUNT_ARGS(kind))
#define OSTREL_MAIN_COUNT_TRANSFORM(Name, kind) \
  OSTREL_MAIN_EXPORT(Name, RoutePixelCount, OSTREL_COUNT_PARAMS, OSTREL_COUNT_ARGS(kind))

extern "C" {

OSTREL_COUNT_TRANSFORMS(RGB8ImageTransform, kRgb8)
OSTREL_MAIN_COUNT_TRANSFORM(BGR8ImageTransform, kBgr8)
OSTREL_COUNT_TRANSFORMS(RGBA8ImageTransform, kRgba8)
OSTREL_MAIN_COUNT_TRANSFORM(BGRA8ImageTransform, kBgra8)
OSTREL_COUNT_TRANSFORMS(YUV444ImageTransform, kYuv444)
OSTREL_COUNT_TRANSFORMS(YUV422ImageTransform, kYuv422)
OSTREL_COUNT_TRANSFORMS(YUV411ImageTransform, kYuv411)
OSTREL_COUNT_TRANSFORMS(Y8ImageTransform, kY8)

}  // extern "C"
