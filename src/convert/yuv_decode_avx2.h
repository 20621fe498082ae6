// AVX2 decodes of packed YUV elements into planar R, G, B bytes, with the
// packed-table decode: the chroma entries are gathered from YuvLookupTables,
// added to each luma byte and clamped to 0..255, exactly as the scalar decode
// does. YUV 4:2:2 pairs have a dedicated decode; any other layout uses the
// gathering one.
#pragma once

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "convert/yuv_tables.h"

namespace ostrel::convert {

// Thirty-two decoded pixels as R, G, B byte vectors, in pixel order.
struct RgbBytes32 {
  __m256i r;
  __m256i g;
  __m256i b;
};

// The pixels of eight pairs as R, G, B in 16-bit lanes, not yet clamped, in
// pixel order (0..7 in the low 128-bit half, 8..15 in the high one). A sink
// of the decodes takes sink(firstPixel, low, high) for 32 pixels: low from
// pairs 0..7, high from pairs 8..15.
struct RgbWords16 {
  __m256i r;
  __m256i g;
  __m256i b;
};

// Bytes of 32 pixels from their 16-bit lanes in order: packus clamps to
// 0..255 and works per 128-bit lane; the permute restores pixel order.
__attribute__((always_inline, target("avx2"))) inline __m256i ClampToBytes32(__m256i low,
                                                                            __m256i high) noexcept {
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), _MM_SHUFFLE(3, 1, 2, 0));
}
__attribute__((always_inline, target("avx2"))) inline RgbBytes32 ClampToBytes32(
    const RgbWords16& low, const RgbWords16& high) noexcept {
  return RgbBytes32{ClampToBytes32(low.r, high.r), ClampToBytes32(low.g, high.g),
                    ClampToBytes32(low.b, high.b)};
}

// DecodeYuv422Avx2 with the chroma terms gathered from the tables.
template <class Sink>
__attribute__((target("avx2"))) inline std::size_t DecodeYuv422GatherAvx2(
    const YuvLookupTables& tables, const std::uint8_t* in, std::size_t pairs,
    const Sink& sink) noexcept {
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
    RgbWords16 words[2];  // pairs p .. p+7 and p+8 .. p+15
    for (int half = 0; half < 2; ++half) {
      const __m256i pairBytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * (p + 8 * half)));
      const __m256i uEntry =
          _mm256_i32gather_epi32(uTerms, _mm256_and_si256(pairBytes, lowByte), 4);
      const __m256i vEntry = _mm256_i32gather_epi32(
          vTerms, _mm256_and_si256(_mm256_srli_epi32(pairBytes, 16), lowByte), 4);
      const __m256i luma = _mm256_srli_epi16(pairBytes, 8);  // Y0, Y1 of each pair
      const __m256i red = _mm256_shuffle_epi8(vEntry, highHalves);
      const __m256i blue = _mm256_shuffle_epi8(uEntry, highHalves);
      const __m256i green = _mm256_add_epi16(_mm256_shuffle_epi8(uEntry, lowHalves),
                                             _mm256_shuffle_epi8(vEntry, lowHalves));
      words[half] = RgbWords16{_mm256_add_epi16(luma, red), _mm256_add_epi16(luma, green),
                               _mm256_add_epi16(luma, blue)};
    }
    sink(2 * p, words[0], words[1]);
  }
  return p;
}

// The table terms in fixed point: trunc(c x d) for d = chroma - 128 is
// sign(d) x ((|d| x kFraction) >> 16), plus d itself for the two
// coefficients above one (trunc(d + x) = d + trunc(x) when x has d's sign),
// and negated for the two negative green coefficients. The decode uses this
// form only when it gives every entry of the tables it was handed (checked
// once; see Yuv422FixedPointMatches), so the bytes stay the tables' bytes.
struct YuvFixedPointTerm {
  std::int32_t fraction;  // |fractional part of the coefficient| x 2^16, rounded to fit
  std::int32_t whole;     // 1: add d; 0: none
  std::int32_t sign;      // +1 or -1
  constexpr std::int32_t operator()(std::int32_t d) const noexcept {
    const std::int32_t magnitude = ((d < 0 ? -d : d) * fraction) >> 16;
    const std::int32_t term = d < 0 ? -magnitude : magnitude;
    return whole * d + sign * term;
  }
};
inline constexpr YuvFixedPointTerm kFixedBlueOfU{50526, 1, 1};     // 1.771
inline constexpr YuvFixedPointTerm kFixedRedOfV{26361, 1, 1};      // 1.4022
inline constexpr YuvFixedPointTerm kFixedGreenOfU{22658, 0, -1};   // -0.3457
inline constexpr YuvFixedPointTerm kFixedGreenOfV{46835, 0, -1};   // -0.7144

// True when the fixed-point terms reproduce every entry of `tables`.
inline bool YuvFixedPointMatchesTables(const YuvLookupTables& tables) noexcept {
  for (std::int32_t i = 0; i < 256; ++i) {
    const std::int32_t d = i - 128;
    if (YuvEntryOffset(tables.uTerms[i]) != kFixedBlueOfU(d) ||
        YuvEntryGreenTerm(tables.uTerms[i]) != kFixedGreenOfU(d) ||
        YuvEntryOffset(tables.vTerms[i]) != kFixedRedOfV(d) ||
        YuvEntryGreenTerm(tables.vTerms[i]) != kFixedGreenOfV(d)) {
      return false;
    }
  }
  return true;
}

// The answer for the library's own tables is worked out once; other tables
// are checked on every call.
inline bool Yuv422FixedPointMatches(const YuvLookupTables& tables) noexcept {
  if (&tables == &yuvLookupTables) {
    static const bool matches = YuvFixedPointMatchesTables(yuvLookupTables);
    return matches;
  }
  return YuvFixedPointMatchesTables(tables);
}

// sign(d) x ((|d| x fraction) >> 16) in 16-bit lanes (|d| <= 128).
__attribute__((target("avx2"))) inline __m256i FixedTerm(__m256i d, __m256i magnitude,
                                                         __m256i fraction) noexcept {
  return _mm256_sign_epi16(_mm256_mulhi_epu16(magnitude, fraction), d);
}

// DecodeYuv422Avx2 with the chroma terms in fixed point (the same values as
// the tables' entries, see YuvFixedPointTerm). The terms are formed once per
// pair: U and V sit in the two 16-bit lanes of their pair, so one multiply
// gives U's blue and V's red term, another both green terms; shuffles then
// hand each pixel lane its pair's offsets.
template <class Sink>
__attribute__((target("avx2"))) inline std::size_t DecodeYuv422FixedAvx2(
    const std::uint8_t* in, std::size_t pairs, const Sink& sink) noexcept {
  static_assert(kFixedBlueOfU.whole == 1 && kFixedRedOfV.whole == 1 && kFixedGreenOfU.whole == 0 &&
                    kFixedGreenOfV.whole == 0 && kFixedBlueOfU.sign == 1 &&
                    kFixedRedOfV.sign == 1 && kFixedGreenOfU.sign == -1 &&
                    kFixedGreenOfV.sign == -1,
                "the vector form below hard-wires these");
  constexpr auto kLanePair = [](std::int32_t u, std::int32_t v) {
    return static_cast<int>(static_cast<std::uint32_t>(u) | (static_cast<std::uint32_t>(v) << 16));
  };
  const __m256i chromaByte = _mm256_set1_epi16(0x00FF);
  const __m256i c128 = _mm256_set1_epi16(128);
  const __m256i offsetFraction =
      _mm256_set1_epi32(kLanePair(kFixedBlueOfU.fraction, kFixedRedOfV.fraction));
  const __m256i greenFraction =
      _mm256_set1_epi32(kLanePair(kFixedGreenOfU.fraction, kFixedGreenOfV.fraction));
  // The V lane's (red) or the U lane's (blue) word into both lanes of the
  // pair; the other lane's word beside each.
  const __m256i vBoth = _mm256_setr_epi8(2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15,
                                         2, 3, 2, 3, 6, 7, 6, 7, 10, 11, 10, 11, 14, 15, 14, 15);
  const __m256i uBoth = _mm256_setr_epi8(0, 1, 0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13, 0, 1,
                                         0, 1, 4, 5, 4, 5, 8, 9, 8, 9, 12, 13, 12, 13);
  const __m256i swapped = _mm256_setr_epi8(2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13,
                                           2, 3, 0, 1, 6, 7, 4, 5, 10, 11, 8, 9, 14, 15, 12, 13);
  std::size_t p = 0;
  for (; p + 16 <= pairs; p += 16) {
    RgbWords16 words[2];  // pairs p .. p+7 and p+8 .. p+15
    for (int half = 0; half < 2; ++half) {
      const __m256i pairBytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 4 * (p + 8 * half)));
      const __m256i d = _mm256_sub_epi16(_mm256_and_si256(pairBytes, chromaByte), c128);
      const __m256i magnitude = _mm256_abs_epi16(d);
      // U lane: the blue offset; V lane: the red offset.
      const __m256i offset = _mm256_add_epi16(d, FixedTerm(d, magnitude, offsetFraction));
      const __m256i greenTerms = FixedTerm(d, magnitude, greenFraction);
      const __m256i greenLoss =
          _mm256_add_epi16(greenTerms, _mm256_shuffle_epi8(greenTerms, swapped));
      const __m256i luma = _mm256_srli_epi16(pairBytes, 8);  // Y0, Y1 of each pair
      words[half] = RgbWords16{_mm256_add_epi16(luma, _mm256_shuffle_epi8(offset, vBoth)),
                               _mm256_sub_epi16(luma, greenLoss),
                               _mm256_add_epi16(luma, _mm256_shuffle_epi8(offset, uBoth))};
    }
    sink(2 * p, words[0], words[1]);
  }
  return p;
}

// Decodes the first (pairs rounded down to 16) pairs at `in`, handing each
// sixteen pairs to sink(firstPixel, low, high); returns how many pairs it
// decoded.
template <class Sink>
__attribute__((target("avx2"))) inline std::size_t DecodeYuv422Avx2(const YuvLookupTables& tables,
                                                                    const std::uint8_t* in,
                                                                    std::size_t pairs,
                                                                    const Sink& sink) noexcept {
  if (Yuv422FixedPointMatches(tables)) return DecodeYuv422FixedAvx2(in, pairs, sink);
  return DecodeYuv422GatherAvx2(tables, in, pairs, sink);
}

// Sink of DecodeYuv422Avx2 that fills three byte planes.
struct PlanarSink {
  std::uint8_t* r;
  std::uint8_t* g;
  std::uint8_t* b;
  __attribute__((target("avx2"))) void operator()(std::size_t pixel, const RgbWords16& low,
                                                  const RgbWords16& high) const noexcept {
    const RgbBytes32 rgb = ClampToBytes32(low, high);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(r + pixel), rgb.r);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(g + pixel), rgb.g);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(b + pixel), rgb.b);
  }
};

// Decodes the first (pairs rounded down to 16) pairs at `in` into pixels
// 0 .. 2 x that of r, g, b; returns how many pairs it decoded.
__attribute__((target("avx2"))) inline std::size_t DecodeYuv422PlanarAvx2(
    const YuvLookupTables& tables, const std::uint8_t* in, std::size_t pairs, std::uint8_t* r,
    std::uint8_t* g, std::uint8_t* b) noexcept {
  return DecodeYuv422Avx2(tables, in, pairs, PlanarSink{r, g, b});
}

// Sink of DecodeYuv422Avx2 that writes straight to an output: four-byte
// pixels from the 16-bit lanes (Output::StoreWords16Avx2, 16 pixels a call),
// others from 32 pixels of bytes (Output::StoreBytes32Avx2). Four-byte
// pixels read the destination back for their fourth byte; its lines are
// asked for kFetchAhead bytes ahead (never past end), so those loads do not
// wait on memory.
template <class Output>
struct OutputSink {
  static constexpr std::size_t kFetchAhead = 4096;
  std::uint8_t* out;
  const std::uint8_t* end;  // one past the destination's last byte
  __attribute__((target("avx2"))) void operator()(std::size_t pixel, const RgbWords16& low,
                                                  const RgbWords16& high) const noexcept {
    std::uint8_t* const at = out + pixel * Output::kBytesPerPixel;
    if constexpr (Output::kStoreWords16Avx2) {
      const auto left = static_cast<std::size_t>(end - at);
      for (std::size_t line = 0; line < 32 * Output::kBytesPerPixel; line += 64) {
        if (kFetchAhead + line < left) {
          _mm_prefetch(reinterpret_cast<const char*>(at + kFetchAhead + line), _MM_HINT_T0);
        }
      }
      Output::StoreWords16Avx2(at, low.r, low.g, low.b);
      Output::StoreWords16Avx2(at + 16 * Output::kBytesPerPixel, high.r, high.g, high.b);
    } else {
      const RgbBytes32 rgb = ClampToBytes32(low, high);
      Output::StoreBytes32Avx2(at, rgb.r, rgb.g, rgb.b);
    }
  }
};

// Eight elements of kBytes bytes (16 <= 8 x kBytes <= 64) are read as 16-byte
// chunks; the last chunk ends exactly at the eighth element, so nothing past
// the elements is read.
template <std::size_t kBytes>
struct EightElements {
  static constexpr std::size_t kSpan = 8 * kBytes;
  static constexpr std::size_t kChunks = (kSpan + 15) / 16;
  static constexpr std::size_t ChunkStart(std::size_t c) {
    return 16 * c + 16 <= kSpan ? 16 * c : kSpan - 16;
  }
  // masks[c]: byte kOffset of element l (l = 0..7) to byte l, from chunk c.
  template <std::size_t kOffset>
  static constexpr std::array<std::array<std::uint8_t, 16>, kChunks> Masks() {
    std::array<std::array<std::uint8_t, 16>, kChunks> masks{};
    for (auto& mask : masks) {
      for (auto& byte : mask) byte = 0x80;
    }
    for (std::size_t l = 0; l < 8; ++l) {
      const std::size_t at = l * kBytes + kOffset;
      for (std::size_t c = 0; c < kChunks; ++c) {
        if (ChunkStart(c) <= at && at < ChunkStart(c) + 16) {
          masks[c][l] = static_cast<std::uint8_t>(at - ChunkStart(c));
          break;
        }
      }
    }
    return masks;
  }
};

// Byte kOffset of each of the eight elements, zero-extended into 32-bit lanes.
template <std::size_t kBytes, std::size_t kOffset>
__attribute__((target("avx2"))) inline __m256i ElementBytes(
    const __m128i (&chunks)[EightElements<kBytes>::kChunks]) noexcept {
  static constexpr auto kMasks = EightElements<kBytes>::template Masks<kOffset>();
  __m128i bytes = _mm_setzero_si128();
  for (std::size_t c = 0; c < EightElements<kBytes>::kChunks; ++c) {
    const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kMasks[c].data()));
    bytes = _mm_or_si128(bytes, _mm_shuffle_epi8(chunks[c], mask));
  }
  return _mm256_cvtepu8_epi32(bytes);
}

// Any layout of kBytes-byte elements (2 to 8 bytes) with U at kU, V at kV
// and luma at kY... (1, 2 or 4 pixels per element): eight elements per step.
// Decodes the leading multiple of eight of the `elements` elements at `in`;
// returns how many.
template <std::size_t kBytes, std::size_t kU, std::size_t kV, std::size_t... kY>
__attribute__((target("avx2"))) inline std::size_t DecodeYuvElementsPlanarAvx2(
    const YuvLookupTables& tables, const std::uint8_t* in, std::size_t elements, std::uint8_t* r,
    std::uint8_t* g, std::uint8_t* b) noexcept {
  using Eight = EightElements<kBytes>;
  constexpr std::size_t kPixels = sizeof...(kY);
  static_assert(kPixels == 1 || kPixels == 2 || kPixels == 4, "one, two or four pixels");
  static_assert(kBytes >= 2 && kBytes <= 8, "16 to 64 bytes per eight elements");
  const int* uTerms = reinterpret_cast<const int*>(tables.uTerms);
  const int* vTerms = reinterpret_cast<const int*>(tables.vTerms);
  const __m256i lowByte = _mm256_set1_epi32(0xFF);
  const __m256i zero = _mm256_setzero_si256();
  // The low kPixels bytes of each 32-bit lane, packed in lane order.
  const __m128i keepLow =
      kPixels == 1 ? _mm_setr_epi8(0, 4, 8, 12, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1)
                   : _mm_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
  std::uint8_t* planes[3] = {r, g, b};
  std::size_t e = 0;
  for (; e + 8 <= elements; e += 8) {
    __m128i chunks[Eight::kChunks];
    for (std::size_t c = 0; c < Eight::kChunks; ++c) {
      chunks[c] =
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + e * kBytes + Eight::ChunkStart(c)));
    }
    const __m256i uEntry = _mm256_i32gather_epi32(uTerms, (ElementBytes<kBytes, kU>(chunks)), 4);
    const __m256i vEntry = _mm256_i32gather_epi32(vTerms, (ElementBytes<kBytes, kV>(chunks)), 4);
    const __m256i offset[3] = {
        _mm256_srai_epi32(vEntry, 16),
        _mm256_add_epi32(_mm256_srai_epi32(_mm256_slli_epi32(uEntry, 16), 16),
                         _mm256_srai_epi32(_mm256_slli_epi32(vEntry, 16), 16)),
        _mm256_srai_epi32(uEntry, 16)};
    const __m256i luma[kPixels] = {ElementBytes<kBytes, kY>(chunks)...};
    for (int c = 0; c < 3; ++c) {
      // Pixel k of each element into byte k of its lane.
      __m256i packed = zero;
      for (std::size_t k = 0; k < kPixels; ++k) {
        const __m256i value =
            _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(luma[k], offset[c]), zero), lowByte);
        packed = _mm256_or_si256(packed, _mm256_sll_epi32(value, _mm_cvtsi32_si128(8 * k)));
      }
      std::uint8_t* plane = planes[c] + e * kPixels;
      if constexpr (kPixels == 4) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(plane), packed);
      } else {
        const __m128i lo = _mm_shuffle_epi8(_mm256_castsi256_si128(packed), keepLow);
        const __m128i hi = _mm_shuffle_epi8(_mm256_extracti128_si256(packed, 1), keepLow);
        if constexpr (kPixels == 1) {
          const std::uint32_t both[2] = {static_cast<std::uint32_t>(_mm_cvtsi128_si32(lo)),
                                         static_cast<std::uint32_t>(_mm_cvtsi128_si32(hi))};
          std::memcpy(plane, both, 8);
        } else {
          _mm_storeu_si128(reinterpret_cast<__m128i*>(plane), _mm_unpacklo_epi64(lo, hi));
        }
      }
    }
  }
  return e;
}

}  // namespace ostrel::convert

#endif
