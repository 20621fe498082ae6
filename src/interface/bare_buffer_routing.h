// Routing of the bare-buffer conversions, shared by both families.
//
// A route checks the arguments in the documented order, calls one kernel and
// answers a Verdict (status_policy.h); each family turns it into its own
// status. Where the families check differently the route is a template over
// the family:
// - the main family refuses sizes a kernel cannot take (-7 for any bad
//   argument);
// - the older family tests pointers, the pattern, flags and shifts, and of
//   the sizes only what the kernel cannot serve: a Bayer width below 2 (or
//   odd where rows hold whole pixel pairs) as argument 3, a height below 2
//   (or odd where the image is filtered in two halves of whole row pairs)
//   as argument 4.
// Positions are 1-based within each export's argument list; the older
// family's status for argument N is 0x88000001 + N, so the pattern (always
// the fifth argument of a Bayer export) gives 0x88000006 and a refused
// record 0x88000007.
#pragma once

#include <cstdint>

#include "bayer/kind_dispatch.h"
#include "interface/status_policy.h"
#include "interface/transform_common.h"

namespace ostrel::interface::bare {

inline constexpr std::uint32_t kPatternPosition = 5;
inline constexpr std::uint32_t kRecordPosition = 6;  // the record status of every _CC export
inline constexpr std::uint32_t kLegacyShiftPosition = 6;

// Size rules of one Bayer export.
struct BayerRules {
  std::uint32_t mainMinWidth;       // 2, or 4 for 12Packed to BGR24
  bool evenWidth;                   // rows of whole pairs (12Packed, 3x3, chroma-filtered)
  bool evenHeight;                  // two halves of whole row pairs (chroma-filtered)
  std::uint64_t largestBytesPerPixel;  // of the source site and the output pixel
};

inline constexpr BayerRules kBayerAnyWidth{2, false, false, 3};
inline constexpr BayerRules kBayerWords{2, false, false, 6};
inline constexpr BayerRules kBayerPairs{2, true, false, 3};
inline constexpr BayerRules kBayerPackedWords{2, true, false, 6};
inline constexpr BayerRules kBayerHalfImages{2, true, true, 3};

// Pointers, sizes and pattern of a Bayer export.
template <class Family>
Verdict CheckBayer(const BayerRules& rules, const void* destination, const void* source,
                   std::uint32_t width, std::uint32_t height, std::uint32_t pattern) noexcept {
  if (destination == nullptr) return BadArgument(1);
  if (source == nullptr) return BadArgument(2);
  const bool addressable = ImageBytesRepresentable(width, height, rules.largestBytesPerPixel);
  if constexpr (Family::kIsMain) {
    if (!IsEvenNonZeroSize(width, height) || width < rules.mainMinWidth || !addressable) {
      return BadArgument(3);
    }
    if (!IsAcceptedPattern(pattern)) return BadArgument(kPatternPosition);
  } else {
    if (!IsAcceptedPattern(pattern)) return BadArgument(kPatternPosition);
    if (width < 2 || (rules.evenWidth && width % 2u != 0) || !addressable) return BadArgument(3);
    if (height < 2 || (rules.evenHeight && height % 2u != 0)) return BadArgument(4);
  }
  return Done();
}

// Runs kernel(destination, source, width, height, kernelPattern) once the
// checks pass; the kernel's own answer (a Verdict) is the route's.
template <class Family, class Kernel>
Verdict RouteBayer(const BayerRules& rules, void* destination, const void* source,
                   std::uint32_t width, std::uint32_t height, std::uint32_t pattern,
                   const Kernel& kernel) noexcept {
  const Verdict checked = CheckBayer<Family>(rules, destination, source, width, height, pattern);
  if (!checked.IsDone()) return checked;
  return kernel(static_cast<std::uint8_t*>(destination), static_cast<const std::uint8_t*>(source),
                width, height, KernelPatternCode(pattern));
}

// The answer of a kind dispatcher: a refused record (unknown or unsuitable
// kind) is the record argument's fault; anything else is done.
constexpr Verdict FromDispatch(std::int32_t result) noexcept {
  return bayer::RefusesRecord(result) ? BadArgument(kRecordPosition) : Done();
}

}  // namespace ostrel::interface::bare
