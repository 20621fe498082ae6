// CYGM mosaic transforms to BGR24 (binned, 2x2, 3x3), read against the copy
// roofline of bench_roofline.cpp (CopyRoofline/3BytesPerPixel). No peer
// library reads this mosaic.
#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "ostrel/transform_cygm.h"

namespace {

using ostrel::bench::FrameArgs;
using ostrel::bench::TeamScope;

using Transform = OslErrorCode (*)(uint8_t*, const uint8_t*, uint32_t, uint32_t, uint32_t);

void CygmToBgr24(benchmark::State& state, Transform transform) {
  // The transforms take even widths and heights a multiple of 4: the odd
  // frame size runs rounded down to the nearest such size (1000x748).
  const auto width = static_cast<std::uint32_t>(state.range(0)) & ~1u;
  const auto height = static_cast<std::uint32_t>(state.range(1)) & ~3u;
  TeamScope team(static_cast<int>(state.range(2)));
  const std::size_t pixels = std::size_t{width} * height;
  const auto source = ostrel::bench::SyntheticBytes(pixels);
  std::vector<std::uint8_t> destination(pixels * 3);
  for (auto _ : state) {
    const OslErrorCode status = transform(destination.data(), source.data(), width, height, BGR24);
    if (status != 0) {
      state.SkipWithError("transform failed");
      break;
    }
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  // Bytes written, as the roofline counts them.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * destination.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
}

BENCHMARK_CAPTURE(CygmToBgr24, Bin, OslIRaw8CYGMImageTransform_Bin)->Apply(FrameArgs);
BENCHMARK_CAPTURE(CygmToBgr24, 2x2, OslIRaw8CYGMImageTransform)->Apply(FrameArgs);
BENCHMARK_CAPTURE(CygmToBgr24, 3x3, OslIRaw8CYGMImageTransform_3x3)->Apply(FrameArgs);

}  // namespace
