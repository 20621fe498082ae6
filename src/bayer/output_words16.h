// Output traits of the 2x2 engine for outputs with one 16-bit word per
// channel (BGR48/RGB48, BGRA16/RGBA16, 10- and 12-bit colour and mono).
//
// Values arrive at 16-bit scale. A d-bit output takes the value shifted
// right by kShift = 16 - d at the very end: the luma is formed at 16-bit
// scale, its rounding term and the half bit of green act before the shift.
// Words are written little-endian, right-aligned; a fourth word is never
// written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bayer/demosaic2x2.h"
#include "pixel/words32_stores.h"

namespace ostrel::bayer {

template <std::size_t kWords, std::size_t kOffR, std::size_t kOffG, std::size_t kOffB, int kShift>
struct ColourWordsOut {
  static_assert(kShift >= 0 && kShift < 16, "final shift of a 16-bit word");
  static constexpr std::size_t kBytesPerPixel = kWords * 2u;
  static constexpr std::uint32_t kStoredChannels = kWords, kSignificantBits = 16 - kShift;
  static constexpr bool kWritesPairs = false;
  template <int kScaleBits>
  void Write(std::uint8_t* pixel, Rgb v) const noexcept {
    static_assert(kScaleBits == 16, "word outputs take 16-bit-scale values");
    PutWordLe(pixel + 2u * kOffR, v.r >> kShift);
    PutWordLe(pixel + 2u * kOffG, v.g >> kShift);
    PutWordLe(pixel + 2u * kOffB, v.b >> kShift);
  }
#if OSTREL_HAVE_X86_SIMD
  // 8 pixels of 16-bit-scale values in pixel order (the SSSE3 word path):
  // Write<16>'s bytes.
  static constexpr bool kHasWords8 = kWords == 3 || kWords == 4;
  OSTREL_TARGET_SSSE3 void WriteWords8(std::uint8_t* pixel, __m128i b, __m128i g,
                                       __m128i r) const noexcept {
    __m128i channel[3];
    channel[kOffR] = _mm_srli_epi16(r, kShift);
    channel[kOffG] = _mm_srli_epi16(g, kShift);
    channel[kOffB] = _mm_srli_epi16(b, kShift);
    if constexpr (kWords == 3) {
      vector16::StoreWords3x8(pixel, channel);
    } else {
      vector16::StoreWords4x8KeepFourth(pixel, channel);
    }
  }
  // 32 pixels from the 16-bit-lane path, in the Words32 order or in runs:
  // Write<16>'s bytes.
  static constexpr bool kHasWords32 = kWords == 3 || kWords == 4;
  // Four-word pixels keep the Words32 order: their stores load the
  // destination (to keep the fourth word), and with the runs' unaligned
  // loads on top, half of which cross a cache line, the loads cost more
  // than the shuffles the runs save (measured).
  static constexpr bool kHasWordRuns32 = kWords == 3;
  template <bool kRuns = false>
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 void WriteWords32(
      std::uint8_t* pixel, const vector32::Words32& b, const vector32::Words32& g,
      const vector32::Words32& r) const noexcept {
    const auto shifted = [](const vector32::Words32& v) __attribute__((always_inline))
                             OSTREL_TARGET_AVX2 {
      if constexpr (kShift == 0) {
        return v;
      } else {
        return vector32::Words32{_mm256_srli_epi16(v.lo, kShift), _mm256_srli_epi16(v.hi, kShift)};
      }
    };
    vector32::Words32 channel[3];
    channel[kOffR] = shifted(r);
    channel[kOffG] = shifted(g);
    channel[kOffB] = shifted(b);
    if constexpr (kWords == 3) {
      vector32::StoreWords3x32<kRuns>(pixel, channel);
    } else {
      vector32::StoreWords4x32KeepFourth<kRuns>(pixel, channel);
    }
  }
#endif
};

// Luma word: ((weighted sum + round) >> 8) >> kShift.
template <class Weights, int kShift>
struct MonoWordOut {
  static_assert(kShift >= 0 && kShift < 16, "final shift of a 16-bit word");
  static constexpr std::size_t kBytesPerPixel = 2;
  static constexpr std::uint32_t kStoredChannels = 1, kSignificantBits = 16 - kShift;
  static constexpr bool kWritesPairs = false;
  template <int kScaleBits>
  void Write(std::uint8_t* pixel, Rgb v) const noexcept {
    static_assert(kScaleBits == 16, "word outputs take 16-bit-scale values");
    PutWordLe(pixel, Luma<Weights, 8>(v) >> kShift);
  }
#if OSTREL_HAVE_X86_SIMD
  // 8 pixels of 16-bit-scale values in pixel order (the SSSE3 word path):
  // Write<16>'s bytes.
  static constexpr bool kHasWords8 = true;
  OSTREL_TARGET_SSSE3 void WriteWords8(std::uint8_t* pixel, __m128i b, __m128i g,
                                       __m128i r) const noexcept {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel),
                     _mm_srli_epi16(vector16::LumaWords8<Weights>(r, g, b), kShift));
  }
  // 32 pixels from the 16-bit-lane path, in the Words32 order or in runs:
  // Write<16>'s bytes.
  static constexpr bool kHasWords32 = true;
  static constexpr bool kHasWordRuns32 = true;
  template <bool kRuns = false>
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 void WriteWords32(
      std::uint8_t* pixel, const vector32::Words32& b, const vector32::Words32& g,
      const vector32::Words32& r) const noexcept {
    const __m256i bias = _mm256_set1_epi16(static_cast<short>(0x8000));
    const auto luma = [&bias](__m256i rr, __m256i gg, __m256i bb) __attribute__((always_inline))
                          OSTREL_TARGET_AVX2 {
      const __m256i y = _mm256_xor_si256(vector32::BiasedLuma16<Weights, 8>(rr, gg, bb), bias);
      return _mm256_srli_epi16(y, kShift);
    };
    vector32::StoreWords1x32<kRuns>(
        pixel, vector32::Words32{luma(r.lo, g.lo, b.lo), luma(r.hi, g.hi, b.hi)});
  }
#endif
};

template <int kShift>
using BgrWordsOut = ColourWordsOut<3, 2, 1, 0, kShift>;
template <int kShift>
using RgbWordsOut = ColourWordsOut<3, 0, 1, 2, kShift>;
template <int kShift>
using BgraWordsOut = ColourWordsOut<4, 2, 1, 0, kShift>;
template <int kShift>
using RgbaWordsOut = ColourWordsOut<4, 0, 1, 2, kShift>;
using Mono10Rec601Out = MonoWordOut<Rec601, 6>;
using Mono10Rec709Out = MonoWordOut<Rec709, 6>;
using Mono12Rec601Out = MonoWordOut<Rec601, 4>;
using Mono12Rec709Out = MonoWordOut<Rec709, 4>;

}  // namespace ostrel::bayer
