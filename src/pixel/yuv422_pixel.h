// One pixel of a YUV 4:2:2 destination (bytes U, Y0, V, Y1 per pixel pair),
// BT.601 studio range.
#pragma once

#include <cstdint>

#include "pixel/destination_cursor.h"

namespace ostrel {

struct StudioYCbCr {
  std::int32_t y;   // 16..235
  std::int32_t cb;  // -112..112
  std::int32_t cr;  // -112..112
};

// Signed arithmetic with flooring shifts (>> of a negative int is arithmetic
// in every compiler we support, and defined from C++20 on).
constexpr StudioYCbCr RgbToStudioYCbCr(std::int32_t r, std::int32_t g, std::int32_t b) noexcept {
  return StudioYCbCr{((66 * r + 129 * g + 25 * b + 128) >> 8) + 16,
                     (112 * b - 38 * r - 74 * g + 128) >> 8,
                     (112 * r - 94 * g - 18 * b + 128) >> 8};
}

// Writes the pixel whose pair starts at cursor->current. The even pixel of a
// pair sets U and V; the odd one averages its chroma with what is there.
// Reads only current and pixelIndex and changes neither.
inline void PutYuv422Pixel(const DestinationCursor* cursor, std::uint8_t r, std::uint8_t g,
                           std::uint8_t b) noexcept {
  const StudioYCbCr c = RgbToStudioYCbCr(r, g, b);
  std::uint8_t* group = cursor->current;
  if ((cursor->pixelIndex & 1u) == 0) {
    group[1] = static_cast<std::uint8_t>(c.y);
    group[0] = static_cast<std::uint8_t>(c.cb + 128);
    group[2] = static_cast<std::uint8_t>(c.cr + 128);
  } else {
    group[3] = static_cast<std::uint8_t>(c.y);
    group[0] = static_cast<std::uint8_t>((c.cb + 128 + group[0]) >> 1);
    group[2] = static_cast<std::uint8_t>((c.cr + 128 + group[2]) >> 1);
  }
}

}  // namespace ostrel
