// Colour-matrix kernels: convert an image and apply a Q10 integer matrix to
// every pixel in the same pass.
//
// The matrix always multiplies (R, G, B) and its rows give (R', G', B');
// the channel order of source and destination only decides where values
// are read and stored. Only the nine coefficients of the record are read
// (never its kind), so a record built on a caller's stack serves as well as
// a registered one. Sums are 32-bit, shifted right by 10 arithmetically.
//
// The Bayer kernels are the 2x2 engine (demosaic2x2.h) with the corrected
// output of the record-applying kernels (demosaic2x2_legacy.h) and an
// integer-matrix correction: the cell's colours are corrected and handed to
// an ordinary output traits type. ColorMatrix2x2 adds a 16-pixel path for
// 8-bit channels when the coefficients fit 16 bits. The per-pixel
// kernels are the per-pixel frame (convert/per_pixel.h) with a stateful
// source that corrects as it decodes. No kernel checks anything: callers
// guarantee valid buffers, a pattern code of 0..3 (or 0xFFFFFFFF), and for
// the Bayer kernels width and height even and >= 2.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bayer/color_correction.h"
#include "bayer/demosaic2x2.h"
#include "bayer/demosaic2x2_legacy.h"

namespace ostrel::bayer {

// 8-bit channels clamped to 0..255 over the whole 32-bit range (the
// 12Packed colour-matrix kernel); Channels8 keeps the low 16 bits first.
struct Channels8Saturating {
  static constexpr std::uint32_t kTop = 255;
  using IntClamp = ClampTo8;
};

template <class Channels, class Writer>
using MatrixOut = CorrectedOut<NoShift, IntMatrixCorrection<Channels>, Writer>;

// True when every coefficient fits a signed 16-bit number. With 8-bit
// channels the shifted sums then stay within +-24480, where the 8-bit
// clamps (also the one that keeps the low 16 bits) are plain saturation,
// so 16 pixels at a time can use 16-bit multiply-adds and saturating packs.
inline bool CoefficientsFit16(const ColorCorrectionRecord& record) noexcept {
  for (const std::int32_t q : AsIntMatrix(record).coefficients) {
    if (q < -32768 || q > 32767) return false;
  }
  return true;
}

#if OSTREL_HAVE_X86_SIMD
namespace detail {

// R', G', B' of 16 pixels of 8-bit channels. rg[c] holds (q[3c+1] << 16) |
// (q[3c] & 0xFFFF), bz[c] holds q[3c+2] & 0xFFFF (both as 32-bit lanes).
OSTREL_TARGET_SSSE3 inline void MatrixRows16(const std::int32_t (&rg)[3],
                                             const std::int32_t (&bz)[3], __m128i r, __m128i g,
                                             __m128i b, __m128i (&out)[3]) noexcept {
  const __m128i zero = _mm_setzero_si128();
  const __m128i r16[2] = {_mm_unpacklo_epi8(r, zero), _mm_unpackhi_epi8(r, zero)};
  const __m128i g16[2] = {_mm_unpacklo_epi8(g, zero), _mm_unpackhi_epi8(g, zero)};
  const __m128i b16[2] = {_mm_unpacklo_epi8(b, zero), _mm_unpackhi_epi8(b, zero)};
  __m128i rgPairs[4], bPairs[4];  // pixels 4k .. 4k+3
  for (int h = 0; h < 2; ++h) {
    rgPairs[2 * h] = _mm_unpacklo_epi16(r16[h], g16[h]);
    rgPairs[2 * h + 1] = _mm_unpackhi_epi16(r16[h], g16[h]);
    bPairs[2 * h] = _mm_unpacklo_epi16(b16[h], zero);
    bPairs[2 * h + 1] = _mm_unpackhi_epi16(b16[h], zero);
  }
  for (int c = 0; c < 3; ++c) {
    const __m128i coefRg = _mm_set1_epi32(rg[c]);
    const __m128i coefB = _mm_set1_epi32(bz[c]);
    __m128i sums[4];
    for (int k = 0; k < 4; ++k) {
      sums[k] = _mm_srai_epi32(
          _mm_add_epi32(_mm_madd_epi16(rgPairs[k], coefRg), _mm_madd_epi16(bPairs[k], coefB)),
          10);
    }
    out[c] = _mm_packus_epi16(_mm_packs_epi32(sums[0], sums[1]),
                              _mm_packs_epi32(sums[2], sums[3]));
  }
}

}  // namespace detail
#endif

// MatrixOut with a 16-pixel path for 8-bit channels and a writer that has
// one; only for records whose coefficients fit 16 bits.
template <class Channels, class Writer>
struct MatrixOut16 : MatrixOut<Channels, Writer> {
  explicit MatrixOut16(const ColorCorrectionRecord& record) noexcept
      : MatrixOut<Channels, Writer>{NoShift{}, IntMatrixCorrection<Channels>(&record), Writer{}} {
    for (int c = 0; c < 3; ++c) {
      const std::int32_t* q = this->correct.q + 3 * c;
      rg[c] = static_cast<std::int32_t>((static_cast<std::uint32_t>(q[1]) << 16) |
                                        (static_cast<std::uint32_t>(q[0]) & 0xFFFFu));
      bz[c] = static_cast<std::int32_t>(static_cast<std::uint32_t>(q[2]) & 0xFFFFu);
    }
  }
#if OSTREL_HAVE_X86_SIMD
  static constexpr bool kHasVector16 = detail::HasVector16<Writer>::value;
  OSTREL_TARGET_SSSE3 void WriteVector16(std::uint8_t* pixel, __m128i b, __m128i g,
                                         __m128i r) const noexcept {
    __m128i corrected[3];
    detail::MatrixRows16(rg, bz, r, g, b, corrected);
    this->writer.WriteVector16(pixel, corrected[2], corrected[1], corrected[0]);
  }
#endif
  std::int32_t rg[3];
  std::int32_t bz[3];
};

// Runs the 2x2 engine with an integer-matrix output built from the record;
// pixel width-1 copies pixel width-2.
template <class Source, class Channels, class Writer>
inline void ColorMatrix2x2(std::uint8_t* destination, const std::uint8_t* source,
                           std::uint32_t width, std::uint32_t height, std::uint32_t pattern,
                           const ColorCorrectionRecord* record) noexcept {
  if constexpr (Channels::kTop == 255 && detail::HasVector16<Source>::value &&
                detail::HasVector16<Writer>::value) {
    if (CoefficientsFit16(*record)) {
      const MatrixOut16<Channels, Writer> out(*record);
      Demosaic2x2<Source, MatrixOut16<Channels, Writer>, CopyLastPixel>(
          destination, source, width, height, pattern, Source{}, out);
      return;
    }
  }
  DemosaicCorrected<Source, Writer, IntMatrixCorrection<Channels>, CopyLastPixel>(
      destination, source, width, height, pattern, record);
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
// Mono8, Bgr24 and Mono8Rec709 write the same bytes as the kind-2
// record-applying kernels of the same outputs (Demosaic2x2Raw8To*_IntMatrix)
// and take the 16-pixel path when the coefficients fit 16 bits.
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToRgb24);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToBgr24);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToMono8);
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
#define OSTREL_DEFINE_COLOR_MATRIX_BAYER(name, Source, Channels, Writer)                   \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,  \
            std::uint32_t height, std::uint32_t pattern,                                 \
            const ::ostrel::bayer::ColorCorrectionRecord* record) noexcept {             \
    ::ostrel::bayer::ColorMatrix2x2<Source, Channels, Writer>(destination, source, width, \
                                                          height, pattern, record);      \
  }
