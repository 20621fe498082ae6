// Conventions shared by every per-source-format transform.
//
// Every transform runs the same steps, in this order, and stops at the
// first failure before touching the destination:
//   1. null destination or source: -7;
//   2. the family's size checks: -7 (Bayer: width and height non-zero and
//      even; and for every family, a byte size that cannot be addressed);
//   3. Bayer families: the pattern (0..3 or 0xFFFFFFFF), -7, then mapped to
//      the kernel pattern code;
//   4. the output code picks a row of the transform's support matrix; a
//      code with no row (or whose row condition fails) gives -17;
//   5. the row's kernel runs; its result becomes 0 (or -1 on a false
//      result, for transforms that report kernel failure).
// Same-format rows are copies (CopySameFormat8, MoveWords16), not kernels.
//
// A Bayer transform is then a few lines:
//   BayerArguments args;
//   if (auto s = CheckBayerArguments(dst, src, w, h, pattern, kLargestBytesPerPixel, &args))
//     return s;
//   const auto kernel = kMatrix.Find(code);
//   if (kernel == nullptr) return OSL_ERR_NOT_IMPLEMENTED;
//   kernel(args.destination, args.source, args.width, args.height, args.pattern);
//   return OSL_ERR_SUCCESS;
// wrapped in GuardMain (guard.h) so no exception leaves the export.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "ostrel/status.h"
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

// True when width x height fits the 32-bit pixel count the transform entry
// hands on; every route of the entry refuses a larger image.
constexpr bool PixelCountFits32(std::uint32_t width, std::uint32_t height) noexcept {
  return std::uint64_t{width} * height <= std::numeric_limits<std::uint32_t>::max();
}

// Same-format copy of the 8-bit RGB family: nothing to do in place.
inline void CopySameFormat8(void* destination, const void* source, std::size_t bytes) noexcept {
  if (destination != source) std::memcpy(destination, source, bytes);
}

// Same-format copy of 16-bit mono: overlap-safe, also when the pointers match.
inline void MoveWords16(void* destination, const void* source, std::size_t count) noexcept {
  std::memmove(destination, source, count * 2u);
}

// The arguments a Bayer kernel receives once the checks have passed.
struct BayerArguments {
  std::uint8_t* destination;
  const std::uint8_t* source;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t pattern;  // kernel pattern code
};

// Steps 1 to 3 of a Bayer transform. largestBytesPerPixel is the larger of
// the source's bytes per site and the widest output of the transform's
// matrix (rounded up), so that no buffer size a kernel forms can wrap.
// On success fills *arguments and returns 0.
inline OslErrorCode CheckBayerArguments(void* destination, const void* source, std::uint32_t width,
                                        std::uint32_t height, std::uint32_t pattern,
                                        std::uint64_t largestBytesPerPixel,
                                        BayerArguments* arguments) noexcept {
  if (destination == nullptr || source == nullptr) return OSL_ERR_BAD_PARAMETER;
  if (!IsEvenNonZeroSize(width, height)) return OSL_ERR_BAD_PARAMETER;
  if (!ImageBytesRepresentable(width, height, largestBytesPerPixel)) return OSL_ERR_BAD_PARAMETER;
  if (!IsAcceptedPattern(pattern)) return OSL_ERR_BAD_PARAMETER;
  *arguments = BayerArguments{static_cast<std::uint8_t*>(destination),
                              static_cast<const std::uint8_t*>(source), width, height,
                              KernelPatternCode(pattern)};
  return OSL_ERR_SUCCESS;
}

// A transform's support matrix: output code -> kernel, null where the
// transform does not serve the code. Built from (code, kernel) rows:
//   constexpr auto kMatrix = MakeSupportMatrix<Kernel, 9>({{{0, &A}, {1, &B}}});
template <class Kernel, std::size_t kCodes>
struct SupportMatrix {
  std::array<Kernel, kCodes> rows{};
  constexpr Kernel Find(std::uint32_t code) const noexcept {
    return code < kCodes ? rows[code] : nullptr;
  }
};

template <class Kernel, std::size_t kCodes, std::size_t kRows>
constexpr SupportMatrix<Kernel, kCodes> MakeSupportMatrix(
    const std::pair<std::uint32_t, Kernel> (&rows)[kRows]) noexcept {
  SupportMatrix<Kernel, kCodes> matrix{};
  for (const auto& row : rows) matrix.rows[row.first] = row.second;
  return matrix;
}

// Result of a kernel that reports failure: true 0, false -1.
constexpr OslErrorCode KernelResult(bool ok) noexcept {
  return ok ? OSL_ERR_SUCCESS : OSL_ERR_INTERNAL_FAULT;
}

}  // namespace ostrel::interface
