// The plain 2x2 kernels of 8-bit and 16-bit Bayer sources, by name.
//
// Arguments: destination, source, width, height, kernel pattern code
// (2 x row of red + column of red; 0xFFFFFFFF behaves as 3). Width and
// height even and >= 2; the caller has checked everything.
#pragma once

#include <cstdint>

namespace ostrel::bayer {

using Demosaic2x2Kernel = void (*)(std::uint8_t* destination, const std::uint8_t* source,
                                   std::uint32_t width, std::uint32_t height,
                                   std::uint32_t pattern) noexcept;

#define OSTREL_DECLARE_DEMOSAIC2X2(name)                                                  \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width, \
            std::uint32_t height, std::uint32_t pattern) noexcept

// 8-bit source; pixels in pairs, the last pair from the cell of width-2.
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw8ToMono8);
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw8ToMono8Rec709);
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw8ToMono16);
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw8ToMono16Rec709);
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw8ToBgr24);
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw8ToRgb24);
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw8ToBgra32);
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw8ToRgba32);
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw8ToYuv422);
// 8-bit source to a grey BGR24 image (Rec.601 luma in all three bytes).
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw8ToBgr24_Mono_Direct);

// 16-bit little-endian source at full scale; pixel width-1 is a copy of
// pixel width-2 (all bytes).
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw16ToMono8_Le);
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw16ToMono8Rec709_Le);
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw16ToBgr24_Le);
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw16ToRgb24_Le);
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw16ToBgra32_Le);
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw16ToRgba32_Le);
// 16-bit source of which only the first byte of each word is read.
OSTREL_DECLARE_DEMOSAIC2X2(Demosaic2x2Raw16ToBgr24_Be_Direct);

#undef OSTREL_DECLARE_DEMOSAIC2X2

}  // namespace ostrel::bayer
