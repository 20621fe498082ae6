// Luma of packed three- and four-byte RGB pixels for the AVX2 build of the
// per-pixel body: (wr R + wg G + wb B + rounding) >> 8 on 32 pixels per step.
// The weights sum to 256, so the sum never exceeds 255 * 256 + 128 and fits
// an unsigned 16-bit lane: 16-bit multiplies and adds wrap to the exact sum
// and a logical shift gives the luma. Callers finish the tail pixel by pixel.
#pragma once

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "pixel/byte_shuffle_avx2.h"

namespace ostrel::convert {

using WordGatherMask = std::array<std::uint8_t, 16>;

// Gathers channel byte `offset` of pixels 8h .. 8h+7 of a 16-pixel (48-byte)
// group into 16-bit words, from the group's 16-byte vector `vector` (0x80
// where another vector or the zero high byte supplies it).
constexpr WordGatherMask WordGather(std::size_t offset, std::size_t h, std::size_t vector) {
  WordGatherMask mask{};
  for (std::size_t j = 0; j < 16; ++j) {
    const std::size_t in = 3 * (8 * h + j / 2) + offset;
    mask[j] = (j % 2 == 0 && in / 16 == vector) ? static_cast<std::uint8_t>(in % 16) : 0x80;
  }
  return mask;
}

__attribute__((target("avx2"))) inline __m256i BroadcastMask(const WordGatherMask& m) noexcept {
  return _mm256_broadcastsi128_si256(Mask(m));
}

// The 16-bit luma sums of 16 pixels whose channels are in words r, g, b.
template <std::int32_t kWr, std::int32_t kWg, std::int32_t kWb, std::int32_t kRounding>
__attribute__((target("avx2"))) inline __m256i LumaWords(__m256i r, __m256i g,
                                                         __m256i b) noexcept {
  __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(r, _mm256_set1_epi16(kWr)),
                                 _mm256_mullo_epi16(g, _mm256_set1_epi16(kWg)));
  sum = _mm256_add_epi16(sum, _mm256_mullo_epi16(b, _mm256_set1_epi16(kWb)));
  if constexpr (kRounding != 0) sum = _mm256_add_epi16(sum, _mm256_set1_epi16(kRounding));
  return _mm256_srli_epi16(sum, 8);
}

// Whole groups of 32 pixels of kBytes bytes (R, G, B at kR, kG, kB) to luma
// bytes; returns the pixels done.
template <std::size_t kBytes, std::size_t kR, std::size_t kG, std::size_t kB, std::int32_t kWr,
          std::int32_t kWg, std::int32_t kWb, std::int32_t kRounding>
__attribute__((target("avx2"))) inline std::size_t LumaRunAvx2(std::uint8_t* out,
                                                                const std::uint8_t* in,
                                                                std::size_t pixels) noexcept {
  static_assert(kBytes == 3 || kBytes == 4, "three or four bytes per pixel");
  std::size_t i = 0;
  if constexpr (kBytes == 3) {
    // Lane 0 holds pixels 0-15 of the step, lane 1 pixels 16-31; in each lane
    // word k of the "low" result is pixel k, of the "high" result pixel 8 + k.
    static constexpr std::size_t kAt[3] = {kR, kG, kB};
    static constexpr WordGatherMask kMasks[3][2][2] = {
        {{WordGather(kAt[0], 0, 0), WordGather(kAt[0], 0, 1)},
         {WordGather(kAt[0], 1, 1), WordGather(kAt[0], 1, 2)}},
        {{WordGather(kAt[1], 0, 0), WordGather(kAt[1], 0, 1)},
         {WordGather(kAt[1], 1, 1), WordGather(kAt[1], 1, 2)}},
        {{WordGather(kAt[2], 0, 0), WordGather(kAt[2], 0, 1)},
         {WordGather(kAt[2], 1, 1), WordGather(kAt[2], 1, 2)}}};
    __m256i masks[3][2][2];
    for (int c = 0; c < 3; ++c)
      for (int h = 0; h < 2; ++h)
        for (int v = 0; v < 2; ++v) masks[c][h][v] = BroadcastMask(kMasks[c][h][v]);
    for (; i + 32 <= pixels; i += 32) {
      const std::uint8_t* p = in + 3 * i;
      __m256i v[3];
      for (int k = 0; k < 3; ++k) {
        v[k] = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48 + 16 * k)), 1);
      }
      __m256i words[3][2];
      for (int c = 0; c < 3; ++c) {
        for (int h = 0; h < 2; ++h) {
          words[c][h] = _mm256_or_si256(_mm256_shuffle_epi8(v[h], masks[c][h][0]),
                                        _mm256_shuffle_epi8(v[h + 1], masks[c][h][1]));
        }
      }
      const __m256i low = LumaWords<kWr, kWg, kWb, kRounding>(words[0][0], words[1][0],
                                                              words[2][0]);
      const __m256i high = LumaWords<kWr, kWg, kWb, kRounding>(words[0][1], words[1][1],
                                                               words[2][1]);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(low, high));
    }
  } else {
    // Four 8-pixel loads; pixel words split into bytes with shifts and masks.
    const __m256i byteMask = _mm256_set1_epi32(0xFF);
    for (; i + 32 <= pixels; i += 32) {
      const std::uint8_t* p = in + 4 * i;
      __m256i quarter[4];  // 32-bit lumas of pixels 8q .. 8q+7
      for (int q = 0; q < 4; ++q) {
        const __m256i px = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 32 * q));
        const __m256i r = _mm256_and_si256(_mm256_srli_epi32(px, 8 * kR), byteMask);
        const __m256i g = _mm256_and_si256(_mm256_srli_epi32(px, 8 * kG), byteMask);
        const __m256i b = _mm256_and_si256(_mm256_srli_epi32(px, 8 * kB), byteMask);
        // Each 32-bit lane holds one channel value in its low word and zero
        // in its high word, so 16-bit arithmetic per lane is exact.
        quarter[q] = LumaWords<kWr, kWg, kWb, kRounding>(r, g, b);
      }
      // Lane order after the packs: pixels 0-3, 8-11, 16-19, 24-27 | 4-7, ...
      const __m256i words01 = _mm256_packus_epi32(quarter[0], quarter[1]);
      const __m256i words23 = _mm256_packus_epi32(quarter[2], quarter[3]);
      const __m256i bytes = _mm256_packus_epi16(words01, words23);
      const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i),
                          _mm256_permutevar8x32_epi32(bytes, order));
    }
  }
  return i;
}

}  // namespace ostrel::convert

#endif
