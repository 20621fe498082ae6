// 2x2 engine instantiations with one 16-bit word per channel.
#include "bayer/demosaic2x2.h"
#include "bayer/demosaic2x2_packed_kernels.h"
#include "bayer/output_words16.h"
#include "pixel/packed_readers.h"

namespace ostrel::bayer {

// Raw16: 16-bit words (final shift 0).
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw16ToMono16_Le, Raw16LeSource, Mono16Out<Rec601>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw16ToMono16Rec709_Le, Raw16LeSource, Mono16Out<Rec709>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw16ToBgr48_Le, Raw16LeSource, BgrWordsOut<0>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw16ToRgb48_Le, Raw16LeSource, RgbWordsOut<0>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw16ToBgra16_Le, Raw16LeSource, BgraWordsOut<0>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw16ToRgba16_Le, Raw16LeSource, RgbaWordsOut<0>, CopyLastPixel)

// Raw12: 12-bit words (final shift 4).
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12ToMono12Rec601, Packed12Source, Mono12Rec601Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12ToMono12Rec709, Packed12Source, Mono12Rec709Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12ToBgr12, Packed12Source, BgrWordsOut<4>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12ToRgb12, Packed12Source, RgbWordsOut<4>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12ToBgra12, Packed12Source, BgraWordsOut<4>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12ToRgba12, Packed12Source, RgbaWordsOut<4>, CopyLastPixel)

// Raw12p: 12-bit words (final shift 4).
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12pToMono12Rec601, Packed12pSource, Mono12Rec601Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12pToMono12Rec709, Packed12pSource, Mono12Rec709Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12pToBgr12, Packed12pSource, BgrWordsOut<4>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12pToRgb12, Packed12pSource, RgbWordsOut<4>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12pToBgra12, Packed12pSource, BgraWordsOut<4>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw12pToRgba12, Packed12pSource, RgbaWordsOut<4>, CopyLastPixel)

// Raw10p: 10-bit words (final shift 6).
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw10pToMono10Rec601, Packed10pSource, Mono10Rec601Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw10pToMono10Rec709, Packed10pSource, Mono10Rec709Out, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw10pToBgr10, Packed10pSource, BgrWordsOut<6>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw10pToRgb10, Packed10pSource, RgbWordsOut<6>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw10pToBgra10, Packed10pSource, BgraWordsOut<6>, CopyLastPixel)
OSTREL_DEFINE_DEMOSAIC2X2(Demosaic2x2Raw10pToRgba10, Packed10pSource, RgbaWordsOut<6>, CopyLastPixel)

}  // namespace ostrel::bayer
