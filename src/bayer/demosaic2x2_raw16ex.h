// Extended-depth 16-bit Bayer (Raw16Ex): dispatchers by output code and byte
// order. Each picks, by the sample shift, the one kernel of its (output,
// byte order, shift) combination, an instantiation of the 2x2 engine.
//
// Dispatchers exist for the output codes a Raw16Ex source can produce
// (kRaw16ExCodes); the definitions are instantiated by output family in the
// demosaic2x2_raw16ex_*.cpp files.
#pragma once

#include <cstdint>

#include "model/output_formats.h"
#include "pixel/raw16_source.h"

namespace ostrel::bayer {

using pixel::ByteOrder;

// Kernel: (destination, source, width, height, kernel pattern code).
using Raw16Launcher = bool (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t,
                               std::uint32_t, std::uint32_t);

// Dispatcher: the kernel's arguments, then the sample shift. Returns false
// without writing when the shift has no kernel; otherwise the kernel's
// result.
using Raw16Dispatcher = bool (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t,
                                 std::uint32_t, std::uint32_t, std::uint32_t);

// Every code but YUV422 and the 14-bit mono codes.
constexpr bool IsRaw16ExCode(std::uint32_t code) noexcept {
  return model::IsOutputFormatCode(code) && code != YUV422 && code != MONO14_REC601 &&
         code != MONO14_REC709;
}

template <std::uint32_t kCode, ByteOrder Order>
bool DispatchDemosaic2x2Raw16To(std::uint8_t* destination, const std::uint8_t* source,
                                std::uint32_t width, std::uint32_t height,
                                std::uint32_t pattern, std::uint32_t shift);

}  // namespace ostrel::bayer
