// Colour-matrix kernels: convert an image and apply a Q10 integer matrix to
// every pixel in the same pass.
//
// The matrix always multiplies (R, G, B) and its rows give (R', G', B');
// the channel order of source and destination only decides where values
// are read and stored. Only the nine coefficients of the record are read
// (never its kind), so a record built on a caller's stack serves as well as
// a registered one. Sums are 32-bit, shifted right by 10 arithmetically.
//
// The Bayer kernels are the 2x2 engine (demosaic2x2.h) with a stateful
// output, MatrixOut<Clamp, Inner>: it corrects the cell's colours and hands
// the corrected values to an ordinary output traits type. The per-pixel
// kernels are the per-pixel frame (convert/per_pixel.h) with a stateful
// source that corrects as it decodes. No kernel checks anything: callers
// guarantee valid buffers, a pattern code of 0..3 (or 0xFFFFFFFF), and for
// the Bayer kernels width and height even and >= 2.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bayer/color_correction.h"
#include "bayer/demosaic2x2.h"

namespace ostrel::bayer {

// Output traits: corrects with Clamp, then writes through Inner at the
// clamp's scale (8 for the 8-bit clamps, 16 for ClampTo16). Writes only
// what Inner writes (a fourth channel is left alone).
template <class Clamp, class Inner>
struct MatrixOut {
  static constexpr std::size_t kBytesPerPixel = Inner::kBytesPerPixel;
  static constexpr bool kWritesPairs = false;
  static constexpr int kCorrectedScale = std::is_same_v<Clamp, ClampTo16> ? 16 : 8;

  explicit MatrixOut(const ColorCorrectionRecord& record) noexcept {
    for (int i = 0; i < 9; ++i) q[i] = AsIntMatrix(record).coefficients[i];
  }

  template <int kScaleBits>
  void Write(std::uint8_t* pixel, Rgb v) const noexcept {
    const CorrectedRgb c = ApplyIntMatrix<Clamp>(q, v.r, v.g, v.b);
    inner.template Write<kCorrectedScale>(pixel, Rgb{c.r, c.g, c.b});
  }

  std::int32_t q[9];
  Inner inner{};
};

// Runs the 2x2 engine with a matrix output built from the record.
template <class Source, class Clamp, class Inner>
inline void ColorMatrix2x2(std::uint8_t* destination, const std::uint8_t* source,
                           std::uint32_t width, std::uint32_t height, std::uint32_t pattern,
                           const ColorCorrectionRecord* record) noexcept {
  const MatrixOut<Clamp, Inner> out(*record);
  Demosaic2x2<Source, MatrixOut<Clamp, Inner>, CopyLastPixel>(destination, source, width, height,
                                                             pattern, Source{}, out);
}

// Bayer kernels: (destination, source, width, height, kernel pattern code,
// record).
using ColorMatrixBayerKernel = void (*)(std::uint8_t* destination, const std::uint8_t* source,
                                        std::uint32_t width, std::uint32_t height,
                                        std::uint32_t pattern,
                                        const ColorCorrectionRecord* record) noexcept;
// Per-pixel kernels: (destination, source, width, height, record). They
// convert width x height pixels and do nothing when that count is 0 or
// 2^31 or more.
using ColorMatrixPixelKernel = void (*)(std::uint8_t* destination, const std::uint8_t* source,
                                        std::uint32_t width, std::uint32_t height,
                                        const ColorCorrectionRecord* record) noexcept;

#define OSTREL_DECLARE_COLOR_MATRIX_BAYER(name)                                            \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,  \
            std::uint32_t height, std::uint32_t pattern,                                 \
            const ColorCorrectionRecord* record) noexcept
#define OSTREL_DECLARE_COLOR_MATRIX_PIXEL(name)                                            \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,  \
            std::uint32_t height, const ColorCorrectionRecord* record) noexcept

// 8-bit Bayer. The 8-bit clamp keeps the low 16 bits of the shifted sum.
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToRgb24);
// Rec.709 luma byte, (54 R' + 184 G' + 18 B' + 128) >> 8, of the corrected
// pixel.
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToMono8Rec709);
// 12Packed, top byte of each sample; clamp to 0..255 over the whole range.
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw12ToBgr24);

// 16-bit little-endian Bayer at full scale; corrected values clamped to
// 0..65535, then luma (Rec.601 without rounding, Rec.709 with +128 at
// 16-bit scale) or channels, shifted down to the output's depth.
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToMono8_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToMono8Rec709_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToMono16_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToMono16Rec709_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToMono10Rec601_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToMono10Rec709_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToMono12Rec601_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToMono12Rec709_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToBgr10_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToBgr12_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToBgra10_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToBgra12_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToBgra16_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToRgb10_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToRgb12_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToRgba10_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToRgba12_Le);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw16ToRgba16_Le);

// 8-bit RGB family (the fourth source byte is never read) to the 8-bit
// colour outputs.
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToBgr24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToBgra32);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToRgb24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToRgba32);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToBgr24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToBgra32);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToRgb24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToRgba32);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToBgr24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToBgra32);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToRgb24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToRgba32);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToBgr24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToBgra32);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToRgb24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToRgba32);

#undef OSTREL_DECLARE_COLOR_MATRIX_BAYER
#undef OSTREL_DECLARE_COLOR_MATRIX_PIXEL

}  // namespace ostrel::bayer

// Defines a named Bayer kernel as one instantiation (for the .cpp files).
#define OSTREL_DEFINE_COLOR_MATRIX_BAYER(name, Source, Clamp, Inner)                       \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,  \
            std::uint32_t height, std::uint32_t pattern,                                 \
            const ::ostrel::bayer::ColorCorrectionRecord* record) noexcept {             \
    ::ostrel::bayer::ColorMatrix2x2<Source, Clamp, Inner>(destination, source, width,    \
                                                          height, pattern, record);      \
  }
