// Driver template of the CYGM conversions (see cygm_drivers.h for the row
// rule). Included by the files that instantiate the drivers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "convert/cygm_drivers.h"
#include "convert/cygm_rows.h"
#include "convert/cygm_rows_avx2.h"
#include "platform/cpu.h"
#include "platform/parallel.h"

namespace ostrel::convert {

enum class CygmLastRows {
  kPerRowRule,       // every row whose source rows exist is computed
  kCopyOfRowHMinus5  // bare-buffer 2x2: rows h-4 .. h-1 copy row h-5 (h >= 8)
};

// Computed output rows [first, last]; empty when first > last.
struct CygmRowPlan {
  std::size_t first;
  std::size_t last;
  bool empty;
};

template <class Recon, CygmLastRows Tail>
constexpr CygmRowPlan PlanCygmRows(std::size_t w, std::size_t h) noexcept {
  const std::size_t imageRows = 2 * (h / 2);
  const std::size_t above = static_cast<std::size_t>(-Recon::kRowOffsets.front());
  const std::size_t below = static_cast<std::size_t>(Recon::kRowOffsets.back());
  if (w < 2 || imageRows < above + below + 1) return CygmRowPlan{0, 0, true};
  std::size_t last = imageRows - 1 - below;
  if constexpr (Tail == CygmLastRows::kCopyOfRowHMinus5) {
    if (h >= 8) last = h - 5;
  }
  return CygmRowPlan{above, last, false};
}

// Instruction sets the row walks are compiled for. All arithmetic is
// integer, so every set writes the same bytes; a wider one only handles more
// columns per instruction. The drivers take the widest the processor has.
enum class CygmIsa { kBaseline, kAvx2 };

inline CygmIsa CygmWidestIsa() noexcept {
  return platform::CpuHasAvx2() ? CygmIsa::kAvx2 : CygmIsa::kBaseline;
}

template <class Recon, unsigned Phase, class Dest>
void WalkCygmRowBaseline(Dest& dest, const CygmRows<Recon>& rows, std::size_t w) noexcept {
  WalkCygmRow<Recon, Phase>(dest, rows, w);
}
#if OSTREL_HAVE_X86_SIMD
// The same walk compiled for AVX2, in blocks of 32 windows: every block
// from the first window on while one fits, then one more block ending at the
// last window (its start rounded down to even, so the parities stay), which
// writes some pixels again with the bytes they already hold. A row with
// fewer than 32 windows, and whatever the blocks leave, takes the scalar
// walk with everything it calls inlined.
template <class Recon, unsigned Phase, class Dest>
OSTREL_TARGET_AVX2 __attribute__((flatten)) void WalkCygmRowAvx2(
    Dest& dest, const CygmRows<Recon>& rows, std::size_t w) noexcept {
  using Out = typename Dest::Output;
  if constexpr (kCygmHasStore32<Out>) {
    constexpr std::size_t kBlock = 32;
    const std::size_t windows = w >= Recon::kColumns ? CygmWindowCount<Recon>(w) : 0;
    if (windows >= kBlock) {
      // Pixel x + kCentre holds the window starting at column x.
      std::uint8_t* const first = dest.rowStart + Recon::kCentre * Out::kBytesPerPixel;
      const auto block = [&](std::size_t s) OSTREL_TARGET_AVX2 {
        PutCygmWindows32<Recon, Phase, typename Dest::Coefficients, Out>(
            first + s * Out::kBytesPerPixel, rows, s);
      };
      std::size_t done = 0;
      for (; done + kBlock <= windows; done += kBlock) block(done);
      if (done < windows) {
        done = (windows - kBlock) & ~std::size_t{1};
        block(done);
        done += kBlock;
      }
      FinishCygmRow<Recon, Phase>(dest, rows, w, done);
      return;
    }
  }
  WalkCygmRow<Recon, Phase>(dest, rows, w);
}
#endif

// One output row: phase from the absolute row index, one fixed walk per
// phase and instruction set.
template <class Recon, class Out>
struct CygmRowWriter {
  using DestOf = CygmDestOf<typename Recon::Coefficients, Out>;
  using Dest = typename DestOf::type;
  using Walk = void (*)(Dest&, const CygmRows<Recon>&, std::size_t) noexcept;
  using Walks = std::array<Walk, Recon::kPhases>;

  template <std::size_t... Phase>
  static constexpr Walks MakeBaselineWalks(std::index_sequence<Phase...>) noexcept {
    return {&WalkCygmRowBaseline<Recon, static_cast<unsigned>(Phase), Dest>...};
  }
  static constexpr Walks kBaselineWalks =
      MakeBaselineWalks(std::make_index_sequence<Recon::kPhases>{});
#if OSTREL_HAVE_X86_SIMD
  template <std::size_t... Phase>
  static constexpr Walks MakeAvx2Walks(std::index_sequence<Phase...>) noexcept {
    return {&WalkCygmRowAvx2<Recon, static_cast<unsigned>(Phase), Dest>...};
  }
  static constexpr Walks kAvx2Walks = MakeAvx2Walks(std::make_index_sequence<Recon::kPhases>{});
#endif
  static const Walks& WalksFor(CygmIsa isa) noexcept {
#if OSTREL_HAVE_X86_SIMD
    if (isa == CygmIsa::kAvx2) return kAvx2Walks;
#endif
    (void)isa;
    return kBaselineWalks;
  }

  std::uint8_t* destination;
  std::uint8_t* destinationEnd;
  std::size_t w;
  std::size_t rowBytes;
  const Walks& walks;

  void Write(std::size_t r, const CygmRows<Recon>& rows) const noexcept {
    std::uint8_t* rowStart = destination + r * rowBytes;
    Dest dest = DestOf::AtRow(rowStart, r * w, destination, destinationEnd);
    walks[Recon::PhaseOfRow(r)](dest, rows, w);
  }
};

// isa picks the compiled form of the row walks (tests compare them); the
// drivers pass the widest the processor runs.
template <class Recon, class Out, CygmLastRows Tail, class RowTable>
bool RunCygmDriver(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                   std::uint32_t height, CygmIsa isa = CygmWidestIsa()) noexcept {
  const std::size_t w = width;
  const std::size_t h = height;
  if constexpr (Out::kYuv422) {
    if (w % 2 != 0) return true;  // a row must end on a whole U, Y0, V, Y1 group
  }
  const CygmRowPlan plan = PlanCygmRows<Recon, Tail>(w, h);
  if (plan.empty) return true;

  const std::size_t rowBytes = w * Out::kBytesPerPixel;
  const std::size_t secondField = (h / 2) * w;
  const CygmRowWriter<Recon, Out> writer{destination, destination + h * rowBytes, w, rowBytes,
                                         CygmRowWriter<Recon, Out>::WalksFor(isa)};
  // Blocks of four rows: each block meets every row phase once.
  const std::int64_t blocks = static_cast<std::int64_t>((plan.last - plan.first + 4) / 4);
  const auto blockRows = [&](std::int64_t m, auto&& rowAddress) {
    const std::size_t begin = plan.first + 4 * static_cast<std::size_t>(m);
    const std::size_t end = begin + 4 <= plan.last + 1 ? begin + 4 : plan.last + 1;
    for (std::size_t r = begin; r < end; ++r) {
      CygmRows<Recon> rows;
      for (std::size_t i = 0; i < Recon::kRows; ++i) {
        rows[i] = rowAddress(r + static_cast<std::size_t>(Recon::kRowOffsets[i]));
      }
      writer.Write(r, rows);
    }
  };

  if constexpr (Recon::kUsesRowTable) {
    // The field interleave is resolved once, into a table of row addresses.
    // Filling it takes a few pointer stores per row, far less than a second
    // parallel loop, so the calling thread fills it before the one parallel loop.
    const std::uint8_t** table = RowTable::Allocate(h);
    if (table == nullptr) return false;
    for (std::size_t i = 0; i < h / 2; ++i) {
      table[2 * i] = source + secondField + i * w;
      table[2 * i + 1] = source + i * w;
    }
    platform::ParallelFor(std::int64_t{0}, blocks, [&](std::int64_t m) {
      blockRows(m, [table](std::size_t r) { return table[r]; });
    }, 4 * rowBytes);
    RowTable::Release(table);
  } else {
    platform::ParallelFor(std::int64_t{0}, blocks, [&](std::int64_t m) {
      blockRows(m, [source, secondField, w](std::size_t r) {
        return source + ((r & 1u) ? 0 : secondField) + (r >> 1) * w;
      });
    }, 4 * rowBytes);
  }

  // Edge rows: whole-row copies of the nearest computed row.
  const std::uint8_t* firstRow = destination + plan.first * rowBytes;
  const std::uint8_t* lastRow = destination + plan.last * rowBytes;
  for (std::size_t r = 0; r < plan.first; ++r) {
    std::memcpy(destination + r * rowBytes, firstRow, rowBytes);
  }
  for (std::size_t r = plan.last + 1; r < h; ++r) {
    std::memcpy(destination + r * rowBytes, lastRow, rowBytes);
  }
  return true;
}

template <class Out>
void CygmBinnedDriver(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                      std::uint32_t height) noexcept {
  RunCygmDriver<CygmBinnedReconstruction, Out, CygmLastRows::kPerRowRule, CygmHeapRowTable>(
      destination, source, width, height);
}

template <class Out>
void Cygm2x2Driver(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                   std::uint32_t height) noexcept {
  RunCygmDriver<Cygm2x2Reconstruction, Out, CygmLastRows::kPerRowRule, CygmHeapRowTable>(
      destination, source, width, height);
}

template <class Out, class RowTable>
bool Cygm3x3Driver(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                   std::uint32_t height) noexcept {
  return RunCygmDriver<Cygm3x3Reconstruction, Out, CygmLastRows::kPerRowRule, RowTable>(
      destination, source, width, height);
}

}  // namespace ostrel::convert

// One explicit instantiation of a per-output driver template.
#define OSTREL_CYGM_DRIVER_INSTANCE(Result, Driver, Out)                             \
  template Result ostrel::convert::Driver<ostrel::convert::Out>(                   \
      std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
