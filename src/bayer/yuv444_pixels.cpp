#include "bayer/yuv444_pixels.h"

namespace ostrel::bayer {

OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw8ToYuv444Pixels, Raw8Source, FullRangeYcbcrOut,
                          LastPairFromCell)

}  // namespace ostrel::bayer
