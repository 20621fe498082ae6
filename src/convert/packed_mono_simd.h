// The SSSE3 path of the packed-mono converters to the 8-bit outputs.
//
// A block is 16 pixels, decoded as two halves of eight (two 10p groups or
// four 12p / 12Packed groups, 10 or 12 bytes). Each half is one unaligned
// 16-byte load; a shuffle gathers, for every pixel, the two bytes that hold
// its top eight bits into one 16-bit lane (12Packed: the top byte alone), a
// multiply by a per-lane power of two moves those bits to the lane's high
// byte, and a shift and a pack give the 16 grey bytes. The lane tables are
// worked out at compile time from each layout's bit positions, so there is
// one code path per layout and output and no branch per pixel.
//
// A half's load reaches up to six bytes past the half, so the launcher runs
// this path only on blocks whose loads end inside the stream, and finishes
// the last pixels with the scalar readers: no byte past the stream is read.
// Four-byte outputs load the destination's 16 bytes, replace the three grey
// bytes of each pixel and store the fourth byte back as it was.
#pragma once

#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "bayer/packed_readers.h"

namespace ostrel::convert::simd {

// 10p and 12p are LSB-first bit streams; 12Packed is not.
template <class Layout>
inline constexpr bool kIsBitStream = std::is_base_of_v<bayer::detail::BitStreamSource<Layout::kBits>, Layout>;

inline constexpr std::size_t kBlockPixels = 16;
inline constexpr std::size_t kHalfPixels = 8;

// Per-lane shuffle indices (two per lane, low byte first; -1 gives 0) and
// multipliers that bring a pixel's top eight bits to the lane's high byte.
struct TopByteLanes {
  std::array<std::int8_t, 16> index;
  std::array<std::int16_t, 8> multiplier;
};

template <class Layout>
constexpr TopByteLanes MakeTopByteLanes() noexcept {
  TopByteLanes lanes{};
  for (std::size_t k = 0; k < kHalfPixels; ++k) {
    if constexpr (kIsBitStream<Layout>) {
      // The top bit e of pixel k lies in byte e / 8; the lane is that byte
      // and the one before, so the top eight bits start at bit e % 8 + 1.
      const std::size_t e = Layout::kBits * k + Layout::kBits - 1;
      lanes.index[2 * k] = static_cast<std::int8_t>(e / 8 - 1);
      lanes.index[2 * k + 1] = static_cast<std::int8_t>(e / 8);
      lanes.multiplier[k] = static_cast<std::int16_t>(1 << (7 - e % 8));
    } else {
      // 12Packed: the top byte is byte 0 (even pixel) or 2 (odd) of the group.
      lanes.index[2 * k] = -1;
      lanes.index[2 * k + 1] = static_cast<std::int8_t>(3 * (k / 2) + 2 * (k % 2));
      lanes.multiplier[k] = 1;
    }
  }
  return lanes;
}

// Bytes one half of a block covers, and how far its 16-byte load reaches.
template <class Layout>
inline constexpr std::size_t kHalfBytes = Layout::StreamBytes(kHalfPixels);
template <class Layout>
inline constexpr std::size_t kBlockBytes = 2 * kHalfBytes<Layout>;
template <class Layout>
inline constexpr std::size_t kBlockReach = kHalfBytes<Layout> + 16;

// Blocks from the stream's start whose loads stay inside a stream of
// pixelCount pixels.
template <class Layout>
constexpr std::size_t SafeBlocks(std::size_t pixelCount) noexcept {
  const std::size_t blocks = pixelCount / kBlockPixels;
  const std::uint64_t bytes = Layout::StreamBytes(pixelCount);
  if (bytes < kBlockReach<Layout>) return 0;
  const std::size_t reachable = static_cast<std::size_t>((bytes - kBlockReach<Layout>) / kBlockBytes<Layout>) + 1;
  return blocks < reachable ? blocks : reachable;
}

template <class Layout>
OSTREL_TARGET_SSSE3 inline __m128i TopBytes16(const std::uint8_t* block) noexcept {
  static constexpr TopByteLanes kLanes = MakeTopByteLanes<Layout>();
  const __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLanes.index.data()));
  const __m128i multiplier = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kLanes.multiplier.data()));
  const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
  const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + kHalfBytes<Layout>));
  const __m128i la = _mm_srli_epi16(_mm_mullo_epi16(_mm_shuffle_epi8(a, index), multiplier), 8);
  const __m128i lb = _mm_srli_epi16(_mm_mullo_epi16(_mm_shuffle_epi8(b, index), multiplier), 8);
  return _mm_packus_epi16(la, lb);
}

// Grey byte j / kChannels of the 16 at output byte j of part `part`.
template <std::size_t kBytesPerPixel>
constexpr std::array<std::int8_t, 16> SpreadIndex(std::size_t part) noexcept {
  std::array<std::int8_t, 16> index{};
  for (std::size_t j = 0; j < 16; ++j) {
    index[j] = static_cast<std::int8_t>((16 * part + j) / kBytesPerPixel);
  }
  return index;
}

template <std::size_t kPart, std::size_t kBytesPerPixel>
OSTREL_TARGET_SSSE3 inline __m128i Spread(__m128i grey) noexcept {
  static constexpr std::array<std::int8_t, 16> kIndex = SpreadIndex<kBytesPerPixel>(kPart);
  return _mm_shuffle_epi8(grey, _mm_loadu_si128(reinterpret_cast<const __m128i*>(kIndex.data())));
}

// Four-byte pixels: grey in bytes 0..2, byte 3 as the destination held it.
template <std::size_t kPart>
OSTREL_TARGET_SSSE3 inline void StoreGrey4(std::uint8_t* out, __m128i grey) noexcept {
  const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  __m128i* at = reinterpret_cast<__m128i*>(out + 16 * kPart);
  const __m128i old = _mm_loadu_si128(at);
  _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(old, keep), _mm_andnot_si128(keep, Spread<kPart, 4>(grey))));
}

// Blocks [first, last) of a stream, to an output of 1, 3 or 4 bytes per
// pixel holding grey in every colour byte.
template <class Layout, std::size_t kBytesPerPixel>
OSTREL_TARGET_SSSE3 void GreyBlocks(std::uint8_t* destination, const std::uint8_t* source,
                                                 std::size_t first, std::size_t last) noexcept {
  for (std::size_t b = first; b < last; ++b) {
    const __m128i grey = TopBytes16<Layout>(source + b * kBlockBytes<Layout>);
    std::uint8_t* out = destination + b * kBlockPixels * kBytesPerPixel;
    if constexpr (kBytesPerPixel == 1) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), grey);
    } else if constexpr (kBytesPerPixel == 3) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), Spread<0, 3>(grey));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), Spread<1, 3>(grey));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), Spread<2, 3>(grey));
    } else {
      static_assert(kBytesPerPixel == 4, "grey outputs of 1, 3 or 4 bytes");
      StoreGrey4<0>(out, grey);
      StoreGrey4<1>(out, grey);
      StoreGrey4<2>(out, grey);
      StoreGrey4<3>(out, grey);
    }
  }
}

}  // namespace ostrel::convert::simd

#endif  // OSTREL_HAVE_X86_SIMD
