#include "bayer/chroma_planes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "bayer/chroma_planes_avx2.h"
#include "platform/cpu.h"

namespace ostrel::bayer {
namespace {

// The half as one sequence of pixels, for the pairs whose windows leave
// their row: a column before 0 or past the end continues in the row above
// or below, and an index before the first pixel of the half or after its
// last reads that pixel (as the whole-half filters do).
struct PlaneHalf {
  const YcbcrPlaneRing& ring;
  std::int64_t width;
  std::int64_t rows;

  // x within -2 .. width+1 (the widest window's reach), row within the half.
  std::uint32_t Chroma(std::int64_t row, std::int64_t x, int channel) const noexcept {
    if (x < 0) {
      x += width;
      --row;
    } else if (x >= width) {
      x -= width;
      ++row;
    }
    if (row < 0) {
      row = 0;
      x = 0;
    } else if (row >= rows) {
      row = rows - 1;
      x = width - 1;
    }
    return ring.Plane(static_cast<std::uint32_t>(row), channel)[x];
  }
};

enum class Look { kDown, kUp, kNone };

// Which way LCAAV pair j of row r looks: every pair but the last of the
// second-last row looks down; those and the last row's pairs look up; the
// last two pairs of the half are not filtered.
inline Look LcaavLook(const PlaneHalf& half, std::int64_t row, std::int64_t j) noexcept {
  const std::int64_t perRow = half.width / 2;
  const std::int64_t count = perRow * half.rows;
  const std::int64_t k = row * perRow + j;
  if (k <= count - perRow - 2) return Look::kDown;
  if (k <= count - 3) return Look::kUp;
  return Look::kNone;
}

// U (channel 1) or V (channel 2) of pair j of a row by the full rule, every
// index kept inside the half.
template <ChromaWindow kWindow>
std::uint32_t PairChroma(const PlaneHalf& half, std::int64_t row, std::int64_t j,
                         int channel) noexcept {
  const std::int64_t m = 2 * j;
  const std::uint32_t own = half.Chroma(row, m, channel) + half.Chroma(row, m + 1, channel);
  if constexpr (kWindow == ChromaWindow::kPairs) {
    return own >> 1;
  } else if constexpr (kWindow == ChromaWindow::kLcaa) {
    if (row == 0 && j == 0) return own >> 1;  // no pixels before the first pair
    return (own + half.Chroma(row, m - 2, channel) + half.Chroma(row, m - 1, channel)) >> 2;
  } else {
    const Look look = LcaavLook(half, row, j);
    if (look == Look::kNone) return half.Chroma(row, m, channel);
    const std::int64_t other =
        std::clamp<std::int64_t>(row + (look == Look::kDown ? 1 : -1), 0, half.rows - 1);
    std::uint32_t sum = 4;
    for (const std::int64_t r : {row, other}) {
      for (std::int64_t x = m - 1; x <= m + 2; ++x) sum += half.Chroma(r, x, channel);
    }
    return sum >> 3;
  }
}

template <ChromaWindow kWindow>
inline std::uint32_t PlainChroma(const std::uint8_t* c, const std::uint8_t* other,
                                 std::int64_t m) noexcept {
  if constexpr (kWindow == ChromaWindow::kPairs) {
    return (static_cast<std::uint32_t>(c[m]) + c[m + 1]) >> 1;
  } else if constexpr (kWindow == ChromaWindow::kLcaa) {
    return (static_cast<std::uint32_t>(c[m - 2]) + c[m - 1] + c[m] + c[m + 1]) >> 2;
  } else {
    return (static_cast<std::uint32_t>(c[m - 1]) + c[m] + c[m + 1] + c[m + 2] + other[m - 1] +
            other[m] + other[m + 1] + other[m + 2] + 4) >>
           3;
  }
}

// Pairs [begin, end) whose windows lie inside their row (and the row LCAAV
// looks at), one at a time.
template <ChromaWindow kWindow>
void PlainPairs(std::uint8_t* pairs, const ChromaRowPlanes& p, std::int64_t begin,
                std::int64_t end) noexcept {
  for (std::int64_t j = begin; j < end; ++j) {
    const std::int64_t m = 2 * j;
    std::uint8_t* g = pairs + 4 * j;
    g[0] = static_cast<std::uint8_t>(PlainChroma<kWindow>(p.cb, p.otherCb, m));
    g[1] = p.y[m];
    g[2] = static_cast<std::uint8_t>(PlainChroma<kWindow>(p.cr, p.otherCr, m));
    g[3] = p.y[m + 1];
  }
}

inline bool UseVectorPairs() noexcept {
#if OSTREL_HAVE_X86_SIMD
  return platform::CpuHasAvx2() && chromaPlaneAvx2Allowed.load(std::memory_order_relaxed);
#else
  return false;
#endif
}

}  // namespace

template <ChromaWindow kWindow>
void FilterChromaPlanePairs(std::uint8_t* groups, const YcbcrPlaneRing& ring, std::uint32_t width,
                            std::uint32_t rows, std::uint32_t row, std::int64_t first,
                            std::int64_t last) noexcept {
  const PlaneHalf half{ring, width, rows};
  const std::uint8_t* luma = ring.Plane(row, 0);
  for (std::int64_t j = first; j < last; ++j) {
    std::uint8_t* g = groups + 4 * (j - first);
    g[0] = static_cast<std::uint8_t>(PairChroma<kWindow>(half, row, j, 1));
    g[1] = luma[2 * j];
    g[2] = static_cast<std::uint8_t>(PairChroma<kWindow>(half, row, j, 2));
    g[3] = luma[2 * j + 1];
  }
}

template <ChromaWindow kWindow>
void FilterChromaPlaneRow(std::uint8_t* pairs, const YcbcrPlaneRing& ring, std::uint32_t width,
                          std::uint32_t rows, std::uint32_t row) noexcept {
  const ChromaPlainPairs plain = PlainPairsOfRow<kWindow>(ring, width, rows, row);
  const std::int64_t perRow = width / 2;
  FilterChromaPlanePairs<kWindow>(pairs, ring, width, rows, row, 0, plain.begin);
  FilterChromaPlanePairs<kWindow>(pairs + 4 * plain.end, ring, width, rows, row, plain.end,
                                  perRow);
#if OSTREL_HAVE_X86_SIMD
  if (plain.end - plain.begin >= 16 && UseVectorPairs()) {
    chroma_avx2::PlainGroups<kWindow>(pairs, plain.planes, plain.begin, plain.end);
    return;
  }
#endif
  PlainPairs<kWindow>(pairs, plain.planes, plain.begin, plain.end);
}

template void FilterChromaPlaneRow<ChromaWindow::kPairs>(std::uint8_t*, const YcbcrPlaneRing&,
                                                         std::uint32_t, std::uint32_t,
                                                         std::uint32_t) noexcept;
template void FilterChromaPlaneRow<ChromaWindow::kLcaa>(std::uint8_t*, const YcbcrPlaneRing&,
                                                        std::uint32_t, std::uint32_t,
                                                        std::uint32_t) noexcept;
template void FilterChromaPlaneRow<ChromaWindow::kLcaav>(std::uint8_t*, const YcbcrPlaneRing&,
                                                         std::uint32_t, std::uint32_t,
                                                         std::uint32_t) noexcept;

#define OSTREL_CHROMA_PLANE_PAIRS(kWindow)                                                     \
  template void FilterChromaPlanePairs<kWindow>(std::uint8_t*, const YcbcrPlaneRing&,          \
                                                std::uint32_t, std::uint32_t, std::uint32_t,   \
                                                std::int64_t, std::int64_t) noexcept;
OSTREL_CHROMA_PLANE_PAIRS(ChromaWindow::kPairs)
OSTREL_CHROMA_PLANE_PAIRS(ChromaWindow::kLcaa)
OSTREL_CHROMA_PLANE_PAIRS(ChromaWindow::kLcaav)
#undef OSTREL_CHROMA_PLANE_PAIRS

}  // namespace ostrel::bayer
