// Instantiations of the mono word converters on the per-pixel frame.
#include "convert/mono_words.h"

#include <cstring>

#include "pixel/byte_outputs.h"
#include "convert/word_outputs.h"

namespace ostrel::convert {

#define OSTREL_DEFINE_MONO_WORD(Name, Depth, ToByte, Output)                                          \
  void Name(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept { \
    RunPerPixel<MonoWordLeSource<Depth, ToByte>, Output>(destination, source, pixelCount);            \
  }

OSTREL_DEFINE_MONO_WORD(ConvertY10ToMono8, 10, true, Mono8Out)
OSTREL_DEFINE_MONO_WORD(ConvertY10ToMono8Rec709, 10, true, Mono8Rec709Out)
OSTREL_DEFINE_MONO_WORD(ConvertY10ToBgr24, 10, true, Bgr24Out)
OSTREL_DEFINE_MONO_WORD(ConvertY10ToRgb24, 10, true, Rgb24Out)
OSTREL_DEFINE_MONO_WORD(ConvertY10ToBgra32, 10, true, Bgra32Out)
OSTREL_DEFINE_MONO_WORD(ConvertY10ToRgba32, 10, true, Rgba32Out)
OSTREL_DEFINE_MONO_WORD(ConvertY10ToBgr10, 10, false, GreyColourWordsOut)
OSTREL_DEFINE_MONO_WORD(ConvertY10ToRgb10, 10, false, GreyColourWordsOut)
OSTREL_DEFINE_MONO_WORD(ConvertY10ToBgra10, 10, false, GreyColourAlphaWordsOut)
OSTREL_DEFINE_MONO_WORD(ConvertY10ToRgba10, 10, false, GreyColourAlphaWordsOut)

OSTREL_DEFINE_MONO_WORD(ConvertY12ToMono8, 12, true, Mono8Out)
OSTREL_DEFINE_MONO_WORD(ConvertY12ToMono8Rec709, 12, true, Mono8Rec709Out)
OSTREL_DEFINE_MONO_WORD(ConvertY12ToBgr24, 12, true, Bgr24Out)
OSTREL_DEFINE_MONO_WORD(ConvertY12ToRgb24, 12, true, Rgb24Out)
OSTREL_DEFINE_MONO_WORD(ConvertY12ToBgra32, 12, true, Bgra32Out)
OSTREL_DEFINE_MONO_WORD(ConvertY12ToRgba32, 12, true, Rgba32Out)
OSTREL_DEFINE_MONO_WORD(ConvertY12ToBgr12, 12, false, GreyColourWordsOut)
OSTREL_DEFINE_MONO_WORD(ConvertY12ToRgb12, 12, false, GreyColourWordsOut)
OSTREL_DEFINE_MONO_WORD(ConvertY12ToBgra12, 12, false, GreyColourAlphaWordsOut)
OSTREL_DEFINE_MONO_WORD(ConvertY12ToRgba12, 12, false, GreyColourAlphaWordsOut)

OSTREL_DEFINE_MONO_WORD(ConvertY14ToMono8, 14, true, Mono8Out)
OSTREL_DEFINE_MONO_WORD(ConvertY14ToMono8Rec709, 14, true, Mono8Rec709Out)
OSTREL_DEFINE_MONO_WORD(ConvertY14ToBgr24, 14, true, Bgr24Out)
OSTREL_DEFINE_MONO_WORD(ConvertY14ToRgb24, 14, true, Rgb24Out)
OSTREL_DEFINE_MONO_WORD(ConvertY14ToBgra32, 14, true, Bgra32Out)
OSTREL_DEFINE_MONO_WORD(ConvertY14ToRgba32, 14, true, Rgba32Out)
OSTREL_DEFINE_MONO_WORD(ConvertY14ToBgr14, 14, false, GreyColourWordsOut)
OSTREL_DEFINE_MONO_WORD(ConvertY14ToRgb14, 14, false, GreyColourWordsOut)
OSTREL_DEFINE_MONO_WORD(ConvertY14ToBgra14, 14, false, GreyColourAlphaWordsOut)
OSTREL_DEFINE_MONO_WORD(ConvertY14ToRgba14, 14, false, GreyColourAlphaWordsOut)
OSTREL_DEFINE_MONO_WORD(ConvertY14ToBgra14_Legacy, 14, false, GreyColourAlphaWordsOut)
OSTREL_DEFINE_MONO_WORD(ConvertY14ToRgba14_Legacy, 14, false, GreyColourAlphaWordsOut)

OSTREL_DEFINE_MONO_WORD(ConvertY16ToBgr48_Le, 16, false, GreyColourWordsOut)
OSTREL_DEFINE_MONO_WORD(ConvertY16ToRgb48_Le, 16, false, GreyColourWordsOut)
OSTREL_DEFINE_MONO_WORD(ConvertY16ToBgra16_Le, 16, false, GreyColourAlphaWordsOut)
OSTREL_DEFINE_MONO_WORD(ConvertY16ToRgba16_Le, 16, false, GreyColourAlphaWordsOut)

#undef OSTREL_DEFINE_MONO_WORD

OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertY16ToMono8_Be, Y16BeColourSource, Mono8Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertY16ToMono8Rec709_Be, Y16BeColourSource, Mono8Rec709Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertY16ToBgr24_Be, Y16BeColourSource, Bgr24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertY16ToRgb24_Be, Y16BeColourSource, Rgb24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertY16ToBgra32_Be, Y16BeColourSource, Bgra32Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertY16ToRgba32_Be, Y16BeColourSource, Rgba32Out)

std::uint8_t* CopyPixels16(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* destination) noexcept {
  if (end <= begin) return destination;
  const std::size_t bytes = static_cast<std::size_t>(end - begin) & ~static_cast<std::size_t>(1);
  std::memmove(destination, begin, bytes);
  return destination + bytes;
}

}  // namespace ostrel::convert
