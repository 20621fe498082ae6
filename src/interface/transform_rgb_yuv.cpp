// Main-family per-source-format transforms of the RGB family, the YUV
// sources and Y8: (destination, source, pixel count, OutputFormat code).
// Checks run in order - null pointers, the family's size rule (-7), the
// output code (-17), the row's own condition - and nothing is written before
// they pass. A false kernel result gives -1.
#include "ostrel/transform_rgb_yuv.h"

#include "interface/guard.h"
#include "interface/pixel_count_routes.h"

namespace ostrel::interface {
namespace {

// Converts runs of pixels from RGB, YUV and Y8 sources by looking up a route for the source and
// output code and running it over the count. The exported entries only name their source; one
// shared runner checks the pointers, applies the source's count rule, finds the route and turns
// its result into a status. One rule depends on both source and output, Y8 to YUV422, and is
// therefore tested apart from the count rule.
bool CountAccepted(PixelCountSource source, std::uint32_t n) noexcept {
  switch (source) {
    case PixelCountSource::kYuv422:
      // The lower bound is there to refuse 0, which would pass the parity test: 2 and 6 are
      // accepted, 0 and 7 are not.
      return n >= 2 && n % 2 == 0;
    case PixelCountSource::kYuv411:
      // The count must be a multiple of four, so the lower bound again matters only for 0: 4 and 8
      // pass, 2 and 6 fail.
      return n >= 2 && n % 4 == 0;
    case PixelCountSource::kY8:
      return n != 0;
    default:
      return true;  // RGB family, YUV 4:4:4: a count of 0 is accepted
  }
}

// Declared noexcept, so nothing may throw outside the GuardMain call.
OslErrorCode RunPixelCountTransform(PixelCountSource source, void* destination,
                                    const void* sourceData, std::uint32_t pixelCount,
                                    std::uint32_t outputFormat) noexcept {
  return GuardMain([&]() -> OslErrorCode {
    if (destination == nullptr || sourceData == nullptr) return OSL_ERR_BAD_PARAMETER;
    if (!CountAccepted(source, pixelCount)) return OSL_ERR_BAD_PARAMETER;
    // The lookup follows the count rule, so a bad count is reported even when the output code is
    // unsupported as well.
    const PixelCountRoute* route = FindPixelCountRoute(source, outputFormat);
    if (route == nullptr) return OSL_ERR_NOT_IMPLEMENTED;
    // YUV 4:2:2 output is written in whole pixel pairs.
    if (source == PixelCountSource::kY8 && outputFormat == YUV422 && pixelCount % 2 != 0) {
      // An odd Y8 count such as 5 passes the Y8 count rule and is valid for the other outputs that
      // have a route; only this pairing refuses it.
      return OSL_ERR_BAD_PARAMETER;
    }
    // The route's result is the only sign of failure once the checks have passed.
    return RunPixelCountRoute(*route, destination, sourceData, pixelCount) ? OSL_ERR_SUCCESS
                                                                           : OSL_ERR_INTERNAL_FAULT;
  });
}

}  // namespace
}  // namespace ostrel::interface

using ostrel::interface::PixelCountSource;
using ostrel::interface::RunPixelCountTransform;

extern "C" {

// For this and the other RGB-family sources a count of 0 is not refused; it goes on to the route
// lookup, so an unsupported code still gives OSL_ERR_NOT_IMPLEMENTED.
OSL_API OslErrorCode OslRGB8ImageTransform(void* destination, const void* source,
                                           uint32_t pixelCount, uint32_t outputFormat) {
  return RunPixelCountTransform(PixelCountSource::kRgb8, destination, source, pixelCount,
                                outputFormat);
}

OSL_API OslErrorCode OslBGR8ImageTransform(void* destination, const void* source,
                                           uint32_t pixelCount, uint32_t outputFormat) {
  return RunPixelCountTransform(PixelCountSource::kBgr8, destination, source, pixelCount,
                                outputFormat);
}

OSL_API OslErrorCode OslRGBA8ImageTransform(void* destination, const void* source,
                                            uint32_t pixelCount, uint32_t outputFormat) {
  return RunPixelCountTransform(PixelCountSource::kRgba8, destination, source, pixelCount,
                                outputFormat);
}

OSL_API OslErrorCode OslBGRA8ImageTransform(void* destination, const void* source,
                                            uint32_t pixelCount, uint32_t outputFormat) {
  return RunPixelCountTransform(PixelCountSource::kBgra8, destination, source, pixelCount,
                                outputFormat);
}

// Follows the RGB family's count rule, not that of the two subsampled YUV sources: 0 and odd
// counts are accepted.
OSL_API OslErrorCode OslYUV444ImageTransform(void* destination, const void* source,
                                             uint32_t pixelCount, uint32_t outputFormat) {
  return RunPixelCountTransform(PixelCountSource::kYuv444, destination, source, pixelCount,
                                outputFormat);
}

OSL_API OslErrorCode OslYUV422ImageTransform(void* destination, const void* source,
                                             uint32_t pixelCount, uint32_t outputFormat) {
  return RunPixelCountTransform(PixelCountSource::kYuv422, destination, source, pixelCount,
                                outputFormat);
}

// Stricter than the 4:2:2 entry: a count of 6 is accepted there but refused here.
OSL_API OslErrorCode OslYUV411ImageTransform(void* destination, const void* source,
                                             uint32_t pixelCount, uint32_t outputFormat) {
  return RunPixelCountTransform(PixelCountSource::kYuv411, destination, source, pixelCount,
                                outputFormat);
}

// Refuses a count of 0, and an odd count only when the output is YUV422.
OSL_API OslErrorCode OslY8ImageTransform(void* destination, const void* source, uint32_t pixelCount,
                                         uint32_t outputFormat) {
  return RunPixelCountTransform(PixelCountSource::kY8, destination, source, pixelCount,
                                outputFormat);
}

}  // extern "C"
