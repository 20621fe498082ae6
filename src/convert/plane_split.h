// Plane splitters: a packed source image into separate red, green and blue
// planes of one byte per pixel and, in the variants with luma, a luma plane
// that may be null (then no luma is written). Pixel i of every plane is at
// offset i. The work unit is one source element (a YUV 4:4:4 or RGB8 pixel,
// a 4:2:2 pair, a 4:1:1 group of four); pixels beyond the last whole element
// are not written. Elements are spread over the workers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel::convert {

// The YUV 4:4:4 and 4:1:1 splitters use the byte-table decode, the 4:2:2
// ones the packed-table decode. RGB8 copies its channels; its luma is the
// truncation of (0.587 G + 0.299 R) + 0.114 B in double precision.
void SplitPlanesYuv444(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                       const std::uint8_t* source, std::uint32_t width,
                       std::uint32_t height) noexcept;
void SplitPlanesYuv422(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                       const std::uint8_t* source, std::uint32_t width,
                       std::uint32_t height) noexcept;
void SplitPlanesYuv411(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                       const std::uint8_t* source, std::uint32_t width,
                       std::uint32_t height) noexcept;

void SplitPlanesYuv444WithY(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                            std::uint8_t* luma, const std::uint8_t* source, std::uint32_t width,
                            std::uint32_t height) noexcept;
void SplitPlanesYuv422WithY(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                            std::uint8_t* luma, const std::uint8_t* source, std::uint32_t width,
                            std::uint32_t height) noexcept;
void SplitPlanesYuv411WithY(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                            std::uint8_t* luma, const std::uint8_t* source, std::uint32_t width,
                            std::uint32_t height) noexcept;
void SplitPlanesRgb8WithY(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                          std::uint8_t* luma, const std::uint8_t* source, std::uint32_t width,
                          std::uint32_t height) noexcept;

}  // namespace ostrel::convert
