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

inline constexpr std::uint32_t kRecordPosition = 6;  // the record status of every _CC export
inline constexpr std::uint32_t kLegacyShiftPosition = 6;

inline constexpr BayerRules kBayerAnyWidth = BareBayerRules(2, false, false, 3);
inline constexpr BayerRules kBayerWords = BareBayerRules(2, false, false, 6);
inline constexpr BayerRules kBayerPairs = BareBayerRules(2, true, false, 3);
inline constexpr BayerRules kBayerPackedWords = BareBayerRules(2, true, false, 6);
inline constexpr BayerRules kBayerHalfImages = BareBayerRules(2, true, true, 3);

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
