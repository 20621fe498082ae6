// The 2x2 Bayer transforms of the 16-bit little-endian and the packed
// (12Packed, 12p, 10p) sources.
#include <cstddef>
#include <cstdint>

#include "bayer/demosaic2x2_kernels.h"
#include "bayer/demosaic2x2_packed_kernels.h"
#include "interface/guard.h"
#include "interface/transform_common.h"
#include "ostrel/transform_bayer.h"

namespace ostrel::interface {
namespace {

namespace b = ostrel::bayer;

// One row of a support matrix. A row with checksDepth serves only callers
// whose bits-used argument equals the source depth.
struct BayerRow {
  // Rows are matched by this value and not by position, so their order within a table is free.
  std::uint32_t output;
  b::Demosaic2x2Kernel kernel;
  // Size of one output pixel, used only for the size check; the kernel is not given it. RGB24 has
  // three one-byte channels, hence 3, and BGRA16 four two-byte channels, hence 8.
  std::uint32_t bytesPerPixel;
  bool checksDepth;
};

// Shared check order: pointers, sizes, pattern (all -7), the range bound and
// the row lookup (-17), the row's depth condition (-17). The kernels report
// nothing back, so an accepted call succeeds.
template <std::size_t N>
OslErrorCode RunBayer2x2(const BayerRow (&rows)[N], std::uint32_t maxOutput, std::uint32_t depth,
                         void* destination, const void* source, std::uint32_t width,
                         std::uint32_t height, std::uint32_t output, std::uint32_t pattern,
                         std::uint32_t bitsUsed) {
  // Argument errors come before any table work, so a bad pattern combined with an unsupported
  // output code answers OSL_ERR_BAD_PARAMETER and not OSL_ERR_NOT_IMPLEMENTED.
  if (destination == nullptr || source == nullptr) return OSL_ERR_BAD_PARAMETER;
  if (!IsEvenNonZeroSize(width, height)) return OSL_ERR_BAD_PARAMETER;
  if (!IsAcceptedPattern(pattern)) return OSL_ERR_BAD_PARAMETER;
  // A new row whose code lies above the bound stays unreachable until the export that uses the
  // table passes a higher maxOutput.
  if (output > maxOutput) return OSL_ERR_NOT_IMPLEMENTED;
  const BayerRow* row = nullptr;
  for (const BayerRow& candidate : rows) {
    // The scan runs on after a match, so the last of several equal codes would win; the tables
    // name each output once.
    if (candidate.output == output) row = &candidate;
  }
  if (row == nullptr) return OSL_ERR_NOT_IMPLEMENTED;
  // With depth 12 and bitsUsed 10, a BGR12 request stops here, while MONO12_REC601 goes on because
  // its row leaves checksDepth false.
  if (row->checksDepth && bitsUsed != depth) return OSL_ERR_NOT_IMPLEMENTED;
  // This size check has to wait for the row, which supplies the bytes per pixel. An image that is
  // too large is therefore reported only when its output code and depth are served.
  if (!ImageBytesRepresentable(width, height, row->bytesPerPixel)) return OSL_ERR_BAD_PARAMETER;
  // The caller's pattern is translated into the kernels' own code only after IsAcceptedPattern has
  // passed it. Nothing is written to the destination before this call.
  row->kernel(static_cast<std::uint8_t*>(destination), static_cast<const std::uint8_t*>(source),
              width, height, KernelPatternCode(pattern));
  return OSL_ERR_SUCCESS;
}

// No row here checks the depth, in keeping with an export that has no bits-used parameter.
const BayerRow kRaw16Rows[] = {
    {MONO8, b::Demosaic2x2Raw16ToMono8_Le, 1, false},
    {BGR24, b::Demosaic2x2Raw16ToBgr24_Le, 3, false},
    {BGRA32, b::Demosaic2x2Raw16ToBgra32_Le, 4, false},
    {RGB24, b::Demosaic2x2Raw16ToRgb24_Le, 3, false},
    {RGBA32, b::Demosaic2x2Raw16ToRgba32_Le, 4, false},
    {MONO8_REC709, b::Demosaic2x2Raw16ToMono8Rec709_Le, 1, false},
    {MONO16, b::Demosaic2x2Raw16ToMono16_Le, 2, false},
    {MONO16_REC709, b::Demosaic2x2Raw16ToMono16Rec709_Le, 2, false},
    {BGR48, b::Demosaic2x2Raw16ToBgr48_Le, 6, false},
    {RGB48, b::Demosaic2x2Raw16ToRgb48_Le, 6, false},
    {BGRA16, b::Demosaic2x2Raw16ToBgra16_Le, 8, false},
    {RGBA16, b::Demosaic2x2Raw16ToRgba16_Le, 8, false},
};

// Each 12-bit sample takes two bytes in the output, so BGR12 counts 3 x 2 = 6 bytes and BGRA12 4 x
// 2 = 8. Only the four 12-bit colour outputs depend on bitsUsed; the 8-bit and mono rows accept
// any value.
const BayerRow kRaw12Rows[] = {
    {MONO8, b::Demosaic2x2Raw12ToMono8, 1, false},
    {BGR24, b::Demosaic2x2Raw12ToBgr24, 3, false},
    {BGRA32, b::Demosaic2x2Raw12ToBgra32, 4, false},
    {RGB24, b::Demosaic2x2Raw12ToRgb24, 3, false},
    {RGBA32, b::Demosaic2x2Raw12ToRgba32, 4, false},
    {MONO8_REC709, b::Demosaic2x2Raw12ToMono8Rec709, 1, false},
    {MONO12_REC601, b::Demosaic2x2Raw12ToMono12Rec601, 2, false},
    {MONO12_REC709, b::Demosaic2x2Raw12ToMono12Rec709, 2, false},
    {BGR12, b::Demosaic2x2Raw12ToBgr12, 6, true},
    {BGRA12, b::Demosaic2x2Raw12ToBgra12, 8, true},
    {RGB12, b::Demosaic2x2Raw12ToRgb12, 6, true},
    {RGBA12, b::Demosaic2x2Raw12ToRgba12, 8, true},
};

// Output codes, byte sizes and depth flags equal those of kRaw12Rows; only the kernels differ,
// because the source packing does.
const BayerRow kRaw12pRows[] = {
    {MONO8, b::Demosaic2x2Raw12pToMono8, 1, false},
    {BGR24, b::Demosaic2x2Raw12pToBgr24, 3, false},
    {BGRA32, b::Demosaic2x2Raw12pToBgra32, 4, false},
    {RGB24, b::Demosaic2x2Raw12pToRgb24, 3, false},
    {RGBA32, b::Demosaic2x2Raw12pToRgba32, 4, false},
    {MONO8_REC709, b::Demosaic2x2Raw12pToMono8Rec709, 1, false},
    {MONO12_REC601, b::Demosaic2x2Raw12pToMono12Rec601, 2, false},
    {MONO12_REC709, b::Demosaic2x2Raw12pToMono12Rec709, 2, false},
    {BGR12, b::Demosaic2x2Raw12pToBgr12, 6, true},
    {BGRA12, b::Demosaic2x2Raw12pToBgra12, 8, true},
    {RGB12, b::Demosaic2x2Raw12pToRgb12, 6, true},
    {RGBA12, b::Demosaic2x2Raw12pToRgba12, 8, true},
};

// The deep outputs here are the 10-bit ones, again at two bytes per sample. A 12-bit code such as
// RGB12 has no row and is answered with OSL_ERR_NOT_IMPLEMENTED.
const BayerRow kRaw10pRows[] = {
    {MONO8, b::Demosaic2x2Raw10pToMono8, 1, false},
    {BGR24, b::Demosaic2x2Raw10pToBgr24, 3, false},
    {BGRA32, b::Demosaic2x2Raw10pToBgra32, 4, false},
    {RGB24, b::Demosaic2x2Raw10pToRgb24, 3, false},
    {RGBA32, b::Demosaic2x2Raw10pToRgba32, 4, false},
    {MONO8_REC709, b::Demosaic2x2Raw10pToMono8Rec709, 1, false},
    {MONO10_REC601, b::Demosaic2x2Raw10pToMono10Rec601, 2, false},
    {MONO10_REC709, b::Demosaic2x2Raw10pToMono10Rec709, 2, false},
    {BGR10, b::Demosaic2x2Raw10pToBgr10, 6, true},
    {BGRA10, b::Demosaic2x2Raw10pToBgra10, 8, true},
    {RGB10, b::Demosaic2x2Raw10pToRgb10, 6, true},
    {RGBA10, b::Demosaic2x2Raw10pToRgba10, 8, true},
};

}  // namespace
}  // namespace ostrel::interface

using ostrel::interface::GuardMain;
using ostrel::interface::RunBayer2x2;

// Callers cannot state a bit depth here, so 16 is passed both as the source depth and as the bits
// used. The two would agree even if a row of kRaw16Rows were made to check them.
extern "C" OSL_API OslErrorCode OslRaw16ImageTransform(void* destination, const void* source,
                                                       uint32_t width, uint32_t height,
                                                       uint32_t outputFormat,
                                                       uint32_t bayerPattern) {
  // The lambda captures by reference, which holds because GuardMain's result is returned from this
  // same call while the parameters are still alive.
  return GuardMain([&] {
    return RunBayer2x2(ostrel::interface::kRaw16Rows, RGBA16, 16, destination, source, width,
                       height, outputFormat, bayerPattern, 16);
  });
}

// The value of bitsUsed is passed on untested; it matters only once a row with checksDepth has
// been found. A call with bitsUsed 0 still converts to RGB24 but is refused for RGB12.
extern "C" OSL_API OslErrorCode OslRaw12ImageTransform(void* destination, const void* source,
                                                       uint32_t width, uint32_t height,
                                                       uint32_t outputFormat, uint32_t bayerPattern,
                                                       uint32_t bitsUsed) {
  return GuardMain([&] {
    return RunBayer2x2(ostrel::interface::kRaw12Rows, RGBA12, 12, destination, source, width,
                       height, outputFormat, bayerPattern, bitsUsed);
  });
}

// Table and kernels are the only difference from OslRaw12ImageTransform: the bound RGBA12 and the
// depth 12 are the same, so both accept the same requests.
extern "C" OSL_API OslErrorCode OslRaw12pImageTransform(void* destination, const void* source,
                                                        uint32_t width, uint32_t height,
                                                        uint32_t outputFormat,
                                                        uint32_t bayerPattern, uint32_t bitsUsed) {
  return GuardMain([&] {
    return RunBayer2x2(ostrel::interface::kRaw12pRows, RGBA12, 12, destination, source, width,
                       height, outputFormat, bayerPattern, bitsUsed);
  });
}

// Bound and depth change together with the table. With bitsUsed 12, RGB10 is refused because the
// depth is 10, while MONO10_REC709 is still converted.
extern "C" OSL_API OslErrorCode OslRaw10pImageTransform(void* destination, const void* source,
                                                        uint32_t width, uint32_t height,
                                                        uint32_t outputFormat,
                                                        uint32_t bayerPattern, uint32_t bitsUsed) {
  return GuardMain([&] {
    return RunBayer2x2(ostrel::interface::kRaw10pRows, RGBA10, 10, destination, source, width,
                       height, outputFormat, bayerPattern, bitsUsed);
  });
}
