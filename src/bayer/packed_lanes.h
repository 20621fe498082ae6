// Vector unpacking of the LSB-first bit streams (10p, 12p): eight
// consecutive samples from one unaligned 16-byte load into the eight 16-bit
// lanes of a vector. The packed-mono converters and the 2x2 engine's packed
// sources both decode through these tables.
//
// A shuffle gathers, for every sample, the two bytes that hold the bits it
// needs into its lane, and a multiply by a per-lane power of two moves those
// bits into place; a shift or a mask then drops the neighbours' bits. The
// tables are worked out at compile time from the bit positions, so a layout
// has one code path and no branch per sample.
//
// A load reaches up to kLoadBytes bytes from its first byte, which is more
// than the eight samples hold: callers keep every load inside the stream.
#pragma once

#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

namespace ostrel::bayer::lanes {

inline constexpr std::size_t kHalfPixels = 8;  // samples per 16-byte load
inline constexpr std::size_t kLoadBytes = 16;

// Per-lane shuffle indices (two per lane, low byte first; -1 gives 0) and
// multipliers for eight samples.
struct Lanes {
  std::array<std::int8_t, 16> index;
  std::array<std::int16_t, 8> multiplier;
};

// Whether each of eight samples of kBits bits from bit kStartBit lies
// within two bytes.
template <unsigned kBits, unsigned kStartBit>
constexpr bool EverySampleInTwoBytes() noexcept {
  for (std::size_t k = 0; k < kHalfPixels; ++k) {
    if ((kStartBit + kBits * k) % 8 + kBits > 16) return false;
  }
  return true;
}

// Each sample's top bit moved to bit 15 of its lane, for eight samples of
// kBits bits from bit kStartBit of the first byte: the lane is the two
// bytes from the one holding the sample's first bit, so a shift by
// 16 - kBits right-aligns the sample and a mask of the top kBits bits
// leaves it MSB-aligned.
template <unsigned kBits, unsigned kStartBit = 0>
constexpr Lanes MakeOwnDepthLanes() noexcept {
  static_assert(kBits == 10 || kBits == 12, "the bit-stream layouts are 10p and 12p");
  static_assert(EverySampleInTwoBytes<kBits, kStartBit>(), "a sample would span three bytes");
  Lanes lanes{};
  for (std::size_t k = 0; k < kHalfPixels; ++k) {
    const std::size_t first = kStartBit + kBits * k;
    lanes.index[2 * k] = static_cast<std::int8_t>(first / 8);
    lanes.index[2 * k + 1] = static_cast<std::int8_t>(first / 8 + 1);
    lanes.multiplier[k] = static_cast<std::int16_t>(1 << (16 - kBits - first % 8));
  }
  return lanes;
}
template <unsigned kBits, unsigned kStartBit = 0>
inline constexpr Lanes kOwnDepthLanes = MakeOwnDepthLanes<kBits, kStartBit>();

OSTREL_TARGET_SSSE3 inline __m128i Load16(const void* at) noexcept {
  return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

// The eight lanes of the samples at `half`, multiplied.
template <const Lanes& kLanes>
OSTREL_TARGET_SSSE3 inline __m128i HalfLanes(const std::uint8_t* half) noexcept {
  return _mm_mullo_epi16(_mm_shuffle_epi8(Load16(half), Load16(kLanes.index.data())),
                         Load16(kLanes.multiplier.data()));
}

// Sixteen lanes with 256-bit vectors: the eight samples at half0 in the low
// 128-bit half, those at half1 in the high one, through the same tables
// (index and multiplier broadcast to both halves, see Broadcast).
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline __m256i BlockLanes(const std::uint8_t* half0,
                                                                    const std::uint8_t* half1,
                                                                    __m256i index,
                                                                    __m256i multiplier) noexcept {
  const __m256i bytes =
      _mm256_inserti128_si256(_mm256_castsi128_si256(Load16(half0)), Load16(half1), 1);
  return _mm256_mullo_epi16(_mm256_shuffle_epi8(bytes, index), multiplier);
}

OSTREL_TARGET_AVX2 inline __m256i Broadcast(const void* table) noexcept {
  return _mm256_broadcastsi128_si256(Load16(table));
}

template <const Lanes& kLanes>
OSTREL_TARGET_AVX2 inline __m256i BlockLanes(const std::uint8_t* half0, const std::uint8_t* half1) noexcept {
  return BlockLanes(half0, half1, Broadcast(kLanes.index.data()), Broadcast(kLanes.multiplier.data()));
}

}  // namespace ostrel::bayer::lanes

#endif  // OSTREL_HAVE_X86_SIMD
