// A record-applying 2x2 conversion (8-bit Bayer to BGR24 with a Q10 matrix)
// beside the plain one and the copy roofline (CopyRoofline/3BytesPerPixel in
// bench_roofline.cpp), at 2448x2048.
#include <ostrel/ostrel.h>

#include "bench_support.h"

namespace {

using ostrel::bench::TeamScope;

// The record is made once before the loop and destroyed after it, so the timing covers the
// conversion and not the setup.
void Raw8ToBgrCorrected(benchmark::State& state, bool withRecord) {
  const auto width = static_cast<std::uint32_t>(state.range(0));
  const auto height = static_cast<std::uint32_t>(state.range(1));
  TeamScope team(static_cast<int>(state.range(2)));
  const std::size_t pixels = std::size_t{width} * height;
  const auto source = ostrel::bench::SyntheticBytes(pixels);
  std::vector<std::uint8_t> destination(pixels * 3);
  // Each row sums to 1, which leaves greys unchanged: 1.4 - 0.2 - 0.2 = 1.
  const float matrix[9] = {1.4f, -0.2f, -0.2f, -0.25f, 1.5f, -0.25f, -0.1f, -0.4f, 1.5f};
  OslColorCorrectionHandle record = nullptr;
  // A success code with a null handle is refused too, as the run would otherwise be measured
  // without a matrix under the IntMatrix name.
  if (withRecord && (OslCreateColorCorrectionMatrix_Int8(matrix, &record) != 0 || !record)) {
    state.SkipWithError("no record");
    return;
  }
  for (auto _ : state) {
    if (OslRaw8ToBGR_CC(destination.data(), source.data(), width, height, OSL_BAYER_RG, record) !=
        0) {
      state.SkipWithError("conversion failed");
      // Leaving by break rather than return lets control reach the destroy call below.
      break;
    }
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  // Released only after the last conversion has used it; the NoRecord run has nothing to release.
  if (record != nullptr) OslDestroyColorCorrection(record);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels * 3));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
}

void FullFrame(benchmark::internal::Benchmark* b) {
  b->Args({2448, 2048, 1});
  b->Args({2448, 2048, 0});
  b->ArgNames({"w", "h", "threads"});
  b->UseRealTime();
}

BENCHMARK_CAPTURE(Raw8ToBgrCorrected, IntMatrix, true)->Apply(FullFrame);
BENCHMARK_CAPTURE(Raw8ToBgrCorrected, NoRecord, false)->Apply(FullFrame);

}  // namespace
