// Checks and routing of the CYGM per-output transforms. The 3x3 route takes
// the row-table source as a template parameter so a test can make the
// allocation fail and see the status the export would return.
#pragma once

#include <cstddef>
#include <cstdint>

#include "convert/cygm_driver_impl.h"
#include "interface/transform_common.h"
#include "ostrel/status.h"
#include "ostrel/types.h"

namespace ostrel::interface {

// Destination bytes per pixel of the codes the CYGM transforms serve
// (0 MONO8 .. 6 YUV422); the widest for any other code.
constexpr std::uint64_t CygmBytesPerPixel(std::uint32_t code) noexcept {
  constexpr std::uint64_t kBytes[] = {1, 3, 4, 3, 4, 1, 2};
  return code < 7 ? kBytes[code] : 4;
}

// Null pointers and the size rule of each transform give -7. Sizes whose
// destination could not be addressed are refused the same way.
inline bool CygmBinnedSizeAccepted(std::uint32_t w, std::uint32_t h) noexcept {
  return w >= 4 && h >= 4 && w % 2 == 0 && h % 2 == 0;
}
inline bool CygmInterleavedSizeAccepted(std::uint32_t w, std::uint32_t h) noexcept {
  return w != 0 && h != 0 && w % 2 == 0 && h % 4 == 0;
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

// Codes 0..5; 3x3 has no YUV 4:2:2 output.
template <class RowTable>
inline constexpr CygmFallibleDriver kCygm3x3Drivers[] = {
    &convert::Cygm3x3Driver<convert::CygmMono8Out, RowTable>,
    &convert::Cygm3x3Driver<convert::CygmBgr24Out, RowTable>,
    &convert::Cygm3x3Driver<convert::CygmBgra32Out, RowTable>,
    &convert::Cygm3x3Driver<convert::CygmRgb24Out, RowTable>,
    &convert::Cygm3x3Driver<convert::CygmRgba32Out, RowTable>,
    &convert::Cygm3x3Driver<convert::CygmMono8Rec709Out, RowTable>};

inline OslErrorCode CheckCygmCall(const void* destination, const void* source, bool sizeAccepted,
                                  std::uint32_t w, std::uint32_t h, std::uint32_t code,
                                  std::uint32_t codes) noexcept {
  if (destination == nullptr || source == nullptr || !sizeAccepted) return OSL_ERR_BAD_PARAMETER;
  if (!ImageBytesRepresentable(w, h, CygmBytesPerPixel(code))) return OSL_ERR_BAD_PARAMETER;
  if (code >= codes) return OSL_ERR_NOT_IMPLEMENTED;
  return OSL_ERR_SUCCESS;
}

inline OslErrorCode RouteCygmBinned(std::uint8_t* destination, const std::uint8_t* source,
                                    std::uint32_t w, std::uint32_t h,
                                    std::uint32_t code) noexcept {
  const OslErrorCode status =
      CheckCygmCall(destination, source, CygmBinnedSizeAccepted(w, h), w, h, code, 7);
  if (status != OSL_ERR_SUCCESS) return status;
  kCygmBinnedDrivers[code](destination, source, w, h);
  return OSL_ERR_SUCCESS;
}

inline OslErrorCode RouteCygm2x2(std::uint8_t* destination, const std::uint8_t* source,
                                 std::uint32_t w, std::uint32_t h, std::uint32_t code) noexcept {
  const OslErrorCode status =
      CheckCygmCall(destination, source, CygmInterleavedSizeAccepted(w, h), w, h, code, 7);
  if (status != OSL_ERR_SUCCESS) return status;
  kCygm2x2Drivers[code](destination, source, w, h);
  return OSL_ERR_SUCCESS;
}

// A row table that cannot be allocated gives -14, nothing written.
template <class RowTable = convert::CygmHeapRowTable>
inline OslErrorCode RouteCygm3x3(std::uint8_t* destination, const std::uint8_t* source,
                                 std::uint32_t w, std::uint32_t h, std::uint32_t code) noexcept {
  const OslErrorCode status =
      CheckCygmCall(destination, source, CygmInterleavedSizeAccepted(w, h), w, h, code, 6);
  if (status != OSL_ERR_SUCCESS) return status;
  return kCygm3x3Drivers<RowTable>[code](destination, source, w, h) ? OSL_ERR_SUCCESS
                                                                     : OSL_ERR_RESOURCES;
}

}  // namespace ostrel::interface
