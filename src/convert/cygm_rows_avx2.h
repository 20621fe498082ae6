// The 32-window AVX2 step of the CYGM row walks: the window sums of
// cygm_rows.h for 32 consecutive windows, the colour arithmetic of
// cygm_pixel.h in 16- and 32-bit lanes, and one whole-block store per output
// (32 pixels, or 16 YUV 4:2:2 groups). It writes exactly the bytes of the
// scalar walk; the row walk calls it for the windows it covers and finishes
// the row with the scalar code.
#pragma once

#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD

#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "pixel/vector16.h"
#include "pixel/vector32.h"
#include "pixel/byte_outputs.h"
#include "convert/cygm_pixel.h"
#include "convert/cygm_rows.h"

namespace ostrel::convert {

// (Y, c1, c2) of 32 windows in 16-bit lanes, split by the parity of the
// window's first column: [0] the windows at s, s+2, .., s+30, [1] those at
// s+1, .., s+31 (lane k of each is the k-th of its parity).
struct CygmTriples32 {
  __m256i y[2];
  __m256i c1[2];
  __m256i c2[2];
};

// Both bytes of a 16-bit lane: `first` for the even byte, `second` the odd.
constexpr short CygmBytePair(int first, int second) noexcept {
  return static_cast<short>((first & 0xFF) | ((second & 0xFF) << 8));
}

// The windows starting at columns s .. s+31 (s even). Reads columns
// s .. s+31+kColumns-1 of every window row, exactly what those windows read.
//
// Per row, one multiply-add of byte pairs gives the weighted sum of two
// adjacent samples for 16 windows of one parity: the bytes loaded from s pair
// columns (s+2k, s+2k+1), those from s+1 the columns (s+2k+1, s+2k+2). A
// third column (3x3) is a second multiply-add with weights (0, w): from s+1
// for the even windows, from s+2 for the odd ones. Every sample's two
// difference signs follow the parity of its column (CygmSignsAlternate), so
// each row adds its alternating sum D, with the sign of its first column,
// to both differences. Sums stay within +-16 x 255.
template <class Recon, unsigned Phase>
OSTREL_TARGET_AVX2 inline CygmTriples32 CygmWindows32(const CygmRows<Recon>& rows,
                                                      std::size_t s) noexcept {
  static_assert(Recon::kColumns == 2 || Recon::kColumns == 3, "two or three window columns");
  static_assert(CygmSignsAlternate<Recon>());
  __m256i total[2] = {_mm256_setzero_si256(), _mm256_setzero_si256()};
  __m256i red[2] = {total[0], total[0]};
  __m256i blue[2] = {total[0], total[0]};
#pragma GCC unroll 3
  for (std::size_t i = 0; i < Recon::kRows; ++i) {
    const std::uint8_t* p = rows[i] + s;
    const int w0 = Recon::Weight(i, 0);
    const int w1 = Recon::Weight(i, 1);
    const __m256i sumWeights = _mm256_set1_epi16(CygmBytePair(w0, w1));
    const __m256i differenceWeights = _mm256_set1_epi16(CygmBytePair(w0, -w1));
    __m256i bytes[3];
    for (std::size_t k = 0; k < Recon::kColumns; ++k) {
      bytes[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + k));
    }
#pragma GCC unroll 2
    for (unsigned parity = 0; parity < 2; ++parity) {
      __m256i h = _mm256_maddubs_epi16(bytes[parity], sumWeights);
      __m256i d = _mm256_maddubs_epi16(bytes[parity], differenceWeights);
      if constexpr (Recon::kColumns == 3) {
        const __m256i third = _mm256_maddubs_epi16(
            bytes[parity + 1], _mm256_set1_epi16(CygmBytePair(0, Recon::Weight(i, 2))));
        h = _mm256_add_epi16(h, third);
        d = _mm256_add_epi16(d, third);
      }
      total[parity] = _mm256_add_epi16(total[parity], h);
      const int redSign = Recon::RedSign(Phase, i, parity);
      const int blueSign = Recon::BlueSign(Phase, i, parity);
      if (redSign > 0) red[parity] = _mm256_add_epi16(red[parity], d);
      if (redSign < 0) red[parity] = _mm256_sub_epi16(red[parity], d);
      if (blueSign > 0) blue[parity] = _mm256_add_epi16(blue[parity], d);
      if (blueSign < 0) blue[parity] = _mm256_sub_epi16(blue[parity], d);
    }
  }
  // Division by a power of two, truncating toward zero: the magnitude's
  // shift with the sign put back.
  static_assert((Recon::kDivisor & (Recon::kDivisor - 1)) == 0, "a power-of-two divisor");
  constexpr int kDivisorShift = Recon::kDivisor == 2 ? 1 : Recon::kDivisor == 4 ? 2 : 4;
  static_assert((1 << kDivisorShift) == Recon::kDivisor, "divisor 2, 4 or 16");
  CygmTriples32 out;
  for (int parity = 0; parity < 2; ++parity) {
    out.y[parity] = _mm256_srli_epi16(total[parity], Recon::kLumaShift);
    out.c1[parity] = _mm256_sign_epi16(
        _mm256_srli_epi16(_mm256_abs_epi16(red[parity]), kDivisorShift), red[parity]);
    out.c2[parity] = _mm256_sign_epi16(
        _mm256_srli_epi16(_mm256_abs_epi16(blue[parity]), kDivisorShift), blue[parity]);
  }
  return out;
}

// 16-bit lanes of both parities to 32 bytes in window order: the pack puts
// 8 even then 8 odd windows in each 128-bit half, the shuffle interleaves them.
OSTREL_TARGET_AVX2 inline __m256i CygmInterleaveParities(__m256i even, __m256i odd) noexcept {
  const __m256i order = _mm256_setr_epi8(0, 8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15, 0,
                                         8, 1, 9, 2, 10, 3, 11, 4, 12, 5, 13, 6, 14, 7, 15);
  return _mm256_shuffle_epi8(_mm256_packus_epi16(even, odd), order);
}

// R, G, B bytes of 32 pixels in window order.
struct CygmRgb32 {
  __m256i r;
  __m256i g;
  __m256i b;
};

// clamp(Y + floor((p c1 + q c2) / 1024), 0, 255) per lane, as CygmToRgb:
// one multiply-add of (c1, c2) word pairs gives the Q10 sum in 32 bits, the
// arithmetic shift floors it, and |floor| < 1024 packs back into 16 bits
// exactly; the byte pack clamps.
constexpr int CygmWordPair(std::int32_t p, std::int32_t q) noexcept {
  return static_cast<int>((static_cast<std::uint32_t>(q) << 16) |
                          (static_cast<std::uint32_t>(p) & 0xFFFFu));
}

// Y + floor((p c1 + q c2) / 1024) for 16 lanes; low and high are the
// (c1, c2) word pairs of lanes 0..3, 8..11 and 4..7, 12..15.
OSTREL_TARGET_AVX2 inline __m256i CygmChannel16(__m256i low, __m256i high, __m256i y,
                                                __m256i weights) noexcept {
  const __m256i sum = _mm256_packs_epi32(_mm256_srai_epi32(_mm256_madd_epi16(low, weights), 10),
                                         _mm256_srai_epi32(_mm256_madd_epi16(high, weights), 10));
  return _mm256_add_epi16(sum, y);
}

template <class Coefficients>
OSTREL_TARGET_AVX2 inline CygmRgb32 CygmToRgb32(const CygmTriples32& t) noexcept {
  using K = Coefficients;
  const __m256i redWeights = _mm256_set1_epi32(CygmWordPair(K::a, K::b));
  const __m256i greenWeights = _mm256_set1_epi32(CygmWordPair(-K::c, -K::d));
  const __m256i blueWeights = _mm256_set1_epi32(CygmWordPair(-K::e, K::f));
  __m256i channel[3][2];
  for (int parity = 0; parity < 2; ++parity) {
    const __m256i low = _mm256_unpacklo_epi16(t.c1[parity], t.c2[parity]);
    const __m256i high = _mm256_unpackhi_epi16(t.c1[parity], t.c2[parity]);
    channel[0][parity] = CygmChannel16(low, high, t.y[parity], redWeights);
    channel[1][parity] = CygmChannel16(low, high, t.y[parity], greenWeights);
    channel[2][parity] = CygmChannel16(low, high, t.y[parity], blueWeights);
  }
  return CygmRgb32{CygmInterleaveParities(channel[0][0], channel[0][1]),
                   CygmInterleaveParities(channel[1][0], channel[1][1]),
                   CygmInterleaveParities(channel[2][0], channel[2][1])};
}

// Whole-block stores by output: pixel points at the first of the 32 pixels
// (for YUV 4:2:2, an even pixel: the first of 16 groups).
template <class Out>
struct CygmStore32 {
  static constexpr bool kHas = false;
};

// The byte outputs store 32 pixels of 8-bit channels as they do for the 2x2
// engine (a fourth byte stays as it was).
template <class Byte>
struct CygmStore32<CygmByteOut<Byte>> {
  static constexpr bool kHas = Byte::kHasVector32;
  OSTREL_TARGET_AVX2 static void Store(std::uint8_t* pixel, const CygmRgb32& p) noexcept {
    Byte{}.WriteVector32(pixel, p.b, p.g, p.r);
  }
};

// The group rule of PutYuv422Pixel (even pixel first, the odd one averaging
// its chroma with it) is the pair rule of the 2x2 engine's 16-pixel store.
template <>
struct CygmStore32<CygmYuv422Out> {
  static constexpr bool kHas = true;
  OSTREL_TARGET_AVX2 static void Store(std::uint8_t* group, const CygmRgb32& p) noexcept {
    using bayer::vector32::HighHalf;
    using bayer::vector32::LowHalf;
    bayer::vector16::StoreYuv422x16(group, LowHalf(p.r), LowHalf(p.g), LowHalf(p.b));
    bayer::vector16::StoreYuv422x16(group + 32, HighHalf(p.r), HighHalf(p.g), HighHalf(p.b));
  }
};

template <>
struct CygmStore32<CygmDirectBgr24Out> : CygmStore32<CygmBgr24Out> {};

// 32 windows stored at pixel by Out with the coefficients of Coefficients;
// the grey output stores the luma, with no colour arithmetic.
template <class Recon, unsigned Phase, class Coefficients, class Out>
OSTREL_TARGET_AVX2 inline void PutCygmWindows32(std::uint8_t* pixel, const CygmRows<Recon>& rows,
                                                std::size_t s) noexcept {
  const CygmTriples32 t = CygmWindows32<Recon, Phase>(rows, s);
  if constexpr (std::is_same_v<Out, CygmGreyBgr24Out>) {
    const __m256i y = CygmInterleaveParities(t.y[0], t.y[1]);
    const __m256i channel[3] = {y, y, y};
    bayer::vector32::Store3x32(pixel, channel);
  } else {
    CygmStore32<Out>::Store(pixel, CygmToRgb32<Coefficients>(t));
  }
}

template <class Out>
inline constexpr bool kCygmHasStore32 =
    std::is_same_v<Out, CygmGreyBgr24Out> || CygmStore32<Out>::kHas;

}  // namespace ostrel::convert

#endif
