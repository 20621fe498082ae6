// Routing of the plane-splitting exports, shared by both families: the main
// family checks pointers and sizes, the older family pointers only.
#pragma once

#include <cstdint>

#include "interface/geometry_routing.h"

namespace ostrel::interface::geometry {

enum class PlaneSource : std::uint8_t { kYuv444, kYuv422, kYuv411, kRgb8 };

// Without luma the arguments are (red, green, blue, source, width, height);
// with luma (red, green, blue, luma or null, source, width, height).
template <class Family, PlaneSource kSource, bool kWithLuma>
Verdict RouteSplitPlanes(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                         std::uint8_t* luma, const std::uint8_t* source, std::uint32_t width,
                         std::uint32_t height) noexcept;

}  // namespace ostrel::interface::geometry
