// 10p Bayer instantiations of the 2x2 engine.
#include "bayer/demosaic2x2_table.h"
#include "pixel/packed_readers.h"

namespace ostrel::bayer {

constexpr Demosaic2x2Table kDemosaic2x2Raw10p =
    model::MakeOutputKernelTable<Demosaic2x2Family<Packed10pSource, CopyLastPixel>>(
        Demosaic2x2Raw10pCodes{});

}  // namespace ostrel::bayer
