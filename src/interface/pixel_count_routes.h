// Routing of the pixel-count transforms of the RGB family, the YUV sources
// and Y8: for each source family and OutputFormat code, the one converter
// (or the same-format copy) that serves it, and the route both API families
// take through these tables.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/rgb_family.h"
#include "interface/status_policy.h"
#include "ostrel/types.h"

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

// The main family's count rule of a source.
bool PixelCountAccepted(PixelCountSource source, std::uint32_t pixelCount) noexcept;

// Pointers, the main family's count rule, the row of the code (each source
// serves the same codes in both families), then its copy or kernel; a false
// kernel result is refused. The older family converts any count: its
// kernels convert whole elements only.
template <class Family>
[[gnu::always_inline]] inline
Verdict RoutePixelCount(PixelCountSource source, void* destination, const void* sourceData,
                        std::uint32_t pixelCount, std::uint32_t code) noexcept {
  if (destination == nullptr) return BadArgument(1);
  if (sourceData == nullptr) return BadArgument(2);
  if constexpr (Family::kIsMain) {
    if (!PixelCountAccepted(source, pixelCount)) return BadArgument(3);
  }
  const PixelCountRoute* route = FindPixelCountRoute(source, code);
  if (route == nullptr) return NotServed();
  // The main family writes YUV 4:2:2 in whole pixel pairs.
  if (Family::kIsMain && source == PixelCountSource::kY8 && code == YUV422 &&
      pixelCount % 2 != 0) {
    return BadArgument(3);
  }
  return FromKernel(RunPixelCountRoute(*route, destination, sourceData, pixelCount));
}

}  // namespace ostrel::interface
