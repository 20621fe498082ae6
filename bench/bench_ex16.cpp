// OslRaw16ImageTransformEx on little-endian mosaics aligned low: 12 bits to
// BGR24 and BGR12, and 16 bits to BGR48 and MONO16 (the 16-bit outputs take
// only full-depth sources), beside OpenCV's 16-bit Bayer to BGR conversion
// where it is installed. Read against CopyRoofline.
#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "ostrel/ostrel.h"

#ifdef OSTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using ostrel::bench::TeamScope;

// The full frame at one thread and at the default team, and a small frame
// that stays in cache, at one thread (the transform takes even sizes only).
void Ex16FrameArgs(benchmark::internal::Benchmark* b) {
  b->Args({2448, 2048, 1});
  b->Args({2448, 2048, 0});
  b->Args({1000, 750, 1});
  b->ArgNames({"w", "h", "threads"});
  b->UseRealTime();
}

// A mosaic of the given depth in the low bits of little-endian words.
std::vector<std::uint8_t> Mosaic(std::size_t pixels, std::uint32_t bits) {
  std::vector<std::uint8_t> bytes = ostrel::bench::SyntheticBytes(2 * pixels);
  const auto highMask = static_cast<std::uint8_t>(0xFFu >> (16 - bits));
  for (std::size_t i = 1; i < bytes.size(); i += 2) bytes[i] &= highMask;
  return bytes;
}

void Raw16ExLe(benchmark::State& state, std::uint32_t bits, std::uint32_t outputFormat,
               int bytesPerPixel) {
  const auto width = static_cast<std::uint32_t>(state.range(0));
  const auto height = static_cast<std::uint32_t>(state.range(1));
  TeamScope team(static_cast<int>(state.range(2)));
  const std::size_t pixels = std::size_t{width} * height;
  const std::vector<std::uint8_t> source = Mosaic(pixels, bits);
  std::vector<std::uint8_t> destination(pixels * static_cast<std::size_t>(bytesPerPixel));
  const SampleInfo16 info = {0, 1, bits, 0, OSL_BAYER_RG};
  for (auto _ : state) {
    const OslErrorCode status = OslRaw16ImageTransformEx(destination.data(), source.data(), width,
                                                         height, outputFormat, &info);
    if (status != OSL_ERR_SUCCESS) state.SkipWithError("transform refused the frame");
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * (source.size() + destination.size())));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
}

BENCHMARK_CAPTURE(Raw16ExLe, 12Bits_BGR24, 12, BGR24, 3)->Apply(Ex16FrameArgs);
BENCHMARK_CAPTURE(Raw16ExLe, 12Bits_BGR12, 12, BGR12, 6)->Apply(Ex16FrameArgs);
BENCHMARK_CAPTURE(Raw16ExLe, 16Bits_BGR48, 16, BGR48, 6)->Apply(Ex16FrameArgs);
BENCHMARK_CAPTURE(Raw16ExLe, 16Bits_MONO16, 16, MONO16, 2)->Apply(Ex16FrameArgs);

#ifdef OSTREL_HAVE_OPENCV
// OpenCV's nearest peer: cvtColor on a CV_16U mosaic to three 16-bit channels.
void OpenCvBayerRG2BGR16(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  const int threads = static_cast<int>(state.range(2));
  const int savedThreads = cv::getNumThreads();
  if (threads > 0) cv::setNumThreads(threads);
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<std::uint8_t> bytes = Mosaic(pixels, 12);
  const cv::Mat source(height, width, CV_16UC1, bytes.data());
  cv::Mat destination(height, width, CV_16UC3);
  for (auto _ : state) {
    cv::cvtColor(source, destination, cv::COLOR_BayerRG2BGR);
    benchmark::DoNotOptimize(destination.data);
    benchmark::ClobberMemory();
  }
  cv::setNumThreads(savedThreads);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels * (2 + 6)));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
}

BENCHMARK(OpenCvBayerRG2BGR16)->Apply(Ex16FrameArgs);
#endif

}  // namespace
