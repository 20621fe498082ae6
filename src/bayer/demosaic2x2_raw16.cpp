// 16-bit Bayer instantiations of the 2x2 engine.
#include "bayer/demosaic2x2_table.h"

namespace ostrel::bayer {

constexpr Demosaic2x2Table kDemosaic2x2Raw16Le =
    model::MakeOutputKernelTable<Demosaic2x2Family<Raw16LeSource, CopyLastPixel>>(
        Demosaic2x2Raw16LeCodes{});

OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw16ToBgr24_Be_Direct, Raw16FirstByteSource, Bgr24Out,
                          CopyLastPixel)

}  // namespace ostrel::bayer
