// The chroma filters on planar rows, for drivers that keep a few rows of a
// half in a ring and filter one row at a time.
//
// A half's Y, Cb and Cr rows sit in the slots of a ring (row r in slot
// r % kSlots, its three planes planeBytes apart). Filtering row r writes the
// U, Y0, V, Y1 groups of its pairs, exactly the bytes the whole-half filters
// of chroma_filter.h write for that row, and reads only rows r-2 .. r+2 of
// the half (the widest window's reach).
//
// The pixels of a half form one sequence, so a window that leaves its row
// continues in the row above or below (and one that leaves the half reads
// its first or last pixel). Every chroma row has a margin of kMargin bytes
// on each side holding those neighbours, filled when a row is filtered;
// with them, all pairs of a row but a few at the ends of the half follow
// one rule and read plain consecutive bytes.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "bayer/chroma_filter.h"

namespace ostrel::bayer {

// Rows of the half a filtered row reads on each side of it.
inline constexpr std::uint32_t kChromaReach = 2;

struct YcbcrPlaneRing {
  // Enough for the rows one filtered row reads.
  static constexpr std::uint32_t kSlots = 2 * kChromaReach + 1;
  // Pixels a window reaches before the row (LCAA) and after it (LCAAV).
  static constexpr std::size_t kMargin = 2;

  // Bytes of one plane of a slot for rows of `width` pixels: the row and
  // its margins in whole 32-byte vectors.
  static constexpr std::uint64_t PlaneBytes(std::uint32_t width) noexcept {
    return (std::uint64_t{width} + 2 * kMargin + 31) & ~std::uint64_t{31};
  }

  std::uint8_t* base;
  std::size_t planeBytes;  // PlaneBytes(width)

  // Pixel 0 of the Y plane of row's slot; Cb and Cr follow planeBytes apart.
  std::uint8_t* Slot(std::uint32_t row) const noexcept {
    return base + std::size_t{row % kSlots} * 3 * planeBytes + kMargin;
  }
  // channel 0 Y, 1 Cb, 2 Cr
  std::uint8_t* Plane(std::uint32_t row, int channel) const noexcept {
    return Slot(row) + static_cast<std::size_t>(channel) * planeBytes;
  }

  // The margins of row `row`'s chroma of a half of `rows` rows: the last
  // two pixels of the row above and the first of the row below, or the
  // half's first and last pixel where there is none. The ring holds the
  // row and those around it.
  void FillMargins(std::uint32_t row, std::uint32_t width, std::uint32_t rows) const noexcept {
    for (int channel = 1; channel <= 2; ++channel) {
      std::uint8_t* p = Plane(row, channel);
      const std::uint8_t* above = row > 0 ? Plane(row - 1, channel) + width - 2 : nullptr;
      p[-2] = above != nullptr ? above[0] : p[0];
      p[-1] = above != nullptr ? above[1] : p[0];
      p[width] = row + 1 < rows ? Plane(row + 1, channel)[0] : p[width - 1];
    }
  }
};

// The planes a row's plain pairs read: its own and, for LCAAV, those of the
// row it looks at.
struct ChromaRowPlanes {
  const std::uint8_t* y;
  const std::uint8_t* cb;
  const std::uint8_t* cr;
  const std::uint8_t* otherCb;
  const std::uint8_t* otherCr;
};

// The plain pairs [begin, end) of a row (begin <= end): those that follow
// the row's one rule (with the margins). The others, at most one before and
// two after, take the full rule.
struct ChromaPlainPairs {
  std::int64_t begin;
  std::int64_t end;
  ChromaRowPlanes planes;
};

// The plain pairs of row `row`, with the margins they read filled.
template <ChromaWindow kWindow>
inline ChromaPlainPairs PlainPairsOfRow(const YcbcrPlaneRing& ring, std::uint32_t width,
                                        std::uint32_t rows, std::uint32_t row) noexcept {
  const std::int64_t perRow = width / 2;
  ChromaPlainPairs plain{0, perRow,
                         {ring.Plane(row, 0), ring.Plane(row, 1), ring.Plane(row, 2), nullptr,
                          nullptr}};
  if constexpr (kWindow == ChromaWindow::kLcaa) {
    ring.FillMargins(row, width, rows);
    if (row == 0) plain.begin = 1;  // the half's first pair has no pixels before it
  } else if constexpr (kWindow == ChromaWindow::kLcaav) {
    // Every pair looks down but the last of the second-last row, which
    // looks up as the last row's pairs do (at the row itself in a half of
    // one row); the last two pairs of the half are not filtered.
    const bool lastRow = row + 1 == rows;
    if (row + 2 == rows) plain.end = perRow - 1;
    if (lastRow) plain.end = perRow - 2 > 0 ? perRow - 2 : 0;
    const std::uint32_t other = !lastRow ? row + 1 : row > 0 ? row - 1 : row;
    ring.FillMargins(row, width, rows);
    ring.FillMargins(other, width, rows);
    plain.planes.otherCb = ring.Plane(other, 1);
    plain.planes.otherCr = ring.Plane(other, 2);
  }
  if (plain.end < plain.begin) plain.end = plain.begin;
  return plain;
}

// Pairs [first, last) of a row by the full rule (any pair of the row), into
// the groups from `groups` on (the group of pair `first` first).
template <ChromaWindow kWindow>
void FilterChromaPlanePairs(std::uint8_t* groups, const YcbcrPlaneRing& ring, std::uint32_t width,
                            std::uint32_t rows, std::uint32_t row, std::int64_t first,
                            std::int64_t last) noexcept;

// Row `row` of a half of `rows` rows and an even width of at least 2 into
// width x 2 bytes of groups at pairs. The ring holds the half's rows
// row-2 .. row+2 where they exist.
template <ChromaWindow kWindow>
void FilterChromaPlaneRow(std::uint8_t* pairs, const YcbcrPlaneRing& ring, std::uint32_t width,
                          std::uint32_t rows, std::uint32_t row) noexcept;

// Lets tests run the scalar rows on a processor with AVX2.
inline std::atomic<bool> chromaPlaneAvx2Allowed{true};

}  // namespace ostrel::bayer
