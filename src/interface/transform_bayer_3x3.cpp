// The 8-bit Bayer transform with 3x3 bilinear interpolation.
#include <iterator>

#include "bayer/demosaic3x3.h"
#include "interface/guard.h"
#include "interface/transform_common.h"
#include "ostrel/transform_bayer.h"

namespace ostrel::interface {
namespace {

// Converts an 8-bit Bayer image by looking up a kernel in a constant table indexed by output code
// and running it once. The entry refuses null pointers, odd or zero sizes and unknown patterns
// first, then finds the table row, whose bytes per pixel the size check needs. The kernel receives
// the pattern renumbered by KernelPatternCode, and its false result becomes
// OSL_ERR_INTERNAL_FAULT. Rows are found by position, so their order must follow the output codes.
struct Row3x3 {
  bayer::Demosaic3x3Kernel kernel;
  std::uint32_t bytesPerPixel;
};

// Support matrix by output code; a null kernel is a code without a row.
constexpr Row3x3 kRows3x3[] = {
    {bayer::Demosaic3x3Raw8ToMono8, 1},        // 0 MONO8
    {bayer::Demosaic3x3Raw8ToBgr24, 3},        // 1 BGR24
    {bayer::Demosaic3x3Raw8ToBgra32, 4},       // 2 BGRA32
    {bayer::Demosaic3x3Raw8ToRgb24, 3},        // 3 RGB24
    {bayer::Demosaic3x3Raw8ToRgba32, 4},       // 4 RGBA32
    {bayer::Demosaic3x3Raw8ToMono8Rec709, 1},  // 5 MONO8_REC709
    {nullptr, 0},                              // 6 YUV422: no row
    {bayer::Demosaic3x3Raw8ToMono16, 2},       // 7 MONO16
    {bayer::Demosaic3x3Raw8ToMono16Rec709, 2}, // 8 MONO16_REC709
};

}  // namespace
}  // namespace ostrel::interface

extern "C" OSL_API OslErrorCode OslRaw8ImageTransform_3x3(void* destination, const void* source,
                                                          uint32_t width, uint32_t height,
                                                          uint32_t outputFormat,
                                                          uint32_t bayerPattern) {
  using namespace ostrel::interface;
  return GuardMain([&]() -> OslErrorCode {
    if (destination == nullptr || source == nullptr) return OSL_ERR_BAD_PARAMETER;
    if (!IsEvenNonZeroSize(width, height)) return OSL_ERR_BAD_PARAMETER;
    if (!IsAcceptedPattern(bayerPattern)) return OSL_ERR_BAD_PARAMETER;
    // The bound is tested first so that the table is not indexed past its end: code 9 stops there,
    // while code 6 is in range and stops at its null kernel. Both give the same status.
    if (outputFormat >= std::size(kRows3x3) || kRows3x3[outputFormat].kernel == nullptr) {
      return OSL_ERR_NOT_IMPLEMENTED;
    }
    const Row3x3& row = kRows3x3[outputFormat];
    // The limit depends on the chosen output, so this check can only run once the row is known.
    if (!ImageBytesRepresentable(width, height, row.bytesPerPixel)) return OSL_ERR_BAD_PARAMETER;
    const bool done = row.kernel(static_cast<std::uint8_t*>(destination),
                                 static_cast<const std::uint8_t*>(source), width, height,
                                 KernelPatternCode(bayerPattern));
    return done ? OSL_ERR_SUCCESS : OSL_ERR_INTERNAL_FAULT;
  });
}
