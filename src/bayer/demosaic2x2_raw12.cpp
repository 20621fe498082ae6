// 12Packed Bayer instantiations of the 2x2 engine: the 8-bit outputs read
// the top bytes of the samples, the word outputs the whole 12-bit samples.
#include "bayer/demosaic2x2_table.h"
#include "pixel/packed_readers.h"

namespace ostrel::bayer {

constexpr Demosaic2x2Table kDemosaic2x2Raw12 =
    model::MakeOutputKernelTable<Demosaic2x2Family<Packed12TopByteSource, LastPairFromCell,
                                                   Packed12Source, CopyLastPixel>>(
        Demosaic2x2Raw12Codes{});

}  // namespace ostrel::bayer
