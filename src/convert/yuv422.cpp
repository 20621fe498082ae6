// YUV 4:2:2 instantiations of the YUV converters.
#include "pixel/byte_outputs.h"
#include "convert/yuv_convert.h"

namespace ostrel::convert {

// Two pixels share each 4-byte element, so seven pixels convert as three pairs. Of the YUV sources
// only this layout passes the test in PackedYuvSource::ConvertRunAvx2, which lets outputs with a
// direct vector store bypass the byte planes.
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv422ToMono8, Yuv422Source, Mono8Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv422ToMono8Rec709, Yuv422Source, Mono8Rec709Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv422ToBgr24, Yuv422Source, Bgr24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv422ToRgb24, Yuv422Source, Rgb24Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv422ToBgra32, Yuv422Source, Bgra32Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv422ToRgba32, Yuv422Source, Rgba32Out)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertYuv422ToBgr24_Direct, Yuv422Source, Bgr24Out)

}  // namespace ostrel::convert
