/*
 * Defines the converters by pairing a source, which decodes one pixel into R, G, B and for some
 * layouts alpha, with an output, which stores it. Byte order lives in the source's template
 * arguments, so one output such as Mono8Out serves all four sources. The output defined here is
 * used by a single bare-buffer kernel at the end.
 */
#include "convert/rgb_family.h"

#include "pixel/byte_outputs.h"

namespace ostrel::convert {
namespace {

// The luma of the bare-buffer RGB8-to-Y8 kernel: double weights 0.21, 0.72,
// 0.07, the first two products summed first, truncated toward zero.
struct Mono8DoubleWeightsOut : PixelByPixel<Mono8DoubleWeightsOut> {
  static constexpr std::size_t kBytesPerPixel = 1;
  static void Put(std::uint8_t* pixel, const ColorPixel& c) noexcept {
    // The grouping is part of the result: white sums to 255 on paper, yet in double precision it
    // lands just below and stores 254. Regrouping the sum or using float can move such borderline
    // values by one.
    const double luma = (c.r * 0.21 + c.g * 0.72) + c.b * 0.07;
    // The inner cast drops the fraction: R 10, G 20, B 30 gives 18.6 and stores 18, not 19.
    pixel[0] = static_cast<std::uint8_t>(static_cast<std::int32_t>(luma));
  }
};

}  // namespace

OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertRgb8ToMono8, Rgb8Source, Mono8Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertRgb8ToMono8Rec709, Rgb8Source, Mono8Rec709Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertRgb8ToBgr24, Rgb8Source, Bgr24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertRgb8ToBgra32, Rgb8Source, Bgra32Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertRgb8ToRgba32, Rgb8Source, Rgba32Out)

OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertBgr8ToMono8, Bgr8Source, Mono8Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertBgr8ToMono8Rec709, Bgr8Source, Mono8Rec709Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertBgr8ToRgb24, Bgr8Source, Rgb24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertBgr8ToBgra32, Bgr8Source, Bgra32Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertBgr8ToRgba32, Bgr8Source, Rgba32Out)

OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertRgba8ToMono8, Rgba8Source, Mono8Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertRgba8ToMono8Rec709, Rgba8Source, Mono8Rec709Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertRgba8ToBgr24, Rgba8Source, Bgr24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertRgba8ToRgb24, Rgba8Source, Rgb24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertRgba8ToBgra32, Rgba8Source, Bgra32Out)

OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertBgra8ToMono8, Bgra8Source, Mono8Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertBgra8ToMono8Rec709, Bgra8Source, Mono8Rec709Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertBgra8ToBgr24, Bgra8Source, Bgr24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertBgra8ToRgb24, Bgra8Source, Rgb24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertBgra8ToRgba32, Bgra8Source, Rgba32Out)

OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertRgb8ToBgr24_Direct, Rgb8Source, Bgr24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertRgb8ToMono8Rec709_Direct, Rgb8Source,
                                  Mono8DoubleWeightsOut)

}  // namespace ostrel::convert
