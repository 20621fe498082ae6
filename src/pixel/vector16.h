// 16-pixel SSSE3 stores of 8-bit channel vectors: luma, the interleaving
// stores of three- and four-byte pixels and the YUV 4:2:2 pair store. The
// 2x2 engine's 16-pixel path and the CYGM row walks write through them;
// vector32.h has the 32-pixel forms. Also the 8-pixel stores and luma of
// 16-bit channel words, for the engine's SSSE3 word path.
#pragma once

#include <cstdint>

#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD
#include <immintrin.h>

namespace ostrel::bayer::vector16 {

// Luma of 16 pixels of 8-bit channels, (wR R + wG G + wB B + round) >> 8:
// red and blue go through one multiply-add of byte pairs (their weights fit
// a signed byte), green through a 16-bit multiply; every sum stays below
// 2^16.
template <class Weights>
OSTREL_TARGET_SSSE3 inline void Luma16(__m128i r, __m128i g, __m128i b, __m128i* low,
                                       __m128i* high) noexcept {
  static_assert(Weights::kR < 128 && Weights::kB < 128, "red and blue weights fit a signed byte");
  const __m128i zero = _mm_setzero_si128();
  const __m128i weightsRb = _mm_set1_epi16(static_cast<short>(Weights::kR | (Weights::kB << 8)));
  __m128i weightG = _mm_set1_epi16(static_cast<short>(Weights::kG));
  // Hide the constant: otherwise the compiler trades the one multiply for
  // five shifts and adds.
  __asm__("" : "+x"(weightG));
  const __m128i round = _mm_set1_epi16(static_cast<short>(Weights::kRound));
  const __m128i rbLow = _mm_maddubs_epi16(_mm_unpacklo_epi8(r, b), weightsRb);
  const __m128i rbHigh = _mm_maddubs_epi16(_mm_unpackhi_epi8(r, b), weightsRb);
  const __m128i gLow = _mm_mullo_epi16(_mm_unpacklo_epi8(g, zero), weightG);
  const __m128i gHigh = _mm_mullo_epi16(_mm_unpackhi_epi8(g, zero), weightG);
  *low = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rbLow, gLow), round), 8);
  *high = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rbHigh, gHigh), round), 8);
}

// Shuffle masks that spread three channel vectors (channel offsets 0, 1, 2
// of a 3-channel pixel, kBytes bytes a channel) over the 48 bytes of 48 /
// (3 kBytes) pixels: bytes[chunk][offset].
struct Interleave3Masks {
  alignas(16) std::uint8_t bytes[3][3][16];
};
template <int kBytes>
constexpr Interleave3Masks MakeInterleave3Masks() noexcept {
  Interleave3Masks m{};
  for (int chunk = 0; chunk < 3; ++chunk) {
    for (int offset = 0; offset < 3; ++offset) {
      for (int i = 0; i < 16; ++i) {
        const int n = 16 * chunk + i, value = n / kBytes;
        m.bytes[chunk][offset][i] =
            value % 3 == offset ? static_cast<std::uint8_t>(kBytes * (value / 3) + n % kBytes)
                                : 0x80;
      }
    }
  }
  return m;
}
template <int kBytes>
inline constexpr Interleave3Masks kInterleave3 = MakeInterleave3Masks<kBytes>();

// 48 bytes of 3-channel pixels (16 of bytes, or 8 of words with kBytes 2):
// channel vectors by offset.
template <int kBytes = 1>
OSTREL_TARGET_SSSE3 inline void Store3x16(std::uint8_t* pixel, const __m128i (&channel)[3]) noexcept {
  for (int chunk = 0; chunk < 3; ++chunk) {
    __m128i out = _mm_setzero_si128();
    for (int offset = 0; offset < 3; ++offset) {
      const __m128i mask = _mm_load_si128(
          reinterpret_cast<const __m128i*>(kInterleave3<kBytes>.bytes[chunk][offset]));
      out = _mm_or_si128(out, _mm_shuffle_epi8(channel[offset], mask));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + 16 * chunk), out);
  }
}

// 8 pixels of 3 little-endian words: channel vectors by word offset.
OSTREL_TARGET_SSSE3 inline void StoreWords3x8(std::uint8_t* pixel,
                                              const __m128i (&channel)[3]) noexcept {
  Store3x16<2>(pixel, channel);
}

// 8 pixels of 4 little-endian words: channel vectors for word offsets 0, 1,
// 2; the fourth word of every pixel keeps what the destination holds.
OSTREL_TARGET_SSSE3 inline void StoreWords4x8KeepFourth(std::uint8_t* pixel,
                                                        const __m128i (&channel)[3]) noexcept {
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull));
  const __m128i first = _mm_unpacklo_epi16(channel[0], channel[1]);
  const __m128i second = _mm_unpackhi_epi16(channel[0], channel[1]);
  const __m128i thirdLow = _mm_unpacklo_epi16(channel[2], zero);
  const __m128i thirdHigh = _mm_unpackhi_epi16(channel[2], zero);
  // Pixels 0-1, 2-3, 4-5, 6-7, their fourth words zero.
  const __m128i pairs[4] = {
      _mm_unpacklo_epi32(first, thirdLow), _mm_unpackhi_epi32(first, thirdLow),
      _mm_unpacklo_epi32(second, thirdHigh), _mm_unpackhi_epi32(second, thirdHigh)};
  for (int i = 0; i < 4; ++i) {
    auto* const p = reinterpret_cast<__m128i*>(pixel + 16 * i);
    _mm_storeu_si128(p, _mm_or_si128(pairs[i], _mm_and_si128(_mm_loadu_si128(p), keep)));
  }
}

// Luma words of 8 pixels at 16-bit scale, (wR R + wG G + wB B + round) >>
// 8: vector32::BiasedLuma16's arithmetic on eight lanes (values moved down
// by 2^15 fit the multiply-adds; the moved part, 2^15 x 256, comes off the
// sum exactly and goes back on as a flip of the top bit).
template <class Weights>
OSTREL_TARGET_SSSE3 inline __m128i LumaWords8(__m128i r, __m128i g, __m128i b) noexcept {
  static_assert(Weights::kR + Weights::kG + Weights::kB == 256, "weights sum to 256");
  const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i one = _mm_set1_epi16(1);
  const __m128i weightsRg = _mm_set1_epi32(static_cast<int>(Weights::kR | (Weights::kG << 16)));
  const __m128i weightsB = _mm_set1_epi32(static_cast<int>(Weights::kB | (Weights::kRound << 16)));
  const __m128i rs = _mm_xor_si128(r, bias);
  const __m128i gs = _mm_xor_si128(g, bias);
  const __m128i bs = _mm_xor_si128(b, bias);
  const __m128i low = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(rs, gs), weightsRg),
                                    _mm_madd_epi16(_mm_unpacklo_epi16(bs, one), weightsB));
  const __m128i high = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(rs, gs), weightsRg),
                                     _mm_madd_epi16(_mm_unpackhi_epi16(bs, one), weightsB));
  return _mm_xor_si128(_mm_packs_epi32(_mm_srai_epi32(low, 8), _mm_srai_epi32(high, 8)), bias);
}

// 16 pixels of 4 bytes: channel vectors for offsets 0, 1, 2; the fourth
// byte of every pixel keeps what the destination holds.
OSTREL_TARGET_SSSE3 inline void Store4x16KeepFourth(std::uint8_t* pixel,
                                                    const __m128i (&channel)[3]) noexcept {
  const __m128i zero = _mm_setzero_si128();
  const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i c01lo = _mm_unpacklo_epi8(channel[0], channel[1]);
  const __m128i c01hi = _mm_unpackhi_epi8(channel[0], channel[1]);
  const __m128i c2lo = _mm_unpacklo_epi8(channel[2], zero);
  const __m128i c2hi = _mm_unpackhi_epi8(channel[2], zero);
  const __m128i quads[4] = {_mm_unpacklo_epi16(c01lo, c2lo), _mm_unpackhi_epi16(c01lo, c2lo),
                            _mm_unpacklo_epi16(c01hi, c2hi), _mm_unpackhi_epi16(c01hi, c2hi)};
  for (int q = 0; q < 4; ++q) {
    auto* p = reinterpret_cast<__m128i*>(pixel + 16 * q);
    const __m128i held = _mm_and_si128(_mm_loadu_si128(p), keep);
    _mm_storeu_si128(p, _mm_or_si128(held, quads[q]));
  }
}

// 8 YUV 4:2:2 pairs (U, Y0, V, Y1) from 16 pixels of 8-bit channels, with
// the weights of RgbToStudioYCbCr and the pair rule of PutYuv422Pixel (each
// pixel's own Y, the floor average of the pair's U and of its V). Every
// intermediate fits a 16-bit lane: Y sums stay below 2^16 unsigned, the
// chroma sums within +-2^15.
OSTREL_TARGET_SSSE3 inline void StoreYuv422x16(std::uint8_t* group, __m128i r, __m128i g,
                                               __m128i b) noexcept {
  const __m128i zero = _mm_setzero_si128();
  const __m128i ones = _mm_set1_epi16(1);
  const __m128i c128 = _mm_set1_epi16(128);
  const __m128i c16 = _mm_set1_epi16(16);
  // Weights hidden from the compiler, which would trade each multiply for
  // a chain of shifts and adds.
  auto w = [](int weight) OSTREL_TARGET_SSSE3 {
    __m128i v = _mm_set1_epi16(static_cast<short>(weight));
    __asm__("" : "+x"(v));
    return v;
  };
  __m128i y[2], u[2], v[2];
  for (int half = 0; half < 2; ++half) {
    const __m128i r16 = half == 0 ? _mm_unpacklo_epi8(r, zero) : _mm_unpackhi_epi8(r, zero);
    const __m128i g16 = half == 0 ? _mm_unpacklo_epi8(g, zero) : _mm_unpackhi_epi8(g, zero);
    const __m128i b16 = half == 0 ? _mm_unpacklo_epi8(b, zero) : _mm_unpackhi_epi8(b, zero);
    const __m128i ySum = _mm_add_epi16(
        _mm_add_epi16(_mm_mullo_epi16(r16, w(66)), _mm_mullo_epi16(g16, w(129))),
        _mm_add_epi16(_mm_mullo_epi16(b16, w(25)), c128));
    y[half] = _mm_add_epi16(_mm_srli_epi16(ySum, 8), c16);
    const __m128i uSum = _mm_sub_epi16(
        _mm_add_epi16(_mm_mullo_epi16(b16, w(112)), c128),
        _mm_add_epi16(_mm_mullo_epi16(r16, w(38)), _mm_mullo_epi16(g16, w(74))));
    const __m128i vSum = _mm_sub_epi16(
        _mm_add_epi16(_mm_mullo_epi16(r16, w(112)), c128),
        _mm_add_epi16(_mm_mullo_epi16(g16, w(94)), _mm_mullo_epi16(b16, w(18))));
    // Per pixel 16..240; pair sums in 32-bit lanes, halved with a floor.
    const __m128i uPixel = _mm_add_epi16(_mm_srai_epi16(uSum, 8), c128);
    const __m128i vPixel = _mm_add_epi16(_mm_srai_epi16(vSum, 8), c128);
    u[half] = _mm_srai_epi32(_mm_madd_epi16(uPixel, ones), 1);
    v[half] = _mm_srai_epi32(_mm_madd_epi16(vPixel, ones), 1);
  }
  const __m128i yBytes = _mm_packus_epi16(y[0], y[1]);
  const __m128i uBytes = _mm_packus_epi16(_mm_packs_epi32(u[0], u[1]), zero);
  const __m128i vBytes = _mm_packus_epi16(_mm_packs_epi32(v[0], v[1]), zero);
  const __m128i uv = _mm_unpacklo_epi8(uBytes, vBytes);  // U0 V0 U1 V1 ...
  _mm_storeu_si128(reinterpret_cast<__m128i*>(group), _mm_unpacklo_epi8(uv, yBytes));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(group + 16), _mm_unpackhi_epi8(uv, yBytes));
}

}  // namespace ostrel::bayer::vector16

#endif
