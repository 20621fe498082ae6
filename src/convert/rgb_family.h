// Converters from the 8-bit RGB-family sources (RGB8, BGR8, RGBA8, BGRA8) to
// the 8-bit outputs, on the per-pixel frame. Each returns true; a count of 0
// writes nothing. Same-layout pairs (RGB8 to RGB24, ...) have no converter:
// the transforms copy them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "pixel/byte_outputs.h"
#include "pixel/byte_shuffle_avx2.h"
#include "convert/luma_avx2.h"
#include "pixel/per_pixel.h"

namespace ostrel::convert {

// One pixel of kBytes bytes with R, G, B (and, when kAlpha, alpha at byte 3).
template <std::size_t kBytes, std::size_t kR, std::size_t kG, std::size_t kB, bool kAlpha>
struct ByteRgbSource {
  static constexpr std::size_t kElementBytes = kBytes;
  static constexpr std::size_t kPixelsPerElement = 1;
#if defined(__x86_64__) || defined(__i386__)
  // Three-byte pixels to three-byte pixels are a byte shuffle; luma outputs
  // take a 16-bit weighted sum of the gathered channels.
  template <class Output>
  __attribute__((target("avx2"))) std::size_t ConvertRunAvx2(std::uint8_t* out,
                                                             const std::uint8_t* in,
                                                             std::size_t elements) const noexcept {
    if constexpr (kBytes == 3 && ThreeByteLayout<Output>::kIs) {
      using L = ThreeByteLayout<Output>;
      return PermuteThreeBytePixelsAvx2<SourceOf(L::kROffset, L::kGOffset, 0),
                                        SourceOf(L::kROffset, L::kGOffset, 1),
                                        SourceOf(L::kROffset, L::kGOffset, 2)>(out, in, elements);
    } else if constexpr (LumaWeights<Output>::kIs) {
      using W = LumaWeights<Output>;
      return LumaRunAvx2<kBytes, kR, kG, kB, W::kR, W::kG, W::kB, W::kRound>(out, in, elements);
    } else {
      return 0;
    }
  }
#endif

  auto Decode(const std::uint8_t* e) const noexcept {
    if constexpr (kAlpha) {
      return PixelGroup<ColorAlphaPixel, 1>{{{e[kR], e[kG], e[kB], e[3]}}};
    } else {
      return PixelGroup<ColorPixel, 1>{{{e[kR], e[kG], e[kB]}}};
    }
  }

 private:
  // The source byte that lands at output byte j when R and G go to oR and oG
  // (and B to the remaining byte).
  static constexpr std::size_t SourceOf(std::size_t oR, std::size_t oG, std::size_t j) {
    return j == oR ? kR : j == oG ? kG : kB;
  }
};

using Rgb8Source = ByteRgbSource<3, 0, 1, 2, false>;
using Bgr8Source = ByteRgbSource<3, 2, 1, 0, false>;
using Rgba8Source = ByteRgbSource<4, 0, 1, 2, true>;
using Bgra8Source = ByteRgbSource<4, 2, 1, 0, true>;

using PixelConverter = bool (*)(std::uint8_t*, const std::uint8_t*, std::size_t) noexcept;

bool ConvertRgb8ToMono8(std::uint8_t* destination, const std::uint8_t* source,
                        std::size_t pixelCount) noexcept;
bool ConvertRgb8ToMono8Rec709(std::uint8_t* destination, const std::uint8_t* source,
                              std::size_t pixelCount) noexcept;
bool ConvertRgb8ToBgr24(std::uint8_t* destination, const std::uint8_t* source,
                        std::size_t pixelCount) noexcept;
bool ConvertRgb8ToBgra32(std::uint8_t* destination, const std::uint8_t* source,
                         std::size_t pixelCount) noexcept;
bool ConvertRgb8ToRgba32(std::uint8_t* destination, const std::uint8_t* source,
                         std::size_t pixelCount) noexcept;

bool ConvertBgr8ToMono8(std::uint8_t* destination, const std::uint8_t* source,
                        std::size_t pixelCount) noexcept;
bool ConvertBgr8ToMono8Rec709(std::uint8_t* destination, const std::uint8_t* source,
                              std::size_t pixelCount) noexcept;
bool ConvertBgr8ToRgb24(std::uint8_t* destination, const std::uint8_t* source,
                        std::size_t pixelCount) noexcept;
bool ConvertBgr8ToBgra32(std::uint8_t* destination, const std::uint8_t* source,
                         std::size_t pixelCount) noexcept;
bool ConvertBgr8ToRgba32(std::uint8_t* destination, const std::uint8_t* source,
                         std::size_t pixelCount) noexcept;

bool ConvertRgba8ToMono8(std::uint8_t* destination, const std::uint8_t* source,
                         std::size_t pixelCount) noexcept;
bool ConvertRgba8ToMono8Rec709(std::uint8_t* destination, const std::uint8_t* source,
                               std::size_t pixelCount) noexcept;
bool ConvertRgba8ToBgr24(std::uint8_t* destination, const std::uint8_t* source,
                         std::size_t pixelCount) noexcept;
bool ConvertRgba8ToRgb24(std::uint8_t* destination, const std::uint8_t* source,
                         std::size_t pixelCount) noexcept;
bool ConvertRgba8ToBgra32(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;

bool ConvertBgra8ToMono8(std::uint8_t* destination, const std::uint8_t* source,
                         std::size_t pixelCount) noexcept;
bool ConvertBgra8ToMono8Rec709(std::uint8_t* destination, const std::uint8_t* source,
                               std::size_t pixelCount) noexcept;
bool ConvertBgra8ToBgr24(std::uint8_t* destination, const std::uint8_t* source,
                         std::size_t pixelCount) noexcept;
bool ConvertBgra8ToRgb24(std::uint8_t* destination, const std::uint8_t* source,
                         std::size_t pixelCount) noexcept;
bool ConvertBgra8ToRgba32(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;

// Bare-buffer kernels.
// The bytes of ConvertRgb8ToBgr24.
bool ConvertRgb8ToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                               std::size_t pixelCount) noexcept;
// trunc((0.21 R + 0.72 G) + 0.07 B) in double precision: 0..254, grey v
// gives v - 1 for some v (white gives 254).
bool ConvertRgb8ToMono8Rec709_Direct(std::uint8_t* destination, const std::uint8_t* source,
                                     std::size_t pixelCount) noexcept;

}  // namespace ostrel::convert
