// Stage 1 of the chroma-filtered drivers: a 2x2 demosaic of 8-bit Bayer into
// full-range Y, Cb, Cr bytes per pixel (3 bytes per pixel, rows packed).
#pragma once

#include <cstddef>
#include <cstdint>

#include "bayer/demosaic2x2.h"

namespace ostrel::bayer {

struct FullRangeYCbCr {
  std::uint8_t y;
  std::uint8_t cb;
  std::uint8_t cr;
};

// Full-range BT.601 with integer weights and flooring shifts. The Cb and Cr
// sums lie within -32640..32640; every result lies in 0..255, and a grey
// pixel gives Y = its value and Cb = Cr = 128.
constexpr FullRangeYCbCr RgbToFullRangeYCbCr(std::int32_t r, std::int32_t g,
                                             std::int32_t b) noexcept {
  return FullRangeYCbCr{static_cast<std::uint8_t>((77 * r + 150 * g + 29 * b) >> 8),
                        static_cast<std::uint8_t>(((128 * b - 85 * g - 43 * r) >> 8) + 128),
                        static_cast<std::uint8_t>(((128 * r - 107 * g - 21 * b) >> 8) + 128)};
}

// Output traits of the 2x2 engine for stage 1 (8-bit sources only).
struct FullRangeYcbcrOut {
  static constexpr std::size_t kBytesPerPixel = 3;
  static constexpr bool kWritesPairs = false;
  template <int kScaleBits>
  void Write(std::uint8_t* pixel, Rgb v) const noexcept {
    static_assert(kScaleBits == 8, "full-range Y,Cb,Cr is made from 8-bit sites");
    const FullRangeYCbCr c = RgbToFullRangeYCbCr(static_cast<std::int32_t>(v.r),
                                                 static_cast<std::int32_t>(v.g),
                                                 static_cast<std::int32_t>(v.b));
    pixel[0] = c.y;
    pixel[1] = c.cb;
    pixel[2] = c.cr;
  }
};

// Every pixel of a width x height mosaic from its 2x2 cell, the last column
// and row copies of their neighbours. Pattern code 0xFFFFFFFF computes as 3.
void Demosaic2x2Raw8ToYuv444Pixels(std::uint8_t* ycbcr, const std::uint8_t* source,
                                   std::uint32_t width, std::uint32_t height,
                                   std::uint32_t patternCode) noexcept;

}  // namespace ostrel::bayer
