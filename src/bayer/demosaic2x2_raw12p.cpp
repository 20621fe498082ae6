// 12p Bayer instantiations of the 2x2 engine.
#include "bayer/demosaic2x2_table.h"
#include "pixel/packed_readers.h"

namespace ostrel::bayer {

constexpr Demosaic2x2Table kDemosaic2x2Raw12p =
    model::MakeOutputKernelTable<Demosaic2x2Family<Packed12pSource, CopyLastPixel>>(
        Demosaic2x2Raw12pCodes{});

}  // namespace ostrel::bayer
