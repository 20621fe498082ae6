// The AVX2 step of the planar chroma filters: U and V of 16 plain pairs of a
// row (chroma_planes.h) in 16-bit lanes, from the pair sums of the byte
// pairs their windows cover, and their 16 U, Y0, V, Y1 groups.
#pragma once

#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD

#include <immintrin.h>

#include <cstdint>

#include "bayer/chroma_planes.h"

namespace ostrel::bayer::chroma_avx2 {

// c[0] + c[1], c[2] + c[3], .. of the 32 bytes from c, in 16-bit lanes.
OSTREL_TARGET_AVX2 inline __m256i PairSums16(const std::uint8_t* c) noexcept {
  return _mm256_maddubs_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(c)),
                              _mm256_set1_epi8(1));
}

// U or V of the 16 plain pairs from pixel m (lane k: pair m/2 + k): the
// pair's own bytes (m, m+1) and the two before (LCAA), or (m-1, m) and
// (m+1, m+2) in both rows (LCAAV). Reads exactly the bytes of those windows.
template <ChromaWindow kWindow>
OSTREL_TARGET_AVX2 inline __m256i PlainChroma16(const std::uint8_t* c, const std::uint8_t* other,
                                                std::int64_t m) noexcept {
  if constexpr (kWindow == ChromaWindow::kPairs) {
    (void)other;
    return _mm256_srli_epi16(PairSums16(c + m), 1);
  } else if constexpr (kWindow == ChromaWindow::kLcaa) {
    (void)other;
    return _mm256_srli_epi16(_mm256_add_epi16(PairSums16(c + m - 2), PairSums16(c + m)), 2);
  } else {
    const __m256i here = _mm256_add_epi16(PairSums16(c + m - 1), PairSums16(c + m + 1));
    const __m256i there = _mm256_add_epi16(PairSums16(other + m - 1), PairSums16(other + m + 1));
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(here, there), _mm256_set1_epi16(4)), 3);
  }
}

// The 16 groups of pairs j .. j+15 at groups + 4j: U | V << 8 gives the U,
// V bytes of each pair in order; the unpacks with the luma work per 128-bit
// half, so the permutes put the quarters back in order.
template <ChromaWindow kWindow>
OSTREL_TARGET_AVX2 inline void PlainGroups16(std::uint8_t* groups, const ChromaRowPlanes& p,
                                             std::int64_t j) noexcept {
  const std::int64_t m = 2 * j;
  const __m256i u = PlainChroma16<kWindow>(p.cb, p.otherCb, m);
  const __m256i v = PlainChroma16<kWindow>(p.cr, p.otherCr, m);
  const __m256i uv = _mm256_or_si256(u, _mm256_slli_epi16(v, 8));
  const __m256i luma = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.y + m));
  const __m256i low = _mm256_unpacklo_epi8(uv, luma);   // groups 0..3 | 8..11
  const __m256i high = _mm256_unpackhi_epi8(uv, luma);  // groups 4..7 | 12..15
  std::uint8_t* g = groups + 4 * j;
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(g), _mm256_permute2x128_si256(low, high, 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(g + 32),
                      _mm256_permute2x128_si256(low, high, 0x31));
}

// Pairs [begin, end), at least 16 of them, in blocks of 16; a last partial
// block is run as the 16 pairs ending at `end`, which writes some groups
// again with the bytes they already hold. The planes are taken by value, so
// the stores cannot change them.
template <ChromaWindow kWindow>
OSTREL_TARGET_AVX2 void PlainGroups(std::uint8_t* groups, const ChromaRowPlanes planes,
                                    std::int64_t begin, std::int64_t end) noexcept {
  std::int64_t j = begin;
  for (; j + 16 <= end; j += 16) PlainGroups16<kWindow>(groups, planes, j);
  if (j < end) PlainGroups16<kWindow>(groups, planes, end - 16);
}

}  // namespace ostrel::bayer::chroma_avx2

#endif
