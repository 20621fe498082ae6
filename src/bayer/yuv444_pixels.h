// Stage 1 of the chroma-filtered drivers: a 2x2 demosaic of 8-bit Bayer into
// full-range Y, Cb, Cr bytes per pixel (3 bytes per pixel, rows packed).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "bayer/demosaic2x2.h"

namespace ostrel::bayer {

struct FullRangeYCbCr {
  std::uint8_t y;
  std::uint8_t cb;
  std::uint8_t cr;
};

// Full-range BT.601 with integer weights and flooring shifts. The Cb and Cr
// sums lie within -32640..32640; every result lies in 0..255, and a grey
// pixel gives Y = its value and Cb = Cr = 128.
constexpr FullRangeYCbCr RgbToFullRangeYCbCr(std::int32_t r, std::int32_t g,
                                             std::int32_t b) noexcept {
  return FullRangeYCbCr{static_cast<std::uint8_t>((77 * r + 150 * g + 29 * b) >> 8),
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
#endif
};

// Every pixel of a width x height mosaic from its 2x2 cell, the last column
// and row copies of their neighbours. Pattern code 0xFFFFFFFF computes as 3.
// Processors with AVX2 run 32 pixels per step; the others take the 2x2
// engine's own paths. Both write the same bytes.
void Demosaic2x2Raw8ToYuv444Pixels(std::uint8_t* ycbcr, const std::uint8_t* source,
                                   std::uint32_t width, std::uint32_t height,
                                   std::uint32_t patternCode) noexcept;

// The same through the 2x2 engine only (its 16-pixel and scalar paths).
void Demosaic2x2Raw8ToYuv444PixelsEngine(std::uint8_t* ycbcr, const std::uint8_t* source,
                                         std::uint32_t width, std::uint32_t height,
                                         std::uint32_t patternCode) noexcept;

// Lets tests run the engine's paths on a processor with AVX2.
inline std::atomic<bool> yuv444Avx2Allowed{true};

// Stage 1 one row at a time into planes, for drivers that keep only a few
// rows: image row y's Y, Cb and Cr bytes at planes, planes + planeBytes and
// planes + 2 x planeBytes (planeBytes >= width), the same bytes as
// Demosaic2x2Raw8ToYuv444Pixels writes for that row. The row paths of the
// 2x2 engine (the widest the processor has, or as yuv444Avx2Allowed
// allows) are picked once, when the object is made.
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
