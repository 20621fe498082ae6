// Routes of the plane-splitting exports.
#include "interface/plane_routing.h"

#include "convert/plane_split.h"

namespace ostrel::interface::geometry {

namespace {

// Sizes the main family refuses: YUV 4:2:2 needs an even width (and, without
// luma, at least 2 x 2 pixels), YUV 4:1:1 a width that is a multiple of 4,
// and YUV 4:4:4 without luma a non-empty image.
template <PlaneSource kSource, bool kWithLuma>
constexpr bool MainFamilyAcceptsSize(std::uint32_t width, std::uint32_t height) noexcept {
  switch (kSource) {
    case PlaneSource::kYuv444:
      return kWithLuma || (width != 0 && height != 0);
    case PlaneSource::kYuv422:
      // As the width is already even, width >= 2 just rules out zero. An image of 640 x 1 is
      // refused without luma because of its height, but accepted with luma.
      return width % 2u == 0 && (kWithLuma || (width >= 2 && height >= 2));
    case PlaneSource::kYuv411:
      // The height plays no part here. A width of 6 leaves 2 and is refused, while a width of 0
      // leaves nothing and is accepted.
      return width % 4u == 0;
    case PlaneSource::kRgb8:
      return true;
  }
  return false;
}

// The choice is made at compile time, so each instance contains a single converter call. Without
// luma the luma argument is dropped, since those converters have no parameter for it.
template <PlaneSource kSource, bool kWithLuma>
void Split(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue, std::uint8_t* luma,
           const std::uint8_t* source, std::uint32_t width, std::uint32_t height) noexcept {
  // The RGB8 branch below does not look at kWithLuma, so without this line a call without luma
  // would compile and pass a null luma plane.
  static_assert(kWithLuma || kSource != PlaneSource::kRgb8, "RGB8 splits with a luma plane");
  if constexpr (kSource == PlaneSource::kRgb8) {
    convert::SplitPlanesRgb8WithY(red, green, blue, luma, source, width, height);
  } else if constexpr (kSource == PlaneSource::kYuv444) {
    if constexpr (kWithLuma) {
      convert::SplitPlanesYuv444WithY(red, green, blue, luma, source, width, height);
    } else {
      convert::SplitPlanesYuv444(red, green, blue, source, width, height);
    }
  } else if constexpr (kSource == PlaneSource::kYuv422) {
    if constexpr (kWithLuma) {
      convert::SplitPlanesYuv422WithY(red, green, blue, luma, source, width, height);
    } else {
      convert::SplitPlanesYuv422(red, green, blue, source, width, height);
    }
  } else {
    // This last branch stands for YUV 4:1:1 without naming it, so a new PlaneSource value would
    // land here unless it gets a branch of its own.
    if constexpr (kWithLuma) {
      convert::SplitPlanesYuv411WithY(red, green, blue, luma, source, width, height);
    } else {
      convert::SplitPlanesYuv411(red, green, blue, source, width, height);
    }
  }
}

}  // namespace

// The checks follow the order of the arguments and stop at the first failure, so a call with both
// red and source null reports 1. The planes are touched just after all checks have passed.
template <class Family, PlaneSource kSource, bool kWithLuma>
Verdict RouteSplitPlanes(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                         std::uint8_t* luma, const std::uint8_t* source, std::uint32_t width,
                         std::uint32_t height) noexcept {
  if (red == nullptr) return BadArgument(1);
  if (green == nullptr) return BadArgument(2);
  if (blue == nullptr) return BadArgument(3);
  // The luma plane is never required.
  if (source == nullptr) return BadArgument(kWithLuma ? 5 : 4);
  // For the older family this block is discarded at compile time, so its sizes reach the
  // converters as given.
  if constexpr (Family::kIsMain) {
    if (!MainFamilyAcceptsSize<kSource, kWithLuma>(width, height)) {
      // The number is the position of width, also when the height caused the refusal, as with 640
      // x 1 for YUV 4:2:2 without luma.
      return BadArgument(kWithLuma ? 6 : 5);
    }
  }
  Split<kSource, kWithLuma>(red, green, blue, luma, source, width, height);
  return Done();
}

// The template body lives in this source file and the header only declares it. A combination that
// is not instantiated here compiles in the exports but fails at link time.
#define OSTREL_PLANES_INSTANTIATE(Family, Source, WithLuma)                                 \
  template Verdict RouteSplitPlanes<Family, PlaneSource::Source, WithLuma>(                 \
      std::uint8_t*, std::uint8_t*, std::uint8_t*, std::uint8_t*, const std::uint8_t*,      \
      std::uint32_t, std::uint32_t) noexcept;
// RGB8 without luma must stay off this list, because instantiating it would trigger the
// static_assert in Split.
#define OSTREL_PLANES_INSTANTIATE_FAMILY(Family)      \
  OSTREL_PLANES_INSTANTIATE(Family, kYuv444, false) \
  OSTREL_PLANES_INSTANTIATE(Family, kYuv422, false) \
  OSTREL_PLANES_INSTANTIATE(Family, kYuv411, false) \
  OSTREL_PLANES_INSTANTIATE(Family, kYuv444, true)  \
  OSTREL_PLANES_INSTANTIATE(Family, kYuv422, true)  \
  OSTREL_PLANES_INSTANTIATE(Family, kYuv411, true)  \
  OSTREL_PLANES_INSTANTIATE(Family, kRgb8, true)
OSTREL_PLANES_INSTANTIATE_FAMILY(MainFamily)
OSTREL_PLANES_INSTANTIATE_FAMILY(LegacyFamily)
#undef OSTREL_PLANES_INSTANTIATE_FAMILY
#undef OSTREL_PLANES_INSTANTIATE

}  // namespace ostrel::interface::geometry
