// Kernel choice of the colour-matrix path, by source layout, depth and
// output code.
#include "interface/color_matrix_path.h"

#include <cstdint>

#include "bayer/color_correction.h"
#include "bayer/color_matrix.h"
#include "bayer/demosaic2x2_legacy.h"
#include "interface/transform_common.h"
#include "model/output_format_select.h"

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

// 16-bit Bayer: kernel and the bits used it needs (0: any).
struct Raw16Row {
  ColorMatrixBayerKernel kernel;
  std::uint32_t bitsUsed;
  // Tells a filled row from a zero-initialised one. bitsUsed cannot do that, since 0 there already
  // means that the depth does not matter.
  bool listed;
};
constexpr Raw16Row Row16(ColorMatrixBayerKernel kernel, std::uint32_t bitsUsed) noexcept {
  return Raw16Row{kernel, bitsUsed, true};
}
// Wraps the array because a function cannot return a bare array. Rows are indexed directly by
// output code, so RGBA16 must stay the highest code looked up here.
struct Raw16Table {
  Raw16Row rows[RGBA16 + 1]{};
};
// Rows with no assignment keep listed false, and the 16-bit Bayer case answers
// OSL_ERR_BAD_PARAMETER for them. BGR48 has no row because its kernel takes an extra shift
// argument and is called before the lookup.
constexpr Raw16Table MakeRaw16Table() noexcept {
  Raw16Table t{};
  t.rows[MONO8] = Row16(&bayer::ColorMatrixRaw16ToMono8_Le, 0);
  t.rows[MONO8_REC709] = Row16(&bayer::ColorMatrixRaw16ToMono8Rec709_Le, 0);
  t.rows[MONO16] = Row16(&bayer::ColorMatrixRaw16ToMono16_Le, 16);
  t.rows[MONO16_REC709] = Row16(&bayer::ColorMatrixRaw16ToMono16Rec709_Le, 16);
  t.rows[BGRA16] = Row16(&bayer::ColorMatrixRaw16ToBgra16_Le, 16);
  t.rows[RGBA16] = Row16(&bayer::ColorMatrixRaw16ToRgba16_Le, 16);
  t.rows[MONO10_REC601] = Row16(&bayer::ColorMatrixRaw16ToMono10Rec601_Le, 10);
  t.rows[MONO10_REC709] = Row16(&bayer::ColorMatrixRaw16ToMono10Rec709_Le, 10);
  t.rows[BGR10] = Row16(&bayer::ColorMatrixRaw16ToBgr10_Le, 10);
  t.rows[BGRA10] = Row16(&bayer::ColorMatrixRaw16ToBgra10_Le, 10);
  t.rows[RGB10] = Row16(&bayer::ColorMatrixRaw16ToRgb10_Le, 10);
  t.rows[RGBA10] = Row16(&bayer::ColorMatrixRaw16ToRgba10_Le, 10);
  t.rows[MONO12_REC601] = Row16(&bayer::ColorMatrixRaw16ToMono12Rec601_Le, 12);
  t.rows[MONO12_REC709] = Row16(&bayer::ColorMatrixRaw16ToMono12Rec709_Le, 12);
  t.rows[BGR12] = Row16(&bayer::ColorMatrixRaw16ToBgr12_Le, 12);
  t.rows[BGRA12] = Row16(&bayer::ColorMatrixRaw16ToBgra12_Le, 12);
  t.rows[RGB12] = Row16(&bayer::ColorMatrixRaw16ToRgb12_Le, 12);
  t.rows[RGBA12] = Row16(&bayer::ColorMatrixRaw16ToRgba12_Le, 12);
  return t;
}
constexpr Raw16Table kRaw16 = MakeRaw16Table();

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

// The tests run from output code to layout, size and pattern; only then is the matrix converted
// and a kernel chosen. Running the kernel is the last step before success, so a refusal never
// follows a partly written destination.
OslErrorCode TransformWithColorMatrix(const OslImage& source, const OslImage& destination,
                                      const float* matrix) noexcept {
  std::uint32_t code = 0;
  if (const OslErrorCode status = model::SelectOutputFormat(&code, destination)) return status;

  const OslPixelInfo& info = source.imageInfo.pixelInfo;
  const std::uint32_t layout = info.pixelLayout;
  const std::uint32_t width = source.imageInfo.width;
  const std::uint32_t height = source.imageInfo.height;
  // Also protects the default case of the switch, which subtracts OSL_LAYOUT_RGB from the layout
  // to pick a table row.
  if (layout < OSL_LAYOUT_BAYER || layout > OSL_LAYOUT_BGRA) return OSL_ERR_BAD_PARAMETER;
  // Counts 8 bytes per pixel whatever the output code, so a BGR24 call is held to the same size
  // limit as an RGBA16 one.
  if (!ImageBytesRepresentable(width, height, kLargestBytesPerPixel)) return OSL_ERR_BAD_PARAMETER;

  const bool bayer = layout == OSL_LAYOUT_BAYER || layout == OSL_LAYOUT_BAYER_PACKED;
  // RGB-family sources skip both tests, so odd sizes pass here and whatever bayerPattern holds is
  // ignored: the pattern code computed below is read only in the Bayer cases.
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
      if (info.bitsPerPixel == 16) {
        if (code == BGR48) {
          // Big-endian words shifted right by 16 - bits used; only shifts
          // 0..8 are defined for that kernel.
          if (info.bitsUsed < 8 || info.bitsUsed > 16) return OSL_ERR_NOT_IMPLEMENTED;
          // The range test above keeps the subtraction from wrapping. With 12 bits used the shift
          // is 4, with 16 it is 0 and with 8 it is 8; 17 would turn into a huge unsigned number.
          bayer::Demosaic2x2Raw16ToBgr48_Be_IntMatrix(
              static_cast<std::uint8_t*>(destination.data),
              static_cast<const std::uint8_t*>(source.data), width, height, pattern,
              16u - info.bitsUsed, &record.header);
          return OSL_ERR_SUCCESS;
        }
        const Raw16Row& row = kRaw16.rows[code];
        // An output without a kernel is reported ahead of a depth mismatch. MONO12_REC601 from a
        // source with 12 bits used runs its kernel, with 10 bits used it gives
        // OSL_ERR_NOT_IMPLEMENTED, and MONO8 skips the depth test because its row holds 0.
        if (!row.listed) return OSL_ERR_BAD_PARAMETER;
        if (row.bitsUsed != 0 && row.bitsUsed != info.bitsUsed) return OSL_ERR_NOT_IMPLEMENTED;
        return RunBayer(row.kernel, source, destination, pattern, record);
      }
      return OSL_ERR_BAD_PARAMETER;
    case OSL_LAYOUT_BAYER_PACKED:
      if (code == BGR24) {
        return RunBayer(&bayer::ColorMatrixRaw12ToBgr24, source, destination, pattern, record);
      }
      if (code == BGR48) {
        return RunBayer(&bayer::Demosaic2x2Raw12ToBgr48_IntMatrix, source, destination, pattern,
                        record);
      }
      return OSL_ERR_BAD_PARAMETER;
    default: {  // RGB family
      // Relies on the order of the layout constants: RGB and BGR come first with 3 bytes per
      // pixel, RGBA and BGRA follow with 4.
      const std::uint32_t bits = layout <= OSL_LAYOUT_BGR ? 24u : 32u;
      if (info.bitsPerPixel != bits) return OSL_ERR_BAD_PARAMETER;
      if (code < BGR24 || code > RGBA32) return OSL_ERR_BAD_PARAMETER;
      // The per-pixel kernels index pixels with a signed 32-bit count.
      if (std::uint64_t{width} * height >= (std::uint64_t{1} << 31)) return OSL_ERR_BAD_PARAMETER;
      // A BGR source and RGBA32 output give row 1, column 3, which is ColorMatrixBgr8ToRgba32.
      // Table rows and columns must keep the numeric order of the layout and output constants.
      kRgbFamily[layout - OSL_LAYOUT_RGB][code - BGR24](
          static_cast<std::uint8_t*>(destination.data),
          static_cast<const std::uint8_t*>(source.data), width, height, &record.header);
      return OSL_ERR_SUCCESS;
    }
  }
}

}  // namespace ostrel::interface
