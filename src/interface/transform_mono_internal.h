// The mono transforms that only the image-transform entry calls: little-endian
// Y14 and Y16 (value in the low bits). Same signature, checks and statuses as
// the exported pixel-count transforms of ostrel/transform_mono.h.
#pragma once

#include <cstdint>

#include "ostrel/status.h"

namespace ostrel::interface {

OslErrorCode Y14ImageTransformLE(void* destination, const void* source, std::uint32_t pixelCount,
                                 std::uint32_t outputFormat) noexcept;
OslErrorCode Y16ImageTransformLE(void* destination, const void* source, std::uint32_t pixelCount,
                                 std::uint32_t outputFormat) noexcept;

}  // namespace ostrel::interface
