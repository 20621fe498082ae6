// Kernel choice of the colour-matrix path, by source layout, depth and
// output code.
#include "interface/color_matrix_path.h"

#include <cstdint>

#include "bayer/color_correction.h"
#include "bayer/color_matrix.h"
#include "bayer/demosaic2x2_legacy.h"
#include "interface/transform_common.h"
#include "model/output_format_select.h"
#include "model/output_formats.h"

namespace ostrel::interface {
namespace {

using bayer::ColorCorrectionKind;
using bayer::ColorMatrixBayerKernel;
using bayer::ColorMatrixPixelKernel;
using bayer::IntMatrixRecord;

// 8-bit Bayer. Mono8, BGR24 and the Rec.709 luma give the bytes of the
// kind-2 record-applying kernels, through the matrix kernels' 16-pixel path.
constexpr auto kRaw8 = MakeSupportMatrix<ColorMatrixBayerKernel, MONO8_REC709 + 1>({
    {MONO8, &bayer::ColorMatrixRaw8ToMono8},
    {BGR24, &bayer::ColorMatrixRaw8ToBgr24},
    {RGB24, &bayer::ColorMatrixRaw8ToRgb24},
    {MONO8_REC709, &bayer::ColorMatrixRaw8ToMono8Rec709},
});

// 16-bit Bayer: the bits used an output needs (0: any). The 8-bit outputs
// and BGR48 take any; every other word output only its own depth.
constexpr std::uint32_t Raw16BitsUsed(std::uint32_t code) noexcept {
  return model::BytesPerSample(code) == 1 || code == BGR48
             ? 0u
             : model::OutputFormatTraits(code).significantBits;
}

// The 16-bit Bayer route: the output's kernel, its bits-used condition, then
// the sample layout of the record. Byte order 1 is big-endian, any other
// value little-endian; alignment 1 (significant bits in the low bits)
// moves the samples up by 16 - bits used, which needs bits used 8..16, and
// any other alignment takes the words as they are. BGR48 takes bits used
// 8..16 only.
OslErrorCode RunRaw16(std::uint32_t code, const OslImage& source, const OslImage& destination,
                      std::uint32_t pattern, const IntMatrixRecord& record) noexcept {
  const OslPixelInfo& info = source.imageInfo.pixelInfo;
  const bayer::ColorMatrixRaw16Kernel littleEndian = bayer::kColorMatrixRaw16Le.Find(code);
  if (littleEndian == nullptr) return OSL_ERR_BAD_PARAMETER;
  const std::uint32_t bitsUsed = Raw16BitsUsed(code);
  if (bitsUsed != 0 && bitsUsed != info.bitsUsed) return OSL_ERR_NOT_IMPLEMENTED;
  const bool lowBits = info.alignment == 1;
  const bool bitsUsedInRange = info.bitsUsed >= 8 && info.bitsUsed <= 16;
  if ((lowBits || code == BGR48) && !bitsUsedInRange) return OSL_ERR_NOT_IMPLEMENTED;
  const std::uint32_t shift = lowBits ? 16u - info.bitsUsed : 0u;
  const bayer::ColorMatrixRaw16Kernel kernel =
      info.byteOrder == 1 ? bayer::kColorMatrixRaw16Be.kernels[code] : littleEndian;
  kernel(static_cast<std::uint8_t*>(destination.data),
         static_cast<const std::uint8_t*>(source.data), source.imageInfo.width,
         source.imageInfo.height, pattern, shift, &record.header);
  return OSL_ERR_SUCCESS;
}

// 8-bit RGB family: [layout - RGB][output code - BGR24].
constexpr ColorMatrixPixelKernel kRgbFamily[4][4] = {
    {&bayer::ColorMatrixRgb8ToBgr24, &bayer::ColorMatrixRgb8ToBgra32,
     &bayer::ColorMatrixRgb8ToRgb24, &bayer::ColorMatrixRgb8ToRgba32},
    {&bayer::ColorMatrixBgr8ToBgr24, &bayer::ColorMatrixBgr8ToBgra32,
     &bayer::ColorMatrixBgr8ToRgb24, &bayer::ColorMatrixBgr8ToRgba32},
    {&bayer::ColorMatrixRgba8ToBgr24, &bayer::ColorMatrixRgba8ToBgra32,
     &bayer::ColorMatrixRgba8ToRgb24, &bayer::ColorMatrixRgba8ToRgba32},
    {&bayer::ColorMatrixBgra8ToBgr24, &bayer::ColorMatrixBgra8ToBgra32,
     &bayer::ColorMatrixBgra8ToRgb24, &bayer::ColorMatrixBgra8ToRgba32},
};

// Widest pixel any kernel of the path writes (RGBA16).
constexpr std::uint64_t kLargestBytesPerPixel = 8;

// Passes pattern on as it is, so it must already have gone through KernelPatternCode. Success is
// the only answer, which means that sizes, pattern and depth have to be refused before this call.
OslErrorCode RunBayer(ColorMatrixBayerKernel kernel, const OslImage& source,
                      const OslImage& destination, std::uint32_t pattern,
                      const IntMatrixRecord& record) noexcept {
  kernel(static_cast<std::uint8_t*>(destination.data),
         static_cast<const std::uint8_t*>(source.data), source.imageInfo.width,
         source.imageInfo.height, pattern, &record.header);
  return OSL_ERR_SUCCESS;
}

}  // namespace

OslErrorCode TransformWithColorMatrix(const OslImage& source, const OslImage& destination,
                                      const float* matrix) noexcept {
  std::uint32_t code = 0;
  if (const OslErrorCode status = model::SelectOutputFormat(&code, destination)) return status;

  const OslPixelInfo& info = source.imageInfo.pixelInfo;
  const std::uint32_t layout = info.pixelLayout;
  const std::uint32_t width = source.imageInfo.width;
  const std::uint32_t height = source.imageInfo.height;
  if (!PixelCountFits32(width, height)) return OSL_ERR_BAD_PARAMETER;
  if (layout < OSL_LAYOUT_BAYER || layout > OSL_LAYOUT_BGRA) return OSL_ERR_BAD_PARAMETER;
  if (!ImageBytesRepresentable(width, height, kLargestBytesPerPixel)) return OSL_ERR_BAD_PARAMETER;

  const bool bayer = layout == OSL_LAYOUT_BAYER || layout == OSL_LAYOUT_BAYER_PACKED;
  if (bayer && (!IsEvenNonZeroSize(width, height) || !IsAcceptedPattern(info.bayerPattern))) {
    return OSL_ERR_BAD_PARAMETER;
  }
  const std::uint32_t pattern = KernelPatternCode(info.bayerPattern);

  // 8-bit sources take the 8-bit kind, 16-bit and 12Packed Bayer the 16-bit
  // one; the kernels read only the coefficients.
  const bool wide = layout == OSL_LAYOUT_BAYER_PACKED ||
                    (layout == OSL_LAYOUT_BAYER && info.bitsPerPixel == 16);
  const IntMatrixRecord record = bayer::MakeIntMatrixRecord(
      wide ? ColorCorrectionKind::kInt16Matrix : ColorCorrectionKind::kInt8Matrix, matrix);

  switch (layout) {
    case OSL_LAYOUT_BAYER:
      if (info.bitsPerPixel == 8) {
        const ColorMatrixBayerKernel kernel = kRaw8.Find(code);
        if (kernel == nullptr) return OSL_ERR_BAD_PARAMETER;
        return RunBayer(kernel, source, destination, pattern, record);
      }
      if (info.bitsPerPixel == 16) return RunRaw16(code, source, destination, pattern, record);
      return OSL_ERR_BAD_PARAMETER;
    case OSL_LAYOUT_BAYER_PACKED:
      // The record's depth is tested before any sample is read, as on the
      // plain route.
      if (info.bitsPerPixel != 12) return OSL_ERR_BAD_PARAMETER;
      if (code == BGR24) {
        return RunBayer(&bayer::ColorMatrixRaw12ToBgr24, source, destination, pattern, record);
      }
      if (code == BGR48) {
        return RunBayer(&bayer::Demosaic2x2Raw12ToBgr48_IntMatrix, source, destination, pattern,
                        record);
      }
      return OSL_ERR_BAD_PARAMETER;
    default: {  // RGB family
      const std::uint32_t bits = layout <= OSL_LAYOUT_BGR ? 24u : 32u;
      if (info.bitsPerPixel != bits) return OSL_ERR_BAD_PARAMETER;
      if (code < BGR24 || code > RGBA32) return OSL_ERR_BAD_PARAMETER;
      // The per-pixel kernels index pixels with a signed 32-bit count.
      if (std::uint64_t{width} * height >= (std::uint64_t{1} << 31)) return OSL_ERR_BAD_PARAMETER;
      kRgbFamily[layout - OSL_LAYOUT_RGB][code - BGR24](
          static_cast<std::uint8_t*>(destination.data),
          static_cast<const std::uint8_t*>(source.data), width, height, &record.header);
      return OSL_ERR_SUCCESS;
    }
  }
}

}  // namespace ostrel::interface
