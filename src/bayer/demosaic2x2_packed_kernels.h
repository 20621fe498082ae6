// The 2x2 kernels of the packed Bayer sources (12Packed "Raw12", 10p, 12p)
// by name: entries of their tables in demosaic2x2_kernels.h, which also
// gives the arguments and the value rules of each source.
#pragma once

#include "bayer/demosaic2x2_kernels.h"

namespace ostrel::bayer {

// Each name is a reference bound to a table element, not a copy, so calling it calls whatever
// kernel the table holds for that code. Being constexpr, the binding needs the element's address
// but not its value, so the tables can be filled in their own .cpp files. The code is the array
// index; the macro does not check that the source's code list serves it.
#define OSTREL_NAMED_2X2(name, table, code) \
  inline constexpr const Demosaic2x2Kernel& name = table.kernels[code]

// 12Packed.
OSTREL_NAMED_2X2(Demosaic2x2Raw12ToMono8, kDemosaic2x2Raw12, MONO8);
OSTREL_NAMED_2X2(Demosaic2x2Raw12ToMono8Rec709, kDemosaic2x2Raw12, MONO8_REC709);
// Also the plain kernel behind Demosaic2x2Raw12ToBgr24_NoCorrection.
OSTREL_NAMED_2X2(Demosaic2x2Raw12ToBgr24, kDemosaic2x2Raw12, BGR24);
OSTREL_NAMED_2X2(Demosaic2x2Raw12ToRgb24, kDemosaic2x2Raw12, RGB24);
OSTREL_NAMED_2X2(Demosaic2x2Raw12ToBgra32, kDemosaic2x2Raw12, BGRA32);
OSTREL_NAMED_2X2(Demosaic2x2Raw12ToRgba32, kDemosaic2x2Raw12, RGBA32);
// From here on the 12Packed kernels write words: they read whole samples through Packed12Source
// and use CopyLastPixel, while the 8-bit outputs above read top bytes and use LastPairFromCell.
OSTREL_NAMED_2X2(Demosaic2x2Raw12ToMono12Rec601, kDemosaic2x2Raw12, MONO12_REC601);
OSTREL_NAMED_2X2(Demosaic2x2Raw12ToMono12Rec709, kDemosaic2x2Raw12, MONO12_REC709);
// Demosaic2x2Raw12ToBgr48_NoCorrection forwards to this kernel, so its words hold 12-bit values
// despite the 48 in that name.
OSTREL_NAMED_2X2(Demosaic2x2Raw12ToBgr12, kDemosaic2x2Raw12, BGR12);
OSTREL_NAMED_2X2(Demosaic2x2Raw12ToRgb12, kDemosaic2x2Raw12, RGB12);
OSTREL_NAMED_2X2(Demosaic2x2Raw12ToBgra12, kDemosaic2x2Raw12, BGRA12);
OSTREL_NAMED_2X2(Demosaic2x2Raw12ToRgba12, kDemosaic2x2Raw12, RGBA12);

// 10p.
OSTREL_NAMED_2X2(Demosaic2x2Raw10pToMono8, kDemosaic2x2Raw10p, MONO8);
// The 10p table has one reader, Packed10pSource, and one edge rule for byte and word outputs
// alike.
OSTREL_NAMED_2X2(Demosaic2x2Raw10pToMono8Rec709, kDemosaic2x2Raw10p, MONO8_REC709);
OSTREL_NAMED_2X2(Demosaic2x2Raw10pToBgr24, kDemosaic2x2Raw10p, BGR24);
OSTREL_NAMED_2X2(Demosaic2x2Raw10pToRgb24, kDemosaic2x2Raw10p, RGB24);
OSTREL_NAMED_2X2(Demosaic2x2Raw10pToBgra32, kDemosaic2x2Raw10p, BGRA32);
OSTREL_NAMED_2X2(Demosaic2x2Raw10pToRgba32, kDemosaic2x2Raw10p, RGBA32);
OSTREL_NAMED_2X2(Demosaic2x2Raw10pToMono16, kDemosaic2x2Raw10p, MONO16);
OSTREL_NAMED_2X2(Demosaic2x2Raw10pToMono16Rec709, kDemosaic2x2Raw10p, MONO16_REC709);
OSTREL_NAMED_2X2(Demosaic2x2Raw10pToMono10Rec601, kDemosaic2x2Raw10p, MONO10_REC601);
OSTREL_NAMED_2X2(Demosaic2x2Raw10pToMono10Rec709, kDemosaic2x2Raw10p, MONO10_REC709);
// The 10-bit colour outputs use writers with the argument 6, which fits 16 - 6 = 10 bits.
OSTREL_NAMED_2X2(Demosaic2x2Raw10pToBgr10, kDemosaic2x2Raw10p, BGR10);
OSTREL_NAMED_2X2(Demosaic2x2Raw10pToRgb10, kDemosaic2x2Raw10p, RGB10);
OSTREL_NAMED_2X2(Demosaic2x2Raw10pToBgra10, kDemosaic2x2Raw10p, BGRA10);
OSTREL_NAMED_2X2(Demosaic2x2Raw10pToRgba10, kDemosaic2x2Raw10p, RGBA10);

// 12p.
OSTREL_NAMED_2X2(Demosaic2x2Raw12pToMono8, kDemosaic2x2Raw12p, MONO8);
// As with 10p, a single reader and CopyLastPixel serve every 12p output.
OSTREL_NAMED_2X2(Demosaic2x2Raw12pToMono8Rec709, kDemosaic2x2Raw12p, MONO8_REC709);
OSTREL_NAMED_2X2(Demosaic2x2Raw12pToBgr24, kDemosaic2x2Raw12p, BGR24);
OSTREL_NAMED_2X2(Demosaic2x2Raw12pToRgb24, kDemosaic2x2Raw12p, RGB24);
OSTREL_NAMED_2X2(Demosaic2x2Raw12pToBgra32, kDemosaic2x2Raw12p, BGRA32);
OSTREL_NAMED_2X2(Demosaic2x2Raw12pToRgba32, kDemosaic2x2Raw12p, RGBA32);
OSTREL_NAMED_2X2(Demosaic2x2Raw12pToMono16, kDemosaic2x2Raw12p, MONO16);
OSTREL_NAMED_2X2(Demosaic2x2Raw12pToMono16Rec709, kDemosaic2x2Raw12p, MONO16_REC709);
OSTREL_NAMED_2X2(Demosaic2x2Raw12pToMono12Rec601, kDemosaic2x2Raw12p, MONO12_REC601);
OSTREL_NAMED_2X2(Demosaic2x2Raw12pToMono12Rec709, kDemosaic2x2Raw12p, MONO12_REC709);
// The 12-bit colour outputs use writers with the argument 4: 16 - 4 = 12 bits.
OSTREL_NAMED_2X2(Demosaic2x2Raw12pToBgr12, kDemosaic2x2Raw12p, BGR12);
OSTREL_NAMED_2X2(Demosaic2x2Raw12pToRgb12, kDemosaic2x2Raw12p, RGB12);
OSTREL_NAMED_2X2(Demosaic2x2Raw12pToBgra12, kDemosaic2x2Raw12p, BGRA12);
OSTREL_NAMED_2X2(Demosaic2x2Raw12pToRgba12, kDemosaic2x2Raw12p, RGBA12);

#undef OSTREL_NAMED_2X2

}  // namespace ostrel::bayer
