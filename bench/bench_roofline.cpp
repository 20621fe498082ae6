// The roofline every conversion is read against: a plain copy of the same
// bytes, single-threaded and in bands of rows over the same pool as the
// library's loops.
#include <cstring>

#include "bench_support.h"

namespace {

using ostrel::bench::FrameArgs;
using ostrel::bench::TeamScope;

// Copies width x height x bytesPerPixel bytes in bands of rows.
void CopyRoofline(benchmark::State& state, int bytesPerPixel) {
  const std::size_t width = static_cast<std::size_t>(state.range(0));
  const std::size_t height = static_cast<std::size_t>(state.range(1));
  TeamScope team(static_cast<int>(state.range(2)));
  const std::size_t rowBytes = width * static_cast<std::size_t>(bytesPerPixel);
  const auto source = ostrel::bench::SyntheticBytes(rowBytes * height);
  std::vector<std::uint8_t> destination(source.size());
  for (auto _ : state) {
    ostrel::bench::ParallelRows(static_cast<std::int64_t>(height),
                                [&](std::int64_t first, std::int64_t last) {
      const std::size_t begin = static_cast<std::size_t>(first) * rowBytes;
      std::memcpy(destination.data() + begin, source.data() + begin,
                  static_cast<std::size_t>(last - first) * rowBytes);
    });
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
