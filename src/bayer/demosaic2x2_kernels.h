// The plain 2x2 kernels: one table per Bayer source, by output code, and
// the kernels by name (entries of those tables).
//
// Arguments: destination, source, width, height, kernel pattern code
// (2 x row of red + column of red; 0xFFFFFFFF behaves as 3). Width and
// height even and >= 2; the caller has checked everything.
//
// Sources and their last column:
// - 8-bit: pixels in pairs, the last pair from the cell of width-2;
// - 16-bit little-endian at full scale, 10p and 12p (16-bit-scale samples,
//   green averaged before any truncation): pixel width-1 is a copy of pixel
//   width-2 (all bytes, a fourth channel included);
// - 12Packed: the 8-bit outputs read the top bytes of the samples (green
//   the floor mean of the two truncated green bytes) and compute the last
//   pair from the cell of width-2, leaving a fourth byte untouched; the word
//   outputs read whole 12-bit samples and copy pixel width-2 into width-1.
// Word outputs hold the value at the output's depth: the 16-bit-scale value
// shifted right by 16 - depth at the very end.
#pragma once

#include <cstdint>

#include "model/output_kernels.h"
#include "ostrel/types.h"

namespace ostrel::bayer {

using Demosaic2x2Kernel = void (*)(std::uint8_t* destination, const std::uint8_t* source,
                                   std::uint32_t width, std::uint32_t height,
                                   std::uint32_t pattern) noexcept;

// A source's kernels by OutputFormat code; null where it has none.
using Demosaic2x2Table = model::OutputKernelTable<Demosaic2x2Kernel>;

// Each source's table and the codes it serves.
extern const Demosaic2x2Table kDemosaic2x2Raw8;  // codes 0-8
using Demosaic2x2Raw8Codes =
    model::JoinOutputCodes<model::ByteOutputs, model::OutputCodes<YUV422>, model::Mono16Outputs>;
extern const Demosaic2x2Table kDemosaic2x2Raw16Le;  // 0-5, 7-10, 23, 30
using Demosaic2x2Raw16LeCodes =
    model::JoinOutputCodes<model::ByteOutputs, model::MonoWordOutputs<16>,
                           model::ColourWordOutputs<16>>;
extern const Demosaic2x2Table kDemosaic2x2Raw12;  // 0-5, 13, 14, 18, 21, 25, 28
using Demosaic2x2Raw12Codes =
    model::JoinOutputCodes<model::ByteOutputs, model::MonoWordOutputs<12>,
                           model::ColourWordOutputs<12>>;
extern const Demosaic2x2Table kDemosaic2x2Raw10p;  // 0-5, 7, 8, 11, 12, 17, 20, 24, 27
using Demosaic2x2Raw10pCodes =
    model::JoinOutputCodes<model::ByteOutputs, model::Mono16Outputs, model::MonoWordOutputs<10>,
                           model::ColourWordOutputs<10>>;
extern const Demosaic2x2Table kDemosaic2x2Raw12p;  // 0-5, 7, 8, 13, 14, 18, 21, 25, 28
using Demosaic2x2Raw12pCodes =
    model::JoinOutputCodes<model::ByteOutputs, model::Mono16Outputs, model::MonoWordOutputs<12>,
                           model::ColourWordOutputs<12>>;

// ---------------------------------------------------------------------------
// Kernels by name

#define OSTREL_NAMED_2X2(name, table, code) \
  inline constexpr const Demosaic2x2Kernel& name = table.kernels[code]

OSTREL_NAMED_2X2(Demosaic2x2Raw8ToMono8, kDemosaic2x2Raw8, MONO8);
OSTREL_NAMED_2X2(Demosaic2x2Raw8ToMono8Rec709, kDemosaic2x2Raw8, MONO8_REC709);
OSTREL_NAMED_2X2(Demosaic2x2Raw8ToMono16, kDemosaic2x2Raw8, MONO16);
OSTREL_NAMED_2X2(Demosaic2x2Raw8ToMono16Rec709, kDemosaic2x2Raw8, MONO16_REC709);
OSTREL_NAMED_2X2(Demosaic2x2Raw8ToBgr24, kDemosaic2x2Raw8, BGR24);
OSTREL_NAMED_2X2(Demosaic2x2Raw8ToRgb24, kDemosaic2x2Raw8, RGB24);
OSTREL_NAMED_2X2(Demosaic2x2Raw8ToBgra32, kDemosaic2x2Raw8, BGRA32);
OSTREL_NAMED_2X2(Demosaic2x2Raw8ToRgba32, kDemosaic2x2Raw8, RGBA32);
OSTREL_NAMED_2X2(Demosaic2x2Raw8ToYuv422, kDemosaic2x2Raw8, YUV422);

OSTREL_NAMED_2X2(Demosaic2x2Raw16ToMono8_Le, kDemosaic2x2Raw16Le, MONO8);
OSTREL_NAMED_2X2(Demosaic2x2Raw16ToMono8Rec709_Le, kDemosaic2x2Raw16Le, MONO8_REC709);
OSTREL_NAMED_2X2(Demosaic2x2Raw16ToBgr24_Le, kDemosaic2x2Raw16Le, BGR24);
OSTREL_NAMED_2X2(Demosaic2x2Raw16ToRgb24_Le, kDemosaic2x2Raw16Le, RGB24);
OSTREL_NAMED_2X2(Demosaic2x2Raw16ToBgra32_Le, kDemosaic2x2Raw16Le, BGRA32);
OSTREL_NAMED_2X2(Demosaic2x2Raw16ToRgba32_Le, kDemosaic2x2Raw16Le, RGBA32);
OSTREL_NAMED_2X2(Demosaic2x2Raw16ToMono16_Le, kDemosaic2x2Raw16Le, MONO16);
OSTREL_NAMED_2X2(Demosaic2x2Raw16ToMono16Rec709_Le, kDemosaic2x2Raw16Le, MONO16_REC709);
OSTREL_NAMED_2X2(Demosaic2x2Raw16ToBgr48_Le, kDemosaic2x2Raw16Le, BGR48);
OSTREL_NAMED_2X2(Demosaic2x2Raw16ToRgb48_Le, kDemosaic2x2Raw16Le, RGB48);
OSTREL_NAMED_2X2(Demosaic2x2Raw16ToBgra16_Le, kDemosaic2x2Raw16Le, BGRA16);
OSTREL_NAMED_2X2(Demosaic2x2Raw16ToRgba16_Le, kDemosaic2x2Raw16Le, RGBA16);

#undef OSTREL_NAMED_2X2

// Not in a table (no output code of their own):
// 8-bit source to a grey BGR24 image (Rec.601 luma in all three bytes).
void Demosaic2x2Raw8ToBgr24_Mono_Direct(std::uint8_t* destination, const std::uint8_t* source,
                                        std::uint32_t width, std::uint32_t height,
                                        std::uint32_t pattern) noexcept;
// 16-bit source of which only the first byte of each word is read.
void Demosaic2x2Raw16ToBgr24_Be_Direct(std::uint8_t* destination, const std::uint8_t* source,
                                       std::uint32_t width, std::uint32_t height,
                                       std::uint32_t pattern) noexcept;

}  // namespace ostrel::bayer
