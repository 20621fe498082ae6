// Packed Bayer instantiations of the 2x2 engine: 8-bit and Mono16 outputs.
#include "bayer/demosaic2x2.h"
#include "bayer/demosaic2x2_packed_kernels.h"
#include "bayer/output_words16.h"
#include "pixel/packed_readers.h"

namespace ostrel::bayer {

// 12Packed: top bytes only, pairs with the last pair from the cell of width-2.
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12ToMono8, Packed12TopByteSource, Mono8Out<Rec601>, LastPairFromCell)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12ToMono8Rec709, Packed12TopByteSource, Mono8Out<Rec709>, LastPairFromCell)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12ToBgr24, Packed12TopByteSource, Bgr24Out, LastPairFromCell)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12ToRgb24, Packed12TopByteSource, Rgb24Out, LastPairFromCell)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12ToBgra32, Packed12TopByteSource, Bgra32Out, LastPairFromCell)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12ToRgba32, Packed12TopByteSource, Rgba32Out, LastPairFromCell)

// 10p: 16-bit-scale samples, pixel width-1 copied from width-2.
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw10pToMono8, Packed10pSource, Mono8Out<Rec601>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw10pToMono8Rec709, Packed10pSource, Mono8Out<Rec709>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw10pToBgr24, Packed10pSource, Bgr24Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw10pToRgb24, Packed10pSource, Rgb24Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw10pToBgra32, Packed10pSource, Bgra32Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw10pToRgba32, Packed10pSource, Rgba32Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw10pToMono16, Packed10pSource, Mono16Out<Rec601>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw10pToMono16Rec709, Packed10pSource, Mono16Out<Rec709>, CopyLastPixel)

// 12p: 16-bit-scale samples, pixel width-1 copied from width-2.
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12pToMono8, Packed12pSource, Mono8Out<Rec601>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12pToMono8Rec709, Packed12pSource, Mono8Out<Rec709>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12pToBgr24, Packed12pSource, Bgr24Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12pToRgb24, Packed12pSource, Rgb24Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12pToBgra32, Packed12pSource, Bgra32Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12pToRgba32, Packed12pSource, Rgba32Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12pToMono16, Packed12pSource, Mono16Out<Rec601>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12pToMono16Rec709, Packed12pSource, Mono16Out<Rec709>, CopyLastPixel)

}  // namespace ostrel::bayer
