// YUV 4:2:2 (U, Y0, V, Y1) pairs to 16-bit mono words: the output stage of
// the chroma-filtered drivers for MONO16 and MONO16_REC709.
//
// Each pixel is decoded to clamped R, G, B exactly as the YUV 4:2:2
// converters do, and its word is the 8-bit luma zero-extended, little-endian
// (0..255, not scaled). An odd last pixel is not written. Returns true.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/byte_outputs.h"
#include "convert/per_pixel.h"

namespace ostrel::bayer {

// A 16-bit little-endian word holding the luma byte of an 8-bit luma output.
template <class Luma8Out>
struct ZeroExtendedLumaOut : convert::PixelByPixel<ZeroExtendedLumaOut<Luma8Out>> {
  static_assert(Luma8Out::kBytesPerPixel == 1, "an 8-bit luma output");
  static constexpr std::size_t kBytesPerPixel = 2;
  template <class Pixel>
  static void Put(std::uint8_t* pixel, const Pixel& p) noexcept {
    Luma8Out::Put(pixel, p);
    pixel[1] = 0;
  }
};

bool ConvertUyvyToMono16(std::uint8_t* destination, const std::uint8_t* source,
                         std::size_t pixelCount) noexcept;
bool ConvertUyvyToMono16Rec709(std::uint8_t* destination, const std::uint8_t* source,
                               std::size_t pixelCount) noexcept;

}  // namespace ostrel::bayer
