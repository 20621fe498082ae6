// A pixel's colours at a source's scale, as a demosaic cell or a decoded
// sample gives them, and the small steps every output takes from them.
#pragma once

#include <cstdint>

namespace ostrel::pixel {

// Red, green and blue at the source's scale (8: 0..255, 16: 0..65535).
struct Rgb {
  std::uint32_t r;
  std::uint32_t g;
  std::uint32_t b;
};

// (wR R + wG G + wB B + round) >> shift; at most 256 x 65535 + 128 < 2^25.
template <class Weights, int kShift>
constexpr std::uint32_t Luma(Rgb v) noexcept {
  return (Weights::kR * v.r + Weights::kG * v.g + Weights::kB * v.b + Weights::kRound) >> kShift;
}

// Value at scale kScaleBits cut to its top 8 bits.
template <int kScaleBits>
constexpr std::uint8_t TopByte(std::uint32_t v) noexcept {
  static_assert(kScaleBits >= 8 && kScaleBits <= 16, "scale 8..16");
  return static_cast<std::uint8_t>(v >> (kScaleBits - 8));
}

inline void PutWordLe(std::uint8_t* p, std::uint32_t word) noexcept {
  p[0] = static_cast<std::uint8_t>(word);
  p[1] = static_cast<std::uint8_t>(word >> 8);
}

}  // namespace ostrel::pixel
