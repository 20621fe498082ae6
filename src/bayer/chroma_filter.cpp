#include "bayer/chroma_filter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/parallel.h"

namespace ostrel::bayer {
namespace {

constexpr std::ptrdiff_t kPixelBytes = 3;  // Y, Cb, Cr
constexpr std::ptrdiff_t kPairBytes = 4;   // U, Y0, V, Y1

// Writes pair group U, Y0, V, Y1; first points at the Y of the pair's first pixel.
inline void PutPair(std::uint8_t* group, const std::uint8_t* first, std::uint32_t u,
                    std::uint32_t v) noexcept {
  group[0] = static_cast<std::uint8_t>(u);
  group[1] = first[0];
  group[2] = static_cast<std::uint8_t>(v);
  group[3] = first[kPixelBytes];
}

// Geometry of one half, in pixels and pairs, all in signed 64 bits so that
// the window arithmetic near the ends of the half never wraps.
struct Half {
  const std::uint8_t* ycbcr;
  std::uint8_t* pairs;
  std::int64_t width;         // pixels per row
  std::int64_t rows;          // rows of the half
  std::int64_t pixels;        // width x rows
  std::int64_t pairCount;     // pixels / 2
  std::int64_t pairsPerRow;   // width / 2

  Half(std::uint8_t* pairBuffer, const std::uint8_t* source, std::uint32_t w, std::uint32_t r)
      : ycbcr(source),
        pairs(pairBuffer),
        width(w),
        rows(r),
        pixels(static_cast<std::int64_t>(w) * r),
        pairCount(pixels / 2),
        pairsPerRow(w / 2) {}

  const std::uint8_t* Pixel(std::int64_t i) const noexcept { return ycbcr + i * kPixelBytes; }
  std::uint8_t* Group(std::int64_t k) const noexcept { return pairs + k * kPairBytes; }
};

// Runs rowBody(firstPair, endPair, row) for every row of the half, rows split
// statically over the team.
template <class RowBody>
void ForEachRow(const Half& half, const RowBody& rowBody) noexcept {
  platform::ParallelFor<std::int64_t>(0, half.rows, [&](std::int64_t row) {
    rowBody(row * half.pairsPerRow, (row + 1) * half.pairsPerRow, row);
  });
}

// ---- LCAAV window rules -------------------------------------------------

enum class Look { kDown, kUp, kNone };

// Which way pair k looks: every pair but the last of the second-last row looks
// down; those and the last row's pairs look up; the last two pairs of the half
// are not filtered.
inline Look LcaavLook(const Half& half, std::int64_t k) noexcept {
  if (k <= half.pairCount - half.pairsPerRow - 2) return Look::kDown;
  if (k <= half.pairCount - 3) return Look::kUp;
  return Look::kNone;
}

// One pair by the full rule, every index kept inside the half: the row looked
// at is clamped to the nearest row of the half, and an index before the first
// pixel of the half reads the first pixel (as the first pair always does). At
// every size whose windows fit, this is the plain rule unchanged.
void LcaavPairClamped(const Half& half, std::int64_t k) noexcept {
  const std::int64_t m = 2 * k;
  const Look look = LcaavLook(half, k);
  std::uint32_t u;
  std::uint32_t v;
  if (look == Look::kNone) {
    u = half.Pixel(m)[1];
    v = half.Pixel(m)[2];
  } else {
    const std::int64_t row = m / half.width;
    const std::int64_t other =
        std::clamp<std::int64_t>(row + (look == Look::kDown ? 1 : -1), 0, half.rows - 1);
    const std::int64_t offset = (other - row) * half.width;
    std::uint32_t su = 0;
    std::uint32_t sv = 0;
    for (std::int64_t base : {m, m + offset}) {
      for (std::int64_t i = base - 1; i <= base + 2; ++i) {
        const std::uint8_t* p = half.Pixel(std::clamp<std::int64_t>(i, 0, half.pixels - 1));
        su += p[1];
        sv += p[2];
      }
    }
    u = (su + 4) >> 3;
    v = (sv + 4) >> 3;
  }
  PutPair(half.Group(k), half.Pixel(m), u, v);
}

// True when pair k can take the unchecked path of its row: it looks the
// row's way and its whole window lies inside the half.
inline bool LcaavPairIsPlain(const Half& half, std::int64_t k, Look rowLook) noexcept {
  if (k == 0 || rowLook == Look::kNone || LcaavLook(half, k) != rowLook) return false;
  const std::int64_t m = 2 * k;
  const std::int64_t row = m / half.width;
  if (rowLook == Look::kDown) return row + 1 < half.rows && m + 2 + half.width < half.pixels;
  return row >= 1 && m - 1 - half.width >= 0;
}

}  // namespace

void FilterChromaPairs(std::uint8_t* pairs, const std::uint8_t* ycbcr, std::uint32_t width,
                       std::uint32_t rows) noexcept {
  const Half half(pairs, ycbcr, width, rows);
  ForEachRow(half, [&](std::int64_t begin, std::int64_t end, std::int64_t) {
    const std::uint8_t* p = half.Pixel(2 * begin);
    std::uint8_t* g = half.Group(begin);
    for (std::int64_t k = begin; k < end; ++k, p += 2 * kPixelBytes, g += kPairBytes) {
      PutPair(g, p, (p[1] + p[4]) >> 1, (p[2] + p[5]) >> 1);
    }
  });
}

void FilterChromaLcaa(std::uint8_t* pairs, const std::uint8_t* ycbcr, std::uint32_t width,
                      std::uint32_t rows) noexcept {
  const Half half(pairs, ycbcr, width, rows);
  // Pair 0 has no pixels before it.
  {
    const std::uint8_t* p = half.Pixel(0);
    PutPair(half.Group(0), p, (p[1] + p[4]) >> 1, (p[2] + p[5]) >> 1);
  }
  ForEachRow(half, [&](std::int64_t begin, std::int64_t end, std::int64_t) {
    begin = std::max<std::int64_t>(begin, 1);
    if (begin >= end) return;
    // Consecutive windows share a pixel pair: carry the previous pair's sum.
    const std::uint8_t* p = half.Pixel(2 * begin);
    std::uint8_t* g = half.Group(begin);
    std::uint32_t u0 = static_cast<std::uint32_t>(p[-5]) + p[-2];
    std::uint32_t v0 = static_cast<std::uint32_t>(p[-4]) + p[-1];
    for (std::int64_t k = begin; k < end; ++k, p += 2 * kPixelBytes, g += kPairBytes) {
      const std::uint32_t u1 = static_cast<std::uint32_t>(p[1]) + p[4];
      const std::uint32_t v1 = static_cast<std::uint32_t>(p[2]) + p[5];
      PutPair(g, p, (u0 + u1) >> 2, (v0 + v1) >> 2);
      u0 = u1;
      v0 = v1;
    }
  });
}

void FilterChromaLcaav(std::uint8_t* pairs, const std::uint8_t* ycbcr, std::uint32_t width,
                       std::uint32_t rows) noexcept {
  const Half half(pairs, ycbcr, width, rows);
  // Each row runs its middle pairs unchecked and hands the few pairs at its
  // ends whose window differs (first pair of the half, the last pairs of the
  // last two rows, any window that would leave a small half) to the checked
  // rule. Every pair is written once, by the worker owning its row.
  ForEachRow(half, [&](std::int64_t begin, std::int64_t end, std::int64_t) {
    const Look rowLook = LcaavLook(half, begin);
    std::int64_t plainBegin = begin;
    std::int64_t plainEnd = end;
    while (plainBegin < plainEnd && !LcaavPairIsPlain(half, plainBegin, rowLook)) ++plainBegin;
    while (plainEnd > plainBegin && !LcaavPairIsPlain(half, plainEnd - 1, rowLook)) --plainEnd;
    for (std::int64_t k = begin; k < plainBegin; ++k) LcaavPairClamped(half, k);
    for (std::int64_t k = plainEnd; k < end; ++k) LcaavPairClamped(half, k);
    if (plainBegin == plainEnd) return;

    // With column sums c[i] = chroma[i] + chroma[i + offset], the window of a
    // pair is (c[m-1] + c[m]) + (c[m+1] + c[m+2]); the second half is the
    // next pair's first half, so each pair reads only two new columns.
    const std::ptrdiff_t o =
        (rowLook == Look::kDown ? half.width : -half.width) * kPixelBytes;
    const std::uint8_t* p = half.Pixel(2 * plainBegin);
    std::uint8_t* g = half.Group(plainBegin);
    std::uint32_t uFirst = static_cast<std::uint32_t>(p[-2]) + p[-2 + o] + p[1] + p[1 + o];
    std::uint32_t vFirst = static_cast<std::uint32_t>(p[-1]) + p[-1 + o] + p[2] + p[2 + o];
    for (std::int64_t k = plainBegin; k < plainEnd; ++k, p += 2 * kPixelBytes, g += kPairBytes) {
      const std::uint32_t uSecond = static_cast<std::uint32_t>(p[4]) + p[4 + o] + p[7] + p[7 + o];
      const std::uint32_t vSecond = static_cast<std::uint32_t>(p[5]) + p[5 + o] + p[8] + p[8 + o];
      PutPair(g, p, (uFirst + uSecond + 4) >> 3, (vFirst + vSecond + 4) >> 3);
      uFirst = uSecond;
      vFirst = vSecond;
    }
  });
}

}  // namespace ostrel::bayer
