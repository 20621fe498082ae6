// OslRaw8ImageTransform against the copy roofline (bench_roofline.cpp) and,
// when present, OpenCV's Bayer conversions on the same frame.
#include <ostrel/ostrel.h>

#include "bench_support.h"

#ifdef OSTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using ostrel::bench::TeamScope;

// Bytes and items count the destination written, as the roofline does.
void SetCounters(benchmark::State& state, std::size_t pixels, std::size_t bytesPerPixel) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels * bytesPerPixel));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
}

void Raw8Transform(benchmark::State& state, std::uint32_t outputFormat,
                   std::size_t bytesPerPixel) {
  const auto width = static_cast<std::uint32_t>(state.range(0));
  const auto height = static_cast<std::uint32_t>(state.range(1));
  TeamScope team(static_cast<int>(state.range(2)));
  const std::size_t pixels = std::size_t{width} * height;
  const auto source = ostrel::bench::SyntheticBytes(pixels);
  std::vector<std::uint8_t> destination(pixels * bytesPerPixel);
  for (auto _ : state) {
    const OslErrorCode status = OslRaw8ImageTransform(destination.data(), source.data(), width,
                                                      height, outputFormat, OSL_BAYER_RG);
    if (status != OSL_ERR_SUCCESS) {
      state.SkipWithError("transform failed");
      break;
    }
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  SetCounters(state, pixels, bytesPerPixel);
}

// The transform takes even sizes: the frames of 2448x2048 and 1920x1080.
void EvenFrameArgs(benchmark::internal::Benchmark* b) {
  for (const auto& s : ostrel::bench::kFrameSizes) {
    if ((s.width & 1) != 0 || (s.height & 1) != 0) continue;
    b->Args({s.width, s.height, 1});
    b->Args({s.width, s.height, 0});
  }
  b->ArgNames({"w", "h", "threads"});
  b->UseRealTime();
}

BENCHMARK_CAPTURE(Raw8Transform, BGR24, BGR24, 3)->Apply(EvenFrameArgs);
BENCHMARK_CAPTURE(Raw8Transform, BGRA32, BGRA32, 4)->Apply(EvenFrameArgs);
BENCHMARK_CAPTURE(Raw8Transform, MONO8, MONO8, 1)->Apply(EvenFrameArgs);

#ifdef OSTREL_HAVE_OPENCV
// OpenCV threads through its own pool; 1 thread pins it to the caller.
void OpenCvBayer(benchmark::State& state, int code, std::size_t bytesPerPixel) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int threads = static_cast<int>(state.range(2));
  const int savedThreads = cv::getNumThreads();
  cv::setNumThreads(threads == 1 ? 1 : -1);
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  auto bytes = ostrel::bench::SyntheticBytes(pixels);
  const cv::Mat source(height, width, CV_8UC1, bytes.data());
  cv::Mat destination;
  cv::cvtColor(source, destination, code);
  for (auto _ : state) {
    cv::cvtColor(source, destination, code);
    benchmark::DoNotOptimize(destination.data);
    benchmark::ClobberMemory();
  }
  cv::setNumThreads(savedThreads);
  SetCounters(state, pixels, bytesPerPixel);
}

// OpenCV's cost does not depend on the pattern it is told.
BENCHMARK_CAPTURE(OpenCvBayer, BayerRG2BGR, cv::COLOR_BayerRG2BGR, 3)->Apply(EvenFrameArgs);
BENCHMARK_CAPTURE(OpenCvBayer, BayerRG2GRAY, cv::COLOR_BayerRG2GRAY, 1)->Apply(EvenFrameArgs);
#endif

}  // namespace
