/*
 * Defines the two converters from YUV 4:2:2 pairs to zero-extended mono words, one per 8-bit luma
 * output.
 */
#include "bayer/uyvy_mono16.h"

#include "pixel/yuv_sources.h"

namespace ostrel::bayer {

OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertUyvyToMono16, convert::Yuv422Source,
                                  ZeroExtendedLumaOut<convert::Mono8Out>)
OSTREL_DEFINE_PER_PIXEL_CONVERTER(ConvertUyvyToMono16Rec709, convert::Yuv422Source,
                                  ZeroExtendedLumaOut<convert::Mono8Rec709Out>)

}  // namespace ostrel::bayer
