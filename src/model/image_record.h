// The image-record setters. They write the fields in a fixed order and stop
// at the first failing step, so on failure the fields written before it
// keep their new values; size and data are never written.
#pragma once

#include <cstdint>

#include "ostrel/types.h"

namespace ostrel::model {

// Source record for a pixel-format code.
OslErrorCode SetImageInfoFromPixelFormat(std::uint32_t code, std::uint32_t width,
                                         std::uint32_t height, OslImage* image) noexcept;

// Destination record for an OutputFormat code 0..16.
OslErrorCode SetImageInfoOutput(std::uint32_t outputFormat, std::uint32_t width,
                                std::uint32_t height, OslImage* image) noexcept;

// Destination record of the given layout and channel depth for a source code.
OslErrorCode SetImageInfoFromInputParameters(std::uint32_t inputCode, std::uint32_t width,
                                             std::uint32_t height, std::uint32_t layout,
                                             std::uint32_t bitsPerChannel,
                                             OslImage* image) noexcept;

// The same for the code a source record describes, at the source's size.
OslErrorCode SetImageInfoFromInputImage(const OslImage* source, std::uint32_t layout,
                                        std::uint32_t bitsPerChannel,
                                        OslImage* destination) noexcept;

}  // namespace ostrel::model
