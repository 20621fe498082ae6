#include "bayer/chroma_filter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/cpu.h"
#include "platform/parallel.h"

#if OSTREL_HAVE_X86_SIMD
#include <immintrin.h>
#endif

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
  const std::uint8_t* ycbcr;  // first pixel of the half
  std::uint8_t* pairs;        // first group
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

// ---- plain runs ----------------------------------------------------------
//
// A plain run is a sequence of pairs whose windows all lie inside the half
// and follow one rule; p points at the first pixel of the first pair, g at
// its group, o is the byte offset of the row LCAAV looks at.

template <ChromaWindow kWindow>
void ScalarRun(const std::uint8_t* p, std::uint8_t* g, std::int64_t count,
               std::ptrdiff_t o) noexcept {
  if (count <= 0) return;
  constexpr std::ptrdiff_t kStep = 2 * kPixelBytes;
  if constexpr (kWindow == ChromaWindow::kPairs) {
    for (std::int64_t k = 0; k < count; ++k, p += kStep, g += kPairBytes) {
      PutPair(g, p, (p[1] + p[4]) >> 1, (p[2] + p[5]) >> 1);
    }
  } else if constexpr (kWindow == ChromaWindow::kLcaa) {
    // Consecutive windows share a pixel pair: carry the previous pair's sum.
    std::uint32_t u0 = static_cast<std::uint32_t>(p[-5]) + p[-2];
    std::uint32_t v0 = static_cast<std::uint32_t>(p[-4]) + p[-1];
    for (std::int64_t k = 0; k < count; ++k, p += kStep, g += kPairBytes) {
      const std::uint32_t u1 = static_cast<std::uint32_t>(p[1]) + p[4];
      const std::uint32_t v1 = static_cast<std::uint32_t>(p[2]) + p[5];
      PutPair(g, p, (u0 + u1) >> 2, (v0 + v1) >> 2);
      u0 = u1;
      v0 = v1;
    }
  } else {
    // With column sums c[i] = chroma[i] + chroma[i + offset], the window of a
    // pair is (c[m-1] + c[m]) + (c[m+1] + c[m+2]); the second half is the
    // next pair's first half, so each pair reads only two new columns.
    std::uint32_t uFirst = static_cast<std::uint32_t>(p[-2]) + p[-2 + o] + p[1] + p[1 + o];
    std::uint32_t vFirst = static_cast<std::uint32_t>(p[-1]) + p[-1 + o] + p[2] + p[2 + o];
    for (std::int64_t k = 0; k < count; ++k, p += kStep, g += kPairBytes) {
      const std::uint32_t uSecond = static_cast<std::uint32_t>(p[4]) + p[4 + o] + p[7] + p[7 + o];
      const std::uint32_t vSecond = static_cast<std::uint32_t>(p[5]) + p[5 + o] + p[8] + p[8 + o];
      PutPair(g, p, (uFirst + uSecond + 4) >> 3, (vFirst + vSecond + 4) >> 3);
      uFirst = uSecond;
      vFirst = vSecond;
    }
  }
}

#if OSTREL_HAVE_X86_SIMD
// Shuffle masks that gather one channel of 16 Y,Cb,Cr pixels from the three
// 16-byte chunks they span: kGather3.bytes[channel][chunk].
struct Gather3Masks {
  alignas(16) std::uint8_t bytes[3][3][16];
};
constexpr Gather3Masks MakeGather3Masks() noexcept {
  Gather3Masks m{};
  for (int channel = 0; channel < 3; ++channel) {
    for (int chunk = 0; chunk < 3; ++chunk) {
      for (int i = 0; i < 16; ++i) {
        const int n = 3 * i + channel - 16 * chunk;
        m.bytes[channel][chunk][i] = n >= 0 && n < 16 ? static_cast<std::uint8_t>(n) : 0x80;
      }
    }
  }
  return m;
}
inline constexpr Gather3Masks kGather3 = MakeGather3Masks();

// Channel `channel` of the 16 pixels from p (reads exactly their 48 bytes).
OSTREL_TARGET_SSSE3 inline __m128i Channel16(const std::uint8_t* p, int channel) noexcept {
  __m128i out = _mm_setzero_si128();
  for (int chunk = 0; chunk < 3; ++chunk) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * chunk));
    const __m128i mask =
        _mm_load_si128(reinterpret_cast<const __m128i*>(kGather3.bytes[channel][chunk]));
    out = _mm_or_si128(out, _mm_shuffle_epi8(bytes, mask));
  }
  return out;
}

// Shuffle masks that gather, for 8 pixels (4 pairs) of the 16 from p, the
// bytes Cb(2j), Cb(2j+1), Cr(2j), Cr(2j+1) for each pair j: pixels 0..7 come
// from chunks 0 and 1, pixels 8..15 from chunks 1 and 2.
// kGatherChroma.bytes[eighth][k] applies to chunk eighth + k.
struct GatherChromaMasks {
  alignas(16) std::uint8_t bytes[2][2][16];
};
constexpr GatherChromaMasks MakeGatherChromaMasks() noexcept {
  GatherChromaMasks m{};
  for (int eighth = 0; eighth < 2; ++eighth) {
    for (int k = 0; k < 2; ++k) {
      for (int q = 0; q < 16; ++q) {
        const int pixelIndex = 8 * eighth + 2 * (q / 4) + (q & 1);
        const int channel = 1 + ((q >> 1) & 1);
        const int n = 3 * pixelIndex + channel - 16 * (eighth + k);
        m.bytes[eighth][k][q] = n >= 0 && n < 16 ? static_cast<std::uint8_t>(n) : 0x80;
      }
    }
  }
  return m;
}
inline constexpr GatherChromaMasks kGatherChroma = MakeGatherChromaMasks();

// Pair sums of Cb and of Cr of the 16 pixels from p (reads exactly their 48
// bytes), as 16-bit lanes U0 V0 U1 V1 .. : sums[0] pairs 0..3, sums[1] 4..7.
OSTREL_TARGET_SSSE3 inline void ChromaPairSums16(const std::uint8_t* p, __m128i (&sums)[2]) noexcept {
  const __m128i ones = _mm_set1_epi8(1);
  __m128i chunk[3];
  for (int c = 0; c < 3; ++c) {
    chunk[c] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * c));
  }
  for (int eighth = 0; eighth < 2; ++eighth) {
    const __m128i* masks = reinterpret_cast<const __m128i*>(kGatherChroma.bytes[eighth]);
    const __m128i bytes = _mm_or_si128(_mm_shuffle_epi8(chunk[eighth], _mm_load_si128(masks)),
                                       _mm_shuffle_epi8(chunk[eighth + 1], _mm_load_si128(masks + 1)));
    sums[eighth] = _mm_maddubs_epi16(bytes, ones);
  }
}

OSTREL_TARGET_SSSE3 inline void AddSums(__m128i (&sums)[2], const __m128i (&more)[2]) noexcept {
  sums[0] = _mm_add_epi16(sums[0], more[0]);
  sums[1] = _mm_add_epi16(sums[1], more[1]);
}

// The pair sums of the 8 pairs after these (lanes moved on by `pairs`
// pairs, the lanes brought in taken from next): one shuffle instead of a
// second gather, since neighbouring windows overlap by whole pairs.
template <int kPairs>
OSTREL_TARGET_SSSE3 inline void ShiftSums(const __m128i (&sums)[2], const __m128i (&next)[2],
                                          __m128i (&out)[2]) noexcept {
  out[0] = _mm_alignr_epi8(sums[1], sums[0], 4 * kPairs);
  out[1] = _mm_alignr_epi8(next[0], sums[1], 4 * kPairs);
}

// Sums over both rows of an LCAAV window's pixel pair from p (p and p + o).
OSTREL_TARGET_SSSE3 inline void TwoRowSums16(const std::uint8_t* p, std::ptrdiff_t o,
                                             __m128i (&sums)[2]) noexcept {
  __m128i other[2];
  ChromaPairSums16(p, sums);
  ChromaPairSums16(p + o, other);
  AddSums(sums, other);
}

// Runs whole blocks of 8 pairs and returns the number of pairs done. Every
// byte read belongs to the windows of the pairs done.
//   pairs: U of pair j = own[j] / 2;
//   LCAA:  (before[j] + own[j]) / 4, before[j] = own[j-1] (the block's own
//          sums moved on by one pair, carried from block to block);
//   LCAAV: (first[j] + second[j] + 4) / 8 with first = both rows' sums of
//          pixels m-1, m and second = those of m+1, m+2 = first[j+1].
template <ChromaWindow kWindow>
OSTREL_TARGET_SSSE3 std::int64_t VectorRun(const std::uint8_t* p, std::uint8_t* g,
                                           std::int64_t count, std::ptrdiff_t o) noexcept {
  constexpr int kShift = kWindow == ChromaWindow::kPairs ? 1 : kWindow == ChromaWindow::kLcaa ? 2 : 3;
  constexpr std::ptrdiff_t kBlockBytes = 16 * kPixelBytes;
  const __m128i round = _mm_set1_epi16(kWindow == ChromaWindow::kLcaav ? 4 : 0);
  const std::int64_t blocks = count / 8;
  __m128i carried[2] = {_mm_setzero_si128(), _mm_setzero_si128()};  // see below
  if constexpr (kWindow == ChromaWindow::kLcaav) {
    if (blocks > 0) TwoRowSums16(p - kPixelBytes, o, carried);
  }
  for (std::int64_t b = 0; b < blocks; ++b, p += kBlockBytes, g += 8 * kPairBytes) {
    __m128i sums[2];
    if constexpr (kWindow == ChromaWindow::kPairs) {
      ChromaPairSums16(p, sums);
    } else if constexpr (kWindow == ChromaWindow::kLcaa) {
      __m128i own[2];
      ChromaPairSums16(p, own);
      __m128i before[2];
      if (b == 0) {
        ChromaPairSums16(p - 2 * kPixelBytes, before);
      } else {  // carried: the block before's own sums
        before[0] = _mm_alignr_epi8(own[0], carried[1], 12);
        before[1] = _mm_alignr_epi8(own[1], own[0], 12);
      }
      sums[0] = _mm_add_epi16(before[0], own[0]);
      sums[1] = _mm_add_epi16(before[1], own[1]);
      carried[0] = own[0];
      carried[1] = own[1];
    } else {
      __m128i second[2];  // carried: this block's first sums
      if (b + 1 < blocks) {
        __m128i next[2];
        TwoRowSums16(p + kBlockBytes - kPixelBytes, o, next);
        ShiftSums<1>(carried, next, second);
        sums[0] = _mm_add_epi16(carried[0], second[0]);
        sums[1] = _mm_add_epi16(carried[1], second[1]);
        carried[0] = next[0];
        carried[1] = next[1];
      } else {
        TwoRowSums16(p + kPixelBytes, o, second);  // the last block reads no further
        sums[0] = _mm_add_epi16(carried[0], second[0]);
        sums[1] = _mm_add_epi16(carried[1], second[1]);
      }
    }
    const __m128i uv =
        _mm_packus_epi16(_mm_srli_epi16(_mm_add_epi16(sums[0], round), kShift),
                         _mm_srli_epi16(_mm_add_epi16(sums[1], round), kShift));
    const __m128i y = Channel16(p, 0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(g), _mm_unpacklo_epi8(uv, y));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(g + 16), _mm_unpackhi_epi8(uv, y));
  }
  return blocks * 8;
}
#endif

// Whether this call may take the 16-pixel path (asked once per call).
inline bool UseVectorRuns() noexcept {
#if OSTREL_HAVE_X86_SIMD
  return platform::CpuHasSsse3();
#else
  return false;
#endif
}

template <ChromaWindow kWindow>
void PlainRun(const std::uint8_t* p, std::uint8_t* g, std::int64_t count, std::ptrdiff_t o,
              bool vector) noexcept {
  std::int64_t done = 0;
#if OSTREL_HAVE_X86_SIMD
  if (vector) done = VectorRun<kWindow>(p, g, count, o);
#else
  (void)vector;
#endif
  ScalarRun<kWindow>(p + done * 2 * kPixelBytes, g + done * kPairBytes, count - done, o);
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

// One row of the half: every pair of the row written once.
template <ChromaWindow kWindow>
void FilterRow(const Half& half, std::int64_t row, bool vector) noexcept {
  const std::int64_t begin = row * half.pairsPerRow;
  const std::int64_t end = begin + half.pairsPerRow;
  if constexpr (kWindow == ChromaWindow::kPairs) {
    PlainRun<ChromaWindow::kPairs>(half.Pixel(2 * begin), half.Group(begin), end - begin, 0, vector);
  } else if constexpr (kWindow == ChromaWindow::kLcaa) {
    // Pair 0 has no pixels before it: its own two only.
    const std::int64_t first = begin == 0 ? 1 : begin;
    if (begin == 0) ScalarRun<ChromaWindow::kPairs>(half.Pixel(0), half.Group(0), 1, 0);
    PlainRun<ChromaWindow::kLcaa>(half.Pixel(2 * first), half.Group(first), end - first, 0, vector);
  } else {
    // The middle pairs run unchecked; the few pairs at the row's ends whose
    // window differs (first pair of the half, the last pairs of the last two
    // rows, any window that would leave a small half) take the checked rule.
    const Look rowLook = LcaavLook(half, begin);
    std::int64_t plainBegin = begin;
    std::int64_t plainEnd = end;
    while (plainBegin < plainEnd && !LcaavPairIsPlain(half, plainBegin, rowLook)) ++plainBegin;
    while (plainEnd > plainBegin && !LcaavPairIsPlain(half, plainEnd - 1, rowLook)) --plainEnd;
    for (std::int64_t k = begin; k < plainBegin; ++k) LcaavPairClamped(half, k);
    for (std::int64_t k = plainEnd; k < end; ++k) LcaavPairClamped(half, k);
    const std::ptrdiff_t o = (rowLook == Look::kDown ? half.width : -half.width) * kPixelBytes;
    PlainRun<ChromaWindow::kLcaav>(half.Pixel(2 * plainBegin), half.Group(plainBegin),
                             plainEnd - plainBegin, o, vector);
  }
}

// The whole half, rows split over the workers.
template <ChromaWindow kWindow>
void FilterHalf(std::uint8_t* pairs, const std::uint8_t* ycbcr, std::uint32_t width,
                std::uint32_t rows) noexcept {
  const Half half(pairs, ycbcr, width, rows);
  const bool vector = UseVectorRuns();
  platform::ParallelFor<std::int64_t>(0, half.rows, [&](std::int64_t row) {
    FilterRow<kWindow>(half, row, vector);
  }, std::size_t{width} * kPixelBytes);
}

}  // namespace

void FilterChromaPairs(std::uint8_t* pairs, const std::uint8_t* ycbcr, std::uint32_t width,
                       std::uint32_t rows) noexcept {
  FilterHalf<ChromaWindow::kPairs>(pairs, ycbcr, width, rows);
}

void FilterChromaLcaa(std::uint8_t* pairs, const std::uint8_t* ycbcr, std::uint32_t width,
                      std::uint32_t rows) noexcept {
  FilterHalf<ChromaWindow::kLcaa>(pairs, ycbcr, width, rows);
}

void FilterChromaLcaav(std::uint8_t* pairs, const std::uint8_t* ycbcr, std::uint32_t width,
                       std::uint32_t rows) noexcept {
  FilterHalf<ChromaWindow::kLcaav>(pairs, ycbcr, width, rows);
}

}  // namespace ostrel::bayer
