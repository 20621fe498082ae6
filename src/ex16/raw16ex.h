// Extended-depth 16-bit Bayer (Raw16Ex): dispatchers by output and byte
// order. Each picks, by the sample shift, the one launcher of its
// (output, byte order, shift) combination.
//
// Dispatchers exist for the output tokens of outputs.h that a Bayer source
// can produce; the definitions are instantiated by output family in the
// raw16ex_*.cpp files.
#pragma once

#include <cstdint>

#include "ex16/outputs.h"
#include "ex16/sample16.h"

namespace ostrel::ex16 {

// Launcher: (destination, source, width, height, kernel pattern code).
using Raw16Launcher = bool (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t,
                               std::uint32_t, std::uint32_t);

// Dispatcher: the launcher's arguments, then the sample shift. Returns
// false without writing when the shift has no launcher; otherwise the
// launcher's result.
using Raw16Dispatcher = bool (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t,
                                 std::uint32_t, std::uint32_t, std::uint32_t);

template <class Output, ByteOrder Order>
bool DispatchDemosaic2x2Raw16To(std::uint8_t* destination, const std::uint8_t* source,
                                std::uint32_t width, std::uint32_t height,
                                std::uint32_t pattern, std::uint32_t shift);

}  // namespace ostrel::ex16
