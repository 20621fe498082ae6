// Maps a destination image record to the OutputFormat code its conversion
// writes.
#pragma once

#include <cstdint>

#include "ostrel/types.h"

namespace ostrel::model {

// Reads only destination.imageInfo.pixelInfo. Returns 0 and writes *code
// (always 0..30), or returns -7 / -17 and leaves *code untouched.
OslErrorCode SelectOutputFormat(std::uint32_t* code, const OslImage& destination) noexcept;

}  // namespace ostrel::model
