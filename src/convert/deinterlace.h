// De-interlacing: weaves a frame stored as two fields, one after the other,
// into a progressive frame. Row 2i of the result is row i of the second
// field and row 2i + 1 row i of the first. Width counts bytes per row; the
// kernels move whole rows and never look at pixels.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel::convert {

// Where the second field starts: right after the (height / 2) rows of the
// first field. For an even height this is byte width x height / 2; for an
// odd height the last row is not part of either field and stays unwritten.
constexpr std::size_t SecondFieldOffset(std::uint32_t width, std::uint32_t height) noexcept {
  return static_cast<std::size_t>(height / 2u) * width;
}

// Destination and source are distinct, non-overlapping buffers of width x
// height bytes. Row pairs are spread over the workers.
void DeinterlaceFields(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                       std::uint32_t height) noexcept;

// The same result in place, through a scratch copy of the image allocated
// for the call; false, with nothing written, when it cannot be allocated.
bool DeinterlaceFieldsInPlace(std::uint8_t* buffer, std::uint32_t width,
                              std::uint32_t height) noexcept;

}  // namespace ostrel::convert
