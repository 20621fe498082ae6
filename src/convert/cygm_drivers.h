// Drivers of the complementary-colour (CYGM) mosaic conversions: one frame of
// two stored fields to one destination image.
//
// The source holds w x h one-byte samples as two fields of h/2 rows each, the
// first field first. Image row 2i is row i of the second field and image row
// 2i+1 row i of the first. The destination gets h packed rows of w pixels.
//
// Every output row follows one rule, whatever the size: the binned
// reconstruction reads image rows r and r+2 (a field row and the next row of
// the same field), the 2x2 reconstruction rows r and r+1, the 3x3 rows r-1,
// r and r+1; the row phase comes from r. Rows whose source rows do not all
// exist (the last two binned rows, the last 2x2 row, the first and last 3x3
// rows) are byte copies of the nearest computed row. The bare-buffer 2x2
// conversion copies row h-5 into its last four rows instead, on frames of at
// least eight rows. A frame with no computable row, or a width below 2, is
// left untouched. Nothing outside the w x h source bytes is read and nothing
// outside the h destination rows is written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>

#include "convert/cygm_pixel.h"
#include "convert/cygm_rows.h"

namespace ostrel::convert {

// Where the 3x3 drivers get their table of image-row addresses. The drivers
// take it as a template parameter, so a test can hand them one that fails.
struct CygmHeapRowTable {
  static const std::uint8_t** Allocate(std::size_t rows) noexcept {
    return new (std::nothrow) const std::uint8_t* [rows]();
  }
  static void Release(const std::uint8_t** table) noexcept { delete[] table; }
};

// The drivers behind the per-output transforms (definitions instantiated in
// cygm_drivers_*.cpp). The 3x3 drivers return false, having written nothing,
// when their row table cannot be allocated.
template <class Out>
void CygmBinnedDriver(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                      std::uint32_t height) noexcept;
template <class Out>
void Cygm2x2Driver(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                   std::uint32_t height) noexcept;
template <class Out, class RowTable = CygmHeapRowTable>
[[nodiscard]] bool Cygm3x3Driver(std::uint8_t* destination, const std::uint8_t* source,
                                 std::uint32_t width, std::uint32_t height) noexcept;

inline constexpr auto CygmBinnedToMono8 = &CygmBinnedDriver<CygmMono8Out>;
inline constexpr auto CygmBinnedToBgr24 = &CygmBinnedDriver<CygmBgr24Out>;
inline constexpr auto CygmBinnedToBgra32 = &CygmBinnedDriver<CygmBgra32Out>;
inline constexpr auto CygmBinnedToRgb24 = &CygmBinnedDriver<CygmRgb24Out>;
inline constexpr auto CygmBinnedToRgba32 = &CygmBinnedDriver<CygmRgba32Out>;
inline constexpr auto CygmBinnedToMono8Rec709 = &CygmBinnedDriver<CygmMono8Rec709Out>;
inline constexpr auto CygmBinnedToYuv422 = &CygmBinnedDriver<CygmYuv422Out>;

inline constexpr auto Cygm2x2ToMono8 = &Cygm2x2Driver<CygmMono8Out>;
inline constexpr auto Cygm2x2ToBgr24 = &Cygm2x2Driver<CygmBgr24Out>;
inline constexpr auto Cygm2x2ToBgra32 = &Cygm2x2Driver<CygmBgra32Out>;
inline constexpr auto Cygm2x2ToRgb24 = &Cygm2x2Driver<CygmRgb24Out>;
inline constexpr auto Cygm2x2ToRgba32 = &Cygm2x2Driver<CygmRgba32Out>;
inline constexpr auto Cygm2x2ToMono8Rec709 = &Cygm2x2Driver<CygmMono8Rec709Out>;
inline constexpr auto Cygm2x2ToYuv422 = &Cygm2x2Driver<CygmYuv422Out>;

inline constexpr auto Cygm3x3ToMono8 = &Cygm3x3Driver<CygmMono8Out>;
inline constexpr auto Cygm3x3ToBgr24 = &Cygm3x3Driver<CygmBgr24Out>;
inline constexpr auto Cygm3x3ToBgra32 = &Cygm3x3Driver<CygmBgra32Out>;
inline constexpr auto Cygm3x3ToRgb24 = &Cygm3x3Driver<CygmRgb24Out>;
inline constexpr auto Cygm3x3ToRgba32 = &Cygm3x3Driver<CygmRgba32Out>;
inline constexpr auto Cygm3x3ToMono8Rec709 = &Cygm3x3Driver<CygmMono8Rec709Out>;

// The drivers behind the bare-buffer CYGM-to-BGR conversions (BGR24 written
// at plain pointers).
void CygmBinnedToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                              std::uint32_t width, std::uint32_t height) noexcept;
// Rows 0 .. h-5 by the 2x2 rule, rows h-4 .. h-1 copies of row h-5 (frames
// of fewer than eight rows follow the per-row rule).
void Cygm2x2ToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                           std::uint32_t width, std::uint32_t height) noexcept;
[[nodiscard]] bool Cygm3x3ToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                                         std::uint32_t width, std::uint32_t height) noexcept;
// Mean of each sliding 2x2 window of the interleaved image, in all three
// bytes of a BGR24 pixel. The mode does not change the result.
void Cygm2x2ToBgr24_Mono_Direct(std::uint8_t* destination, const std::uint8_t* source,
                                std::uint32_t width, std::uint32_t height,
                                std::uint32_t mode) noexcept;

}  // namespace ostrel::convert
