// 8-bit Bayer instantiations of the 2x2 engine.
#include "bayer/demosaic2x2_table.h"

namespace ostrel::bayer {

constexpr Demosaic2x2Table kDemosaic2x2Raw8 =
    model::MakeOutputKernelTable<Demosaic2x2Family<Raw8Source, LastPairFromCell>>(
        Demosaic2x2Raw8Codes{});

OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw8ToBgr24_Mono_Direct, Raw8Source, GreyBgr24Out,
                          CopyLastPixel)

}  // namespace ostrel::bayer
