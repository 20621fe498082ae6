// Conventions shared by the per-source-format transforms and the bare-buffer
// conversions of both families.
//
// A route runs its checks in the documented order and stops at the first
// failure before touching the destination:
//   1. null destination or source (arguments 1 and 2);
//   2. the sizes and, for Bayer sources, the pattern (0..3 or 0xFFFFFFFF),
//      in the family's order: the main family tests the sizes first (its
//      Bayer sizes are non-zero and even), the older family the pattern
//      first and of the sizes only what the kernels cannot serve;
//   3. the output code: a code the family does not serve is "not served";
//   4. the row's own condition (main family: the bits used of the colour
//      word rows), then the kernel, whose false becomes the route's refusal.
// Same-format rows are copies (CopySameFormat8, MoveWords16), not kernels.
// Patterns reach the kernels as kernel pattern codes (KernelPatternCode).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "interface/status_policy.h"
#include "model/output_kernels.h"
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

// True when width x height pixels of bytesPerPixel bytes can be addressed
// (an empty image always can). Two overflow-checked products rather than
// divisions: every route tests this once or twice per call.
constexpr bool ImageBytesRepresentable(std::uint64_t width, std::uint64_t height,
                                       std::uint64_t bytesPerPixel) noexcept {
  std::size_t pixels = 0;
  std::size_t bytes = 0;
  return !__builtin_mul_overflow(width, height, &pixels) &&
         !__builtin_mul_overflow(pixels, bytesPerPixel, &bytes);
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

// The output codes each family serves of one source.
struct ServedCodes {
  model::OutputCodeSet main;
  model::OutputCodeSet legacy;

  static constexpr ServedCodes Both(model::OutputCodeSet codes) noexcept { return {codes, codes}; }
  template <class Family>
  constexpr model::OutputCodeSet Of() const noexcept {
    return Family::kIsMain ? main : legacy;
  }
};

// ---------------------------------------------------------------------------
// Bayer checks

inline constexpr std::uint32_t kPatternPosition = 5;  // the pattern of every Bayer export

// What one Bayer export asks of the sizes.
struct BayerRules {
  std::uint32_t mainMinWidth;  // main family: 2, or 4 for 12Packed to BGR24
  bool evenWidth;              // older family: rows of whole pixel pairs
  bool evenHeight;             // older family: two halves of whole row pairs
  // Main family: the widest pixel tested with the sizes; 0 when the route
  // tests each row's own pixel once the output code is known.
  std::uint64_t mainBytesPerPixel;
  std::uint64_t legacyBytesPerPixel;  // older family: the widest pixel, tested with the width
  Verdict mainBadPattern;             // main family's answer to a refused pattern
};

// The rules of a bare-buffer conversion (one kernel, one pixel size).
constexpr BayerRules BareBayerRules(std::uint32_t mainMinWidth, bool evenWidth, bool evenHeight,
                                    std::uint64_t bytesPerPixel) noexcept {
  return BayerRules{mainMinWidth, evenWidth,     evenHeight,
                    bytesPerPixel, bytesPerPixel, BadArgument(kPatternPosition)};
}

// The sizes of a Bayer export. Main family: non-zero and even, at least its
// width, addressable at its widest pixel. Older family: what the kernels
// need - the 2x2 cell, the parities of the rule - and an addressable image
// (else the width's fault).
template <class Family>
[[gnu::always_inline]] inline
Verdict CheckBayerSizes(const BayerRules& rules, std::uint32_t width,
                        std::uint32_t height) noexcept {
  if constexpr (Family::kIsMain) {
    if (!IsEvenNonZeroSize(width, height) || width < rules.mainMinWidth ||
        !ImageBytesRepresentable(width, height, rules.mainBytesPerPixel)) {
      return BadArgument(3);
    }
  } else {
    if (width < 2 || (rules.evenWidth && width % 2u != 0) ||
        !ImageBytesRepresentable(width, height, rules.legacyBytesPerPixel)) {
      return BadArgument(3);
    }
    if (height < 2 || (rules.evenHeight && height % 2u != 0)) return BadArgument(4);
  }
  return Done();
}

// Pointers, sizes and pattern of a Bayer export, in the family's order.
template <class Family>
[[gnu::always_inline]] inline
Verdict CheckBayer(const BayerRules& rules, const void* destination, const void* source,
                   std::uint32_t width, std::uint32_t height, std::uint32_t pattern) noexcept {
  if (destination == nullptr) return BadArgument(1);
  if (source == nullptr) return BadArgument(2);
  if constexpr (Family::kIsMain) {
    if (const Verdict sizes = CheckBayerSizes<Family>(rules, width, height); !sizes.IsDone()) {
      return sizes;
    }
    if (!IsAcceptedPattern(pattern)) return rules.mainBadPattern;
  } else {
    if (!IsAcceptedPattern(pattern)) return BadArgument(kPatternPosition);
    if (const Verdict sizes = CheckBayerSizes<Family>(rules, width, height); !sizes.IsDone()) {
      return sizes;
    }
  }
  return Done();
}

// ---------------------------------------------------------------------------
// Support matrices written as (code, kernel) rows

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

}  // namespace ostrel::interface
