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
// each chunk then takes word p from one of the three spread channels
// (select[k][c], all ones where chunk k takes channel c).
struct Words3Interleave {
  std::array<std::array<std::int8_t, 16>, 3> spread;
  std::array<std::array<std::array<std::int8_t, 16>, 3>, 3> select;
};
constexpr Words3Interleave MakeWords3Interleave() noexcept {
  Words3Interleave t{};
  for (unsigned p = 0; p < 8; ++p) {
    for (unsigned k = 0; k < 3; ++k) {
      const unsigned c = (2 * k + p) % 3, pixel = (8 * k + p) / 3;
      for (unsigned byte = 0; byte < 2; ++byte) {
        t.spread[c][2 * p + byte] = static_cast<std::int8_t>(2 * pixel + byte);
        for (unsigned other = 0; other < 3; ++other) {
          t.select[k][other][2 * p + byte] = other == c ? std::int8_t{-1} : std::int8_t{0};
        }
      }
    }
  }
  return t;
}
inline constexpr Words3Interleave kWords3Interleave = MakeWords3Interleave();

[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline __m256i Broadcast(
    const std::array<std::int8_t, 16>& bytes) noexcept {
  return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data())));
}

// Three 16-byte blocks of eight pixels per half: chunk[k] holds bytes
// 16k .. 16k+15 of the half's pixels.
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void Interleave3Words(const __m256i (&c)[3],
                                                                       __m256i (&chunk)[3]) noexcept {
  const Words3Interleave& t = kWords3Interleave;
  const __m256i spread[3] = {_mm256_shuffle_epi8(c[0], Broadcast(t.spread[0])),
                             _mm256_shuffle_epi8(c[1], Broadcast(t.spread[1])),
                             _mm256_shuffle_epi8(c[2], Broadcast(t.spread[2]))};
  for (unsigned k = 0; k < 3; ++k) {
    const __m256i v = _mm256_or_si256(_mm256_and_si256(spread[0], Broadcast(t.select[k][0])),
                                      _mm256_and_si256(spread[1], Broadcast(t.select[k][1])));
    chunk[k] = _mm256_or_si256(v, _mm256_and_si256(spread[2], Broadcast(t.select[k][2])));
  }
}

[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void Store256(std::uint8_t* p, __m256i v) noexcept {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}

}  // namespace detail

// 32 pixels of three words (192 bytes): channel values by word offset.
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void StoreWords3x32(
    std::uint8_t* pixel, const Words32 (&channel)[3]) noexcept {
  __m256i lo[3], hi[3];
  detail::Interleave3Words({channel[0].lo, channel[1].lo, channel[2].lo}, lo);
  detail::Interleave3Words({channel[0].hi, channel[1].hi, channel[2].hi}, hi);
  // Pixels 0..7 are bytes 0..47, 8..15 bytes 48..95, 16..23 bytes 96..143,
  // 24..31 bytes 144..191.
  detail::Store256(pixel, _mm256_permute2x128_si256(lo[0], lo[1], 0x20));
  detail::Store256(pixel + 32, _mm256_permute2x128_si256(lo[2], hi[0], 0x20));
  detail::Store256(pixel + 64, _mm256_permute2x128_si256(hi[1], hi[2], 0x20));
  detail::Store256(pixel + 96, _mm256_permute2x128_si256(lo[0], lo[1], 0x31));
  detail::Store256(pixel + 128, _mm256_permute2x128_si256(lo[2], hi[0], 0x31));
  detail::Store256(pixel + 160, _mm256_permute2x128_si256(hi[1], hi[2], 0x31));
}

// 32 pixels of four words (256 bytes): channel values for word offsets 0, 1,
// 2; the fourth word of every pixel keeps what the destination holds.
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void StoreWords4x32KeepFourth(
    std::uint8_t* pixel, const Words32 (&channel)[3]) noexcept {
  const auto storeHalf = [pixel](std::size_t base, __m256i c0, __m256i c1, __m256i c2)
                             __attribute__((always_inline)) OSTREL_TARGET_AVX2 {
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
    put(base, _mm256_permute2x128_si256(quad[0], quad[1], 0x20));
    put(base + 32, _mm256_permute2x128_si256(quad[2], quad[3], 0x20));
    put(base + 128, _mm256_permute2x128_si256(quad[0], quad[1], 0x31));
    put(base + 160, _mm256_permute2x128_si256(quad[2], quad[3], 0x31));
  };
  // lo's halves are pixels 0..7 (bytes 0..63) and 16..23 (bytes 128..191),
  // hi's pixels 8..15 and 24..31, 64 bytes on.
  storeHalf(0, channel[0].lo, channel[1].lo, channel[2].lo);
  storeHalf(64, channel[0].hi, channel[1].hi, channel[2].hi);
}

// 32 little-endian words (64 bytes), one a pixel.
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void StoreWords1x32(std::uint8_t* pixel,
                                                                     const Words32& v) noexcept {
  detail::Store256(pixel, _mm256_permute2x128_si256(v.lo, v.hi, 0x20));
  detail::Store256(pixel + 32, _mm256_permute2x128_si256(v.lo, v.hi, 0x31));
}

}  // namespace ostrel::bayer::vector32

#endif
