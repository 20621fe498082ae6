// Byte shuffles of three-byte pixels for the AVX2 build of the per-pixel
// body: reordering the channels of packed pixels (RGB8 <-> BGR24) and
// interleaving three byte planes into packed pixels. Sixteen pixels (48 bytes)
// per step with SSSE3 byte shuffles; callers finish the tail pixel by pixel.
#pragma once

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace ostrel::convert {

using ShuffleMasks = std::array<std::array<std::array<std::uint8_t, 16>, 3>, 3>;

// masks[o][v]: the bytes of 16-byte output vector o taken from input vector v
// (0x80 where another vector supplies the byte). Output byte j of pixel i is
// input byte 3i + from[j].
constexpr ShuffleMasks PermuteMasks(std::array<std::size_t, 3> from) {
  ShuffleMasks masks{};
  for (std::size_t o = 0; o < 3; ++o) {
    for (std::size_t v = 0; v < 3; ++v) {
      for (std::size_t j = 0; j < 16; ++j) {
        const std::size_t out = 16 * o + j;
        const std::size_t in = 3 * (out / 3) + from[out % 3];
        masks[o][v][j] = in / 16 == v ? static_cast<std::uint8_t>(in % 16) : 0x80;
      }
    }
  }
  return masks;
}

// masks[o][c]: the bytes of output vector o taken from plane c, where plane c
// lands at byte offset at[c] of each pixel.
constexpr ShuffleMasks InterleaveMasks(std::array<std::size_t, 3> at) {
  ShuffleMasks masks{};
  for (std::size_t o = 0; o < 3; ++o) {
    for (std::size_t c = 0; c < 3; ++c) {
      for (std::size_t j = 0; j < 16; ++j) {
        const std::size_t out = 16 * o + j;
        masks[o][c][j] = out % 3 == at[c] ? static_cast<std::uint8_t>(out / 3) : 0x80;
      }
    }
  }
  return masks;
}

__attribute__((target("avx2"))) inline __m128i Mask(
    const std::array<std::uint8_t, 16>& m) noexcept {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(m.data()));
}

// out[o] = OR over v of shuffle(in[v], masks[o][v]).
__attribute__((target("avx2"))) inline void Shuffle48(std::uint8_t* out, const __m128i in[3],
                                                      const ShuffleMasks& masks) noexcept {
  for (std::size_t o = 0; o < 3; ++o) {
    __m128i bytes = _mm_setzero_si128();
    for (std::size_t v = 0; v < 3; ++v) {
      bytes = _mm_or_si128(bytes, _mm_shuffle_epi8(in[v], Mask(masks[o][v])));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * o), bytes);
  }
}

// Reorders whole groups of 16 packed pixels; returns the pixels done.
template <std::size_t kFrom0, std::size_t kFrom1, std::size_t kFrom2>
__attribute__((target("avx2"))) inline std::size_t PermuteThreeBytePixelsAvx2(
    std::uint8_t* out, const std::uint8_t* in, std::size_t pixels) noexcept {
  static constexpr ShuffleMasks kMasks = PermuteMasks({kFrom0, kFrom1, kFrom2});
  std::size_t i = 0;
  for (; i + 16 <= pixels; i += 16) {
    const __m128i bytes[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * i)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * i + 16)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 3 * i + 32))};
    Shuffle48(out + 3 * i, bytes, kMasks);
  }
  return i;
}

// Interleaves whole groups of 16 pixels of three planes; returns the pixels done.
template <std::size_t kAt0, std::size_t kAt1, std::size_t kAt2>
__attribute__((target("avx2"))) inline std::size_t InterleaveThreePlanesAvx2(
    std::uint8_t* out, const std::uint8_t* plane0, const std::uint8_t* plane1,
    const std::uint8_t* plane2, std::size_t pixels) noexcept {
  static constexpr ShuffleMasks kMasks = InterleaveMasks({kAt0, kAt1, kAt2});
  std::size_t i = 0;
  for (; i + 16 <= pixels; i += 16) {
    const __m128i bytes[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(plane0 + i)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane1 + i)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(plane2 + i))};
    Shuffle48(out + 3 * i, bytes, kMasks);
  }
  return i;
}

}  // namespace ostrel::convert

#endif
