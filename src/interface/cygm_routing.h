// Checks and routing of the CYGM per-output transforms of both families, and
// the size rule the bare-buffer CYGM conversions share with them. The 3x3
// drivers take the row-table source as a template parameter so a test can
// make the allocation fail and see the status the export would return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>

#include "convert/cygm_driver_impl.h"
#include "interface/status_policy.h"
#include "interface/transform_common.h"
#include "ostrel/status.h"
#include "ostrel/types.h"

namespace ostrel::interface {

// A size rule: width at least minWidth (and even where evenWidth), and an
// image of the given pixel size that can be addressed, as argument 3;
// height at least minHeight and a multiple of heightStep as argument 4.
struct CygmRules {
  std::uint32_t minWidth;
  bool evenWidth;
  std::uint32_t minHeight;
  std::uint32_t heightStep;
};

inline Verdict CheckCygmSizes(const CygmRules& rules, std::uint32_t width, std::uint32_t height,
                              std::uint64_t bytesPerPixel) noexcept {
  if (width < rules.minWidth || (rules.evenWidth && width % 2u != 0) ||
      !ImageBytesRepresentable(width, height, bytesPerPixel)) {
    return BadArgument(3);
  }
  if (height < rules.minHeight || height % rules.heightStep != 0) return BadArgument(4);
  return Done();
}

// The per-output transforms' sizes, the same in both families: binned,
// width and height even and >= 4; interleaved, width even and non-zero,
// height a non-zero multiple of 4.
inline constexpr CygmRules kCygmBinnedRules{4, true, 4, 2};
inline constexpr CygmRules kCygmInterleavedRules{2, true, 4, 4};

// Destination bytes per pixel of the codes the CYGM transforms serve
// (0 MONO8 .. 6 YUV422); the widest for any other code.
constexpr std::uint64_t CygmBytesPerPixel(std::uint32_t code) noexcept {
  constexpr std::uint64_t kBytes[] = {1, 3, 4, 3, 4, 1, 2};
  return code < std::size(kBytes) ? kBytes[code] : 4;
}

using CygmDriver = void (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t,
                            std::uint32_t) noexcept;
using CygmFallibleDriver = bool (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t,
                                    std::uint32_t) noexcept;

// Drivers in output-code order 0..6.
inline constexpr CygmDriver kCygmBinnedDrivers[] = {
    convert::CygmBinnedToMono8,  convert::CygmBinnedToBgr24,       convert::CygmBinnedToBgra32,
    convert::CygmBinnedToRgb24,  convert::CygmBinnedToRgba32,      convert::CygmBinnedToMono8Rec709,
    convert::CygmBinnedToYuv422};
inline constexpr CygmDriver kCygm2x2Drivers[] = {
    convert::Cygm2x2ToMono8,  convert::Cygm2x2ToBgr24,       convert::Cygm2x2ToBgra32,
    convert::Cygm2x2ToRgb24,  convert::Cygm2x2ToRgba32,      convert::Cygm2x2ToMono8Rec709,
    convert::Cygm2x2ToYuv422};

// Codes 0..5; 3x3 has no YUV 4:2:2 output. A row table that cannot be
// allocated is out of memory, nothing written.
template <class RowTable>
inline constexpr CygmFallibleDriver kCygm3x3Drivers[] = {
    &convert::Cygm3x3Driver<convert::CygmMono8Out, RowTable>,
    &convert::Cygm3x3Driver<convert::CygmBgr24Out, RowTable>,
    &convert::Cygm3x3Driver<convert::CygmBgra32Out, RowTable>,
    &convert::Cygm3x3Driver<convert::CygmRgb24Out, RowTable>,
    &convert::Cygm3x3Driver<convert::CygmRgba32Out, RowTable>,
    &convert::Cygm3x3Driver<convert::CygmMono8Rec709Out, RowTable>};

// Pointers, sizes (the main family tests the addressable size of the
// code's pixel, the older family that of the widest), the output code, the
// driver.
template <class Family, class Driver, std::size_t kCodes>
[[gnu::always_inline]] inline
Verdict RouteCygmTransform(const Driver (&drivers)[kCodes], const CygmRules& rules,
                           std::uint8_t* destination, const std::uint8_t* source,
                           std::uint32_t width, std::uint32_t height, std::uint32_t code) noexcept {
  if (destination == nullptr) return BadArgument(1);
  if (source == nullptr) return BadArgument(2);
  const std::uint64_t bytesPerPixel = Family::kIsMain ? CygmBytesPerPixel(code) : 4;
  if (const Verdict sizes = CheckCygmSizes(rules, width, height, bytesPerPixel);
      !sizes.IsDone()) {
    return sizes;
  }
  if (code >= kCodes) return NotServed();
  if constexpr (std::is_same_v<Driver, CygmFallibleDriver>) {
    return FromDriver(drivers[code](destination, source, width, height));
  } else {
    drivers[code](destination, source, width, height);
    return Done();
  }
}

template <class Family>
Verdict RouteCygmBinned(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                        std::uint32_t height, std::uint32_t code) noexcept {
  return RouteCygmTransform<Family>(kCygmBinnedDrivers, kCygmBinnedRules, destination, source,
                                    width, height, code);
}

template <class Family>
Verdict RouteCygm2x2(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                     std::uint32_t height, std::uint32_t code) noexcept {
  return RouteCygmTransform<Family>(kCygm2x2Drivers, kCygmInterleavedRules, destination, source,
                                    width, height, code);
}

template <class Family, class RowTable = convert::CygmHeapRowTable>
Verdict RouteCygm3x3(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                     std::uint32_t height, std::uint32_t code) noexcept {
  return RouteCygmTransform<Family>(kCygm3x3Drivers<RowTable>, kCygmInterleavedRules,
                                    destination, source, width, height, code);
}

}  // namespace ostrel::interface
