// Interleaving stores of 32 pixels of 16-bit channels (AVX2), for the 2x2
// engine's 16-bit-lane path: each channel arrives as vector32::Words32 (lo
// holds pixels 0..7 and 16..23, hi pixels 8..15 and 24..31) and leaves as
// little-endian words in pixel order. Within one 128-bit half, eight pixels
// are interleaved by byte shuffles (three words a pixel) or by unpacks (four
// words a pixel); one cross-half permute per store puts the halves in place.
#pragma once

#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "pixel/vector32.h"

namespace ostrel::bayer::vector32 {

namespace detail {

// Eight pixels of three words are 24 words in three 16-byte chunks; word p
// of chunk k is channel (2k + p) % 3 of pixel (8k + p) / 3. For each word
// position p and channel c exactly one chunk wants c there, so one shuffle
// per channel (spread[c]) puts at every p the pixel that chunk needs, and
// each chunk then takes word p from one of the three spread channels: two
// word blends, whose immediates (TakesChannel) say where chunk k takes c.
using SpreadShuffles = std::array<std::array<std::int8_t, 16>, 3>;
constexpr SpreadShuffles MakeWords3Spread() noexcept {
  SpreadShuffles spread{};
  for (unsigned p = 0; p < 8; ++p) {
    for (unsigned k = 0; k < 3; ++k) {
      const unsigned c = (2 * k + p) % 3, pixel = (8 * k + p) / 3;
      for (unsigned byte = 0; byte < 2; ++byte) {
        spread[c][2 * p + byte] = static_cast<std::int8_t>(2 * pixel + byte);
      }
    }
  }
  return spread;
}
inline constexpr SpreadShuffles kWords3Spread = MakeWords3Spread();

// The word positions p (bit p) at which chunk k takes channel c.
constexpr int TakesChannel(unsigned k, unsigned c) noexcept {
  int mask = 0;
  for (unsigned p = 0; p < 8; ++p) {
    if ((2 * k + p) % 3 == c) mask |= 1 << p;
  }
  return mask;
}

[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline __m256i Broadcast(
    const std::array<std::int8_t, 16>& bytes) noexcept {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data())));
}

template <unsigned k>
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline __m256i Chunk3Words(
    const __m256i (&spread)[3]) noexcept {
  constexpr int kTakes1 = TakesChannel(k, 1), kTakes2 = TakesChannel(k, 2);
  return _mm256_blend_epi16(_mm256_blend_epi16(spread[0], spread[1], kTakes1), spread[2], kTakes2);
}

// Three 16-byte blocks of eight pixels per half: chunk[k] holds bytes
// 16k .. 16k+15 of the half's pixels.
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void Interleave3Words(const __m256i (&c)[3],
                                                                       __m256i (&chunk)[3]) noexcept {
  const __m256i spread[3] = {_mm256_shuffle_epi8(c[0], Broadcast(kWords3Spread[0])),
                             _mm256_shuffle_epi8(c[1], Broadcast(kWords3Spread[1])),
                             _mm256_shuffle_epi8(c[2], Broadcast(kWords3Spread[2]))};
  chunk[0] = Chunk3Words<0>(spread);
  chunk[1] = Chunk3Words<1>(spread);
  chunk[2] = Chunk3Words<2>(spread);
}

[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void Store256(std::uint8_t* p, __m256i v) noexcept {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

}  // namespace detail

// Where the groups of eight pixels lie: group g (pixels 8g .. 8g+7) is in
// lane GroupLane(g) of hi (GroupInHi) or lo. In the Words32 order lo holds
// groups 0 and 2, hi 1 and 3; in runs (kRuns) lo holds 0 and 1, hi 2 and 3.
template <bool kRuns>
constexpr bool GroupInHi(unsigned g) noexcept {
  return kRuns ? g >= 2 : (g & 1u) != 0;
}
template <bool kRuns>
constexpr int GroupLane(unsigned g) noexcept {
  return kRuns ? static_cast<int>(g & 1u) : static_cast<int>(g >> 1);
}

namespace detail {

// Bytes 32j .. 32j+31 of 32 three-word pixels: 16-byte chunks 2j and 2j+1,
// chunk n being chunk n % 3 of group n / 3.
template <bool kRuns, unsigned j>
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void StoreWords3Block(
    std::uint8_t* pixel, const __m256i (&lo)[3], const __m256i (&hi)[3]) noexcept {
  constexpr unsigned first = 2 * j, second = 2 * j + 1;
  constexpr unsigned g0 = first / 3, g1 = second / 3;
  constexpr int select = GroupLane<kRuns>(g0) | ((2 + GroupLane<kRuns>(g1)) << 4);
  const __m256i& a = GroupInHi<kRuns>(g0) ? hi[first % 3] : lo[first % 3];
  const __m256i& b = GroupInHi<kRuns>(g1) ? hi[second % 3] : lo[second % 3];
  Store256(pixel + 32 * j, _mm256_permute2x128_si256(a, b, select));
}

}  // namespace detail

// 32 pixels of three words (192 bytes): channel values by word offset, in
// the Words32 order or in runs.
template <bool kRuns = false>
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void StoreWords3x32(
    std::uint8_t* pixel, const Words32 (&channel)[3]) noexcept {
  __m256i lo[3], hi[3];
  detail::Interleave3Words({channel[0].lo, channel[1].lo, channel[2].lo}, lo);
  detail::Interleave3Words({channel[0].hi, channel[1].hi, channel[2].hi}, hi);
  detail::StoreWords3Block<kRuns, 0>(pixel, lo, hi);
  detail::StoreWords3Block<kRuns, 1>(pixel, lo, hi);
  detail::StoreWords3Block<kRuns, 2>(pixel, lo, hi);
  detail::StoreWords3Block<kRuns, 3>(pixel, lo, hi);
  detail::StoreWords3Block<kRuns, 4>(pixel, lo, hi);
  detail::StoreWords3Block<kRuns, 5>(pixel, lo, hi);
}

// 32 pixels of four words (256 bytes): channel values for word offsets 0, 1,
// 2; the fourth word of every pixel keeps what the destination holds.
template <bool kRuns = false>
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void StoreWords4x32KeepFourth(
    std::uint8_t* pixel, const Words32 (&channel)[3]) noexcept {
  // One vector's two groups, whose pixels start at byte lane0 and lane1.
  const auto storeGroups = [pixel](std::size_t lane0, std::size_t lane1, __m256i c0, __m256i c1,
                                   __m256i c2) __attribute__((always_inline)) OSTREL_TARGET_AVX2 {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i first = _mm256_unpacklo_epi16(c0, c1), second = _mm256_unpackhi_epi16(c0, c1);
    const __m256i thirdLow = _mm256_unpacklo_epi16(c2, zero);
    const __m256i thirdHigh = _mm256_unpackhi_epi16(c2, zero);
    // Per half: pixels 0-1, 2-3, 4-5, 6-7 of its eight.
    const __m256i quad[4] = {_mm256_unpacklo_epi32(first, thirdLow),
                             _mm256_unpackhi_epi32(first, thirdLow),
                             _mm256_unpacklo_epi32(second, thirdHigh),
                             _mm256_unpackhi_epi32(second, thirdHigh)};
    const auto put = [pixel](std::size_t at, __m256i v) __attribute__((always_inline))
                         OSTREL_TARGET_AVX2 {
      auto* const p = reinterpret_cast<__m256i*>(pixel + at);
      _mm256_storeu_si256(p, _mm256_blend_epi16(v, _mm256_loadu_si256(p), 0x88));
    };
    put(lane0, _mm256_permute2x128_si256(quad[0], quad[1], 0x20));
    put(lane0 + 32, _mm256_permute2x128_si256(quad[2], quad[3], 0x20));
    put(lane1, _mm256_permute2x128_si256(quad[0], quad[1], 0x31));
    put(lane1 + 32, _mm256_permute2x128_si256(quad[2], quad[3], 0x31));
  };
  // Group g's eight pixels are bytes 64g .. 64g+63.
  constexpr std::size_t loLane1 = kRuns ? 64 : 128, hiLane0 = kRuns ? 128 : 64;
  storeGroups(0, loLane1, channel[0].lo, channel[1].lo, channel[2].lo);
  storeGroups(hiLane0, 192, channel[0].hi, channel[1].hi, channel[2].hi);
}

// 32 little-endian words (64 bytes), one a pixel.
template <bool kRuns = false>
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void StoreWords1x32(std::uint8_t* pixel,
                                                                     const Words32& v) noexcept {
  if constexpr (kRuns) {
    detail::Store256(pixel, v.lo);
    detail::Store256(pixel + 32, v.hi);
  } else {
    detail::Store256(pixel, _mm256_permute2x128_si256(v.lo, v.hi, 0x20));
    detail::Store256(pixel + 32, _mm256_permute2x128_si256(v.lo, v.hi, 0x31));
  }
}

}  // namespace ostrel::bayer::vector32

#endif
