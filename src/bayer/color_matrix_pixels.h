// The source policy of the per-pixel colour-matrix kernels: an 8-bit
// RGB-family pixel corrected by the Q10 matrix as it is decoded. Only the
// three colour bytes reach the output; an alpha byte never does.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/per_pixel.h"
#include "pixel/q10_matrix.h"
#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD
#include <immintrin.h>
#endif

namespace ostrel::bayer {

#if OSTREL_HAVE_X86_SIMD
// Byte shuffles that gather channel c (at byte offset offset[c] of each
// pixel) of 16 pixels of kBytes bytes from the pixels' 16-byte vectors:
// select[c][v] takes from vector v, 0x80 where another vector supplies the
// byte. Both 128-bit halves use the same shuffle (16 pixels each).
template <std::size_t kBytes>
struct ChannelGatherMasks {
  alignas(32) std::uint8_t select[3][kBytes][32];
};
template <std::size_t kBytes>
constexpr ChannelGatherMasks<kBytes> MakeChannelGatherMasks(std::size_t r, std::size_t g,
                                                            std::size_t b) noexcept {
  ChannelGatherMasks<kBytes> m{};
  const std::size_t offset[3] = {r, g, b};
  for (std::size_t c = 0; c < 3; ++c) {
    for (std::size_t v = 0; v < kBytes; ++v) {
      for (std::size_t i = 0; i < 32; ++i) {
        const std::size_t at = kBytes * (i % 16) + offset[c];
        m.select[c][v][i] = at / 16 == v ? static_cast<std::uint8_t>(at % 16) : 0x80;
      }
    }
  }
  return m;
}
#endif

template <std::size_t kBytes, std::size_t kR, std::size_t kG, std::size_t kB>
struct MatrixRgb8Source {
  static constexpr std::size_t kElementBytes = kBytes;
  static constexpr std::size_t kPixelsPerElement = 1;
  pixel::Q10Matrix<255> matrix;

  convert::PixelGroup<convert::ColorPixel, 1> Decode(const std::uint8_t* e) const noexcept {
    const pixel::CorrectedRgb c = matrix.Apply(e[kR], e[kG], e[kB]);
    return {{{static_cast<std::int32_t>(c.r), static_cast<std::int32_t>(c.g),
              static_cast<std::int32_t>(c.b)}}};
  }

#if OSTREL_HAVE_X86_SIMD
  // Whole groups of 32 pixels through the matrix's 32-pixel form, for
  // outputs with a vector store (32 pixels of bytes, or 16 pixels of 16-bit
  // lanes for the four-byte ones), when the coefficients allow it;
  // returns the pixels done (the frame finishes the rest pixel by pixel).
  template <class Output>
  OSTREL_TARGET_AVX2 std::size_t ConvertRunAvx2(std::uint8_t* out, const std::uint8_t* in,
                                                std::size_t elements) const noexcept {
    if constexpr (Output::kStoreBytes32Avx2 || Output::kStoreWords16Avx2) {
      if (!matrix.VectorUsable()) return 0;
      static constexpr ChannelGatherMasks<kBytes> kMasks =
          MakeChannelGatherMasks<kBytes>(kR, kG, kB);
      std::size_t i = 0;
      for (; i + 32 <= elements; i += 32) {
        // Vector v: bytes 16v.. of pixels 0..15 and of pixels 16..31.
        const std::uint8_t* group = in + i * kBytes;
        __m256i bytes[kBytes];
        for (std::size_t v = 0; v < kBytes; ++v) {
          bytes[v] = _mm256_loadu2_m128i(
              reinterpret_cast<const __m128i*>(group + 16 * (kBytes + v)),
              reinterpret_cast<const __m128i*>(group + 16 * v));
        }
        __m256i rgb[3];
        for (std::size_t c = 0; c < 3; ++c) {
          rgb[c] = _mm256_setzero_si256();
          for (std::size_t v = 0; v < kBytes; ++v) {
            const __m256i select =
                _mm256_load_si256(reinterpret_cast<const __m256i*>(kMasks.select[c][v]));
            rgb[c] = _mm256_or_si256(rgb[c], _mm256_shuffle_epi8(bytes[v], select));
          }
        }
        matrix.Apply32(rgb[0], rgb[1], rgb[2], rgb);
        std::uint8_t* at = out + i * Output::kBytesPerPixel;
        if constexpr (Output::kStoreBytes32Avx2) {
          Output::StoreBytes32Avx2(at, rgb[0], rgb[1], rgb[2]);
        } else {
          __m256i low[3], high[3];
          for (std::size_t c = 0; c < 3; ++c) {
            low[c] = _mm256_cvtepu8_epi16(_mm256_castsi256_si128(rgb[c]));
            high[c] = _mm256_cvtepu8_epi16(_mm256_extracti128_si256(rgb[c], 1));
          }
          Output::StoreWords16Avx2(at, low[0], low[1], low[2]);
          Output::StoreWords16Avx2(at + 16 * Output::kBytesPerPixel, high[0], high[1], high[2]);
        }
      }
      return i;
    } else {
      return 0;
    }
  }
#endif
};

using MatrixRgb8In = MatrixRgb8Source<3, 0, 1, 2>;
using MatrixBgr8In = MatrixRgb8Source<3, 2, 1, 0>;
using MatrixRgba8In = MatrixRgb8Source<4, 0, 1, 2>;
using MatrixBgra8In = MatrixRgb8Source<4, 2, 1, 0>;

}  // namespace ostrel::bayer
