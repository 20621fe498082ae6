// Shared pieces of the benchmarks: frame sizes, synthetic frames, team sizes.
#pragma once

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cstddef>
#include <cstdint>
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

class TeamScope {
 public:
  explicit TeamScope(int threads) : saved_(omp_get_max_threads()) {
    if (threads > 0) omp_set_num_threads(threads);
  }
  ~TeamScope() { omp_set_num_threads(saved_); }

 private:
  int saved_;
};

}  // namespace ostrel::bench
