// The 2x2 kernels of the packed Bayer sources (12Packed "Raw12", 10p, 12p)
// and the word outputs of the 16-bit little-endian source, by name. All are
// instantiations of the 2x2 engine (demosaic2x2.h).
//
// Arguments: destination, source, width, height, kernel pattern code
// (0xFFFFFFFF behaves as 3). Width and height even and >= 2; the caller has
// checked everything.
//
// Value rules per family:
// - 12Packed to 8-bit outputs: the top bytes of the samples, green the
//   floor mean of the two truncated green bytes; the last pair of a row is
//   computed from the cell of width-2 (a fourth byte stays untouched).
// - 10p/12p to 8-bit and Mono16 outputs, and every word output: samples at
//   16-bit scale, green averaged before any truncation; pixel width-1 is a
//   copy of pixel width-2 (all bytes, a fourth channel included).
#pragma once

#include <cstdint>

#include "bayer/demosaic2x2_kernels.h"

namespace ostrel::bayer {

#define OSTREL_DECLARE_PACKED_DEMOSAIC2X2(name)                                            \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width, \
            std::uint32_t height, std::uint32_t pattern) noexcept

// 12Packed to 8-bit outputs.
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12ToMono8);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12ToMono8Rec709);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12ToBgr24);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12ToRgb24);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12ToBgra32);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12ToRgba32);

// 10p to 8-bit and Mono16 outputs.
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw10pToMono8);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw10pToMono8Rec709);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw10pToBgr24);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw10pToRgb24);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw10pToBgra32);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw10pToRgba32);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw10pToMono16);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw10pToMono16Rec709);

// 12p to 8-bit and Mono16 outputs.
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12pToMono8);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12pToMono8Rec709);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12pToBgr24);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12pToRgb24);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12pToBgra32);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12pToRgba32);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12pToMono16);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12pToMono16Rec709);

// 16-bit little-endian source to 16-bit words.
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw16ToMono16_Le);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw16ToMono16Rec709_Le);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw16ToBgr48_Le);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw16ToRgb48_Le);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw16ToBgra16_Le);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw16ToRgba16_Le);

// 12Packed to 12-bit words.
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12ToMono12Rec601);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12ToMono12Rec709);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12ToBgr12);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12ToRgb12);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12ToBgra12);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12ToRgba12);

// 12p to 12-bit words.
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12pToMono12Rec601);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12pToMono12Rec709);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12pToBgr12);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12pToRgb12);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12pToBgra12);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw12pToRgba12);

// 10p to 10-bit words.
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw10pToMono10Rec601);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw10pToMono10Rec709);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw10pToBgr10);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw10pToRgb10);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw10pToBgra10);
OSTREL_DECLARE_PACKED_DEMOSAIC2X2(Demosaic2x2Raw10pToRgba10);

#undef OSTREL_DECLARE_PACKED_DEMOSAIC2X2

}  // namespace ostrel::bayer
