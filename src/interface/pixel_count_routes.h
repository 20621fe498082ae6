// Routing of the pixel-count transforms of the RGB family, the YUV sources
// and Y8: for each source family and OutputFormat code, the one converter
// (or the same-format copy) that serves it. Both API families route through
// these tables; only their checks and statuses differ.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/rgb_family.h"

namespace ostrel::interface {

enum class PixelCountSource { kRgb8, kBgr8, kRgba8, kBgra8, kYuv444, kYuv422, kYuv411, kY8 };

struct PixelCountRoute {
  convert::PixelConverter kernel;  // null for a same-format copy
  std::size_t copyBytesPerPixel;   // bytes per pixel of the copy row, else 0
};

// The row serving `outputFormat`, or null when the source has none (-17).
const PixelCountRoute* FindPixelCountRoute(PixelCountSource source,
                                           std::uint32_t outputFormat) noexcept;

// Runs a row: the copy (skipped when both pointers are equal) or the kernel.
// Returns the kernel's result (true for a copy).
bool RunPixelCountRoute(const PixelCountRoute& route, void* destination, const void* source,
                        std::uint32_t pixelCount) noexcept;

}  // namespace ostrel::interface
