// Format names: output names ("BGR24") and camera pixel-format names
// ("PixelFormatBayerRG8"), both constant tables.
#pragma once

#include <cstdint>

#include "ostrel/types.h"

namespace ostrel::model {

// True and the code when the whole zero-terminated name is an output name.
bool FindOutputFormatName(const char* name, std::uint32_t* code) noexcept;

// True and the code when the whole zero-terminated name is a pixel-format name.
bool FindPixelFormatName(const char* name, std::uint32_t* code) noexcept;

// Fills a record from a name, optionally preceded by "OSL" in any case; the
// name length only gates that prefix. The name is read up to its zero or up
// to the longest known name, whichever comes first.
OslErrorCode SetImageInfoFromString(const char* name, std::uint32_t nameLength,
                                    std::uint32_t width, std::uint32_t height,
                                    OslImage* image) noexcept;

}  // namespace ostrel::model
