// YUV 4:4:4 instantiations of the YUV converters.
#include "pixel/byte_outputs.h"
#include "convert/yuv_convert.h"

namespace ostrel::convert {

// Each 3-byte element is one pixel with its own U and V, so no count leaves a partial element. The
// vector decode reads eight pixels (24 bytes) as two overlapping 16-byte chunks.
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv444ToMono8, Yuv444Source, Mono8Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv444ToMono8Rec709, Yuv444Source, Mono8Rec709Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv444ToBgr24, Yuv444Source, Bgr24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv444ToRgb24, Yuv444Source, Rgb24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv444ToBgra32, Yuv444Source, Bgra32Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv444ToRgba32, Yuv444Source, Rgba32Out)

}  // namespace ostrel::convert
