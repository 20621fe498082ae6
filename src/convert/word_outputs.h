// Output traits of the per-pixel frame for destinations that hold one 16-bit
// word per channel: MONO10..MONO16 (one word), BGR/RGB 10..48 (three words)
// and BGRA/RGBA 10..16 (four words, the fourth never written, so it keeps
// what the caller had there).
//
// The grey value arrives at the output's own depth and is written whole,
// without masking: a source that carries bits above its depth passes them on.
// Words are little-endian unless kBigEndian asks for the high byte first.
// Grey fills every colour word alike, so the BGR and RGB orders of one
// output are the same trait.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/output_codes.h"
#include "pixel/per_pixel.h"

namespace ostrel::convert {

template <std::size_t kWords, std::size_t kGreyWords, bool kBigEndian = false>
struct GreyWordsOut : PixelByPixel<GreyWordsOut<kWords, kGreyWords, kBigEndian>> {
  static_assert(kGreyWords <= kWords && kGreyWords >= 1, "grey words within the pixel");
  static constexpr std::size_t kBytesPerPixel = 2 * kWords;
  static constexpr std::uint32_t kStoredChannels = kWords;
  // Grey in every colour word, little-endian: what wide grey paths may write.
  static constexpr bool kLittleEndianGrey = !kBigEndian && kGreyWords == (kWords < 3 ? kWords : 3);
  static void Put(std::uint8_t* pixel, const GreyPixel& grey) noexcept {
    const auto low = static_cast<std::uint8_t>(grey.value);
    const auto high = static_cast<std::uint8_t>(grey.value >> 8);
    for (std::size_t w = 0; w < kGreyWords; ++w) {
      pixel[2 * w] = kBigEndian ? high : low;
      pixel[2 * w + 1] = kBigEndian ? low : high;
    }
  }
};

using MonoWordOut = GreyWordsOut<1, 1>;
using MonoWordBeOut = GreyWordsOut<1, 1, true>;
using GreyColourWordsOut = GreyWordsOut<3, 3>;       // BGR/RGB 10..48
using GreyColourAlphaWordsOut = GreyWordsOut<4, 3>;  // BGRA/RGBA 10..16

static_assert(pixel::StoresOutputCodes<MonoWordOut>({MONO16, MONO16_REC709, MONO10_REC601,
                                                     MONO10_REC709, MONO12_REC601, MONO12_REC709,
                                                     MONO14_REC601, MONO14_REC709}),
              "one word per mono pixel");
static_assert(pixel::StoresOutputCodes<GreyColourWordsOut>({BGR48, RGB48, BGR10, BGR12, BGR14,
                                                            RGB10, RGB12, RGB14}),
              "three words per colour pixel");
static_assert(pixel::StoresOutputCodes<GreyColourAlphaWordsOut>({BGRA10, BGRA12, BGRA14, BGRA16,
                                                                 RGBA10, RGBA12, RGBA14, RGBA16}),
              "four words per colour pixel with alpha");

}  // namespace ostrel::convert
