// 3x3 and packed Bayer transforms through the public API, beside OpenCV's
// bilinear Bayer conversion and the copy roofline (bench_roofline.cpp).
#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "ostrel/transform_bayer.h"

#ifdef OSTREL_HAVE_OPENCV
#include <opencv2/imgproc.hpp>
#endif

namespace {

using ostrel::bench::FrameArgs;
using ostrel::bench::TeamScope;

// Items are output pixels; bytes are destination bytes.
void Report(benchmark::State& state, std::size_t pixels, std::size_t destinationBytes) {
  // Both totals cover the whole run, so they are set after the loop, and the library divides them
  // by the measured time to print rates.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * destinationBytes));
}

// The destination is sized from bpp alone, so bpp has to match the bytes per pixel of the output
// code; too small a value would let the transform write past the vector.
void Raw8_3x3(benchmark::State& state, std::uint32_t output, std::size_t bpp) {
  const auto w = static_cast<std::uint32_t>(state.range(0));
  const auto h = static_cast<std::uint32_t>(state.range(1));
  TeamScope team(static_cast<int>(state.range(2)));
  // Kernels take even sizes; the odd frame is rounded down.
  const std::uint32_t ew = w & ~1u, eh = h & ~1u;
  // Widening ew first makes the product 64-bit on 64-bit targets. A 2448x2048 frame gives 5013504
  // source bytes and, at bpp 3, 15040512 destination bytes.
  const auto source = ostrel::bench::SyntheticBytes(std::size_t{ew} * eh);
  std::vector<std::uint8_t> destination(std::size_t{ew} * eh * bpp);
  for (auto _ : state) {
    if (OslRaw8ImageTransform_3x3(destination.data(), source.data(), ew, eh, output, 0) != 0) {
      // SkipWithError marks the run as failed but does not leave the loop; the break does.
      state.SkipWithError("transform failed");
      break;
    }
    // The pointer escapes here and the clobber below counts as a read of memory, so the stores of
    // each iteration have to be carried out.
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  Report(state, std::size_t{ew} * eh, destination.size());
}

// The large frame at a sweep of team sizes (0 = the default team), for
// ratios against the peer at each of them.
void TeamSweepArgs(benchmark::internal::Benchmark* b) {
  for (const int threads : {1, 2, 4, 8, 0}) b->Args({2448, 2048, threads});
  b->ArgNames({"w", "h", "threads"});
  b->UseRealTime();
}

BENCHMARK_CAPTURE(Raw8_3x3, BGR24, BGR24, 3)->Apply(FrameArgs);
BENCHMARK_CAPTURE(Raw8_3x3, BGR24_Sweep, BGR24, 3)->Apply(TeamSweepArgs);
BENCHMARK_CAPTURE(Raw8_3x3, MONO8, MONO8, 1)->Apply(FrameArgs);

// Packed sources: the stream bytes of w x h samples (12Packed: three bytes
// per pair of samples; 10p, 12p: ceil(bits * w * h / 8)).
using PackedTransform = OslErrorCode (*)(void*, const void*, uint32_t, uint32_t, uint32_t, uint32_t,
                                         uint32_t);

// bits is used twice, to size the source and as the last argument of the transform, so it has to
// agree with the packing that the function reads.
void Packed2x2(benchmark::State& state, PackedTransform transform, unsigned bits,
               std::uint32_t output, std::size_t bpp) {
  const auto w = static_cast<std::uint32_t>(state.range(0)) & ~1u;
  const auto h = static_cast<std::uint32_t>(state.range(1)) & ~1u;
  TeamScope team(static_cast<int>(state.range(2)));
  const std::size_t pixels = std::size_t{w} * h;
  // The sum rounds up to whole bytes. With both sides even, pixels is a multiple of 4, and 4
  // pixels fill exactly 5 bytes at 10 bits or 6 bytes at 12.
  const auto source = ostrel::bench::SyntheticBytes((pixels * bits + 7) / 8);
  std::vector<std::uint8_t> destination(pixels * bpp);
  for (auto _ : state) {
    if (transform(destination.data(), source.data(), w, h, output, 0, bits) != 0) {
      state.SkipWithError("transform failed");
      break;
    }
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  Report(state, pixels, destination.size());
}

BENCHMARK_CAPTURE(Packed2x2, Raw12p_BGR24, OslRaw12pImageTransform, 12, BGR24, 3)->Apply(FrameArgs);
BENCHMARK_CAPTURE(Packed2x2, Raw12p_MONO8, OslRaw12pImageTransform, 12, MONO8, 1)->Apply(FrameArgs);
BENCHMARK_CAPTURE(Packed2x2, Raw10p_BGR24, OslRaw10pImageTransform, 10, BGR24, 3)->Apply(FrameArgs);
BENCHMARK_CAPTURE(Packed2x2, Raw10p_MONO8, OslRaw10pImageTransform, 10, MONO8, 1)->Apply(FrameArgs);
BENCHMARK_CAPTURE(Packed2x2, Raw12_BGR24, OslRaw12ImageTransform, 12, BGR24, 3)->Apply(FrameArgs);
BENCHMARK_CAPTURE(Packed2x2, Raw12_MONO8, OslRaw12ImageTransform, 12, MONO8, 1)->Apply(FrameArgs);

#ifdef OSTREL_HAVE_OPENCV
void OpenCvBayerRG2BGR(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0)) & ~1;
  const int h = static_cast<int>(state.range(1)) & ~1;
  TeamScope team(static_cast<int>(state.range(2)));
  // OpenCV's own pool gets as many threads as the library may use.
  const int savedThreads = cv::getNumThreads();
  cv::setNumThreads(ostrel::bench::TeamThreads());
  auto bytes = ostrel::bench::SyntheticBytes(static_cast<std::size_t>(w) * h);
  cv::Mat source(h, w, CV_8UC1, bytes.data());
  cv::Mat destination(h, w, CV_8UC3);
  for (auto _ : state) {
    cv::cvtColor(source, destination, cv::COLOR_BayerRG2BGR);
    benchmark::DoNotOptimize(destination.data);
    benchmark::ClobberMemory();
  }
  cv::setNumThreads(savedThreads);
  Report(state, static_cast<std::size_t>(w) * h, static_cast<std::size_t>(w) * h * 3);
}
BENCHMARK(OpenCvBayerRG2BGR)->Apply(FrameArgs);
BENCHMARK(OpenCvBayerRG2BGR)->Name("OpenCvBayerRG2BGR_Sweep")->Apply(TeamSweepArgs);
#endif

}  // namespace
