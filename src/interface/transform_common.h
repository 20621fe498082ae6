// Conventions shared by every per-source-format transform.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "ostrel/types.h"

namespace ostrel::interface {

// Descriptor pattern -> kernel pattern code (2 x row of red + column of red).
// Descriptors number GB as 1 and GR as 2, the kernels the other way round;
// every other value, 0xFFFFFFFF included, passes unchanged.
constexpr std::uint32_t KernelPatternCode(std::uint32_t pattern) noexcept {
  return pattern == 1u ? 2u : pattern == 2u ? 1u : pattern;
}

// Patterns a Bayer transform accepts.
constexpr bool IsAcceptedPattern(std::uint32_t pattern) noexcept {
  return pattern <= 3u || pattern == OSL_BAYER_ANY;
}

// Bayer sizes: both non-zero and even.
constexpr bool IsEvenNonZeroSize(std::uint32_t width, std::uint32_t height) noexcept {
  return width != 0 && height != 0 && (width % 2u) == 0 && (height % 2u) == 0;
}

// True when width x height pixels of bytesPerPixel bytes can be addressed.
constexpr bool ImageBytesRepresentable(std::uint64_t width, std::uint64_t height,
                                       std::uint64_t bytesPerPixel) noexcept {
  const std::uint64_t limit = std::numeric_limits<std::size_t>::max();
  if (width == 0 || height == 0 || bytesPerPixel == 0) return true;
  if (width > limit / height) return false;
  return width * height <= limit / bytesPerPixel;
}

// Same-format copy of the 8-bit RGB family: nothing to do in place.
inline void CopySameFormat8(void* destination, const void* source, std::size_t bytes) noexcept {
  if (destination != source) std::memcpy(destination, source, bytes);
}

// Same-format copy of 16-bit mono: overlap-safe, also when the pointers match.
inline void MoveWords16(void* destination, const void* source, std::size_t count) noexcept {
  std::memmove(destination, source, count * 2u);
}

}  // namespace ostrel::interface
