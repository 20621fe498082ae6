// Y8 instantiations of the per-pixel frame.
#include "pixel/byte_outputs.h"
#include "convert/mono8_16.h"

namespace ostrel::convert {

// Each line pairs a source with an output. Only the YUV 4:2:2 one takes Y8PairSource, because a U,
// Y0, V, Y1 group covers two pixels: 5 pixels give 2 groups, and the fifth is left out.
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertY8ToMono8, Y8Source, Mono8Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertY8ToMono8Rec709, Y8Source, Mono8Rec709Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertY8ToBgr24, Y8Source, Bgr24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertY8ToRgb24, Y8Source, Rgb24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertY8ToBgra32, Y8Source, Bgra32Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertY8ToRgba32, Y8Source, Rgba32Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertY8ToYuv422, Y8PairSource, Yuv422GreyOut)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertY8ToBgr24_Direct, Y8Source, Bgr24Out)

}  // namespace ostrel::convert
