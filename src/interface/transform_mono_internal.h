// The main family's little-endian Y14 and Y16 transforms (value in the low
// bits), which are not exported: the image transform entry takes their
// route (mono_routes.h) directly. Same signature, checks and statuses as the
// exported pixel-count transforms of ostrel/transform_mono.h.
#pragma once

#include <cstdint>

#include "ostrel/status.h"

namespace ostrel::interface {

OslErrorCode Y14ImageTransformLE(void* destination, const void* source, std::uint32_t pixelCount,
                                 std::uint32_t outputFormat) noexcept;
OslErrorCode Y16ImageTransformLE(void* destination, const void* source, std::uint32_t pixelCount,
                                 std::uint32_t outputFormat) noexcept;

}  // namespace ostrel::interface
