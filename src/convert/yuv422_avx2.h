// AVX2 decode of YUV 4:2:2 pairs (U, Y0, V, Y1) into planar R, G, B bytes,
// with the packed-table decode: the chroma entries are gathered from
// YuvLookupTables, added to each luma byte in 16-bit lanes and clamped to
// 0..255 by unsigned saturation, exactly as the scalar decode clamps.
#pragma once

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "convert/yuv_tables.h"

namespace ostrel::convert {

// Decodes the first (pairs rounded down to 16) pairs at `in` into pixels
// 0 .. 2 x that of r, g, b; returns how many pairs it decoded.
__attribute__((target("avx2"))) inline std::size_t DecodeYuv422PlanarAvx2(
    const YuvLookupTables& tables, const std::uint8_t* in, std::size_t pairs, std::uint8_t* r,
    std::uint8_t* g, std::uint8_t* b) noexcept {
  const __m256i lowByte = _mm256_set1_epi32(0xFF);
  // Each 32-bit entry's high half (the offset) or low half (the green term)
  // into both 16-bit lanes of its pair.
  const __m256i highHalves =
      _mm256_setr_epi8(2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15, 2, 3, 2, 3, 6, 7, 6,
                       7, 10, 11, 10, 11, 14, 15, 14, 15);
  const __m256i lowHalves = _mm256_setr_epi8(0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13, 0,
                                             1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13);
  const int* uTerms = reinterpret_cast<const int*>(tables.uTerms);
  const int* vTerms = reinterpret_cast<const int*>(tables.vTerms);
  std::size_t p = 0;
  for (; p + 16 <= pairs; p += 16) {
    __m256i channel[3][2];  // R, G, B of pairs p .. p+7 and p+8 .. p+15, 16-bit lanes
    for (int half = 0; half < 2; ++half) {
      const __m256i pairBytes =
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * (p + 8 * half)));
      const __m256i uEntry =
          _mm256_i32gather_epi32(uTerms, _mm256_and_si256(pairBytes, lowByte), 4);
      const __m256i vEntry = _mm256_i32gather_epi32(
          vTerms, _mm256_and_si256(_mm256_srli_epi32(pairBytes, 16), lowByte), 4);
      const __m256i luma = _mm256_srli_epi16(pairBytes, 8);  // Y0, Y1 of each pair, in pixel order
      const __m256i red = _mm256_shuffle_epi8(vEntry, highHalves);
      const __m256i blue = _mm256_shuffle_epi8(uEntry, highHalves);
      const __m256i green = _mm256_add_epi16(_mm256_shuffle_epi8(uEntry, lowHalves),
                                             _mm256_shuffle_epi8(vEntry, lowHalves));
      channel[0][half] = _mm256_add_epi16(luma, red);
      channel[1][half] = _mm256_add_epi16(luma, green);
      channel[2][half] = _mm256_add_epi16(luma, blue);
    }
    std::uint8_t* planes[3] = {r, g, b};
    for (int c = 0; c < 3; ++c) {
      // packus works per 128-bit lane; the permute restores pixel order.
      const __m256i bytes = _mm256_permute4x64_epi64(
          _mm256_packus_epi16(channel[c][0], channel[c][1]), _MM_SHUFFLE(3, 1, 2, 0));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(planes[c] + 2 * p), bytes);
    }
  }
  return p;
}

}  // namespace ostrel::convert

#endif
