// The chroma-filtered 8-bit Bayer transforms to BGR24, beside OpenCV's
// edge-aware demosaic (the nearest peer in quality class) where installed.
#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "ostrel/transform_chroma.h"

#ifdef OSTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using ostrel::bench::TeamScope;

using Transform = OslErrorCode (*)(void*, const void*, uint32_t, uint32_t, uint32_t, uint32_t);

// The frame: 2448 x 2048, one thread and the default team. The
// transforms refuse odd sizes, so the shared odd frame is left out.
void ChromaArgs(benchmark::internal::Benchmark* b) {
  b->Args({2448, 2048, 1});
  b->Args({2448, 2048, 0});
  b->ArgNames({"w", "h", "threads"});
  b->UseRealTime();
}

void Report(benchmark::State& state, std::size_t pixels) {
  // Bytes: the 8-bit mosaic read and the BGR24 image written.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels * 4));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
}

void ChromaToBgr24(benchmark::State& state, Transform transform) {
  const auto width = static_cast<std::uint32_t>(state.range(0));
  const auto height = static_cast<std::uint32_t>(state.range(1));
  TeamScope team(static_cast<int>(state.range(2)));
  const std::size_t pixels = std::size_t{width} * height;
  const auto source = ostrel::bench::SyntheticBytes(pixels);
  std::vector<std::uint8_t> destination(pixels * 3);
  for (auto _ : state) {
    if (transform(destination.data(), source.data(), width, height, BGR24, OSL_BAYER_RG) != 0) {
      state.SkipWithError("transform failed");
      break;
    }
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  Report(state, pixels);
}

BENCHMARK_CAPTURE(ChromaToBgr24, IntYUV422, &OslRaw8ImageTransform_IntYUV422)->Apply(ChromaArgs);
BENCHMARK_CAPTURE(ChromaToBgr24, IntLCAA, &OslRaw8ImageTransform_IntLCAA)->Apply(ChromaArgs);
BENCHMARK_CAPTURE(ChromaToBgr24, IntLCAAV, &OslRaw8ImageTransform_IntLCAAV)->Apply(ChromaArgs);

#ifdef OSTREL_HAVE_OPENCV
// OpenCV runs its own thread pool: one thread, or its default.
void OpenCvBayerEaToBgr24(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int saved = cv::getNumThreads();
  cv::setNumThreads(state.range(2) == 1 ? 1 : -1);
  const auto bytes = ostrel::bench::SyntheticBytes(static_cast<std::size_t>(width) * height);
  const cv::Mat source(height, width, CV_8UC1, const_cast<std::uint8_t*>(bytes.data()));
  cv::Mat destination(height, width, CV_8UC3);
  for (auto _ : state) {
    cv::cvtColor(source, destination, cv::COLOR_BayerRG2BGR_EA);
    benchmark::DoNotOptimize(destination.data);
    benchmark::ClobberMemory();
  }
  cv::setNumThreads(saved);
  Report(state, static_cast<std::size_t>(width) * height);
}
BENCHMARK(OpenCvBayerEaToBgr24)->Apply(ChromaArgs);
#endif

}  // namespace
