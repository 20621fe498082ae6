// Converters from mono images with one sample per 16-bit word: little-endian
// Y10, Y12, Y14 and Y16 with the value in the low bits, and big-endian Y16.
//
// Every converter is (destination, source, pixel count) on the per-pixel
// frame: output pixel i comes from source word i. Nothing is masked: an 8-bit
// output takes bits d-8 .. d-1 of the word and drops the rest, a word output
// receives the whole word, bits above the depth included. Grey goes into every
// colour channel, so the BGR and RGB variants of one output, and the Rec.601
// and Rec.709 mono codes, write the same bytes. Four-channel outputs never
// write their fourth byte or word.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/mono8_16.h"
#include "pixel/per_pixel.h"

namespace ostrel::convert {

// One little-endian word per pixel, the value right-aligned in kDepth bits.
// kToByte: the 8-bit grey (v >> (kDepth - 8)) & 0xFF; otherwise the word.
template <unsigned kDepth, bool kToByte>
struct MonoWordLeSource {
  static_assert(kDepth >= 8 && kDepth <= 16, "8..16 significant bits");
  static constexpr std::size_t kElementBytes = 2;
  static constexpr std::size_t kPixelsPerElement = 1;
  PixelGroup<GreyPixel, 1> Decode(const std::uint8_t* e) const noexcept {
    const std::uint32_t v = static_cast<std::uint32_t>(e[0]) | (static_cast<std::uint32_t>(e[1]) << 8);
    if constexpr (kToByte) {
      return {{{(v >> (kDepth - 8)) & 0xFFu}}};
    } else {
      return {{{v}}};
    }
  }
};

// Big-endian Y16 (high byte first) seen as colour: G is the high byte, R and
// B are raised by bit 7 and bit 6 of the low byte, except when the high byte
// is 255 already. That is the 8-bit reduction of an MSB-aligned 16-bit
// sample with its half and quarter bits shown in red and blue, which the
// bare Y16 kernels' source computes with its default (MSB-aligned) layout.
using Y16BeColourSource = Y16RoundingSource<true, true>;

using MonoWordConverter = void (*)(std::uint8_t*, const std::uint8_t*, std::size_t) noexcept;

// Little-endian Y10: 8-bit outputs v >> 2, word outputs v.
void ConvertY10ToMono8(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY10ToMono8Rec709(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY10ToBgr24(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY10ToRgb24(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY10ToBgra32(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY10ToRgba32(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY10ToBgr10(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY10ToRgb10(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY10ToBgra10(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY10ToRgba10(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;

// Little-endian Y12: 8-bit outputs v >> 4, word outputs v.
void ConvertY12ToMono8(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY12ToMono8Rec709(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY12ToBgr24(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY12ToRgb24(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY12ToBgra32(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY12ToRgba32(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY12ToBgr12(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY12ToRgb12(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY12ToBgra12(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY12ToRgba12(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;

// Little-endian Y14: 8-bit outputs v >> 6, word outputs v. The older
// family's four-word kernels write the same unshifted words.
void ConvertY14ToMono8(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY14ToMono8Rec709(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY14ToBgr24(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY14ToRgb24(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY14ToBgra32(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY14ToRgba32(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY14ToBgr14(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY14ToRgb14(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY14ToBgra14(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY14ToRgba14(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY14ToBgra14_Legacy(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY14ToRgba14_Legacy(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;

// Little-endian Y16 to the word outputs: the sample unchanged. (Its 8-bit
// outputs are the high-byte converters of mono8_16.h.)
void ConvertY16ToBgr48_Le(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY16ToRgb48_Le(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY16ToBgra16_Le(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
void ConvertY16ToRgba16_Le(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;

// Big-endian Y16 to the 8-bit outputs (see Y16BeColourSource); the mono
// outputs are the integer luma of R, G, B, which is always the high byte.
// They return true.
bool ConvertY16ToMono8_Be(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
bool ConvertY16ToMono8Rec709_Be(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
bool ConvertY16ToBgr24_Be(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
bool ConvertY16ToRgb24_Be(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
bool ConvertY16ToBgra32_Be(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
bool ConvertY16ToRgba32_Be(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;

// Moves the bytes [begin, end), rounded down to an even count, to
// destination (overlap-safe) and returns the destination's end. It serves the
// mono outputs whose depth and byte order are the source's own.
std::uint8_t* CopyPixels16(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* destination) noexcept;

}  // namespace ostrel::convert
