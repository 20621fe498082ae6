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

using MonoWordConverter = MonoConverter;
using CheckedMonoConverter = bool (*)(std::uint8_t*, const std::uint8_t*, std::size_t) noexcept;

// Little-endian words with the value in the low bits, by output code: 8-bit
// outputs (v >> (depth - 8)) & 0xFF, word outputs v. The older family's
// four-word Y14 kernels are the same converters.
extern const MonoConverterTable kMonoY10Le;  // codes 0-5, 17, 20, 24, 27
extern const MonoConverterTable kMonoY12Le;  // 0-5, 18, 21, 25, 28
extern const MonoConverterTable kMonoY14Le;  // 0-5, 19, 22, 26, 29
template <unsigned kDepth>
using MonoWordLeCodes =
    model::JoinOutputCodes<model::ByteOutputs, model::ColourWordOutputs<kDepth>>;
// Big-endian Y16 to the 8-bit outputs (see Y16BeColourSource), codes 0-5;
// the mono outputs are the integer luma of R, G, B, which is always the high
// byte. They return true.
extern const model::OutputKernelTable<CheckedMonoConverter> kMonoY16Be;
using MonoY16BeCodes = model::ByteOutputs;

#define OSTREL_NAMED_MONO_WORD(name, table, code) \
  inline constexpr const MonoWordConverter& name = table.kernels[code]
OSTREL_NAMED_MONO_WORD(ConvertY10ToMono8, kMonoY10Le, MONO8);
OSTREL_NAMED_MONO_WORD(ConvertY10ToMono8Rec709, kMonoY10Le, MONO8_REC709);
OSTREL_NAMED_MONO_WORD(ConvertY10ToBgr24, kMonoY10Le, BGR24);
OSTREL_NAMED_MONO_WORD(ConvertY10ToRgb24, kMonoY10Le, RGB24);
OSTREL_NAMED_MONO_WORD(ConvertY10ToBgra32, kMonoY10Le, BGRA32);
OSTREL_NAMED_MONO_WORD(ConvertY10ToRgba32, kMonoY10Le, RGBA32);
OSTREL_NAMED_MONO_WORD(ConvertY10ToBgr10, kMonoY10Le, BGR10);
OSTREL_NAMED_MONO_WORD(ConvertY10ToRgb10, kMonoY10Le, RGB10);
OSTREL_NAMED_MONO_WORD(ConvertY10ToBgra10, kMonoY10Le, BGRA10);
OSTREL_NAMED_MONO_WORD(ConvertY10ToRgba10, kMonoY10Le, RGBA10);

OSTREL_NAMED_MONO_WORD(ConvertY12ToMono8, kMonoY12Le, MONO8);
OSTREL_NAMED_MONO_WORD(ConvertY12ToMono8Rec709, kMonoY12Le, MONO8_REC709);
OSTREL_NAMED_MONO_WORD(ConvertY12ToBgr24, kMonoY12Le, BGR24);
OSTREL_NAMED_MONO_WORD(ConvertY12ToRgb24, kMonoY12Le, RGB24);
OSTREL_NAMED_MONO_WORD(ConvertY12ToBgra32, kMonoY12Le, BGRA32);
OSTREL_NAMED_MONO_WORD(ConvertY12ToRgba32, kMonoY12Le, RGBA32);
OSTREL_NAMED_MONO_WORD(ConvertY12ToBgr12, kMonoY12Le, BGR12);
OSTREL_NAMED_MONO_WORD(ConvertY12ToRgb12, kMonoY12Le, RGB12);
OSTREL_NAMED_MONO_WORD(ConvertY12ToBgra12, kMonoY12Le, BGRA12);
OSTREL_NAMED_MONO_WORD(ConvertY12ToRgba12, kMonoY12Le, RGBA12);

OSTREL_NAMED_MONO_WORD(ConvertY14ToMono8, kMonoY14Le, MONO8);
OSTREL_NAMED_MONO_WORD(ConvertY14ToMono8Rec709, kMonoY14Le, MONO8_REC709);
OSTREL_NAMED_MONO_WORD(ConvertY14ToBgr24, kMonoY14Le, BGR24);
OSTREL_NAMED_MONO_WORD(ConvertY14ToRgb24, kMonoY14Le, RGB24);
OSTREL_NAMED_MONO_WORD(ConvertY14ToBgra32, kMonoY14Le, BGRA32);
OSTREL_NAMED_MONO_WORD(ConvertY14ToRgba32, kMonoY14Le, RGBA32);
OSTREL_NAMED_MONO_WORD(ConvertY14ToBgr14, kMonoY14Le, BGR14);
OSTREL_NAMED_MONO_WORD(ConvertY14ToRgb14, kMonoY14Le, RGB14);
OSTREL_NAMED_MONO_WORD(ConvertY14ToBgra14, kMonoY14Le, BGRA14);
OSTREL_NAMED_MONO_WORD(ConvertY14ToRgba14, kMonoY14Le, RGBA14);
OSTREL_NAMED_MONO_WORD(ConvertY14ToBgra14_Legacy, kMonoY14Le, BGRA14);
OSTREL_NAMED_MONO_WORD(ConvertY14ToRgba14_Legacy, kMonoY14Le, RGBA14);

// Little-endian Y16 to the word outputs: the sample unchanged.
OSTREL_NAMED_MONO_WORD(ConvertY16ToBgr48_Le, kMonoY16Le, BGR48);
OSTREL_NAMED_MONO_WORD(ConvertY16ToRgb48_Le, kMonoY16Le, RGB48);
OSTREL_NAMED_MONO_WORD(ConvertY16ToBgra16_Le, kMonoY16Le, BGRA16);
OSTREL_NAMED_MONO_WORD(ConvertY16ToRgba16_Le, kMonoY16Le, RGBA16);
#undef OSTREL_NAMED_MONO_WORD

#define OSTREL_NAMED_Y16_BE(name, code) \
  inline constexpr const CheckedMonoConverter& name = kMonoY16Be.kernels[code]
OSTREL_NAMED_Y16_BE(ConvertY16ToMono8_Be, MONO8);
OSTREL_NAMED_Y16_BE(ConvertY16ToMono8Rec709_Be, MONO8_REC709);
OSTREL_NAMED_Y16_BE(ConvertY16ToBgr24_Be, BGR24);
OSTREL_NAMED_Y16_BE(ConvertY16ToRgb24_Be, RGB24);
OSTREL_NAMED_Y16_BE(ConvertY16ToBgra32_Be, BGRA32);
OSTREL_NAMED_Y16_BE(ConvertY16ToRgba32_Be, RGBA32);
#undef OSTREL_NAMED_Y16_BE

// Moves the bytes [begin, end), rounded down to an even count, to
// destination (overlap-safe) and returns the destination's end. It serves the
// mono outputs whose depth and byte order are the source's own.
std::uint8_t* CopyPixels16(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* destination) noexcept;

}  // namespace ostrel::convert
