// Converters from 8-bit mono (Y8) and 16-bit mono (Y16) sources to the 8-bit
// outputs, on the per-pixel frame. Grey sources put the same value in every
// channel; their MONO8 and MONO8_REC709 outputs are the grey byte itself.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "pixel/per_pixel.h"
#include "model/output_kernels.h"

namespace ostrel::convert {

// kPixels grey samples of kSampleBytes bytes each; the grey value is the
// byte at kByteOffset of each sample (Y8: the byte; little-endian Y16: byte 1,
// the high byte).
template <std::size_t kSampleBytes, std::size_t kByteOffset, std::size_t kPixels>
struct GreyByteSource {
  static constexpr std::size_t kElementBytes = kSampleBytes * kPixels;
  static constexpr std::size_t kPixelsPerElement = kPixels;
  PixelGroup<GreyPixel, kPixels> Decode(const std::uint8_t* e) const noexcept {
    PixelGroup<GreyPixel, kPixels> pixels{};
    for (std::size_t k = 0; k < kPixels; ++k) pixels[k].value = e[k * kSampleBytes + kByteOffset];
    return pixels;
  }
};

using Y8Source = GreyByteSource<1, 0, 1>;
using Y8PairSource = GreyByteSource<1, 0, 2>;  // YUV 4:2:2 output works in whole pairs
using Y16LeHighByteSource = GreyByteSource<2, 1, 1>;

// Reduction of one 16-bit sample to 8 bits with the rounding of the bare
// Y16 kernels, worked out once per call:
//   s = significantBits - 8 when the bits are LSB-aligned, else 8;
//   g = low 8 bits of v >> s (0 when s < 0);
//   "half" is bit s - 1 of v (none when s < 1), "quarter" bit s - 2 (none when s < 2).
// kBigEndian: the sample's first byte is its high byte.
// kSplitRounding: raise R by the half bit and B by the quarter bit (a BGR
// output); otherwise raise the one grey value by the half bit. Never past 255.
template <bool kBigEndian, bool kSplitRounding>
struct Y16RoundingSource {
  static constexpr std::size_t kElementBytes = 2;
  static constexpr std::size_t kPixelsPerElement = 1;

  std::uint32_t shift = 8;
  std::uint32_t keep = 0xFF;
  std::uint32_t halfMask = 0x80;
  std::uint32_t quarterMask = 0x40;

  static Y16RoundingSource ForLayout(std::uint32_t alignment,
                                     std::uint32_t significantBits) noexcept {
    const std::int64_t s = alignment == 1 ? static_cast<std::int64_t>(significantBits) - 8 : 8;
    Y16RoundingSource source;
    source.shift = s < 0 ? 0u : static_cast<std::uint32_t>(std::min<std::int64_t>(s, 16));
    source.keep = s < 0 ? 0u : 0xFFu;
    source.halfMask = s >= 1 && s <= 16 ? 1u << (s - 1) : 0u;
    source.quarterMask = s >= 2 && s <= 17 ? 1u << (s - 2) : 0u;
    return source;
  }

  auto Decode(const std::uint8_t* e) const noexcept {
    const std::uint32_t v =
        kBigEndian ? (std::uint32_t{e[0]} << 8) | e[1] : (std::uint32_t{e[1]} << 8) | e[0];
    const std::uint32_t g = (v >> shift) & keep;
    const std::uint32_t roomToRaise = g != 255 ? 1u : 0u;
    const std::uint32_t half = (v & halfMask) != 0 ? roomToRaise : 0u;
    if constexpr (kSplitRounding) {
      const std::uint32_t quarter = (v & quarterMask) != 0 ? roomToRaise : 0u;
      return PixelGroup<ColorPixel, 1>{
          {{static_cast<std::int32_t>(g + half), static_cast<std::int32_t>(g),
            static_cast<std::int32_t>(g + quarter)}}};
    } else {
      return PixelGroup<GreyPixel, 1>{{{g + half}}};
    }
  }
};

bool ConvertY8ToMono8(std::uint8_t* destination, const std::uint8_t* source,
                      std::size_t pixelCount) noexcept;
bool ConvertY8ToMono8Rec709(std::uint8_t* destination, const std::uint8_t* source,
                            std::size_t pixelCount) noexcept;
bool ConvertY8ToBgr24(std::uint8_t* destination, const std::uint8_t* source,
                      std::size_t pixelCount) noexcept;
bool ConvertY8ToRgb24(std::uint8_t* destination, const std::uint8_t* source,
                      std::size_t pixelCount) noexcept;
bool ConvertY8ToBgra32(std::uint8_t* destination, const std::uint8_t* source,
                       std::size_t pixelCount) noexcept;
bool ConvertY8ToRgba32(std::uint8_t* destination, const std::uint8_t* source,
                       std::size_t pixelCount) noexcept;
// U, Y0, V, Y1 groups with neutral chroma 128. The work is split over pixel
// pairs; with an odd count the last pixel is not written, so nothing lands at
// or past byte 2 x (count rounded down to even).
bool ConvertY8ToYuv422(std::uint8_t* destination, const std::uint8_t* source,
                       std::size_t pixelCount) noexcept;
// Bare-buffer kernel: the bytes of ConvertY8ToBgr24.
bool ConvertY8ToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                             std::size_t pixelCount) noexcept;

// Converters of a mono source by output code.
using MonoConverter = void (*)(std::uint8_t*, const std::uint8_t*, std::size_t) noexcept;
using MonoConverterTable = model::OutputKernelTable<MonoConverter>;

// Little-endian Y16, codes 0-5, 9, 10, 23, 30: the 8-bit outputs are the
// bytes of the Y8 converter of the same output with y = the high byte
// (byte 1) of each sample; the word outputs hold the sample unchanged
// (mono_words.h names them).
extern const MonoConverterTable kMonoY16Le;
using MonoY16LeCodes = model::JoinOutputCodes<model::ByteOutputs, model::ColourWordOutputs<16>>;

#define OSTREL_NAMED_Y16_LE(name, code) \
  inline constexpr const MonoConverter& name = kMonoY16Le.kernels[code]
OSTREL_NAMED_Y16_LE(ConvertY16ToMono8_Le, MONO8);
OSTREL_NAMED_Y16_LE(ConvertY16ToMono8Rec709_Le, MONO8_REC709);
OSTREL_NAMED_Y16_LE(ConvertY16ToBgr24_Le, BGR24);
OSTREL_NAMED_Y16_LE(ConvertY16ToRgb24_Le, RGB24);
OSTREL_NAMED_Y16_LE(ConvertY16ToBgra32_Le, BGRA32);
OSTREL_NAMED_Y16_LE(ConvertY16ToRgba32_Le, RGBA32);
#undef OSTREL_NAMED_Y16_LE

// Bare-buffer Y16 kernels with byte order (1 big-endian, else little-endian),
// alignment (1 LSB-aligned) and significant bits; see Y16RoundingSource.
bool ConvertY16ToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                              std::size_t pixelCount, std::uint32_t byteOrder,
                              std::uint32_t alignment, std::uint32_t significantBits) noexcept;
bool ConvertY16ToMono8_Direct(std::uint8_t* destination, const std::uint8_t* source,
                              std::size_t pixelCount, std::uint32_t byteOrder,
                              std::uint32_t alignment, std::uint32_t significantBits) noexcept;

}  // namespace ostrel::convert
