// The SSSE3 and AVX2 paths of the packed-mono converters to the grey
// outputs: the 8-bit ones from every layout, the 16-bit-word ones from 10p
// and 12p. The launcher picks one once per call by what the processor has.
//
// A block is 16 pixels, decoded as two halves of eight (two 10p groups or
// four 12p / 12Packed groups, 10 or 12 bytes). Each half is one unaligned
// 16-byte load; a shuffle gathers, for every pixel, the two bytes that hold
// the bits it needs into one 16-bit lane (12Packed's top byte alone), and a
// multiply by a per-lane power of two and one shift put those bits in place:
// the top eight bits in the low byte (then packed to 16 grey bytes), or the
// whole sample right-aligned. Grey is then spread over the pixel's colour
// bytes or words by shuffles. The lane tables are worked out at compile time
// from each layout's bit positions, so there is one code path per layout and
// output and no branch per pixel; the bit streams' own-depth tables and the
// loads are the ones the 2x2 engine's packed sources use too
// (bayer/packed_lanes.h).
//
// A half's load reaches up to six bytes past the half, so the launcher runs
// this path only on blocks whose loads end inside the stream, and finishes
// the last pixels with the scalar readers: no byte past the stream is read.
// Four-channel outputs load the destination's 16 bytes, replace the three
// grey bytes or words of each pixel and store the fourth back as it was.
#pragma once

#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "bayer/packed_lanes.h"
#include "bayer/packed_readers.h"

namespace ostrel::convert::simd {

// 10p and 12p are LSB-first bit streams; 12Packed is not.
template <class Layout>
inline constexpr bool kIsBitStream = std::is_base_of_v<bayer::detail::BitStreamSource<Layout::kBits>, Layout>;

inline constexpr std::size_t kBlockPixels = 16;
using bayer::lanes::kHalfPixels;
using bayer::lanes::Lanes;
using bayer::lanes::HalfLanes;
using bayer::lanes::BlockLanes;
using bayer::lanes::Load16;

// The top eight bits of each pixel moved to its lane's high byte.
template <class Layout>
constexpr Lanes MakeTopByteLanes() noexcept {
  Lanes lanes{};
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
inline constexpr Lanes kTopByteLanes = MakeTopByteLanes<Layout>();

// The 16 grey bytes of a block.
template <class Layout>
OSTREL_TARGET_SSSE3 inline __m128i TopBytes16(const std::uint8_t* block) noexcept {
  const __m128i a = _mm_srli_epi16(HalfLanes<kTopByteLanes<Layout>>(block), 8);
  const __m128i b = _mm_srli_epi16(HalfLanes<kTopByteLanes<Layout>>(block + kHalfBytes<Layout>), 8);
  return _mm_packus_epi16(a, b);
}

// The eight samples of a half block at their own depth, one per 16-bit lane.
template <class Layout>
OSTREL_TARGET_SSSE3 inline __m128i OwnDepthWords8(const std::uint8_t* half) noexcept {
  return _mm_srli_epi16(HalfLanes<bayer::lanes::kOwnDepthLanes<Layout::kBits>>(half), 16 - Layout::kBits);
}

// Spreading grey units (bytes or words) over pixels of kUnitsPerPixel units:
// output byte j of part `part` comes from the unit of the pixel it belongs
// to. With four units per pixel the fourth keeps what the destination held.
template <std::size_t kUnitBytes, std::size_t kUnitsPerPixel>
constexpr std::array<std::int8_t, 16> SpreadIndex(std::size_t part) noexcept {
  std::array<std::int8_t, 16> index{};
  for (std::size_t j = 0; j < 16; ++j) {
    const std::size_t byte = 16 * part + j;
    const std::size_t pixel = byte / kUnitBytes / kUnitsPerPixel;
    index[j] = static_cast<std::int8_t>(pixel * kUnitBytes + byte % kUnitBytes);
  }
  return index;
}
template <std::size_t kUnitBytes>
constexpr std::array<std::int8_t, 16> FourthUnitMask() noexcept {
  std::array<std::int8_t, 16> mask{};
  for (std::size_t j = 0; j < 16; ++j) mask[j] = (j / kUnitBytes) % 4 == 3 ? -1 : 0;
  return mask;
}
template <std::size_t kUnitBytes, std::size_t kUnitsPerPixel, std::size_t kPart>
inline constexpr std::array<std::int8_t, 16> kSpreadIndex = SpreadIndex<kUnitBytes, kUnitsPerPixel>(kPart);
template <std::size_t kUnitBytes>
inline constexpr std::array<std::int8_t, 16> kFourthUnitMask = FourthUnitMask<kUnitBytes>();

template <std::size_t kUnitBytes, std::size_t kUnitsPerPixel, std::size_t kPart>
OSTREL_TARGET_SSSE3 inline void StoreGreyPart(std::uint8_t* out, __m128i grey) noexcept {
  __m128i* at = reinterpret_cast<__m128i*>(out + 16 * kPart);
  if constexpr (kUnitsPerPixel == 1) {
    _mm_storeu_si128(at, grey);
  } else {
    const __m128i spread = _mm_shuffle_epi8(grey, Load16(kSpreadIndex<kUnitBytes, kUnitsPerPixel, kPart>.data()));
    if constexpr (kUnitsPerPixel == 4) {
      const __m128i keep = Load16(kFourthUnitMask<kUnitBytes>.data());
      _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(Load16(at), keep), _mm_andnot_si128(keep, spread)));
    } else {
      _mm_storeu_si128(at, spread);
    }
  }
}

// The 16 / kUnitBytes pixels whose grey units `grey` holds.
template <std::size_t kUnitBytes, std::size_t kUnitsPerPixel, std::size_t... kParts>
OSTREL_TARGET_SSSE3 inline void StoreGrey(std::uint8_t* out, __m128i grey, std::index_sequence<kParts...>) noexcept {
  (StoreGreyPart<kUnitBytes, kUnitsPerPixel, kParts>(out, grey), ...);
}

// Blocks [first, last) of a stream, to an output of kUnitsPerPixel units of
// kUnitBytes bytes (1: the 8-bit grey; 2: little-endian words at the
// sample's own depth, bit streams only), grey in every colour unit.
template <class Layout, std::size_t kUnitBytes, std::size_t kUnitsPerPixel>
OSTREL_TARGET_SSSE3 void GreyBlocks(std::uint8_t* destination, const std::uint8_t* source, std::size_t first,
                                    std::size_t last) noexcept {
  static_assert(kUnitBytes == 1 || kUnitBytes == 2, "bytes or words");
  static_assert(kUnitsPerPixel == 1 || kUnitsPerPixel == 3 || kUnitsPerPixel == 4, "grey outputs");
  constexpr std::size_t kPixelBytes = kUnitBytes * kUnitsPerPixel;
  constexpr auto kParts = std::make_index_sequence<kUnitsPerPixel>{};
  for (std::size_t b = first; b < last; ++b) {
    const std::uint8_t* block = source + b * kBlockBytes<Layout>;
    std::uint8_t* out = destination + b * kBlockPixels * kPixelBytes;
    if constexpr (kUnitBytes == 1) {
      StoreGrey<1, kUnitsPerPixel>(out, TopBytes16<Layout>(block), kParts);
    } else {
      StoreGrey<2, kUnitsPerPixel>(out, OwnDepthWords8<Layout>(block), kParts);
      StoreGrey<2, kUnitsPerPixel>(out + kHalfPixels * kPixelBytes,
                                   OwnDepthWords8<Layout>(block + kHalfBytes<Layout>), kParts);
    }
  }
}

// The same blocks with 256-bit vectors where the processor has AVX2: the two
// halves of a block share one vector, a half per 128-bit lane, so the
// in-lane shuffles, multiplies and shifts use the very lane tables above.
// The pixels whose grey units a 256-bit vector holds, in order.
template <std::size_t kUnitBytes, std::size_t kUnitsPerPixel>
OSTREL_TARGET_AVX2 inline void StoreGrey256(std::uint8_t* out, __m256i grey) noexcept {
  if constexpr (kUnitsPerPixel == 1) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), grey);
  } else {
    constexpr auto kParts = std::make_index_sequence<kUnitsPerPixel>{};
    constexpr std::size_t kLowPixels = 16 / kUnitBytes;
    StoreGrey<kUnitBytes, kUnitsPerPixel>(out, _mm256_castsi256_si128(grey), kParts);
    StoreGrey<kUnitBytes, kUnitsPerPixel>(out + kLowPixels * kUnitBytes * kUnitsPerPixel,
                                          _mm256_extracti128_si256(grey, 1), kParts);
  }
}

template <class Layout, std::size_t kUnitBytes, std::size_t kUnitsPerPixel>
OSTREL_TARGET_AVX2 void GreyBlocksAvx2(std::uint8_t* destination, const std::uint8_t* source, std::size_t first,
                                       std::size_t last) noexcept {
  constexpr std::size_t kPixelBytes = kUnitBytes * kUnitsPerPixel;
  constexpr std::size_t kHalf = kHalfBytes<Layout>;
  std::size_t b = first;
  if constexpr (kUnitBytes == 1) {
    // Two blocks per step: packing puts their grey bytes in lane order
    // (block 0 half 0, block 1 half 0 | block 0 half 1, block 1 half 1),
    // a quadword permute restores pixel order.
    for (; b + 1 < last; b += 2) {
      const std::uint8_t* block = source + b * kBlockBytes<Layout>;
      const __m256i a = _mm256_srli_epi16(BlockLanes<kTopByteLanes<Layout>>(block, block + kHalf), 8);
      const std::uint8_t* next = block + kBlockBytes<Layout>;
      const __m256i c = _mm256_srli_epi16(BlockLanes<kTopByteLanes<Layout>>(next, next + kHalf), 8);
      const __m256i grey = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, c), 0xD8);
      StoreGrey256<1, kUnitsPerPixel>(destination + b * kBlockPixels * kPixelBytes, grey);
    }
  } else {
    for (; b < last; ++b) {
      const std::uint8_t* block = source + b * kBlockBytes<Layout>;
      const __m256i words =
          _mm256_srli_epi16(BlockLanes<bayer::lanes::kOwnDepthLanes<Layout::kBits>>(block, block + kHalf), 16 - Layout::kBits);
      StoreGrey256<2, kUnitsPerPixel>(destination + b * kBlockPixels * kPixelBytes, words);
    }
  }
  GreyBlocks<Layout, kUnitBytes, kUnitsPerPixel>(destination, source, b, last);  // an odd last block
}

}  // namespace ostrel::convert::simd

#endif  // OSTREL_HAVE_X86_SIMD
