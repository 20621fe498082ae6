// The Raw16Ex kernels: the 2x2 engine over the 16-bit word sources of one
// byte order and shift. The 8-bit outputs read the high byte of every
// normalised sample (each sample is cut before the greens are averaged), the
// word outputs the whole 16-bit value. The last column repeats the column
// before it (all bytes of the pixel, a fourth channel included) and the last
// row the row before it; any width and height of at least 2 are served.
//
// Included only by the demosaic2x2_raw16ex_*.cpp files that instantiate the
// families.
#pragma once

#include <cstdint>

#include "bayer/demosaic2x2.h"
#include "bayer/demosaic2x2_raw16ex.h"
#include "bayer/demosaic2x2_table.h"
#include "pixel/raw16_source.h"
#include "pixel/shift_table.h"

namespace ostrel::bayer {

// One (output, byte order, shift) combination. Only bit 0 (column of red)
// and bit 1 (row of red) of the pattern code are read, so every code names
// one of the four layouts and the image is always fully written. An image
// narrower or lower than two pixels has no 2x2 cell: the kernel then writes
// nothing and returns false.
template <std::uint32_t kCode, ByteOrder Order, unsigned Shift>
bool Demosaic2x2Raw16To(std::uint8_t* destination, const std::uint8_t* source,
                        std::uint32_t width, std::uint32_t height,
                        std::uint32_t pattern) noexcept {
  if (width < 2 || height < 2) return false;
  using Family = Demosaic2x2Family<pixel::Raw16TopByteSource<Order, Shift>, CopyLastPixel,
                                   pixel::Raw16Source<Order, Shift>>;
  Family::template Run<kCode>(destination, source, width, height, pattern);
  return true;
}

// The kernels of one output and byte order, indexed by shift.
template <std::uint32_t kCode, ByteOrder Order>
struct Raw16Members {
  using Launcher = Raw16Launcher;
  template <unsigned Shift>
  static constexpr Launcher At() {
    return &Demosaic2x2Raw16To<kCode, Order, Shift>;
  }
};

template <std::uint32_t kCode, ByteOrder Order>
bool DispatchDemosaic2x2Raw16To(std::uint8_t* destination, const std::uint8_t* source,
                                std::uint32_t width, std::uint32_t height,
                                std::uint32_t pattern, std::uint32_t shift) {
  static_assert(IsRaw16ExCode(kCode), "a Raw16Ex output code");
  return pixel::DispatchByShift<Raw16Members<kCode, Order>>(shift, destination, source, width,
                                                            height, pattern);
}

}  // namespace ostrel::bayer

// Instantiates both byte-order dispatchers of one output code, and with
// them its twelve kernels.
#define OSTREL_INSTANTIATE_RAW16EX(code)                                                        \
  template bool ostrel::bayer::DispatchDemosaic2x2Raw16To<code, ostrel::bayer::ByteOrder::Le>( \
      std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t,          \
      std::uint32_t);                                                                           \
  template bool ostrel::bayer::DispatchDemosaic2x2Raw16To<code, ostrel::bayer::ByteOrder::Be>( \
      std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t,          \
      std::uint32_t)
