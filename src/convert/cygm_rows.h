// Row kernels of the complementary-colour (CYGM) mosaic reconstruction.
//
// A row kernel writes one complete output row. For every output column it
// forms (Y, c1, c2) from a small window of mosaic samples and hands the triple
// to one pixel writer. Three reconstructions exist:
//   binned - two rows of one field of a binned frame, half differences;
//   2x2    - two rows of the interleaved image, quarter differences;
//   3x3    - three rows of the interleaved image, binomial weights.
// A reconstruction is a traits type (window shape, weights, the sign of every
// window sample by row phase and column parity); the window sum, the row walk
// and the named kernels are templates over it, the row phase and the
// destination, so the sign pattern of every column parity is fixed code.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "bayer/destination_cursor.h"
#include "convert/cygm_pixel.h"

namespace ostrel::convert {

// ---------------------------------------------------------------------------
// The interleaved mosaic: rows 0 and 2 (mod 4) cyan/yellow, row 1 green/
// magenta, row 3 magenta/green (even column first). Yellow and magenta carry
// red, cyan and magenta carry blue.
enum class CygmColour { kCyan, kYellow, kGreen, kMagenta };

constexpr CygmColour CygmColourAt(unsigned rowMod4, unsigned columnParity) noexcept {
  switch (rowMod4 & 3u) {
    case 1:
      return columnParity ? CygmColour::kMagenta : CygmColour::kGreen;
    case 3:
      return columnParity ? CygmColour::kGreen : CygmColour::kMagenta;
    default:
      return columnParity ? CygmColour::kYellow : CygmColour::kCyan;
  }
}

constexpr int CygmRedSign(CygmColour c) noexcept {
  return (c == CygmColour::kYellow || c == CygmColour::kMagenta) ? 1 : -1;
}
constexpr int CygmBlueSign(CygmColour c) noexcept {
  return (c == CygmColour::kCyan || c == CygmColour::kMagenta) ? 1 : -1;
}

// ---------------------------------------------------------------------------
// Reconstructions. kRowOffsets are the image rows read, relative to the
// output row (the binned kernels read a field row and the next row of the
// same field, which is two image rows further down). A window of kColumns
// columns starts at the output column minus kCentre.

// The shape every reconstruction shares: window rows and columns, row
// phases, the luma shift and the difference divisor.
template <class CoefficientSet, std::size_t Rows, std::size_t Columns, unsigned Phases,
          int LumaShift, std::int32_t Divisor>
struct CygmWindowShape {
  using Coefficients = CoefficientSet;
  static constexpr std::size_t kRows = Rows;
  static constexpr std::size_t kColumns = Columns;
  static constexpr std::size_t kCentre = (Columns - 1) / 2;
  static constexpr unsigned kPhases = Phases;
  static constexpr int kLumaShift = LumaShift;
  static constexpr std::int32_t kDivisor = Divisor;
};

struct CygmBinnedReconstruction
    : CygmWindowShape<CygmBinnedCoefficients, 2, 2, 2, 2, 2> {
  static constexpr std::array<int, kRows> kRowOffsets = {0, 2};
  static constexpr bool kUsesRowTable = false;

  static constexpr int Weight(std::size_t, std::size_t) noexcept { return 1; }
  // Phase 0 reads a blue-difference row above a red-difference row, phase 1
  // a red-difference row above a blue-difference row. On a red-difference
  // row the odd column minus the even one gives c1; on a blue-difference row
  // the even column minus the odd one gives c2.
  static constexpr bool IsRedDifferenceRow(unsigned phase, std::size_t row) noexcept {
    return (row == 1) == (phase == 0);
  }
  static constexpr int RedSign(unsigned phase, std::size_t row, unsigned parity) noexcept {
    return IsRedDifferenceRow(phase, row) ? (parity ? 1 : -1) : 0;
  }
  static constexpr int BlueSign(unsigned phase, std::size_t row, unsigned parity) noexcept {
    return IsRedDifferenceRow(phase, row) ? 0 : (parity ? -1 : 1);
  }
  // Output rows 0 and 3 (mod 4) start on a blue-difference field row.
  static constexpr unsigned PhaseOfRow(std::size_t r) noexcept {
    return static_cast<unsigned>((r + 1) >> 1) & 1u;
  }
};

// The reconstructions on the interleaved image: the phase is the output row
// mod 4, the window rows are centred on it (3 rows) or start at it (2 rows),
// and every sample's signs follow its colour.
template <std::size_t Size, int LumaShift, std::int32_t Divisor>
struct CygmInterleavedReconstruction
    : CygmWindowShape<CygmInterpolatingCoefficients, Size, Size, 4, LumaShift, Divisor> {
  static constexpr int RowOffset(std::size_t row) noexcept {
    return static_cast<int>(row) - static_cast<int>((Size - 1) / 2);
  }
  static constexpr std::array<int, Size> MakeRowOffsets() noexcept {
    std::array<int, Size> offsets{};
    for (std::size_t i = 0; i < Size; ++i) offsets[i] = RowOffset(i);
    return offsets;
  }
  static constexpr std::array<int, Size> kRowOffsets = MakeRowOffsets();
  // The 3x3 drivers resolve the field interleave once, into a row table.
  static constexpr bool kUsesRowTable = Size == 3;

  // 1 for the 2x2 window; binomial 1 2 1 / 2 4 2 / 1 2 1 for the 3x3 one.
  static constexpr int Weight(std::size_t row, std::size_t column) noexcept {
    if constexpr (Size == 3) {
      return (row == 1 ? 2 : 1) * (column == 1 ? 2 : 1);
    } else {
      return 1;
    }
  }
  static constexpr CygmColour ColourOf(unsigned phase, std::size_t row, unsigned parity) noexcept {
    return CygmColourAt(static_cast<unsigned>(static_cast<int>(phase) + 4 + RowOffset(row)),
                        parity);
  }
  static constexpr int RedSign(unsigned phase, std::size_t row, unsigned parity) noexcept {
    return CygmRedSign(ColourOf(phase, row, parity));
  }
  static constexpr int BlueSign(unsigned phase, std::size_t row, unsigned parity) noexcept {
    return CygmBlueSign(ColourOf(phase, row, parity));
  }
  static constexpr unsigned PhaseOfRow(std::size_t r) noexcept {
    return static_cast<unsigned>(r & 3u);
  }
};

struct Cygm2x2Reconstruction : CygmInterleavedReconstruction<2, 2, 4> {};
struct Cygm3x3Reconstruction : CygmInterleavedReconstruction<3, 4, 16> {};

template <class Recon>
using CygmRows = std::array<const std::uint8_t*, Recon::kRows>;

// (Y, c1, c2) of the window whose first column is x0 and has parity Parity.
// Differences divide with truncation toward zero; Y is a floor shift of a
// non-negative sum. Every sum of a window lies within +-16 x 255, so the
// row passes may accumulate in 16 bits (Acc), which doubles the lanes.
template <class Recon, unsigned Phase, unsigned Parity, class Acc = std::int32_t>
inline CygmTriple CygmWindow(const CygmRows<Recon>& rows, std::size_t x0) noexcept {
  Acc total = 0, red = 0, blue = 0;
#pragma GCC unroll 4
  for (std::size_t i = 0; i < Recon::kRows; ++i) {
#pragma GCC unroll 4
    for (std::size_t j = 0; j < Recon::kColumns; ++j) {
      const Acc v = rows[i][x0 + j];
      const unsigned parity = (Parity + static_cast<unsigned>(j)) & 1u;
      const Acc weighted = static_cast<Acc>(Recon::Weight(i, j) * v);
      total = static_cast<Acc>(total + weighted);
      red = static_cast<Acc>(red + Recon::RedSign(Phase, i, parity) * weighted);
      blue = static_cast<Acc>(blue + Recon::BlueSign(Phase, i, parity) * weighted);
    }
  }
  return CygmTriple{total >> Recon::kLumaShift, red / Recon::kDivisor, blue / Recon::kDivisor};
}

// ---------------------------------------------------------------------------
// R, G, B of n triples, handed to store(k, rgb) in order. The channels go
// through small planar buffers first: the colour arithmetic then vectorises
// whatever the pixel layout, and the store pass only interleaves bytes.
template <class Coefficients, class Store>
inline void CygmRunToRgb(const std::int16_t* y, const std::int16_t* c1, const std::int16_t* c2,
                         std::size_t n, const Store& store) noexcept {
  constexpr std::size_t kChunk = 256;
  std::uint8_t r[kChunk], g[kChunk], b[kChunk];
  for (std::size_t start = 0; start < n; start += kChunk) {
    const std::size_t m = n - start < kChunk ? n - start : kChunk;
#pragma omp simd
    for (std::size_t k = 0; k < m; ++k) {
      const CygmRgb p =
          CygmToRgb<Coefficients, std::int16_t>(y[start + k], c1[start + k], c2[start + k]);
      r[k] = p.r;
      g[k] = p.g;
      b[k] = p.b;
    }
#pragma omp simd
    for (std::size_t k = 0; k < m; ++k) store(start + k, CygmRgb{r[k], g[k], b[k]});
  }
}

// Destinations a row walk writes to. Each knows its row start (for the 3x3
// edge copies) and how far one pixel moves it.

// A DestinationCursor and one output traits type of cygm_pixel.h.
template <class CoefficientSet, class Out>
struct CygmCursorDest {
  using Coefficients = CoefficientSet;
  using Output = Out;
  DestinationCursor cursor;
  std::uint8_t* rowStart;

  void Put(const CygmTriple& t) noexcept {
    PutCygmPixel<Coefficients, Out>(&cursor, t.y, t.c1, t.c2);
  }
  // n pixels from the current position on, then past them. A YUV 4:2:2 run
  // starts on an even pixel and writes whole groups; an odd count leaves its
  // last group half written, for the pixel that completes it.
  void PutRun(const std::int16_t* y, const std::int16_t* c1, const std::int16_t* c2,
              std::size_t n) noexcept {
    std::uint8_t* out = cursor.current;
    if constexpr (Out::kYuv422) {
      // The odd pixel reads what the even one wrote, so the pairs run in order.
      std::size_t k = 0;
      for (; k + 2 <= n; k += 2) {
        DestinationCursor group{out + 2 * k, out, out, 0};
        PutCygmPixel<Coefficients, Out>(&group, y[k], c1[k], c2[k]);
        group.pixelIndex = 1;
        PutCygmPixel<Coefficients, Out>(&group, y[k + 1], c1[k + 1], c2[k + 1]);
      }
      if (k < n) {
        const DestinationCursor group{out + 2 * k, out, out, 0};
        PutCygmPixel<Coefficients, Out>(&group, y[k], c1[k], c2[k]);
      }
      cursor.current = out + 2 * k;
    } else {
      CygmRunToRgb<Coefficients>(y, c1, c2, n, [out](std::size_t k, CygmRgb p) {
        Out::StoreAt(out + k * Out::kBytesPerPixel, p);
      });
      cursor.current = out + n * Out::kBytesPerPixel;
    }
    cursor.pixelIndex += n;
  }
  void Advance() noexcept {
    if constexpr (Out::kYuv422) {
      if (cursor.pixelIndex & 1u) cursor.current += 4;
    } else {
      cursor.current += Out::kBytesPerPixel;
    }
    ++cursor.pixelIndex;
  }
  // Past n pixels (an even n from an even pixel for YUV 4:2:2).
  void AdvanceBy(std::size_t n) noexcept {
    cursor.current += n * Out::kBytesPerPixel;
    cursor.pixelIndex += n;
  }
  // Whole pixels, the fourth byte of four-byte formats included.
  void CopyPixel(std::size_t from, std::size_t to) noexcept {
    static_assert(!Out::kYuv422, "YUV 4:2:2 pixels are halves of a group");
    std::memcpy(rowStart + to * Out::kBytesPerPixel, rowStart + from * Out::kBytesPerPixel,
                Out::kBytesPerPixel);
  }
};

// BGR24 at a plain byte pointer (the bare-buffer conversions).
struct CygmDirectBgr24Out {
  static constexpr std::size_t kBytesPerPixel = 3;
  static constexpr bool kYuv422 = false;
};
// Grey in BGR24 layout: the window's luma in all three bytes.
struct CygmGreyBgr24Out {
  static constexpr std::size_t kBytesPerPixel = 3;
  static constexpr bool kYuv422 = false;
};

template <class CoefficientSet, class Out>
struct CygmPointerDest {
  using Coefficients = CoefficientSet;
  using Output = Out;
  std::uint8_t* pixel;
  std::uint8_t* rowStart;

  void Put(const CygmTriple& t) noexcept {
    if constexpr (std::is_same_v<Out, CygmGreyBgr24Out>) {
      const auto v = static_cast<std::uint8_t>(t.y);
      pixel[0] = v;
      pixel[1] = v;
      pixel[2] = v;
    } else {
      PutCygmPixelDirect<Coefficients>(pixel, t.y, t.c1, t.c2);
    }
  }
  void PutRun(const std::int16_t* y, const std::int16_t* c1, const std::int16_t* c2,
              std::size_t n) noexcept {
    std::uint8_t* out = pixel;
    if constexpr (std::is_same_v<Out, CygmGreyBgr24Out>) {
      for (std::size_t k = 0; k < n; ++k) {
        const auto v = static_cast<std::uint8_t>(y[k]);
        out[3 * k] = v;
        out[3 * k + 1] = v;
        out[3 * k + 2] = v;
      }
    } else {
      CygmRunToRgb<Coefficients>(y, c1, c2, n, [out](std::size_t k, CygmRgb p) {
        CygmBgr24Out::StoreAt(out + 3 * k, p);
      });
    }
    pixel = out + 3 * n;
  }
  void Advance() noexcept { pixel += 3; }
  void AdvanceBy(std::size_t n) noexcept { pixel += 3 * n; }
  void CopyPixel(std::size_t from, std::size_t to) noexcept {
    std::memcpy(rowStart + to * 3, rowStart + from * 3, 3);
  }
};

template <class Coefficients, class Out>
struct CygmDestOf {
  using type = CygmCursorDest<Coefficients, Out>;
  static type AtRow(std::uint8_t* rowStart, std::size_t pixelIndex, std::uint8_t* begin,
                    std::uint8_t* end) noexcept {
    return type{DestinationCursor{rowStart, begin, end, pixelIndex}, rowStart};
  }
};
template <class Coefficients, class Out>
struct CygmPointerDestOf {
  using type = CygmPointerDest<Coefficients, Out>;
  static type AtRow(std::uint8_t* rowStart, std::size_t, std::uint8_t*, std::uint8_t*) noexcept {
    return type{rowStart, rowStart};
  }
};
template <class Coefficients>
struct CygmDestOf<Coefficients, CygmDirectBgr24Out>
    : CygmPointerDestOf<Coefficients, CygmDirectBgr24Out> {};
template <class Coefficients>
struct CygmDestOf<Coefficients, CygmGreyBgr24Out>
    : CygmPointerDestOf<Coefficients, CygmGreyBgr24Out> {};

// ---------------------------------------------------------------------------
// Row walks. Widths below 2 write nothing.
//
// Binned and 2x2: columns 0 .. w-2 from the window at x, x+1; column w-1
// repeats column w-2 (written again, the destination not advanced, so a
// YUV 4:2:2 row ends with the odd half of its last group).
//
// 3x3: columns 1 .. w-2 from the window x-1 .. x+1, then column 0 copies
// column 1 and column w-1 copies column w-2. A row two pixels wide has no
// inner column: each column then takes the window mirrored about itself,
// which keeps every sample's colour where the mosaic has it.

// In every reconstruction each window row alternates its colours, so both
// difference signs of every sample flip with the column parity: the window
// starting at an odd column gives the even-column sums negated (and the
// truncating division commutes with negation).
template <class Recon>
constexpr bool CygmSignsAlternate() noexcept {
  for (unsigned phase = 0; phase < Recon::kPhases; ++phase) {
    for (std::size_t i = 0; i < Recon::kRows; ++i) {
      if (Recon::RedSign(phase, i, 1) != -Recon::RedSign(phase, i, 0)) return false;
      if (Recon::BlueSign(phase, i, 1) != -Recon::BlueSign(phase, i, 0)) return false;
    }
  }
  return true;
}

// Pixels for the windows starting at columns 0 .. count-1, written from the
// destination's current position on. Runs in two passes per chunk of
// columns: the even-parity sums into local arrays (a plain loop over
// contiguous samples that the compiler vectorises, the odd columns taking
// the negated differences), then the run of pixels.
template <class Recon, unsigned Phase, class Dest>
inline void PutCygmWindows(Dest& dest, const CygmRows<Recon>& rows, std::size_t count) noexcept {
  static_assert(CygmSignsAlternate<Recon>());
  constexpr std::size_t kChunk = 256;  // even, so every chunk starts on an even column
  // Y is 0..255 and the differences -127..127 in every reconstruction, so
  // 16-bit lanes hold them and the colour products widen from 16 bits.
  std::int16_t y[kChunk], c1[kChunk], c2[kChunk];
  for (std::size_t start = 0; start < count; start += kChunk) {
    const std::size_t n = count - start < kChunk ? count - start : kChunk;
    // 32-bit index: the parity sign then vectorises on every x86-64.
#pragma omp simd
    for (std::int32_t k = 0; k < static_cast<std::int32_t>(n); ++k) {
      const CygmTriple t =
          CygmWindow<Recon, Phase, 0, std::int16_t>(rows, start + static_cast<std::size_t>(k));
      const std::int32_t sign = (k & 1) ? -1 : 1;
      y[k] = static_cast<std::int16_t>(t.y);
      c1[k] = static_cast<std::int16_t>(sign * t.c1);
      c2[k] = static_cast<std::int16_t>(sign * t.c2);
    }
    dest.PutRun(y, c1, c2, n);
  }
}

// The triple of the window starting at column x0, either parity.
template <class Recon, unsigned Phase>
inline CygmTriple CygmWindowAt(const CygmRows<Recon>& rows, std::size_t x0) noexcept {
  return (x0 & 1u) ? CygmWindow<Recon, Phase, 1>(rows, x0) : CygmWindow<Recon, Phase, 0>(rows, x0);
}

// Windows of a row: those starting at columns 0 .. w-2 (binned, 2x2) or
// 0 .. w-3 (3x3, the window of pixel x starting at x-1). w >= 2.
template <class Recon>
constexpr std::size_t CygmWindowCount(std::size_t w) noexcept {
  return w + 1 - Recon::kColumns;
}

// The row from window `done` on, the windows before it already written
// (done even, at most the window count), the destination still at the row's
// first pixel; then the edge pixels.
template <class Recon, unsigned Phase, class Dest>
inline void FinishCygmRow(Dest& dest, const CygmRows<Recon>& rows, std::size_t w,
                          std::size_t done) noexcept {
  CygmRows<Recon> from;
  for (std::size_t i = 0; i < Recon::kRows; ++i) from[i] = rows[i] + done;
  const std::size_t windows = CygmWindowCount<Recon>(w);
  if constexpr (Recon::kCentre == 0) {
    dest.AdvanceBy(done);
    PutCygmWindows<Recon, Phase>(dest, from, windows - done);
    dest.Put(CygmWindowAt<Recon, Phase>(rows, w - 2));
  } else {
    dest.AdvanceBy(done + 1);
    PutCygmWindows<Recon, Phase>(dest, from, windows - done);
    dest.CopyPixel(1, 0);
    dest.CopyPixel(w - 2, w - 1);
  }
}

template <class Recon, unsigned Phase, class Dest>
inline void WalkCygmRow(Dest& dest, const CygmRows<Recon>& rows, std::size_t w) noexcept {
  if (w < 2) return;
  if constexpr (Recon::kCentre != 0) {
    if (w == 2) {
      std::array<std::array<std::uint8_t, 3>, Recon::kRows> left{}, right{};
      CygmRows<Recon> leftRows{}, rightRows{};
      for (std::size_t i = 0; i < Recon::kRows; ++i) {
        left[i] = {rows[i][1], rows[i][0], rows[i][1]};   // columns -1, 0, 1
        right[i] = {rows[i][0], rows[i][1], rows[i][0]};  // columns 0, 1, 2
        leftRows[i] = left[i].data();
        rightRows[i] = right[i].data();
      }
      dest.Put(CygmWindow<Recon, Phase, 1>(leftRows, 0));
      dest.Advance();
      dest.Put(CygmWindow<Recon, Phase, 0>(rightRows, 0));
      return;
    }
  }
  FinishCygmRow<Recon, Phase>(dest, rows, w, 0);
}

// ---------------------------------------------------------------------------
// The row kernels by family, with the argument lists of their callers.

template <class Recon, class Out, unsigned Phase>
inline void CygmCursorRow(DestinationCursor* cursor, const CygmRows<Recon>& rows,
                          std::uint32_t w) noexcept {
  CygmCursorDest<typename Recon::Coefficients, Out> dest{*cursor, cursor->current};
  WalkCygmRow<Recon, Phase>(dest, rows, w);
  *cursor = dest.cursor;
}

template <class Recon, unsigned Phase>
inline void CygmPointerRow(std::uint8_t* pixel, const CygmRows<Recon>& rows,
                           std::uint32_t w) noexcept {
  CygmPointerDest<typename Recon::Coefficients, CygmDirectBgr24Out> dest{pixel, pixel};
  WalkCygmRow<Recon, Phase>(dest, rows, w);
}

// Binned: the field row and the next w bytes (the next row of the field).
template <class Out, unsigned Phase>
void CygmBinnedRow(DestinationCursor* cursor, const std::uint8_t* fieldRow,
                   std::uint32_t w) noexcept {
  CygmCursorRow<CygmBinnedReconstruction, Out, Phase>(cursor, {fieldRow, fieldRow + w}, w);
}
template <unsigned Phase>
void CygmBinnedRowDirect(std::uint8_t* pixel, const std::uint8_t* fieldRow,
                         std::uint32_t w) noexcept {
  CygmPointerRow<CygmBinnedReconstruction, Phase>(pixel, {fieldRow, fieldRow + w}, w);
}

template <class Out, unsigned Phase>
void Cygm2x2Row(DestinationCursor* cursor, const std::uint8_t* upper, const std::uint8_t* lower,
                std::uint32_t w) noexcept {
  CygmCursorRow<Cygm2x2Reconstruction, Out, Phase>(cursor, {upper, lower}, w);
}
template <unsigned Phase>
void Cygm2x2RowDirect(std::uint8_t* pixel, const std::uint8_t* upper, const std::uint8_t* lower,
                      std::uint32_t w) noexcept {
  CygmPointerRow<Cygm2x2Reconstruction, Phase>(pixel, {upper, lower}, w);
}

template <class Out, unsigned Phase>
void Cygm3x3Row(DestinationCursor* cursor, const std::uint8_t* above, const std::uint8_t* middle,
                const std::uint8_t* below, std::uint32_t w) noexcept {
  static_assert(!Out::kYuv422, "the 3x3 reconstruction has no YUV 4:2:2 output");
  CygmCursorRow<Cygm3x3Reconstruction, Out, Phase>(cursor, {above, middle, below}, w);
}
template <unsigned Phase>
void Cygm3x3RowDirect(std::uint8_t* pixel, const std::uint8_t* above, const std::uint8_t* middle,
                      const std::uint8_t* below, std::uint32_t w) noexcept {
  CygmPointerRow<Cygm3x3Reconstruction, Phase>(pixel, {above, middle, below}, w);
}

// Named kernels: one per reconstruction, output and phase.
#define OSTREL_CYGM_BINNED_KERNELS(Name, Out)                                   \
  inline constexpr auto CygmBinnedTo##Name##_Phase0 = &CygmBinnedRow<Out, 0>; \
  inline constexpr auto CygmBinnedTo##Name##_Phase1 = &CygmBinnedRow<Out, 1>;
#define OSTREL_CYGM_FOUR_PHASE_KERNELS(Family, Name, Out)                             \
  inline constexpr auto Cygm##Family##To##Name##_Phase0 = &Cygm##Family##Row<Out, 0>; \
  inline constexpr auto Cygm##Family##To##Name##_Phase1 = &Cygm##Family##Row<Out, 1>; \
  inline constexpr auto Cygm##Family##To##Name##_Phase2 = &Cygm##Family##Row<Out, 2>; \
  inline constexpr auto Cygm##Family##To##Name##_Phase3 = &Cygm##Family##Row<Out, 3>;
#define OSTREL_CYGM_2X2(Name, Out) OSTREL_CYGM_FOUR_PHASE_KERNELS(2x2, Name, Out)
#define OSTREL_CYGM_3X3(Name, Out) OSTREL_CYGM_FOUR_PHASE_KERNELS(3x3, Name, Out)

OSTREL_CYGM_EIGHT_BIT_OUTPUTS(OSTREL_CYGM_BINNED_KERNELS)
OSTREL_CYGM_BINNED_KERNELS(Yuv422, CygmYuv422Out)
OSTREL_CYGM_EIGHT_BIT_OUTPUTS(OSTREL_CYGM_2X2)
OSTREL_CYGM_2X2(Yuv422, CygmYuv422Out)
OSTREL_CYGM_EIGHT_BIT_OUTPUTS(OSTREL_CYGM_3X3)

inline constexpr auto CygmBinnedToBgr24_Direct_Phase0 = &CygmBinnedRowDirect<0>;
inline constexpr auto CygmBinnedToBgr24_Direct_Phase1 = &CygmBinnedRowDirect<1>;
inline constexpr auto Cygm2x2ToBgr24_Direct_Phase0 = &Cygm2x2RowDirect<0>;
inline constexpr auto Cygm2x2ToBgr24_Direct_Phase1 = &Cygm2x2RowDirect<1>;
inline constexpr auto Cygm2x2ToBgr24_Direct_Phase2 = &Cygm2x2RowDirect<2>;
inline constexpr auto Cygm2x2ToBgr24_Direct_Phase3 = &Cygm2x2RowDirect<3>;
inline constexpr auto Cygm3x3ToBgr24_Direct_Phase0 = &Cygm3x3RowDirect<0>;
inline constexpr auto Cygm3x3ToBgr24_Direct_Phase1 = &Cygm3x3RowDirect<1>;
inline constexpr auto Cygm3x3ToBgr24_Direct_Phase2 = &Cygm3x3RowDirect<2>;
inline constexpr auto Cygm3x3ToBgr24_Direct_Phase3 = &Cygm3x3RowDirect<3>;

#undef OSTREL_CYGM_3X3
#undef OSTREL_CYGM_2X2
#undef OSTREL_CYGM_FOUR_PHASE_KERNELS
#undef OSTREL_CYGM_BINNED_KERNELS

}  // namespace ostrel::convert
