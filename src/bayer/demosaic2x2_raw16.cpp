// 16-bit Bayer instantiations of the 2x2 engine.
#include "bayer/demosaic2x2.h"
#include "bayer/demosaic2x2_kernels.h"

namespace ostrel::bayer {

// Binds the 2x2 engine to two-byte samples with 8-bit outputs, pixel width-1 being a copy of pixel
// width-2 in every kernel. The little-endian kernels share one source; the big-endian one reads
// through a first-byte source, the first byte being the high one in that order.
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw16ToMono8_Le, Raw16LeSource, Mono8Out<Rec601>,
                          CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw16ToMono8Rec709_Le, Raw16LeSource, Mono8Out<Rec709>,
                          CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw16ToBgr24_Le, Raw16LeSource, Bgr24Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw16ToRgb24_Le, Raw16LeSource, Rgb24Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw16ToBgra32_Le, Raw16LeSource, Bgra32Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw16ToRgba32_Le, Raw16LeSource, Rgba32Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw16ToBgr24_Be_Direct, Raw16FirstByteSource, Bgr24Out,
                          CopyLastPixel)

}  // namespace ostrel::bayer
