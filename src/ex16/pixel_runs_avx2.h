// The AVX2 path of the Raw16Ex pair runs: pixel pairs straight from the two
// source rows, without staging arrays.
//
// Eight cell pairs (sixteen output pixels) per load step. Four unaligned loads,
// at the pair's first word and one word further, of the red row (a, a1) and
// of the blue row (b, b1) give, lane by lane, every sample the pixels need:
// even lanes of a hold the red of the red-left cell, odd lanes of a1 the red
// of the red-right cell; even lanes of b1 and odd lanes of b the shared
// blue; the green of red's row sits in the odd lanes of a and the even
// lanes of a1, and the other greens in the even lanes of b and the odd lanes
// of b1. So each channel is one word blend of two lane-wise results, already
// in pixel order. The loads of a step reach the first word of the next
// pair, which is the red-right cell's last column and always in the row.
//
// The channels are then interleaved by byte shuffles (three-channel
// outputs) or by unpacking (four-channel outputs, whose fourth channel is
// loaded back from the destination and stored as it was), or weighted to
// luma (mono outputs). 8-bit colour outputs pack two load steps to bytes
// first, so a step fills whole vectors. The arithmetic is the same
// integer arithmetic as the pair writer's, so both write the same bytes.
#pragma once

#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "ex16/outputs.h"
#include "ex16/sample16.h"

namespace ostrel::ex16::avx2 {

inline constexpr std::size_t kPairsPerStep = 8;

// Byte shuffles that put one channel of packed pixels in its place within
// 16 bytes of output: masks[j][c] fills output block j (bytes 16j ..
// 16j + 15) from channel c (in address order) of pixels whose channel
// values lie back to back in WordBytes-byte lanes; other bytes become zero.
using ChannelMasks = std::array<std::array<std::array<std::int8_t, 16>, 3>, 3>;

template <unsigned WordBytes>
constexpr ChannelMasks MakeChannelMasks() noexcept {
  ChannelMasks masks{};
  for (unsigned j = 0; j < 3; ++j) {
    for (unsigned c = 0; c < 3; ++c) {
      for (unsigned i = 0; i < 16; ++i) {
        const unsigned p = 16 * j + i;
        const unsigned pixel = p / (3 * WordBytes);
        const unsigned channel = (p % (3 * WordBytes)) / WordBytes;
        const unsigned byte = p % WordBytes;
        masks[j][c][i] =
            channel == c ? static_cast<std::int8_t>(WordBytes * pixel + byte) : std::int8_t{-128};
      }
    }
  }
  return masks;
}

template <unsigned WordBytes>
inline constexpr ChannelMasks kChannelMasks = MakeChannelMasks<WordBytes>();

OSTREL_TARGET_AVX2 inline __m128i LoadMask(const std::array<std::int8_t, 16>& mask) noexcept {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(mask.data()));
}

OSTREL_TARGET_AVX2 inline __m256i LoadWords(const std::uint8_t* p) noexcept {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Sixteen stored words as the output computes with them: byte order and
// shift resolved, then cut to the high byte for 8-bit outputs.
template <class Out, class Source>
OSTREL_TARGET_AVX2 inline __m256i Normalise(__m256i v) noexcept {
  constexpr bool swap = (Source::kOrder == ByteOrder::Le) != detail::HostIsLittleEndian();
  if constexpr (swap) {
    const __m256i swapBytes = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12,
                                               15, 14, 1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10,
                                               13, 12, 15, 14);
    v = _mm256_shuffle_epi8(v, swapBytes);
  }
  if constexpr (Source::kShift != 0) v = _mm256_slli_epi16(v, static_cast<int>(Source::kShift));
  if constexpr (Out::kWordBits == 8) v = _mm256_srli_epi16(v, 8);
  return v;
}

// Floor of the mean of unsigned 16-bit lanes, without a wider sum.
OSTREL_TARGET_AVX2 inline __m256i FloorMean(__m256i a, __m256i b) noexcept {
  return _mm256_add_epi16(_mm256_and_si256(a, b), _mm256_srli_epi16(_mm256_xor_si256(a, b), 1));
}

struct Channels {
  __m256i r, g, b;  // sixteen pixels each, in pixel order
};

template <class Out, class Source>
OSTREL_TARGET_AVX2 inline Channels LoadStep(const std::uint8_t* red,
                                            const std::uint8_t* blue) noexcept {
  const __m256i a = Normalise<Out, Source>(LoadWords(red));
  const __m256i a1 = Normalise<Out, Source>(LoadWords(red + 2));
  const __m256i b = Normalise<Out, Source>(LoadWords(blue));
  const __m256i b1 = Normalise<Out, Source>(LoadWords(blue + 2));
  return {_mm256_blend_epi16(a, a1, 0xAA),
          _mm256_blend_epi16(FloorMean(a1, b), FloorMean(a, b1), 0xAA),
          _mm256_blend_epi16(b1, b, 0xAA)};
}

// Three 16-byte output blocks per lane from the three channels in address
// order.
OSTREL_TARGET_AVX2 inline void Interleave(const __m256i (&c)[3], const __m256i (&masks)[3][3],
                                          __m256i (&out)[3]) noexcept {
  for (int j = 0; j < 3; ++j) {
    out[j] = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(c[0], masks[j][0]),
                                             _mm256_shuffle_epi8(c[1], masks[j][1])),
                             _mm256_shuffle_epi8(c[2], masks[j][2]));
  }
}

// Sixteen words of x, then sixteen of y, as 32 bytes in that order. Values
// of at most 255 pack exactly.
OSTREL_TARGET_AVX2 inline __m256i PackBytes(__m256i x, __m256i y) noexcept {
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(x, y), 0xD8);
}

// Lanes of Bits bits from a and b alternately, low or high half of each
// 128-bit lane.
template <unsigned Bits>
OSTREL_TARGET_AVX2 inline __m256i UnpackLow(__m256i a, __m256i b) noexcept {
  if constexpr (Bits == 8) {
    return _mm256_unpacklo_epi8(a, b);
  } else if constexpr (Bits == 16) {
    return _mm256_unpacklo_epi16(a, b);
  } else {
    return _mm256_unpacklo_epi32(a, b);
  }
}
template <unsigned Bits>
OSTREL_TARGET_AVX2 inline __m256i UnpackHigh(__m256i a, __m256i b) noexcept {
  if constexpr (Bits == 8) {
    return _mm256_unpackhi_epi8(a, b);
  } else if constexpr (Bits == 16) {
    return _mm256_unpackhi_epi16(a, b);
  } else {
    return _mm256_unpackhi_epi32(a, b);
  }
}

// Pairs per step: 8-bit colour outputs take two loads' worth, so that the
// packed bytes fill whole vectors.
template <class Out>
constexpr std::size_t PairsPerStep() noexcept {
  if constexpr (!Out::kMono) {
    if constexpr (Out::kWordBits == 8) return 2 * kPairsPerStep;
  }
  return kPairsPerStep;
}

// The colour channels of one step as they are stored: 16-bit ones with the
// output's low bits dropped, 8-bit ones packed to 32 bytes from two load steps.
template <class Out, class Source>
OSTREL_TARGET_AVX2 inline Channels LoadColour(const std::uint8_t* red,
                                              const std::uint8_t* blue) noexcept {
  if constexpr (Out::kWordBits == 8) {
    const Channels low = LoadStep<Out, Source>(red, blue);
    const Channels high =
        LoadStep<Out, Source>(red + 4 * kPairsPerStep, blue + 4 * kPairsPerStep);
    return {PackBytes(low.r, high.r), PackBytes(low.g, high.g), PackBytes(low.b, high.b)};
  } else {
    constexpr int drop = static_cast<int>(Out::kDropBits);
    const Channels c = LoadStep<Out, Source>(red, blue);
    return {_mm256_srli_epi16(c.r, drop), _mm256_srli_epi16(c.g, drop),
            _mm256_srli_epi16(c.b, drop)};
  }
}

// Pairs 0 .. n - 1 with n the largest multiple of PairsPerStep<Out>() not above
// pairs; returns n. red and blue point at the first pair's red-left cell.
template <class Out, class Source>
OSTREL_TARGET_AVX2 std::size_t PutPairSteps(std::uint8_t* out, const std::uint8_t* red,
                                            const std::uint8_t* blue,
                                            std::size_t pairs) noexcept {
  constexpr std::size_t P = Out::kBytesPerPixel;
  constexpr int drop = static_cast<int>(Out::kDropBits);
  const std::size_t n = pairs - pairs % PairsPerStep<Out>();
  if constexpr (Out::kMono) {
    using W = typename Out::Luma;
    if constexpr (Out::kWordBits == 8) {
      // Values of at most 255 and weights summing to 256: the weighted sum
      // stays below 2^16.
      const __m256i wr = _mm256_set1_epi16(W::kR), wg = _mm256_set1_epi16(W::kG);
      const __m256i wb = _mm256_set1_epi16(W::kB), bias = _mm256_set1_epi16(W::kRound);
      for (std::size_t k = 0; k < n; k += kPairsPerStep) {
        const Channels c = LoadStep<Out, Source>(red + 4 * k, blue + 4 * k);
        const __m256i sum = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(c.r, wr), _mm256_mullo_epi16(c.g, wg)),
            _mm256_add_epi16(_mm256_mullo_epi16(c.b, wb), bias));
        const __m256i luma = _mm256_srli_epi16(sum, 8);
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(luma, luma), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k * P),
                         _mm256_castsi256_si128(bytes));
      }
    } else {
      // Signed multiply-adds on samples moved down by 0x8000; the moved
      // part, 0x8000 times the weights' sum of 256, is added back with the
      // bias. The luma of 16-bit samples is at most 0xFFFF, so packing the
      // 32-bit sums to words is exact.
      const __m256i flip = _mm256_set1_epi16(static_cast<short>(0x8000));
      const __m256i wrg = _mm256_set1_epi32(static_cast<int>(W::kR | (W::kG << 16)));
      const __m256i wb = _mm256_set1_epi32(static_cast<int>(W::kB));
      const __m256i back = _mm256_set1_epi32(static_cast<int>(0x8000u * 256u + W::kRound));
      const __m256i zero = _mm256_setzero_si256();
      for (std::size_t k = 0; k < n; k += kPairsPerStep) {
        const Channels c = LoadStep<Out, Source>(red + 4 * k, blue + 4 * k);
        const __m256i r = _mm256_xor_si256(c.r, flip);
        const __m256i g = _mm256_xor_si256(c.g, flip);
        const __m256i b = _mm256_xor_si256(c.b, flip);
        const __m256i low = _mm256_add_epi32(
            _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(r, g), wrg),
                             _mm256_madd_epi16(_mm256_unpacklo_epi16(b, zero), wb)),
            back);
        const __m256i high = _mm256_add_epi32(
            _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(r, g), wrg),
                             _mm256_madd_epi16(_mm256_unpackhi_epi16(b, zero), wb)),
            back);
        __m256i luma = _mm256_packus_epi32(_mm256_srli_epi32(low, 8), _mm256_srli_epi32(high, 8));
        if constexpr (drop != 0) luma = _mm256_srli_epi16(luma, drop);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 2 * k * P), luma);
      }
    }
  } else if constexpr (Out::kChannels == 4) {
    constexpr bool bgr = Out::kOrder == ChannelOrder::Bgr;
    constexpr std::size_t step = PairsPerStep<Out>();
    // Bytes of the fourth channel, taken back from the destination.
    const __m256i fourth =
        Out::kWordBits == 8
            ? _mm256_set1_epi32(static_cast<int>(0xFF000000u))
            : _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull));
    const __m256i zero = _mm256_setzero_si256();
    for (std::size_t k = 0; k < n; k += step) {
      const Channels c = LoadColour<Out, Source>(red + 4 * k, blue + 4 * k);
      const __m256i first = bgr ? c.b : c.r, last = bgr ? c.r : c.b;
      // Channel pairs, then whole pixels; each lane holds half the step's
      // pixels, so lane 0 of q0 .. q3 comes first in memory, then lane 1.
      constexpr unsigned bits = Out::kWordBits;
      const __m256i lowPairs = UnpackLow<bits>(first, c.g);
      const __m256i highPairs = UnpackHigh<bits>(first, c.g);
      const __m256i lowLast = UnpackLow<bits>(last, zero);
      const __m256i highLast = UnpackHigh<bits>(last, zero);
      const __m256i q[4] = {UnpackLow<2 * bits>(lowPairs, lowLast),
                            UnpackHigh<2 * bits>(lowPairs, lowLast),
                            UnpackLow<2 * bits>(highPairs, highLast),
                            UnpackHigh<2 * bits>(highPairs, highLast)};
      const __m256i blocks[4] = {_mm256_permute2x128_si256(q[0], q[1], 0x20),
                                 _mm256_permute2x128_si256(q[2], q[3], 0x20),
                                 _mm256_permute2x128_si256(q[0], q[1], 0x31),
                                 _mm256_permute2x128_si256(q[2], q[3], 0x31)};
      std::uint8_t* p = out + 2 * k * P;
      for (int i = 0; i < 4; ++i) {
        __m256i* block = reinterpret_cast<__m256i*>(p + 32 * i);
        _mm256_storeu_si256(block,
                            _mm256_blendv_epi8(blocks[i], _mm256_loadu_si256(block), fourth));
      }
    }
  } else {
    constexpr bool bgr = Out::kOrder == ChannelOrder::Bgr;
    constexpr std::size_t step = PairsPerStep<Out>();
    const ChannelMasks& m = kChannelMasks<Out::kWordBytes>;
    __m256i masks[3][3];
    for (int j = 0; j < 3; ++j) {
      for (int c = 0; c < 3; ++c) masks[j][c] = _mm256_broadcastsi128_si256(LoadMask(m[j][c]));
    }
    for (std::size_t k = 0; k < n; k += step) {
      const Channels c = LoadColour<Out, Source>(red + 4 * k, blue + 4 * k);
      const __m256i channels[3] = {bgr ? c.b : c.r, c.g, bgr ? c.r : c.b};
      // Each lane holds half the step's pixels; block j of both lanes comes
      // at once, and the blocks are stored lane 0's three, then lane 1's.
      __m256i o[3];
      Interleave(channels, masks, o);
      std::uint8_t* p = out + 2 * k * P;
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p),
                          _mm256_permute2x128_si256(o[0], o[1], 0x20));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 32),
                          _mm256_permute2x128_si256(o[2], o[0], 0x30));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p + 64),
                          _mm256_permute2x128_si256(o[1], o[2], 0x31));
    }
  }
  return n;
}

}  // namespace ostrel::ex16::avx2

#endif
