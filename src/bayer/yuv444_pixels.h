// Stage 1 of the chroma-filtered drivers: a 2x2 demosaic of 8-bit Bayer into
// full-range Y, Cb, Cr bytes per pixel (3 bytes per pixel, rows packed).
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "bayer/demosaic2x2.h"
#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD
#include <immintrin.h>

#include "pixel/byte_shuffle_avx2.h"
#endif

namespace ostrel::bayer {

struct FullRangeYCbCr {
  std::uint8_t y;
  std::uint8_t cb;
  std::uint8_t cr;
};

// Full-range BT.601 with integer weights and flooring shifts: Y is the
// Rec.601 luma without its rounding term (which is 0). The Cb and Cr sums lie
// within -32640..32640; every result lies in 0..255, and a grey pixel gives
// Y = its value and Cb = Cr = 128.
constexpr FullRangeYCbCr RgbToFullRangeYCbCr(std::int32_t r, std::int32_t g,
                                             std::int32_t b) noexcept {
  constexpr std::int32_t kYr = Rec601::kR, kYg = Rec601::kG, kYb = Rec601::kB;
  static_assert(Rec601::kRound == 0, "Y has no rounding term");
  return FullRangeYCbCr{static_cast<std::uint8_t>((kYr * r + kYg * g + kYb * b) >> 8),
                        static_cast<std::uint8_t>(((128 * b - 85 * g - 43 * r) >> 8) + 128),
                        static_cast<std::uint8_t>(((128 * r - 107 * g - 21 * b) >> 8) + 128)};
}

// The Y, Cb, Cr of a 2x2 engine cell (8-bit sources only).
template <int kScaleBits>
constexpr FullRangeYCbCr CellYCbCr(Rgb v) noexcept {
  static_assert(kScaleBits == 8, "full-range Y,Cb,Cr is made from 8-bit sites");
  return RgbToFullRangeYCbCr(static_cast<std::int32_t>(v.r), static_cast<std::int32_t>(v.g),
                             static_cast<std::int32_t>(v.b));
}

// Output traits of the 2x2 engine for stage 1.
struct FullRangeYcbcrOut {
  static constexpr std::size_t kBytesPerPixel = 3;
  static constexpr bool kWritesPairs = false;
  template <int kScaleBits>
  void Write(std::uint8_t* pixel, Rgb v) const noexcept {
    const FullRangeYCbCr c = CellYCbCr<kScaleBits>(v);
    pixel[0] = c.y;
    pixel[1] = c.cb;
    pixel[2] = c.cr;
  }
#if OSTREL_HAVE_X86_SIMD
  // 16 pixels at once, the same bytes: Y as the Rec.601 luma; for Cb and Cr
  // the two negative terms come from one multiply-add of byte pairs (their
  // weights fit a signed byte, and |85G + 43R|, |107G + 21B| <= 32640 never
  // saturate), then the positive term 128 x channel is added. The sums stay
  // within +-32640, so 16-bit lanes hold them exactly and the arithmetic
  // shift floors as the scalar form does.
  static constexpr bool kHasVector16 = true;
  OSTREL_TARGET_SSSE3 void WriteVector16(std::uint8_t* pixel, __m128i b, __m128i g,
                                         __m128i r) const noexcept {
    __m128i channel[3];
    Channels16(b, g, r, channel);
    vector16::Store3x16(pixel, channel);
  }
  // Y, Cb, Cr bytes of 16 pixels.
  OSTREL_TARGET_SSSE3 static void Channels16(__m128i b, __m128i g, __m128i r,
                                             __m128i (&channel)[3]) noexcept {
    __m128i yLow, yHigh;
    vector16::Luma16<Rec601>(r, g, b, &yLow, &yHigh);
    const __m128i zero = _mm_setzero_si128();
    const __m128i c128 = _mm_set1_epi16(128);
    const __m128i cbWeights = _mm_set1_epi16(static_cast<short>((-85 & 0xFF) | (-43 * 256)));
    const __m128i crWeights = _mm_set1_epi16(static_cast<short>((-107 & 0xFF) | (-21 * 256)));
    // ((128 x plus - negative terms) >> 8) + 128 for 8 lanes.
    auto chroma = [&](__m128i plus16, __m128i greenAndOther, __m128i weights)
                      OSTREL_TARGET_SSSE3 {
      const __m128i sum =
          _mm_add_epi16(_mm_slli_epi16(plus16, 7), _mm_maddubs_epi16(greenAndOther, weights));
      return _mm_add_epi16(_mm_srai_epi16(sum, 8), c128);
    };
    const __m128i cb = _mm_packus_epi16(
        chroma(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(g, r), cbWeights),
        chroma(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(g, r), cbWeights));
    const __m128i cr = _mm_packus_epi16(
        chroma(_mm_unpacklo_epi8(r, zero), _mm_unpacklo_epi8(g, b), crWeights),
        chroma(_mm_unpackhi_epi8(r, zero), _mm_unpackhi_epi8(g, b), crWeights));
    channel[0] = _mm_packus_epi16(yLow, yHigh);
    channel[1] = cb;
    channel[2] = cr;
  }
  // 32 pixels, the same bytes, driven by the engine's 32-pixel path.
  static constexpr bool kHasVector32 = true;
  OSTREL_TARGET_AVX2 void WriteVector32(std::uint8_t* pixel, __m256i b, __m256i g,
                                        __m256i r) const noexcept {
    __m256i channel[3];
    Channels32(b, g, r, channel);
    static constexpr convert::ShuffleMasks kMasks = convert::InterleaveMasks({0, 1, 2});
    const __m128i low[3] = {_mm256_castsi256_si128(channel[0]), _mm256_castsi256_si128(channel[1]),
                            _mm256_castsi256_si128(channel[2])};
    const __m128i high[3] = {_mm256_extracti128_si256(channel[0], 1),
                             _mm256_extracti128_si256(channel[1], 1),
                             _mm256_extracti128_si256(channel[2], 1)};
    convert::Shuffle48(pixel, low, kMasks);
    convert::Shuffle48(pixel + 48, high, kMasks);
  }
  template <int kHalf>
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 static __m256i Unpack8(__m256i a, __m256i b) noexcept {
    return kHalf == 0 ? _mm256_unpacklo_epi8(a, b) : _mm256_unpackhi_epi8(a, b);
  }
  // Y, Cb, Cr bytes of 32 pixels from their B, G, R bytes (in pixel order):
  // the arithmetic of RgbToFullRangeYCbCr in 16-bit lanes (every sum lies
  // within 0..65280 for Y and -32640..32640 for Cb and Cr, so no lane
  // wraps). The unpacks and packs work within each 128-bit lane, so the
  // packed bytes keep pixel order.
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 static void Channels32(
      __m256i b, __m256i g, __m256i r, __m256i (&channel)[3]) noexcept {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i cbWeights = _mm256_set1_epi16(static_cast<short>((-85 & 0xFF) | (-43 * 256)));
    const __m256i crWeights = _mm256_set1_epi16(static_cast<short>((-107 & 0xFF) | (-21 * 256)));
    __m256i y[2];
    vector32::Luma32<Rec601>(r, g, b, &y[0], &y[1]);
    __m256i cb[2], cr[2];
    const auto lanes = [&](auto half) __attribute__((always_inline)) OSTREL_TARGET_AVX2 {
      constexpr int kHalf = decltype(half)::value;
      // 128 x the positive channel plus one multiply-add of the two negative terms.
      const __m256i cbSum = _mm256_add_epi16(_mm256_slli_epi16(Unpack8<kHalf>(b, zero), 7),
                                             _mm256_maddubs_epi16(Unpack8<kHalf>(g, r), cbWeights));
      const __m256i crSum = _mm256_add_epi16(_mm256_slli_epi16(Unpack8<kHalf>(r, zero), 7),
                                             _mm256_maddubs_epi16(Unpack8<kHalf>(g, b), crWeights));
      cb[kHalf] = _mm256_srai_epi16(cbSum, 8);
      cr[kHalf] = _mm256_srai_epi16(crSum, 8);
    };
    lanes(std::integral_constant<int, 0>{});
    lanes(std::integral_constant<int, 1>{});
    // The shifted chroma sums lie within -128..127: a signed pack keeps them,
    // and flipping the top bit adds the 128.
    const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
    channel[0] = _mm256_packus_epi16(y[0], y[1]);
    channel[1] = _mm256_xor_si256(_mm256_packs_epi16(cb[0], cb[1]), flip);
    channel[2] = _mm256_xor_si256(_mm256_packs_epi16(cr[0], cr[1]), flip);
  }
#endif
};

// Every pixel of a width x height mosaic from its 2x2 cell, the last column
// and row copies of their neighbours. Pattern code 0xFFFFFFFF computes as 3.
// The 2x2 engine over FullRangeYcbcrOut: its 32-pixel, 16-pixel and
// per-pixel paths write the same bytes.
void Demosaic2x2Raw8ToYuv444Pixels(std::uint8_t* ycbcr, const std::uint8_t* source,
                                   std::uint32_t width, std::uint32_t height,
                                   std::uint32_t patternCode) noexcept;

// Stage 1 one row at a time into planes, for drivers that keep only a few
// rows: image row y's Y, Cb and Cr bytes at planes, planes + planeBytes and
// planes + 2 x planeBytes (planeBytes >= width), the same bytes as
// Demosaic2x2Raw8ToYuv444Pixels writes for that row. The row paths of the
// 2x2 engine (the widest platform::WidestIsa() allows) are picked once, when
// the object is made.
class YcbcrPlaneRows {
 public:
  YcbcrPlaneRows(const std::uint8_t* source, std::uint32_t width, std::uint32_t height,
                 std::uint32_t patternCode, std::size_t planeBytes) noexcept;
  // Any row 0 .. height-1; the last row repeats the one above it. Reads
  // source rows min(y, height-2) and the one below it only.
  void Row(std::uint8_t* planes, std::uint32_t y) const noexcept;

  using RowFunction = void (*)(const std::uint8_t* redLine, const std::uint8_t* blueLine,
                               std::uint8_t* planes, std::size_t width,
                               std::size_t planeBytes) noexcept;

 private:
  const std::uint8_t* source_;
  std::size_t width_;
  std::uint32_t height_;
  std::uint32_t redRow_;
  std::size_t planeBytes_;
  RowFunction row_;
};

}  // namespace ostrel::bayer
