// Output traits of the 8-bit destinations for the per-pixel frame:
// MONO8 / MONO8_REC709 (one luma byte), BGR24 / RGB24, BGRA32 / RGBA32 and
// YUV 4:2:2 from grey.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>

#include "pixel/byte_shuffle_avx2.h"
#include "pixel/cell_values.h"
#include "pixel/luma_weights.h"
#include "pixel/output_codes.h"
#include "pixel/per_pixel.h"
#include "pixel/vector16.h"
#include "pixel/words32_stores.h"
#include "pixel/vector32.h"
#include "platform/cpu.h"

namespace ostrel::convert {

// Luma: (wR R + wG G + wB B + rounding) >> 8, weights summing to 256, so a
// grey pixel is its own luma and is written as is. For the per-pixel frame
// one byte; for the 2x2 engine one byte (the weighted sum shifted down by
// the source's scale) or one little-endian word holding (weighted sum) >> 8:
// from an 8-bit source the 8-bit luma zero-extended, from a 16-bit-scale
// source the 16-bit luma.
template <class Weights, std::size_t kBytes = 1>
struct LumaOut : PixelByPixel<LumaOut<Weights, kBytes>> {
  static_assert(Weights::kR + Weights::kG + Weights::kB == 256, "grey must map to itself");
  static_assert(kBytes == 1 || kBytes == 2, "a luma byte or a luma word");
  static constexpr std::size_t kBytesPerPixel = kBytes;
  static constexpr std::uint32_t kStoredChannels = 1, kSignificantBits = 8 * kBytes;

  // The per-pixel frame's interface (luma bytes only).
  static void Put(std::uint8_t* pixel, const ColorPixel& c) noexcept {
    static_assert(kBytes == 1, "the per-pixel frame writes luma bytes");
    pixel[0] = static_cast<std::uint8_t>(
        (Weights::kR * c.r + Weights::kG * c.g + Weights::kB * c.b + Weights::kRound) >> 8);
  }
  static void Put(std::uint8_t* pixel, const ColorAlphaPixel& c) noexcept {
    Put(pixel, ColorPixel{c.r, c.g, c.b});
  }
  static void Put(std::uint8_t* pixel, const GreyPixel& grey) noexcept {
    static_assert(kBytes == 1, "the per-pixel frame writes luma bytes");
    pixel[0] = static_cast<std::uint8_t>(grey.value);
  }

  // The 2x2 engine's interface.
  static constexpr bool kWritesPairs = false;
  template <int kScaleBits>
  void Write(std::uint8_t* out, pixel::Rgb v) const noexcept {
    if constexpr (kBytes == 1) {
      out[0] = static_cast<std::uint8_t>(pixel::Luma<Weights, kScaleBits>(v));
    } else {
      pixel::PutWordLe(out, pixel::Luma<Weights, 8>(v));
    }
  }
#if OSTREL_HAVE_X86_SIMD
  static constexpr bool kHasVector16 = true;
  OSTREL_TARGET_SSSE3 void WriteVector16(std::uint8_t* pixel, __m128i b, __m128i g,
                                         __m128i r) const noexcept {
    __m128i low, high;
    bayer::vector16::Luma16<Weights>(r, g, b, &low, &high);
    if constexpr (kBytes == 1) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), _mm_packus_epi16(low, high));
    } else {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), low);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + 16), high);
    }
  }
  static constexpr bool kHasVector32 = true;
  OSTREL_TARGET_AVX2 void WriteVector32(std::uint8_t* pixel, __m256i b, __m256i g,
                                        __m256i r) const noexcept {
    if constexpr (kBytes == 1) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel),
                          bayer::vector32::LumaBytes32<Weights>(r, g, b));
    } else {
      bayer::vector32::StoreLumaWords32<Weights>(pixel, r, g, b);
    }
  }
  // 8 pixels at 16-bit scale in pixel order (the SSSE3 word path; words
  // only): Write<16>'s bytes.
  static constexpr bool kHasWords8 = kBytes == 2;
  OSTREL_TARGET_SSSE3 void WriteWords8(std::uint8_t* pixel, __m128i b, __m128i g,
                                       __m128i r) const noexcept {
    static_assert(kBytes == 2, "luma words");
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel),
                     bayer::vector16::LumaWords8<Weights>(r, g, b));
  }
  // 32 pixels at 16-bit scale, in the Words32 order or in runs (words
  // only): Write<16>'s bytes.
  static constexpr bool kHasWords32 = true;
  static constexpr bool kHasWordRuns32 = kBytes == 2;
  template <bool kRuns = false>
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 void WriteWords32(
      std::uint8_t* pixel, const bayer::vector32::Words32& b, const bayer::vector32::Words32& g,
      const bayer::vector32::Words32& r) const noexcept {
    constexpr int kShift = kBytes == 1 ? 16 : 8;
    const __m256i low = bayer::vector32::BiasedLuma16<Weights, kShift>(r.lo, g.lo, b.lo);
    const __m256i high = bayer::vector32::BiasedLuma16<Weights, kShift>(r.hi, g.hi, b.hi);
    if constexpr (kBytes == 1) {
      static_assert(!kRuns, "luma bytes take the Words32 order");
      const __m256i bytes = _mm256_packs_epi16(low, high);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel),
                          _mm256_xor_si256(bytes, _mm256_set1_epi8(static_cast<char>(0x80))));
    } else {
      const __m256i bias = _mm256_set1_epi16(static_cast<short>(0x8000));
      bayer::vector32::StoreWords1x32<kRuns>(
          pixel,
          bayer::vector32::Words32{_mm256_xor_si256(low, bias), _mm256_xor_si256(high, bias)});
    }
  }
  // 32 pixels from their cells' sites, right-aligned kBits-bit samples of
  // column phase kC0 at the first pixel (the engine's 16-bit-lane path for
  // luma: no colour is formed on the way): Write<16>'s bytes.
  static constexpr bool kHasLumaSites32 = Weights::kG % 2 == 0;
  template <unsigned kC0, unsigned kBits>
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 void WriteLumaSites32(
      std::uint8_t* pixel, const bayer::vector32::Sites32& red,
      const bayer::vector32::Sites32& blue) const noexcept {
    constexpr int kShift = kBytes == 1 ? 16 : 8;
    const bayer::vector32::Words32 y =
        bayer::vector32::CellLuma32<Weights, kC0, kBits, kShift>(red, blue);
    auto* const at = reinterpret_cast<__m256i*>(pixel);
    if constexpr (kBytes == 1) {
      _mm256_storeu_si256(at, _mm256_packus_epi16(y.lo, y.hi));
    } else {
      _mm256_storeu_si256(at, _mm256_permute2x128_si256(y.lo, y.hi, 0x20));
      _mm256_storeu_si256(at + 1, _mm256_permute2x128_si256(y.lo, y.hi, 0x31));
    }
  }
#endif
};

// The weights of a luma output (for vector luma paths).
template <class Output>
struct LumaWeights {
  static constexpr bool kIs = false;
};
template <class Weights, std::size_t kBytes>
struct LumaWeights<LumaOut<Weights, kBytes>> {
  static constexpr bool kIs = true;
  static constexpr std::int32_t kR = Weights::kR, kG = Weights::kG, kB = Weights::kB,
                                kRound = Weights::kRound;
};

template <class Weights>
using WeightedLumaOut = LumaOut<Weights, 1>;
using Mono8Out = WeightedLumaOut<pixel::Rec601>;
using Mono8Rec709Out = WeightedLumaOut<pixel::Rec709>;

// Three or four bytes with R, G, B at the given offsets. A four-byte pixel
// gets its fourth byte only from a source with alpha; otherwise the
// destination keeps what it held there.
template <std::size_t kBytes, std::size_t kR, std::size_t kG, std::size_t kB>
struct ChannelOut : PixelByPixel<ChannelOut<kBytes, kR, kG, kB>> {
  static_assert(kBytes == 3 || kBytes == 4, "three or four channels");
  static constexpr std::size_t kBytesPerPixel = kBytes;
  static constexpr std::uint32_t kStoredChannels = kBytes, kSignificantBits = 8;
  // Four-byte pixels are written as whole words: byte k of a word in memory
  // is bits 8k..8k+7 on little-endian targets.
  static constexpr bool kWholeWords = kBytes == 4 && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

  // The 2x2 engine's interface: a cell's colours at the source's scale, one
  // pixel at a time, 16 or 32 pixels of 8-bit channels, or 32 pixels at
  // 16-bit scale. The fourth byte, if the pixel has one, is never written.
  static constexpr bool kWritesPairs = false;
  template <int kScaleBits>
  void Write(std::uint8_t* out, pixel::Rgb v) const noexcept {
    out[kR] = pixel::TopByte<kScaleBits>(v.r);
    out[kG] = pixel::TopByte<kScaleBits>(v.g);
    out[kB] = pixel::TopByte<kScaleBits>(v.b);
  }
#if OSTREL_HAVE_X86_SIMD
  static constexpr bool kHasVector16 = (kBytes == 3 || kBytes == 4) && kR < 3 && kG < 3 &&
                                       kB < 3;
  OSTREL_TARGET_SSSE3 void WriteVector16(std::uint8_t* pixel, __m128i b, __m128i g,
                                         __m128i r) const noexcept {
    __m128i channel[3];
    channel[kR] = r;
    channel[kG] = g;
    channel[kB] = b;
    if constexpr (kBytes == 3) {
      bayer::vector16::Store3x16(pixel, channel);
    } else {
      bayer::vector16::Store4x16KeepFourth(pixel, channel);
    }
  }
  static constexpr bool kHasVector32 = kHasVector16;
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 void WriteVector32(std::uint8_t* pixel, __m256i b,
                                                               __m256i g,
                                                               __m256i r) const noexcept {
    __m256i channel[3];
    channel[kR] = r;
    channel[kG] = g;
    channel[kB] = b;
    if constexpr (kBytes == 3) {
      bayer::vector32::Store3x32(pixel, channel);
    } else {
      bayer::vector32::Store4x32KeepFourth(pixel, channel);
    }
  }
  // 32 pixels at 16-bit scale: their top bytes, as Write<16> takes them.
  static constexpr bool kHasWords32 = kHasVector32;
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 void WriteWords32(
      std::uint8_t* pixel, const bayer::vector32::Words32& b, const bayer::vector32::Words32& g,
      const bayer::vector32::Words32& r) const noexcept {
    using bayer::vector32::TopBytes32;
    WriteVector32(pixel, TopBytes32(b), TopBytes32(g), TopBytes32(r));
  }
#endif

  static void Put(std::uint8_t* pixel, const ColorPixel& c) noexcept {
    if constexpr (kWholeWords) {
      // One 32-bit word per pixel with byte 3 carried over from what the
      // destination held: the same bytes as three byte stores, in a form the
      // compiler vectorises.
      std::uint32_t word;
      std::memcpy(&word, pixel, 4);
      word = (word & 0xFF000000u) | (static_cast<std::uint32_t>(c.r) << (8 * kR)) |
             (static_cast<std::uint32_t>(c.g) << (8 * kG)) |
             (static_cast<std::uint32_t>(c.b) << (8 * kB));
      std::memcpy(pixel, &word, 4);
    } else {
      pixel[kR] = static_cast<std::uint8_t>(c.r);
      pixel[kG] = static_cast<std::uint8_t>(c.g);
      pixel[kB] = static_cast<std::uint8_t>(c.b);
    }
  }
  static void Put(std::uint8_t* pixel, const ColorAlphaPixel& c) noexcept {
    pixel[kR] = static_cast<std::uint8_t>(c.r);
    pixel[kG] = static_cast<std::uint8_t>(c.g);
    pixel[kB] = static_cast<std::uint8_t>(c.b);
    if constexpr (kBytes == 4) pixel[3] = c.a;
  }
#if defined(__x86_64__) || defined(__i386__)
  __attribute__((target("avx2"))) static std::size_t StorePlanarAvx2(std::uint8_t* out,
                                                                     const std::uint8_t* r,
                                                                     const std::uint8_t* g,
                                                                     const std::uint8_t* b,
                                                                     std::size_t pixels) noexcept {
    if constexpr (kBytes == 3) {
      return InterleaveThreePlanesAvx2<kR, kG, kB>(out, r, g, b, pixels);
    } else {
      return 0;
    }
  }

  // 32 pixels from R, G, B byte vectors in pixel order (three-byte pixels),
  // as two byte shuffles of 16 pixels.
  static constexpr bool kStoreBytes32Avx2 = kBytes == 3;
  __attribute__((target("avx2"))) static void StoreBytes32Avx2(std::uint8_t* out, __m256i r,
                                                               __m256i g, __m256i b) noexcept {
    static_assert(kStoreBytes32Avx2, "three-byte pixels");
    static constexpr ShuffleMasks kMasks = InterleaveMasks({kR, kG, kB});
    const __m128i low[3] = {_mm256_castsi256_si128(r), _mm256_castsi256_si128(g),
                            _mm256_castsi256_si128(b)};
    const __m128i high[3] = {_mm256_extracti128_si256(r, 1), _mm256_extracti128_si256(g, 1),
                             _mm256_extracti128_si256(b, 1)};
    Shuffle48(out, low, kMasks);
    Shuffle48(out + 48, high, kMasks);
  }

  // 16 four-byte pixels from R, G, B in 16-bit lanes in pixel order (clamped
  // to 0..255 here): in-lane packs and unpacks give pixels 0..3 and 8..11,
  // then 4..7 and 12..15, which two cross-half permutes put in order. Byte 3 is
  // carried over from the destination, as Put does.
  static constexpr bool kStoreWords16Avx2 = kWholeWords;
  __attribute__((target("avx2"))) static void StoreWords16Avx2(std::uint8_t* out, __m256i r,
                                                               __m256i g, __m256i b) noexcept {
    static_assert(kStoreWords16Avx2, "four-byte pixels on little-endian");
    const __m256i channels[3] = {r, g, b};
    const __m256i byte0 = channels[kR == 0 ? 0 : kG == 0 ? 1 : 2];
    const __m256i byte1 = channels[kR == 1 ? 0 : kG == 1 ? 1 : 2];
    const __m256i byte2 = channels[kR == 2 ? 0 : kG == 2 ? 1 : 2];
    // Per 128-bit half: bytes 0 and 2 of its eight pixels, then byte 1 and zeros.
    const __m256i bytes02 = _mm256_packus_epi16(byte0, byte2);
    const __m256i bytes1 = _mm256_packus_epi16(byte1, _mm256_setzero_si256());
    const __m256i low = _mm256_unpacklo_epi8(bytes02, bytes1);   // byte 0, byte 1
    const __m256i high = _mm256_unpackhi_epi8(bytes02, bytes1);  // byte 2, 0
    const __m256i keep = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i first = _mm256_unpacklo_epi16(low, high);    // pixels 0..3 | 8..11
    const __m256i second = _mm256_unpackhi_epi16(low, high);   // pixels 4..7 | 12..15
    const __m256i words[2] = {_mm256_permute2x128_si256(first, second, 0x20),
                              _mm256_permute2x128_si256(first, second, 0x31)};
    for (int q = 0; q < 2; ++q) {
      __m256i* at = reinterpret_cast<__m256i*>(out + 32 * q);
      _mm256_storeu_si256(at, _mm256_blendv_epi8(words[q], _mm256_loadu_si256(at), keep));
    }
  }
#endif
  static void Put(std::uint8_t* pixel, const GreyPixel& grey) noexcept {
    Put(pixel,
        ColorPixel{static_cast<std::int32_t>(grey.value), static_cast<std::int32_t>(grey.value),
                   static_cast<std::int32_t>(grey.value)});
  }
};

// Where a three-byte output puts R, G, B (for byte-shuffle paths).
template <class Output>
struct ThreeByteLayout {
  static constexpr bool kIs = false;
};
template <std::size_t kR, std::size_t kG, std::size_t kB>
struct ThreeByteLayout<ChannelOut<3, kR, kG, kB>> {
  static constexpr bool kIs = true;
  static constexpr std::size_t kROffset = kR, kGOffset = kG, kBOffset = kB;
};

using Bgr24Out = ChannelOut<3, 2, 1, 0>;
using Rgb24Out = ChannelOut<3, 0, 1, 2>;
using Bgra32Out = ChannelOut<4, 2, 1, 0>;
using Rgba32Out = ChannelOut<4, 0, 1, 2>;

// YUV 4:2:2 (U, Y0, V, Y1 per pixel pair) from grey: the luma in its slot and
// neutral chroma 128. Sources must deliver whole pairs, so the two pixels of a
// group always belong to the same worker and an odd last pixel is not written.
struct Yuv422GreyOut {
  static constexpr std::size_t kBytesPerPixel = 2;
  static constexpr std::uint32_t kStoredChannels = 2, kSignificantBits = 8;
  static constexpr std::size_t EndOffset(std::size_t pixelCount) noexcept {
    return 2 * (pixelCount & ~static_cast<std::size_t>(1));
  }
  template <std::size_t N>
  static void Store(std::uint8_t* out, const PixelGroup<GreyPixel, N>& pixels) noexcept {
    static_assert(N % 2 == 0, "YUV 4:2:2 is written in whole pairs");
    for (std::size_t k = 0; k < N; k += 2) {
      std::uint8_t* group = out + 2 * k;
      group[0] = 128;
      group[1] = static_cast<std::uint8_t>(pixels[k].value);
      group[2] = 128;
      group[3] = static_cast<std::uint8_t>(pixels[k + 1].value);
    }
  }
};

// The outputs above keyed by output code (MONO8 .. YUV422).
using ByteOutputsByCode =
    std::tuple<Mono8Out, Bgr24Out, Bgra32Out, Rgb24Out, Rgba32Out, Mono8Rec709Out, Yuv422GreyOut>;
template <std::uint32_t kCode>
using ByteOutputOf = pixel::OutputOfCode<ByteOutputsByCode, kCode>;
static_assert(pixel::EveryOutputStoresItsCode<ByteOutputsByCode>(),
              "byte outputs follow the codes");

}  // namespace ostrel::convert
