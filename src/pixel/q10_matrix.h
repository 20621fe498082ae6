// The Q10 integer colour matrix: nine signed 32-bit coefficients (1024 =
// 1.0), rows giving R', G', B' from (R, G, B). Every kernel that applies an
// integer matrix applies it through Q10Matrix, whatever the image around it
// (Bayer cells, RGB-family pixels, record corrections of single pixels).
//
// The rule, per row: q_r R + q_g G + q_b B formed in 64 bits (exact for any
// i32 coefficients and inputs of at most 16 bits, so a bright pixel under a
// large coefficient cannot wrap into a dark one), shifted right by 10
// arithmetically (floor, no rounding term), then saturated to the range of
// the output's channels, 0..kTop (255 or 65535).
//
// Vector forms (x86): for 8-bit channels, 16 pixels (SSSE3) or 32 pixels
// (AVX2) of R, G, B bytes at a time, when every coefficient fits a signed
// 16-bit number (VectorUsable()). Then each product is below 2^23 in
// magnitude, a row's sum below 3 x 255 x 2^15 < 2^25, so it is exact in a
// 32-bit lane; its shifted value lies within +-24480, where the saturating
// packs to 16 bits and then to 0..255 are exactly the scalar saturation.
// Other coefficients (|c| >= 32.0) and 16-bit channels take the scalar
// rule.
#pragma once

#include <cstdint>

#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD
#include <immintrin.h>
#endif

namespace ostrel::pixel {

// q_r R + q_g G + q_b B of one row, shifted right by 10 with a floor.
inline std::int64_t Q10Row(const std::int32_t* q, std::uint32_t r, std::uint32_t g,
                           std::uint32_t b) noexcept {
  const std::int64_t sum = std::int64_t{q[0]} * r + std::int64_t{q[1]} * g + std::int64_t{q[2]} * b;
  return sum >> 10;  // arithmetic on every compiler the library builds with
}

// A shifted sum saturated to 0..kTop.
template <std::uint32_t kTop>
constexpr std::uint32_t SaturateTo(std::int64_t s) noexcept {
  return s < 0 ? 0u : s > kTop ? kTop : static_cast<std::uint32_t>(s);
}

// Corrected channels, each within the output's channel range.
struct CorrectedRgb {
  std::uint32_t r;
  std::uint32_t g;
  std::uint32_t b;
};

#if OSTREL_HAVE_X86_SIMD
// Byte shuffles that widen the pixels 4k .. 4k+3 of each 128-bit half to
// the 32-bit lanes of the multiply-adds: (R, 0, G, 0) from the R/G byte
// interleave (rg[0] for its pixels 0..3, rg[1] for 4..7), (B, 0, 0, 0)
// from the B bytes (b[k]). 0x80 gives a zero byte.
struct Q10PairMasks {
  alignas(32) std::uint8_t rg[2][32];
  alignas(32) std::uint8_t b[4][32];
};
constexpr Q10PairMasks MakeQ10PairMasks() noexcept {
  Q10PairMasks m{};
  for (int i = 0; i < 32; ++i) {
    const int p = (i % 16) / 4;  // pixel within the four of a 128-bit half
    const int byte = i % 4;
    for (int k = 0; k < 2; ++k) {
      m.rg[k][i] = byte == 0 || byte == 2 ? static_cast<std::uint8_t>(8 * k + 2 * p + byte / 2)
                                          : 0x80;
    }
    for (int k = 0; k < 4; ++k) {
      m.b[k][i] = byte == 0 ? static_cast<std::uint8_t>(4 * k + p) : 0x80;
    }
  }
  return m;
}
inline constexpr Q10PairMasks kPairMasks = MakeQ10PairMasks();
#endif

template <std::uint32_t kTop>
class Q10Matrix {
  static_assert(kTop == 255 || kTop == 65535, "8-bit or 16-bit channels");

 public:
  static constexpr bool kHasVector = kTop == 255;

  explicit Q10Matrix(const std::int32_t* coefficients) noexcept {
    fits16_ = true;
    for (int i = 0; i < 9; ++i) {
      q_[i] = coefficients[i];
      if (q_[i] < -32768 || q_[i] > 32767) fits16_ = false;
    }
    // Per row c, the coefficients as the multiply-adds of 16-bit pairs take
    // them: (q_g << 16) | q_r for the (R, G) pairs, q_b for the (B, 0) pairs.
    for (int c = 0; c < 3; ++c) {
      rg_[c] = static_cast<std::int32_t>((static_cast<std::uint32_t>(q_[3 * c + 1]) << 16) |
                                         (static_cast<std::uint32_t>(q_[3 * c]) & 0xFFFFu));
      bz_[c] = static_cast<std::int32_t>(static_cast<std::uint32_t>(q_[3 * c + 2]) & 0xFFFFu);
    }
  }

  CorrectedRgb Apply(std::uint32_t r, std::uint32_t g, std::uint32_t b) const noexcept {
    return CorrectedRgb{SaturateTo<kTop>(Q10Row(q_, r, g, b)), SaturateTo<kTop>(Q10Row(q_ + 3, r, g, b)),
                  SaturateTo<kTop>(Q10Row(q_ + 6, r, g, b))};
  }

  // Whether the vector forms give the scalar bytes for these coefficients.
  bool VectorUsable() const noexcept { return kHasVector && fits16_; }

#if OSTREL_HAVE_X86_SIMD
  // R', G', B' of 16 pixels of bytes (only when VectorUsable()).
  OSTREL_TARGET_SSSE3 __attribute__((always_inline)) inline void Apply16(
      __m128i r, __m128i g, __m128i b, __m128i (&out)[3]) const noexcept {
    static_assert(kHasVector, "the vector forms carry 8-bit channels");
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
      const __m128i coefRg = _mm_set1_epi32(rg_[c]);
      const __m128i coefB = _mm_set1_epi32(bz_[c]);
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

  // R', G', B' of 32 pixels of bytes (only when VectorUsable()). Every step
  // stays inside its 128-bit half, so the packs put the pixels back in the
  // order they came.
  OSTREL_TARGET_AVX2 __attribute__((always_inline)) inline void Apply32(
      __m256i r, __m256i g, __m256i b, __m256i (&out)[3]) const noexcept {
    static_assert(kHasVector, "the vector forms carry 8-bit channels");
    const __m256i rg[2] = {_mm256_unpacklo_epi8(r, g), _mm256_unpackhi_epi8(r, g)};
    __m256i rgPairs[4], bPairs[4];  // pixels 4k .. 4k+3 of each half
    for (int k = 0; k < 4; ++k) {
      const auto* rgMask = reinterpret_cast<const __m256i*>(kPairMasks.rg[k % 2]);
      const auto* bMask = reinterpret_cast<const __m256i*>(kPairMasks.b[k]);
      rgPairs[k] = _mm256_shuffle_epi8(rg[k / 2], _mm256_load_si256(rgMask));
      bPairs[k] = _mm256_shuffle_epi8(b, _mm256_load_si256(bMask));
    }
    for (int c = 0; c < 3; ++c) {
      const __m256i coefRg = _mm256_set1_epi32(rg_[c]);
      const __m256i coefB = _mm256_set1_epi32(bz_[c]);
      __m256i sums[4];
      for (int k = 0; k < 4; ++k) {
        sums[k] = _mm256_srai_epi32(_mm256_add_epi32(_mm256_madd_epi16(rgPairs[k], coefRg),
                                                     _mm256_madd_epi16(bPairs[k], coefB)),
                                    10);
      }
      out[c] = _mm256_packus_epi16(_mm256_packs_epi32(sums[0], sums[1]),
                                   _mm256_packs_epi32(sums[2], sums[3]));
    }
  }
#endif

 private:
  std::int32_t q_[9];
  std::int32_t rg_[3];
  std::int32_t bz_[3];
  bool fits16_;
};

}  // namespace ostrel::pixel
