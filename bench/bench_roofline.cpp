// The roofline every conversion is read against: a plain copy of the same
// bytes, single-threaded and split over the team like a launcher would.
#include <cstring>

#include "bench_support.h"

namespace {

using ostrel::bench::FrameArgs;
using ostrel::bench::TeamScope;

// Copies width x height x bytesPerPixel bytes, rows split over the team.
void CopyRoofline(benchmark::State& state, int bytesPerPixel) {
  const std::size_t width = static_cast<std::size_t>(state.range(0));
  const std::size_t height = static_cast<std::size_t>(state.range(1));
  TeamScope team(static_cast<int>(state.range(2)));
  const std::size_t rowBytes = width * static_cast<std::size_t>(bytesPerPixel);
  const auto source = ostrel::bench::SyntheticBytes(rowBytes * height);
  std::vector<std::uint8_t> destination(source.size());
  for (auto _ : state) {
    const std::int64_t rows = static_cast<std::int64_t>(height);
#pragma omp parallel for schedule(static)
    for (std::int64_t y = 0; y < rows; ++y) {
      std::memcpy(destination.data() + static_cast<std::size_t>(y) * rowBytes,
                  source.data() + static_cast<std::size_t>(y) * rowBytes, rowBytes);
    }
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * width * height));
}

BENCHMARK_CAPTURE(CopyRoofline, 1BytePerPixel, 1)->Apply(FrameArgs);
BENCHMARK_CAPTURE(CopyRoofline, 3BytesPerPixel, 3)->Apply(FrameArgs);
BENCHMARK_CAPTURE(CopyRoofline, 4BytesPerPixel, 4)->Apply(FrameArgs);

}  // namespace
