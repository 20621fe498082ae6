// Extended-depth 16-bit mono (Y16Ex): one dispatcher per output, which picks
// the launcher of its byte order and sample shift.
#pragma once

#include <cstdint>

#include "ex16/outputs.h"
#include "pixel/raw16_source.h"

namespace ostrel::ex16 {

// Launcher: (destination, source, pixel count).
using Y16Launcher = bool (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t);

// Dispatcher: (destination, source, pixel count, byte order, shift). Returns
// false without writing for a byte order other than 0 and 1 or a shift
// without a launcher; true once every pixel is written.
using Y16Dispatcher = bool (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t,
                               std::uint32_t, std::uint32_t);

// Defined for Mono8, Mono8Rec709, Bgr24, Rgb24, Bgra32, Rgba32, Mono16,
// Mono16Rec709 and Bgr48.
template <class Output>
bool DispatchConvertY16To(std::uint8_t* destination, const std::uint8_t* source,
                          std::uint32_t pixelCount, std::uint32_t byteOrder,
                          std::uint32_t shift);

}  // namespace ostrel::ex16
