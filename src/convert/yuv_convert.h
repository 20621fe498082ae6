// Converters from the packed YUV sources (4:4:4 U,Y,V; 4:2:2 U,Y0,V,Y1;
// 4:1:1 U,Y0,Y1,V,Y2,Y3) to the 8-bit outputs, on the per-pixel frame with
// one element (pixel, pair or group of four) as the work unit. Every pixel is
// decoded with the packed-table decode; the chroma offsets are looked up once
// per element. Mono outputs are the integer luma of the clamped R, G, B, not
// the Y byte. Pixels beyond the last whole element are not written. Each
// returns true.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/yuv_sources.h"

namespace ostrel::convert {

bool ConvertYuv444ToMono8(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv444ToMono8Rec709(std::uint8_t* destination, const std::uint8_t* source,
                                std::size_t pixelCount) noexcept;
bool ConvertYuv444ToBgr24(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv444ToRgb24(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv444ToBgra32(std::uint8_t* destination, const std::uint8_t* source,
                           std::size_t pixelCount) noexcept;
bool ConvertYuv444ToRgba32(std::uint8_t* destination, const std::uint8_t* source,
                           std::size_t pixelCount) noexcept;

bool ConvertYuv422ToMono8(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv422ToMono8Rec709(std::uint8_t* destination, const std::uint8_t* source,
                                std::size_t pixelCount) noexcept;
bool ConvertYuv422ToBgr24(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv422ToRgb24(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv422ToBgra32(std::uint8_t* destination, const std::uint8_t* source,
                           std::size_t pixelCount) noexcept;
bool ConvertYuv422ToRgba32(std::uint8_t* destination, const std::uint8_t* source,
                           std::size_t pixelCount) noexcept;

bool ConvertYuv411ToMono8(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv411ToMono8Rec709(std::uint8_t* destination, const std::uint8_t* source,
                                std::size_t pixelCount) noexcept;
bool ConvertYuv411ToBgr24(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv411ToRgb24(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv411ToBgra32(std::uint8_t* destination, const std::uint8_t* source,
                           std::size_t pixelCount) noexcept;
bool ConvertYuv411ToRgba32(std::uint8_t* destination, const std::uint8_t* source,
                           std::size_t pixelCount) noexcept;

// Bare-buffer kernels: the bytes of ConvertYuv422ToBgr24 / ConvertYuv411ToBgr24.
bool ConvertYuv422ToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                                 std::size_t pixelCount) noexcept;
bool ConvertYuv411ToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                                 std::size_t pixelCount) noexcept;

}  // namespace ostrel::convert
