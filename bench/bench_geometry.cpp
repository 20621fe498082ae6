// Geometry exports: the 180-degree flip, linear line resampling and
// de-interlacing, read against the plain-copy roofline (CopyRoofline/...).
// Flips and resampling run on the calling thread; de-interlacing spreads its
// row pairs over the team.
#include <ostrel/geometry.h>

#include "bench_support.h"

namespace {

using ostrel::bench::FrameArgs;
using ostrel::bench::SyntheticBytes;
using ostrel::bench::TeamScope;

void ReportFrame(benchmark::State& state, std::size_t bytes, std::size_t pixels) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
}

// A BGR24 frame (code 4) turned by 180 degrees in place.
void FlipRotate180Bgr24(benchmark::State& state) {
  const auto width = static_cast<std::uint32_t>(state.range(0));
  const auto height = static_cast<std::uint32_t>(state.range(1));
  TeamScope team(static_cast<int>(state.range(2)));
  auto frame = SyntheticBytes(static_cast<std::size_t>(width) * height * 3);
  for (auto _ : state) {
    if (OslFlip(frame.data(), width, height, OSL_FLIP_ROTATE_180, 4) != 0) {
      state.SkipWithError("OslFlip failed");
    }
    benchmark::ClobberMemory();
  }
  ReportFrame(state, frame.size(), static_cast<std::size_t>(width) * height);
}
BENCHMARK(FlipRotate180Bgr24)->Apply(FrameArgs);

// Every line of a frame resampled linearly from 2448 to 1920 pixels; bytes
// counted on the destination.
void ResampleLinear2448To1920(benchmark::State& state) {
  const std::uint32_t sourceLength = 2448, length = 1920;
  const auto lines = static_cast<std::uint32_t>(state.range(0));
  const auto bytesPerPixel = static_cast<std::uint32_t>(state.range(1));
  TeamScope team(static_cast<int>(state.range(2)));
  const auto source = SyntheticBytes(static_cast<std::size_t>(sourceLength) * lines * bytesPerPixel);
  std::vector<std::uint8_t> destination(static_cast<std::size_t>(length) * lines * bytesPerPixel);
  for (auto _ : state) {
    if (OslResampleScanlines(destination.data(), source.data(), length, sourceLength, lines,
                             static_cast<float>(sourceLength), static_cast<float>(length),
                             bytesPerPixel, OSL_RESAMPLE_LINEAR) != 0) {
      state.SkipWithError("OslResampleScanlines failed");
    }
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  ReportFrame(state, destination.size(), static_cast<std::size_t>(length) * lines);
}
BENCHMARK(ResampleLinear2448To1920)
    ->ArgNames({"lines", "bpp", "threads"})
    ->Args({2048, 1, 1})
    ->Args({2048, 3, 1})
    ->Args({2048, 1, 0})
    ->Args({2048, 3, 0})
    ->UseRealTime();

// An 8-bit frame of two fields woven into a progressive one, into another
// buffer (arg 3 = 0) or in place (arg 3 = 1). The main family needs an even
// height, so the odd size loses its last row.
void InterlacedToProgressive(benchmark::State& state) {
  const auto width = static_cast<std::uint32_t>(state.range(0));
  const auto height = static_cast<std::uint32_t>(state.range(1)) & ~1u;
  TeamScope team(static_cast<int>(state.range(2)));
  const bool inPlace = state.range(3) != 0;
  auto source = SyntheticBytes(static_cast<std::size_t>(width) * height);
  std::vector<std::uint8_t> destination(source.size());
  std::uint8_t* const to = inPlace ? source.data() : destination.data();
  for (auto _ : state) {
    if (OslInterlacedToProgressive(to, source.data(), width, height) != 0) {
      state.SkipWithError("OslInterlacedToProgressive failed");
    }
    benchmark::DoNotOptimize(to);
    benchmark::ClobberMemory();
  }
  ReportFrame(state, source.size(), source.size());
}
void InterlacedArgs(benchmark::internal::Benchmark* b) {
  for (const auto& s : ostrel::bench::kFrameSizes) {
    for (const int inPlace : {0, 1}) {
      b->Args({s.width, s.height, 1, inPlace});
      b->Args({s.width, s.height, 0, inPlace});
    }
  }
  b->ArgNames({"w", "h", "threads", "in_place"});
  b->UseRealTime();
}
BENCHMARK(InterlacedToProgressive)->Apply(InterlacedArgs);

}  // namespace
