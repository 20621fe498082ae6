// 8-bit Bayer instantiations of the 2x2 engine.
#include "bayer/demosaic2x2.h"
#include "bayer/demosaic2x2_kernels.h"

namespace ostrel::bayer {

// Binds the 2x2 engine to one-byte samples, the edge policy being part of each kernel's output.
// With LastPairFromCell and width 640, columns 638 and 639 are both computed from the cell at
// column 638; the grey BGR24 kernel alone uses CopyLastPixel, where 639 repeats pixel 638.
// Swapping the policies would therefore change bytes at the right edge.
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw8ToMono8, Raw8Source, Mono8Out<Rec601>, LastPairFromCell)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw8ToMono8Rec709, Raw8Source, Mono8Out<Rec709>,
                          LastPairFromCell)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw8ToMono16, Raw8Source, Mono16Out<Rec601>,
                          LastPairFromCell)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw8ToMono16Rec709, Raw8Source, Mono16Out<Rec709>,
                          LastPairFromCell)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw8ToBgr24, Raw8Source, Bgr24Out, LastPairFromCell)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw8ToRgb24, Raw8Source, Rgb24Out, LastPairFromCell)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw8ToBgra32, Raw8Source, Bgra32Out, LastPairFromCell)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw8ToRgba32, Raw8Source, Rgba32Out, LastPairFromCell)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw8ToYuv422, Raw8Source, Yuv422Out, LastPairFromCell)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw8ToBgr24_Mono_Direct, Raw8Source, GreyBgr24Out,
                          CopyLastPixel)

}  // namespace ostrel::bayer
