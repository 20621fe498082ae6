// Packed mono and little-endian Y12 transforms through the public API, each
// beside a plain copy that moves the same number of bytes (it reads and
// writes (source + destination) / 2 bytes), so the ratio to the roofline is
// read straight from the bytes per second of the pair.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_support.h"
#include "ostrel/transform_mono.h"

namespace {

using ostrel::bench::TeamScope;
using Transform = OslErrorCode (*)(void*, const void*, uint32_t, uint32_t);

// Both cases run the same frame, once with one thread and once with the default team (0).
// Wall-clock time is used because CPU time is by default taken on the calling thread alone, which
// would leave out work done on pool threads and inflate the rates.
void MonoFrameArgs(benchmark::internal::Benchmark* b) {
  b->Args({2448, 2048, 1});
  b->Args({2448, 2048, 0});
  b->ArgNames({"w", "h", "threads"});
  b->UseRealTime();
}

// One row drives both MonoTransform and MonoRoofline, so the two sides of a pair agree on bytes
// moved only while they are registered with the same constant.
struct Case {
  Transform transform;
  std::uint32_t output;
  // Bits as stored, not bits of signal: the Y12 LE case has 16 here.
  std::size_t sourceBitsPerPixel;
  std::size_t destinationBytesPerPixel;
};

constexpr Case kY12pMono8{OslY12pImageTransform, MONO8, 12, 1};
constexpr Case kY12pBgra32{OslY12pImageTransform, BGRA32, 12, 4};
constexpr Case kY10pMono8{OslY10pImageTransform, MONO8, 10, 1};
constexpr Case kY10pBgra32{OslY10pImageTransform, BGRA32, 10, 4};
constexpr Case kY12LeMono8{OslY12ImageTransformLE, MONO8, 16, 1};
constexpr Case kY12pMono12{OslY12pImageTransform, MONO12_REC601, 12, 2};

std::size_t Pixels(const benchmark::State& state) {
  return static_cast<std::size_t>(state.range(0)) * static_cast<std::size_t>(state.range(1));
}
// Rounds up so that a last, partly filled byte is still allocated: 3 pixels of 10 bits are 30
// bits, and (30 + 7) / 8 gives 4 bytes.
std::size_t SourceBytes(const Case& c, std::size_t pixels) { return (pixels * c.sourceBitsPerPixel + 7) / 8; }

void Report(benchmark::State& state, std::size_t pixels, std::size_t bytesMoved) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytesMoved));
}

void MonoTransform(benchmark::State& state, Case c) {
  TeamScope team(static_cast<int>(state.range(2)));
  const std::size_t pixels = Pixels(state);
  const auto source = ostrel::bench::SyntheticBytes(SourceBytes(c, pixels));
  // The vector zero-fills itself, so its pages are already touched before timing starts.
  std::vector<std::uint8_t> destination(pixels * c.destinationBytesPerPixel);
  for (auto _ : state) {
    // The transform takes one run of pixels, not a width and a height, so the frame goes in as its
    // product, 5013504 for 2448 x 2048.
    if (c.transform(destination.data(), source.data(), static_cast<std::uint32_t>(pixels), c.output) != 0) {
      state.SkipWithError("transform failed");
      break;
    }
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  Report(state, pixels, source.size() + destination.size());
}

// The copy roofline of one case: the same bytes moved, in blocks over the pool.
void MonoRoofline(benchmark::State& state, Case c) {
  TeamScope team(static_cast<int>(state.range(2)));
  const std::size_t pixels = Pixels(state);
  const std::size_t moved = SourceBytes(c, pixels) + pixels * c.destinationBytesPerPixel;
  // Half is read and half written. Y12p to MONO8 moves 7520256 + 5013504 = 12533760 bytes, so each
  // buffer holds 6266880.
  const auto source = ostrel::bench::SyntheticBytes(moved / 2);
  std::vector<std::uint8_t> destination(source.size());
  constexpr std::size_t kBlock = 64 * 1024;
  // Rounded up to cover the tail: 6266880 bytes make 96 blocks, the last one 40960 bytes long.
  const std::int64_t blocks = static_cast<std::int64_t>((source.size() + kBlock - 1) / kBlock);
  for (auto _ : state) {
    ostrel::bench::ParallelRows(blocks, [&](std::int64_t first, std::int64_t last) {
      for (std::int64_t b = first; b < last; ++b) {
        const std::size_t begin = static_cast<std::size_t>(b) * kBlock;
        // Without this clamp the last block would run past both buffers.
        const std::size_t length = std::min(kBlock, source.size() - begin);
        std::memcpy(destination.data() + begin, source.data() + begin, length);
      }
    }, 1);
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  // Counted from the buffer, not from moved, since halving an odd total drops a byte.
  Report(state, pixels, 2 * source.size());
}

BENCHMARK_CAPTURE(MonoTransform, Y12p_MONO8, kY12pMono8)->Apply(MonoFrameArgs);
BENCHMARK_CAPTURE(MonoRoofline, Y12p_MONO8, kY12pMono8)->Apply(MonoFrameArgs);
BENCHMARK_CAPTURE(MonoTransform, Y12p_BGRA32, kY12pBgra32)->Apply(MonoFrameArgs);
BENCHMARK_CAPTURE(MonoRoofline, Y12p_BGRA32, kY12pBgra32)->Apply(MonoFrameArgs);
BENCHMARK_CAPTURE(MonoTransform, Y10p_MONO8, kY10pMono8)->Apply(MonoFrameArgs);
BENCHMARK_CAPTURE(MonoRoofline, Y10p_MONO8, kY10pMono8)->Apply(MonoFrameArgs);
BENCHMARK_CAPTURE(MonoTransform, Y10p_BGRA32, kY10pBgra32)->Apply(MonoFrameArgs);
BENCHMARK_CAPTURE(MonoRoofline, Y10p_BGRA32, kY10pBgra32)->Apply(MonoFrameArgs);
BENCHMARK_CAPTURE(MonoTransform, Y12LE_MONO8, kY12LeMono8)->Apply(MonoFrameArgs);
BENCHMARK_CAPTURE(MonoRoofline, Y12LE_MONO8, kY12LeMono8)->Apply(MonoFrameArgs);
// The 12p camera format to its own depth.
BENCHMARK_CAPTURE(MonoTransform, Y12p_MONO12, kY12pMono12)->Apply(MonoFrameArgs);
BENCHMARK_CAPTURE(MonoRoofline, Y12p_MONO12, kY12pMono12)->Apply(MonoFrameArgs);

}  // namespace
