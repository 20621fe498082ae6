// Output traits of the 2x2 engine for outputs with one 16-bit word per
// channel (BGR48/RGB48, BGRA16/RGBA16, 10- and 12-bit colour and mono).
//
// Values arrive at 16-bit scale. A d-bit output takes the value shifted
// right by kShift = 16 - d at the very end: the luma is formed at 16-bit
// scale, its rounding term and the half bit of green act before the shift.
// Words are written little-endian, right-aligned; a fourth word is never
// written.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bayer/demosaic2x2.h"

namespace ostrel::bayer {

template <std::size_t kWords, std::size_t kOffR, std::size_t kOffG, std::size_t kOffB, int kShift>
struct ColourWordsOut {
  static_assert(kShift >= 0 && kShift < 16, "final shift of a 16-bit word");
  static constexpr std::size_t kBytesPerPixel = kWords * 2u;
  static constexpr std::uint32_t kStoredChannels = kWords, kSignificantBits = 16 - kShift;
  static constexpr bool kWritesPairs = false;
  template <int kScaleBits>
  void Write(std::uint8_t* pixel, Rgb v) const noexcept {
    static_assert(kScaleBits == 16, "word outputs take 16-bit-scale values");
    PutWordLe(pixel + 2u * kOffR, v.r >> kShift);
    PutWordLe(pixel + 2u * kOffG, v.g >> kShift);
    PutWordLe(pixel + 2u * kOffB, v.b >> kShift);
  }
};

// Luma word: ((weighted sum + round) >> 8) >> kShift.
template <class Weights, int kShift>
struct MonoWordOut {
  static_assert(kShift >= 0 && kShift < 16, "final shift of a 16-bit word");
  static constexpr std::size_t kBytesPerPixel = 2;
  static constexpr std::uint32_t kStoredChannels = 1, kSignificantBits = 16 - kShift;
  static constexpr bool kWritesPairs = false;
  template <int kScaleBits>
  void Write(std::uint8_t* pixel, Rgb v) const noexcept {
    static_assert(kScaleBits == 16, "word outputs take 16-bit-scale values");
    PutWordLe(pixel, Luma<Weights, 8>(v) >> kShift);
  }
};

template <int kShift>
using BgrWordsOut = ColourWordsOut<3, 2, 1, 0, kShift>;
template <int kShift>
using RgbWordsOut = ColourWordsOut<3, 0, 1, 2, kShift>;
template <int kShift>
using BgraWordsOut = ColourWordsOut<4, 2, 1, 0, kShift>;
template <int kShift>
using RgbaWordsOut = ColourWordsOut<4, 0, 1, 2, kShift>;
using Mono10Rec601Out = MonoWordOut<Rec601, 6>;
using Mono10Rec709Out = MonoWordOut<Rec709, 6>;
using Mono12Rec601Out = MonoWordOut<Rec601, 4>;
using Mono12Rec709Out = MonoWordOut<Rec709, 4>;

}  // namespace ostrel::bayer
