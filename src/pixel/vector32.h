// 32-pixel AVX2 building blocks of the 2x2 engine's widest path (and of the
// CYGM row walks): luma and the interleaving stores of 8-bit channel vectors
// (32 pixels each). Every function writes exactly the bytes its 16-pixel
// counterpart in vector16.h writes for pixels 0..15 and then 16..31.
//
// AVX2 byte shuffles and unpacks work inside each 128-bit half, so the
// helpers compute per half (pixels 0..15 in the low half, 16..31 in the
// high half) and put the halves in place with one cross-half permute per
// pair of stores.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD
#include <immintrin.h>

namespace ostrel::bayer::vector32 {

// Luma of 32 pixels as 16-bit lanes: (wR R + wG G + wB B + round) >> 8.
// low holds pixels 0..7 and 16..23, high pixels 8..15 and 24..31 (the
// halves' own unpack order); every sum stays below 2^16.
template <class Weights>
OSTREL_TARGET_AVX2 inline void Luma32(__m256i r, __m256i g, __m256i b, __m256i* low,
                                      __m256i* high) noexcept {
  static_assert(Weights::kR < 128 && Weights::kB < 128, "red and blue weights fit a signed byte");
  const __m256i zero = _mm256_setzero_si256();
  const __m256i weightsRb =
      _mm256_set1_epi16(static_cast<short>(Weights::kR | (Weights::kB << 8)));
  __m256i weightG = _mm256_set1_epi16(static_cast<short>(Weights::kG));
  // Hide the constant: otherwise the compiler trades the one multiply for
  // a chain of shifts and adds.
  __asm__("" : "+x"(weightG));
  const __m256i round = _mm256_set1_epi16(static_cast<short>(Weights::kRound));
  const __m256i rbLow = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(r, b), weightsRb);
  const __m256i rbHigh = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(r, b), weightsRb);
  const __m256i gLow = _mm256_mullo_epi16(_mm256_unpacklo_epi8(g, zero), weightG);
  const __m256i gHigh = _mm256_mullo_epi16(_mm256_unpackhi_epi8(g, zero), weightG);
  *low = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rbLow, gLow), round), 8);
  *high = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rbHigh, gHigh), round), 8);
}

// Luma bytes of 32 pixels in pixel order (the pack undoes the unpack
// within each half).
template <class Weights>
OSTREL_TARGET_AVX2 inline __m256i LumaBytes32(__m256i r, __m256i g, __m256i b) noexcept {
  __m256i low, high;
  Luma32<Weights>(r, g, b, &low, &high);
  return _mm256_packus_epi16(low, high);
}

// 32 little-endian luma words (64 bytes).
template <class Weights>
OSTREL_TARGET_AVX2 inline void StoreLumaWords32(std::uint8_t* pixel, __m256i r, __m256i g,
                                                __m256i b) noexcept {
  __m256i low, high;
  Luma32<Weights>(r, g, b, &low, &high);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel), _mm256_permute2x128_si256(low, high, 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel + 32),
                      _mm256_permute2x128_si256(low, high, 0x31));
}

// Constants of the 3-byte interleave. Within one half, 16 pixels make three
// 16-byte chunks k = 0, 1, 2; byte p of chunk k holds channel offset
// (k + p) % 3 (16 = 1 mod 3). Each channel is first shuffled so that its
// byte p is the pixel some chunk needs at p (spread), then every chunk
// picks its byte p from one of the three spread channels (select). The
// selects are built for chunk pairs (low half, high half) = (0, 1), (1, 2),
// (2, 0); the first and second give the outer stores after a permute, the
// third is the middle store as it stands.
struct Interleave3x32 {
  alignas(32) std::uint8_t spread[3][32];     // [offset]
  alignas(32) std::uint8_t select[3][2][32];  // [chunk pair][offset 1 or 2]
};
constexpr Interleave3x32 MakeInterleave3x32() noexcept {
  Interleave3x32 m{};
  for (int offset = 0; offset < 3; ++offset) {
    for (int p = 0; p < 16; ++p) {
      const int chunk = ((offset - p) % 3 + 3) % 3;
      const auto pixel = static_cast<std::uint8_t>((16 * chunk + p) / 3);
      m.spread[offset][p] = pixel;
      m.spread[offset][16 + p] = pixel;
    }
  }
  for (int pairIndex = 0; pairIndex < 3; ++pairIndex) {
    for (int half = 0; half < 2; ++half) {
      const int chunk = (pairIndex + half) % 3;
      for (int p = 0; p < 16; ++p) {
        const int offset = (chunk + p) % 3;
        m.select[pairIndex][0][16 * half + p] = offset == 1 ? 0xFF : 0x00;
        m.select[pairIndex][1][16 * half + p] = offset == 2 ? 0xFF : 0x00;
      }
    }
  }
  return m;
}
inline constexpr Interleave3x32 kInterleave3x32 = MakeInterleave3x32();

OSTREL_TARGET_AVX2 inline __m256i Load32(const std::uint8_t* p) noexcept {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(p));
}

// 32 pixels of 3 bytes (96 bytes): channel vectors by byte offset.
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void Store3x32(std::uint8_t* pixel, const __m256i (&channel)[3]) noexcept {
  const auto& m = kInterleave3x32;
  const __m256i s0 = _mm256_shuffle_epi8(channel[0], Load32(m.spread[0]));
  const __m256i s1 = _mm256_shuffle_epi8(channel[1], Load32(m.spread[1]));
  const __m256i s2 = _mm256_shuffle_epi8(channel[2], Load32(m.spread[2]));
  __m256i pair[3];
  for (int i = 0; i < 3; ++i) {
    pair[i] = _mm256_blendv_epi8(_mm256_blendv_epi8(s0, s1, Load32(m.select[i][0])), s2,
                                 Load32(m.select[i][1]));
  }
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel),
                      _mm256_permute2x128_si256(pair[0], pair[1], 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel + 32), pair[2]);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel + 64),
                      _mm256_permute2x128_si256(pair[0], pair[1], 0x31));
}

// 32 pixels of 4 bytes (128 bytes): channel vectors for offsets 0, 1, 2;
// the fourth byte of every pixel keeps what the destination holds.
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void Store4x32KeepFourth(std::uint8_t* pixel,
                                                   const __m256i (&channel)[3]) noexcept {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i keep = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i c01lo = _mm256_unpacklo_epi8(channel[0], channel[1]);
  const __m256i c01hi = _mm256_unpackhi_epi8(channel[0], channel[1]);
  const __m256i c2lo = _mm256_unpacklo_epi8(channel[2], zero);
  const __m256i c2hi = _mm256_unpackhi_epi8(channel[2], zero);
  // Pixels 0..3 | 16..19, 4..7 | 20..23, 8..11 | 24..27, 12..15 | 28..31.
  const __m256i q0 = _mm256_unpacklo_epi16(c01lo, c2lo);
  const __m256i q1 = _mm256_unpackhi_epi16(c01lo, c2lo);
  const __m256i q2 = _mm256_unpacklo_epi16(c01hi, c2hi);
  const __m256i q3 = _mm256_unpackhi_epi16(c01hi, c2hi);
  const __m256i quads[4] = {
      _mm256_permute2x128_si256(q0, q1, 0x20), _mm256_permute2x128_si256(q2, q3, 0x20),
      _mm256_permute2x128_si256(q0, q1, 0x31), _mm256_permute2x128_si256(q2, q3, 0x31)};
  for (int q = 0; q < 4; ++q) {
    auto* p = reinterpret_cast<__m256i*>(pixel + 32 * q);
    const __m256i held = _mm256_and_si256(_mm256_loadu_si256(p), keep);
    _mm256_storeu_si256(p, _mm256_or_si256(held, quads[q]));
  }
}

// Channel values of 32 pixels at 16-bit scale, one per 16-bit lane, in the
// order the 8-bit packs undo: lo holds pixels 0..7 and 16..23, hi pixels
// 8..15 and 24..31 (the 2x2 engine's 16-bit-lane path hands these to its
// outputs).
struct Words32 {
  __m256i lo;
  __m256i hi;
};

// The top bytes of 32 values at 16-bit scale, in pixel order.
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline __m256i TopBytes32(const Words32& v) noexcept {
  return _mm256_packus_epi16(_mm256_srli_epi16(v.lo, 8), _mm256_srli_epi16(v.hi, 8));
}

// Luma of 16 pixels at 16-bit scale, (wR R + wG G + wB B + round) >> kShift
// for kShift 8 or 16, less 2^(23 - kShift), in the lanes' order: every value less
// 2^15 fits a signed lane, so two multiply-adds of lane pairs form the sum
// less 2^15 x 256 (the weights sum to 256) exactly in 32 bits, and the
// arithmetic shift keeps the bias a whole 2^(23 - kShift). The result fits
// a signed 16-bit lane (a signed byte for kShift 16); adding the bias back
// is a flip of the top bit.
template <class Weights, int kShift>
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline __m256i BiasedLuma16(__m256i r, __m256i g, __m256i b) noexcept {
  static_assert(Weights::kR + Weights::kG + Weights::kB == 256, "weights sum to 256");
  static_assert(kShift == 8 || kShift == 16, "16-bit or 8-bit luma");
  const __m256i bias = _mm256_set1_epi16(static_cast<short>(0x8000));
  const __m256i one = _mm256_set1_epi16(1);
  const __m256i weightsRg = _mm256_set1_epi32(static_cast<int>(Weights::kR | (Weights::kG << 16)));
  const __m256i weightsB = _mm256_set1_epi32(static_cast<int>(Weights::kB | (Weights::kRound << 16)));
  const __m256i rs = _mm256_xor_si256(r, bias);
  const __m256i gs = _mm256_xor_si256(g, bias);
  const __m256i bs = _mm256_xor_si256(b, bias);
  // Pixels 0..3 | 8..11 and 4..7 | 12..15: the pack puts them back in order.
  const __m256i low = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(rs, gs), weightsRg),
                                       _mm256_madd_epi16(_mm256_unpacklo_epi16(bs, one), weightsB));
  const __m256i high = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(rs, gs), weightsRg),
                                        _mm256_madd_epi16(_mm256_unpackhi_epi16(bs, one), weightsB));
  return _mm256_packs_epi32(_mm256_srai_epi32(low, kShift), _mm256_srai_epi32(high, kShift));
}

// The sites of one cell line for 32 pixels in 16-bit lanes: at[0] holds
// sites x .. x+7 and x+16 .. x+23, at[1] sites x+8 .. x+15 and x+24 .. x+31
// (the Words32 order; or, in runs, x .. x+15 and x+16 .. x+31), on[0] and
// on[1] the sites one further on. The luma outputs that weigh sites take
// them right-aligned, in the Words32 order.
struct Sites32 {
  __m256i at[2];
  __m256i on[2];
};

// Luma of the 2x2 cells of 32 pixels straight from their sites, for samples
// of kBits bits that a 16-bit-scale output sees shifted up by 16 - kBits:
// (wR R + wG G + wB B + round) >> kShift of those scaled values, in 16-bit
// lanes in the Words32 order. Scaled samples are even, so wG G is wG / 2
// times each green; every term then carries the factor 2^(16 - kBits),
// taken out of the shift (and the round, a multiple of it). Pixel x's cell
// is a lane pair of the sites at x (x even) or of those one on (x odd), so
// one multiply-add per line weighs a cell's two sites of that line with the
// pair's weights by column phase; the red line holds R and G1, the blue
// line G2 and B. The sums stay below 2^21; a result that fits 16 bits is
// formed in the even lane of a pair from the even pixel and in the odd one
// from the odd pixel.
template <class Weights, unsigned kC0, unsigned kBits, int kShift>
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline Words32 CellLuma32(const Sites32& red,
                                                                  const Sites32& blue) noexcept {
  static_assert(Weights::kG % 2 == 0, "green weight halves over the two greens");
  static_assert(kBits >= 8 && kBits <= 12, "10p and 12p samples");
  constexpr unsigned kScale = 16 - kBits;
  static_assert(Weights::kRound % (1u << kScale) == 0, "round is a whole multiple of the scale");
  constexpr int kDown = kShift - static_cast<int>(kScale);
  static_assert(kDown > 0 && kDown <= 16, "the result shift after the scale");
  constexpr std::uint32_t kHalfG = Weights::kG / 2;
  // Pair weights, first site in the low half: phase 0 has red (or green 2)
  // first, phase 1 green 1 (or blue).
  constexpr auto pair = [](std::uint32_t first, std::uint32_t second) {
    return static_cast<int>(first | (second << 16));
  };
  const __m256i redPhase[2] = {_mm256_set1_epi32(pair(Weights::kR, kHalfG)),
                               _mm256_set1_epi32(pair(kHalfG, Weights::kR))};
  const __m256i bluePhase[2] = {_mm256_set1_epi32(pair(kHalfG, Weights::kB)),
                                _mm256_set1_epi32(pair(Weights::kB, kHalfG))};
  const __m256i round = _mm256_set1_epi32(static_cast<int>(Weights::kRound >> kScale));
  Words32 luma;
  __m256i* const halves[2] = {&luma.lo, &luma.hi};
  for (int half = 0; half < 2; ++half) {
    const __m256i even = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(red.at[half], redPhase[kC0]),
                         _mm256_madd_epi16(blue.at[half], bluePhase[kC0])),
        round);
    const __m256i odd = _mm256_add_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(red.on[half], redPhase[1 - kC0]),
                         _mm256_madd_epi16(blue.on[half], bluePhase[1 - kC0])),
        round);
    *halves[half] = _mm256_blend_epi16(_mm256_srli_epi32(even, kDown),
                                       _mm256_slli_epi32(odd, 16 - kDown), 0xAA);
  }
  return luma;
}

// The low and high 16 pixels of a 32-pixel channel vector.
OSTREL_TARGET_AVX2 inline __m128i LowHalf(__m256i v) noexcept { return _mm256_castsi256_si128(v); }
OSTREL_TARGET_AVX2 inline __m128i HighHalf(__m256i v) noexcept {
  return _mm256_extracti128_si256(v, 1);
}

}  // namespace ostrel::bayer::vector32

#endif
