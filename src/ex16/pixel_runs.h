// Runs of pixel pairs from staged sample arrays.
//
// A row segment arrives as four arrays of normalised samples: the even and
// odd columns of the row that holds red (redEven, redOdd) and of the row that
// holds blue (blueEven, blueOdd), all at the output's working depth. Pair k
// is the red-left cell (R redEven[k], greens redOdd[k] and blueEven[k], B
// blueOdd[k]) followed by the red-right cell (R redEven[k + 1], greens
// redOdd[k] and blueEven[k + 1], B blueOdd[k]). redEven and blueEven hold
// one entry more than the pair count.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ex16/outputs.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ostrel::ex16 {

struct StagedPairs {
  const std::uint16_t* redEven;
  const std::uint16_t* redOdd;
  const std::uint16_t* blueEven;
  const std::uint16_t* blueOdd;
};

// Any output, one pair at a time.
template <class Out>
inline void PutPairRunScalar(std::uint8_t* out, const StagedPairs& s, std::size_t first,
                             std::size_t count) noexcept {
  constexpr std::size_t P = Out::kBytesPerPixel;
  for (std::size_t k = first; k < count; ++k) {
    const std::uint32_t greenLeft = (std::uint32_t{s.redOdd[k]} + s.blueEven[k]) >> 1;
    const std::uint32_t greenRight = (std::uint32_t{s.redOdd[k]} + s.blueEven[k + 1]) >> 1;
    PutRgbPair<Out>(out + 2 * k * P, s.redEven[k], greenLeft, s.blueOdd[k], s.redEven[k + 1],
                    greenRight, s.blueOdd[k]);
  }
}

#if defined(__SSE2__)
namespace detail {

// Floor of the mean of two unsigned 16-bit lanes, without a wider sum.
inline __m128i FloorMean16(__m128i a, __m128i b) noexcept {
  return _mm_add_epi16(_mm_and_si128(a, b), _mm_srli_epi16(_mm_xor_si128(a, b), 1));
}

// Two pixels, one per 64-bit lane with its three words in the low six
// bytes, made into twelve consecutive bytes (the top four bytes zero).
inline __m128i CloseLanes(__m128i lanes) noexcept {
  const __m128i lowPixel = _mm_set_epi32(0, 0, 0x0000FFFF, -1);
  const __m128i highLane = _mm_set_epi32(-1, -1, 0, 0);
  return _mm_or_si128(_mm_and_si128(lanes, lowPixel),
                      _mm_srli_si128(_mm_and_si128(lanes, highLane), 2));
}

struct EightPixels {
  __m128i words[3];  // 24 words, the pixels back to back in address order
};

// Eight three-word pixels, first, second and third words in a, b and c.
inline EightPixels InterleaveEight(__m128i a, __m128i b, __m128i c) noexcept {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ab0 = _mm_unpacklo_epi16(a, b), ab1 = _mm_unpackhi_epi16(a, b);
  const __m128i c0 = _mm_unpacklo_epi16(c, zero), c1 = _mm_unpackhi_epi16(c, zero);
  const __m128i p01 = CloseLanes(_mm_unpacklo_epi32(ab0, c0));
  const __m128i p23 = CloseLanes(_mm_unpackhi_epi32(ab0, c0));
  const __m128i p45 = CloseLanes(_mm_unpacklo_epi32(ab1, c1));
  const __m128i p67 = CloseLanes(_mm_unpackhi_epi32(ab1, c1));
  return {{_mm_or_si128(p01, _mm_slli_si128(p23, 12)),
           _mm_or_si128(_mm_srli_si128(p23, 4), _mm_slli_si128(p45, 8)),
           _mm_or_si128(_mm_srli_si128(p45, 8), _mm_slli_si128(p67, 4))}};
}

inline __m128i Load4(const std::uint16_t* p) noexcept {
  return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
}

inline void Store16(std::uint8_t* p, __m128i v) noexcept {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

// Pairs k .. k + 3 of a three-channel output: its channel words in address
// order, low bits dropped.
template <class Out>
inline EightPixels ColourEight(const StagedPairs& s, std::size_t k) noexcept {
  constexpr int drop = static_cast<int>(Out::kDropBits);
  const __m128i redOdd = Load4(s.redOdd + k);
  const __m128i blue = Load4(s.blueOdd + k);
  const __m128i r = _mm_srli_epi16(
      _mm_unpacklo_epi16(Load4(s.redEven + k), Load4(s.redEven + k + 1)), drop);
  const __m128i g = _mm_srli_epi16(
      _mm_unpacklo_epi16(FloorMean16(redOdd, Load4(s.blueEven + k)),
                         FloorMean16(redOdd, Load4(s.blueEven + k + 1))),
      drop);
  const __m128i b = _mm_srli_epi16(_mm_unpacklo_epi16(blue, blue), drop);
  if constexpr (Out::kOrder == ChannelOrder::Bgr) {
    return InterleaveEight(b, g, r);
  } else {
    return InterleaveEight(r, g, b);
  }
}

}  // namespace detail
#endif

// Writes pairs 0 .. count - 1. Three-channel outputs without a fourth
// channel go eight (16-bit words) or sixteen (bytes) pixels per step on
// SSE2; everything else goes pair by pair.
template <class Out>
inline void PutPairRun(std::uint8_t* out, const StagedPairs& s, std::size_t count) noexcept {
  std::size_t k = 0;
#if defined(__SSE2__)
  if constexpr (!Out::kMono) {
    constexpr std::size_t P = Out::kBytesPerPixel;
    if constexpr (Out::kChannels == 3 && Out::kWordBits == 16) {
      for (; k + 4 <= count; k += 4) {
        const detail::EightPixels px = detail::ColourEight<Out>(s, k);
        for (int i = 0; i < 3; ++i) detail::Store16(out + 2 * k * P + 16 * i, px.words[i]);
      }
    } else if constexpr (Out::kChannels == 3 && Out::kWordBits == 8) {
      // Values of at most 255: packing words to bytes is exact.
      for (; k + 8 <= count; k += 8) {
        const detail::EightPixels a = detail::ColourEight<Out>(s, k);
        const detail::EightPixels b = detail::ColourEight<Out>(s, k + 4);
        std::uint8_t* p = out + 2 * k * P;
        detail::Store16(p, _mm_packus_epi16(a.words[0], a.words[1]));
        detail::Store16(p + 16, _mm_packus_epi16(a.words[2], b.words[0]));
        detail::Store16(p + 32, _mm_packus_epi16(b.words[1], b.words[2]));
      }
    }
  }
#endif
  PutPairRunScalar<Out>(out, s, k, count);
}

}  // namespace ostrel::ex16
