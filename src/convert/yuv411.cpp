// YUV 4:1:1 instantiations of the YUV converters.
#include "pixel/byte_outputs.h"
#include "convert/yuv_convert.h"

namespace ostrel::convert {

// One 6-byte element holds four pixels that share a U and a V, so ten pixels convert as two
// elements (12 bytes) and the last two destination pixels are not written. The _Direct kernel
// repeats the Bgr24 pairing.
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv411ToMono8, Yuv411Source, Mono8Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv411ToMono8Rec709, Yuv411Source, Mono8Rec709Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv411ToBgr24, Yuv411Source, Bgr24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv411ToRgb24, Yuv411Source, Rgb24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv411ToBgra32, Yuv411Source, Bgra32Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv411ToRgba32, Yuv411Source, Rgba32Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv411ToBgr24_Direct, Yuv411Source, Bgr24Out)

}  // namespace ostrel::convert
