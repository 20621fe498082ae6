// Parallel loops over the default OpenMP team.
//
// Every launcher in the library forks exactly one region through these
// helpers: a static schedule without chunk size gives each worker one
// contiguous block (sizes differ by at most one), and the calling thread is
// one of the workers. The library never sets the team size. Bodies must not
// throw: an exception may not leave an OpenMP region.
#pragma once

#include <cstdint>

namespace ostrel::platform {

// Calls body(i) for every i in [begin, end), split statically over the team.
template <class Index, class Body>
inline void ParallelFor(Index begin, Index end, const Body& body) noexcept {
  const std::int64_t first = static_cast<std::int64_t>(begin);
  const std::int64_t last = static_cast<std::int64_t>(end);
#pragma omp parallel for schedule(static)
  for (std::int64_t i = first; i < last; ++i) {
    body(static_cast<Index>(i));
  }
}

// Number of workers a region forked now would get (for sizing per-worker
// scratch); never changes what a kernel writes.
int MaxWorkers() noexcept;

}  // namespace ostrel::platform
