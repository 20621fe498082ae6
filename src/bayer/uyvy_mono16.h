// The output stage of the chroma-filtered drivers: YUV 4:2:2 (U, Y0, V, Y1)
// pairs to the 8-bit outputs, and to 16-bit mono words for MONO16 and
// MONO16_REC709.
//
// Each pixel is decoded to clamped R, G, B exactly as the YUV 4:2:2
// converters do. A mono word is the 8-bit luma zero-extended, little-endian
// (0..255, not scaled). An odd last pixel is not written. Each returns true.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/byte_outputs.h"
#include "pixel/per_pixel.h"
#include "pixel/yuv_sources.h"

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

// The bytes of the YUV 4:2:2 converter to the same 8-bit output.
template <class Output>
bool ConvertUyvyTo(std::uint8_t* destination, const std::uint8_t* source,
                   std::size_t pixelCount) noexcept {
  return convert::ConvertPerPixel<convert::Yuv422Source, Output>(destination, source, pixelCount);
}

bool ConvertUyvyToMono16(std::uint8_t* destination, const std::uint8_t* source,
                         std::size_t pixelCount) noexcept;
bool ConvertUyvyToMono16Rec709(std::uint8_t* destination, const std::uint8_t* source,
                               std::size_t pixelCount) noexcept;

}  // namespace ostrel::bayer
