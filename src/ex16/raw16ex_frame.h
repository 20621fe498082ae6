// The Raw16Ex demosaic frame: plain 2x2 interpolation of a 16-bit Bayer
// mosaic. Output pixel (x, y) takes red, blue and the two greens of the
// 2x2 cell whose top-left sample is (x, y); the last column repeats the
// column before it and the last row the row before it.
//
// Included only by the raw16ex_*.cpp files that instantiate the families.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "ex16/outputs.h"
#include "ex16/pixel_runs.h"
#include "ex16/pixel_runs_avx2.h"
#include "ex16/raw16ex.h"
#include "ex16/sample16.h"
#include "ex16/shift_table.h"
#include "platform/cpu.h"
#include "platform/parallel.h"

namespace ostrel::ex16 {

// Instruction sets the pair runs are compiled for. All arithmetic is
// integer, so every set writes the same bytes.
enum class Raw16Isa { kBaseline, kAvx2 };

// The widest set the processor runs.
inline Raw16Isa Raw16WidestIsa() noexcept {
#if OSTREL_HAVE_X86_SIMD
  if (platform::CpuHasAvx2()) return Raw16Isa::kAvx2;
#endif
  return Raw16Isa::kBaseline;
}

namespace detail {

// One cell. redRow holds the red sample and the green of red's row, blueRow
// the blue sample and the green of red's column; RedLeft says whether red
// sits in column x or x + 1 of the cell.
template <class Out, class Source, bool RedLeft>
inline void PutCell(std::uint8_t* pixel, const std::uint8_t* redRow,
                    const std::uint8_t* blueRow, std::size_t x) noexcept {
  const std::size_t rx = RedLeft ? x : x + 1;
  const std::size_t bx = RedLeft ? x + 1 : x;
  const std::uint32_t r = Out::Reduce(Source::Load(redRow + 2 * rx));
  const std::uint32_t g2 = Out::Reduce(Source::Load(redRow + 2 * bx));
  const std::uint32_t g1 = Out::Reduce(Source::Load(blueRow + 2 * rx));
  const std::uint32_t b = Out::Reduce(Source::Load(blueRow + 2 * bx));
  PutRgb<Out>(pixel, r, (g1 + g2) >> 1, b);
}

// Pairs of cells converted per staging step: four small arrays of this many
// samples live on the worker's stack and stay in the first-level cache.
inline constexpr std::size_t kPairsPerSegment = 256;

// One destination row: cells 0 .. width - 2, then the last column as a copy
// of the one before it. firstRedColumn (0 or 1) is the column of red in the
// row's cells. Once a first red-right cell is done, cells come in pairs
// (red-left, red-right) that share their green of red's row and their blue;
// each segment first reads its samples into even and odd columns of the two
// rows (one contiguous, vectorisable pass that also resolves byte order and
// shift) and then writes its pixel pairs from those arrays. With AVX2 the
// pairs go straight from the two rows in whole vector steps, and only the
// last few pairs of the row take the staged path.
template <class Out, class Source>
inline void DemosaicRow(std::uint8_t* row, const std::uint8_t* redRow,
                        const std::uint8_t* blueRow, std::size_t width,
                        std::uint32_t firstRedColumn, Raw16Isa isa) noexcept {
  constexpr std::size_t P = Out::kBytesPerPixel;
  constexpr std::size_t S = kPairsPerSegment;
  const std::size_t cells = width - 1;
  std::size_t firstPairColumn = 0;
  if (firstRedColumn != 0) {
    PutCell<Out, Source, false>(row, redRow, blueRow, 0);
    firstPairColumn = 1;
  }
  const std::size_t pairs = (cells - firstPairColumn) / 2;
  std::size_t done = 0;
#if OSTREL_HAVE_X86_SIMD
  if (isa == Raw16Isa::kAvx2) {
    done = avx2::PutPairSteps<Out, Source>(row + firstPairColumn * P,
                                           redRow + 2 * firstPairColumn,
                                           blueRow + 2 * firstPairColumn, pairs);
  }
#endif
  (void)isa;
  std::uint16_t redEven[S + 1], redOdd[S], blueEven[S + 1], blueOdd[S];
  for (std::size_t pair = done; pair < pairs; pair += S) {
    const std::size_t m = pairs - pair < S ? pairs - pair : S;
    const std::size_t column = firstPairColumn + 2 * pair;
    const std::uint8_t* red = redRow + 2 * column;
    const std::uint8_t* blue = blueRow + 2 * column;
    for (std::size_t k = 0; k < m; ++k) {
      redEven[k] = Out::Reduce(Source::Load(red + 4 * k));
      redOdd[k] = Out::Reduce(Source::Load(red + 4 * k + 2));
      blueEven[k] = Out::Reduce(Source::Load(blue + 4 * k));
      blueOdd[k] = Out::Reduce(Source::Load(blue + 4 * k + 2));
    }
    // The red-right cell of the last pair reaches one column further.
    redEven[m] = Out::Reduce(Source::Load(red + 4 * m));
    blueEven[m] = Out::Reduce(Source::Load(blue + 4 * m));
    PutPairRun<Out>(row + column * P, StagedPairs{redEven, redOdd, blueEven, blueOdd}, m);
  }
  const std::size_t x = firstPairColumn + 2 * pairs;
  if (x < cells) PutCell<Out, Source, true>(row + x * P, redRow, blueRow, x);
  std::memcpy(row + cells * P, row + (cells - 1) * P, P);
}

}  // namespace detail

// The frame with the pair runs of one instruction set (tests compare them);
// the launcher passes the widest the processor runs. Only bit 0
// (column of red) and bit 1 (row of red) of the pattern code are read, so
// every code names one of the four layouts and the image is always fully
// written. An image narrower or lower than two pixels has no 2x2 cell: the
// launcher then writes nothing and returns false.
template <class Out, ByteOrder Order, unsigned Shift>
bool Demosaic2x2Raw16With(Raw16Isa isa, std::uint8_t* destination, const std::uint8_t* source,
                          std::uint32_t width, std::uint32_t height,
                          std::uint32_t pattern) noexcept {
  using Source = Raw16Source<Order, Shift>;
  if (width < 2 || height < 2) return false;
  constexpr std::size_t P = Out::kBytesPerPixel;
  const std::size_t w = width;
  const std::size_t rowBytes = w * P;
  const std::size_t sourceRowBytes = w * 2;
  const std::uint32_t columnOfRed = pattern & 1u;
  const std::uint32_t rowOfRed = (pattern >> 1) & 1u;

  platform::ParallelFor(std::int64_t{0}, static_cast<std::int64_t>(height) - 1,
                        [&](std::int64_t rowIndex) noexcept {
    const std::size_t y = static_cast<std::size_t>(rowIndex);
    const std::uint8_t* top = source + y * sourceRowBytes;
    const std::uint8_t* bottom = top + sourceRowBytes;
    const bool redOnTop = ((y + rowOfRed) & 1u) == 0;
    detail::DemosaicRow<Out, Source>(destination + y * rowBytes, redOnTop ? top : bottom,
                                     redOnTop ? bottom : top, w, columnOfRed, isa);
  }, rowBytes);

  std::uint8_t* lastRow = destination + (static_cast<std::size_t>(height) - 1) * rowBytes;
  std::memcpy(lastRow, lastRow - rowBytes, rowBytes);
  return true;
}

// The launcher of one (output, byte order, shift) combination.
template <class Out, ByteOrder Order, unsigned Shift>
bool Demosaic2x2Raw16To(std::uint8_t* destination, const std::uint8_t* source,
                        std::uint32_t width, std::uint32_t height,
                        std::uint32_t pattern) noexcept {
  return Demosaic2x2Raw16With<Out, Order, Shift>(Raw16WidestIsa(), destination, source,
                                                 width, height, pattern);
}

// The launchers of one output and byte order, indexed by shift.
template <class Out, ByteOrder Order>
struct Raw16Members {
  using Launcher = Raw16Launcher;
  template <unsigned Shift>
  static constexpr Launcher At() {
    if constexpr (IsAdmissibleShift(Shift)) {
      return &Demosaic2x2Raw16To<Out, Order, Shift>;
    } else {
      return nullptr;
    }
  }
};

template <class Output, ByteOrder Order>
bool DispatchDemosaic2x2Raw16To(std::uint8_t* destination, const std::uint8_t* source,
                                std::uint32_t width, std::uint32_t height,
                                std::uint32_t pattern, std::uint32_t shift) {
  return DispatchByShift<Raw16Members<Output, Order>>(shift, destination, source, width,
                                                       height, pattern);
}

}  // namespace ostrel::ex16

// Instantiates both byte-order dispatchers of one output token, and with
// them its twelve launchers.
#define OSTREL_EX16_INSTANTIATE_RAW16(Output)                                              \
  template bool ostrel::ex16::DispatchDemosaic2x2Raw16To<ostrel::ex16::Output,             \
                                                         ostrel::ex16::ByteOrder::Le>(     \
      std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t,     \
      std::uint32_t);                                                                      \
  template bool ostrel::ex16::DispatchDemosaic2x2Raw16To<ostrel::ex16::Output,             \
                                                         ostrel::ex16::ByteOrder::Be>(     \
      std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t, std::uint32_t,     \
      std::uint32_t)
