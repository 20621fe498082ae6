// Shared pieces of the benchmarks: frame sizes, synthetic frames, team sizes.
#pragma once

#include <benchmark/benchmark.h>
#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace ostrel::bench {

struct FrameSize {
  int width;
  int height;
};

inline constexpr FrameSize kFrameSizes[] = {{2448, 2048}, {1920, 1080}, {1001, 751}};

// Deterministic bytes that are not trivially compressible.
inline std::vector<std::uint8_t> SyntheticBytes(std::size_t count, std::uint32_t seed = 12345u) {
  std::vector<std::uint8_t> bytes(count);
  std::uint32_t state = seed;
  for (auto& b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = static_cast<std::uint8_t>(state >> 24);
  }
  return bytes;
}

// Arguments: width, height, threads (0 = the default team).
inline void FrameArgs(benchmark::internal::Benchmark* b) {
  for (const FrameSize& s : kFrameSizes) {
    b->Args({s.width, s.height, 1});
    b->Args({s.width, s.height, 0});
  }
  b->ArgNames({"w", "h", "threads"});
  b->UseRealTime();
}

// threads > 0 caps the workers of everything run while it lives (the
// library's loops, the peers' row bands); 0 leaves the default.
class TeamScope {
 public:
  explicit TeamScope(int threads) {
    if (threads > 0) {
      limit_ = std::make_unique<oneapi::tbb::global_control>(
          oneapi::tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));
    }
  }

 private:
  std::unique_ptr<oneapi::tbb::global_control> limit_;
};

// Workers a loop may use now (for peers with a pool of their own).
inline int TeamThreads() {
  return static_cast<int>(oneapi::tbb::global_control::active_value(
      oneapi::tbb::global_control::max_allowed_parallelism));
}

// Runs body(first, last) over bands of rows on the same pool as the library,
// for peers that convert one band on the calling thread and for rooflines.
template <class Body>
void ParallelRows(std::int64_t rows, const Body& body, std::int64_t bandRows = 16) {
  oneapi::tbb::parallel_for(
      oneapi::tbb::blocked_range<std::int64_t>(0, rows, static_cast<std::size_t>(bandRows)),
      [&](const oneapi::tbb::blocked_range<std::int64_t>& r) { body(r.begin(), r.end()); });
}

}  // namespace ostrel::bench
