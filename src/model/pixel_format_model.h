// Queries on pixel-format codes, and conversions between codes and pixel
// descriptors. Each returns 0 and writes its result, or returns a status and
// writes nothing.
#pragma once

#include <cstdint>

#include "ostrel/types.h"

namespace ostrel::model {

OslErrorCode BitsPerPixel(std::uint32_t* bitsPerPixel, std::uint32_t code) noexcept;
OslErrorCode BitsPerPixelUsed(std::uint32_t* bitsUsed, std::uint32_t code) noexcept;
OslErrorCode HasBayerPattern(std::uint8_t* flag, std::uint32_t code) noexcept;
OslErrorCode IsColor(std::uint8_t* flag, std::uint32_t code) noexcept;
OslErrorCode GetBayerPattern(std::uint32_t* pattern, std::uint32_t code) noexcept;
OslErrorCode GetPixelLayout(std::uint32_t* layout, std::uint32_t code) noexcept;

// The code whose source record carries this descriptor.
OslErrorCode GetPixelFormatFromPixelInfo(const OslPixelInfo* info, std::uint32_t* code) noexcept;

// The code of a destination of the given layout and channel depth for a
// source of the given code.
OslErrorCode GetCompatiblePixelFormat(std::uint32_t* result, std::uint32_t inputCode,
                                      std::uint32_t layout, std::uint32_t bitsPerChannel) noexcept;

}  // namespace ostrel::model
