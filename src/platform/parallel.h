// The one place where the library goes parallel.
//
// Loops run on oneTBB's work-stealing pool in the caller's current arena, the
// calling thread taking part. Work is handed out in tasks of a few tens of
// kilobytes of output (the grain), so a worker that loses its core to another
// process delays only the tasks it holds, and the others take the rest;
// several application threads calling at once share one pool instead of each
// forking a team.
//
// OMP_NUM_THREADS, where it holds a positive number N (read once, its first
// value), caps every call at N workers counting the calling thread: N = 1
// runs the loop on the calling thread alone, N > 1 runs it in an arena of N
// slots owned by the calling thread (one per calling thread, so concurrent
// callers never queue for each other's slots).
//
// A loop started from inside another loop's body runs on the thread that
// started it, as nested regions always have: a body never waits for other
// tasks, so per-worker scratch indexed by WorkerSlot() cannot be reused
// underneath it.
//
// Every index is independent and written by exactly one task, so the bytes
// never depend on how the range is split. Bodies must not throw.
#pragma once

#include <oneapi/tbb/blocked_range.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>

namespace ostrel::platform {

namespace detail {

// Output bytes one task should cover: a few tens of microseconds of work for
// the fastest kernels, and still dozens of tasks for a megapixel frame.
inline constexpr std::size_t kTaskBytes = std::size_t{256} << 10;

// OMP_NUM_THREADS as this library reads it: the first value of the list if
// it is a positive decimal number, else 0 (no cap).
int ParseThreadLimit(const char* text) noexcept;

// The cap read from the environment on first use; 0 when there is none.
int ThreadLimit() noexcept;

// The calling thread's own arena of `limit` slots (limit > 1).
oneapi::tbb::task_arena& CallerArena(int limit) noexcept;

// Test seam: when positive, every loop is cut into about that many tasks
// (at least one index each), so that small frames are really split over
// several workers while each task still holds runs long enough for the
// vector bodies.
extern std::atomic<int> forcedPieces;

// True while this thread runs the body of a loop.
bool InsideLoopBody() noexcept;

// Counts the parallel loops in flight in the process while it lives. When
// at least half the pool's workers already serve loops of their own callers
// (several application threads converting at once), a loop gains nothing
// from more workers but the loss of its frame from its own core's cache, and
// runs on its calling thread instead.
class LoopInFlight {
 public:
  LoopInFlight() noexcept;
  ~LoopInFlight();
  LoopInFlight(const LoopInFlight&) = delete;
  LoopInFlight& operator=(const LoopInFlight&) = delete;
  bool Crowded() const noexcept { return crowded_; }

 private:
  bool crowded_;
};

// Marks this thread as running a loop body in worker slot `slot` (0 for a
// loop run on the calling thread alone; the arena's thread index otherwise).
class LoopBodyScope {
 public:
  explicit LoopBodyScope(int slot) noexcept;
  ~LoopBodyScope();
  LoopBodyScope(const LoopBodyScope&) = delete;
  LoopBodyScope& operator=(const LoopBodyScope&) = delete;

 private:
  bool outerInside_;
  int outerSlot_;
};

// This thread's index in the arena it runs in now.
int ArenaThreadIndex() noexcept;

// Runs one range of a loop's body. Kept out of line, as an outlined parallel
// region would be: a kernel inlined into the loop machinery can exhaust the
// compiler's growth budget there and lose the inlining of its own per-pixel
// helpers.
template <class Index, class Body>
[[gnu::noinline]] void RunRange(const Body& body, Index first, Index last) noexcept {
  body(first, last);
}

inline std::int64_t GrainFor(std::size_t bytesPerIndex) noexcept {
  if (bytesPerIndex == 0) return 1;
  const std::size_t grain = kTaskBytes / bytesPerIndex;
  return grain == 0 ? 1 : static_cast<std::int64_t>(grain);
}

}  // namespace detail

// Calls body(first, last) on disjoint subranges that together cover
// [begin, end). bytesPerIndex is about what one index writes; 0 lets every
// index be a task.
template <class Index, class Body>
inline void ParallelForRanges(Index begin, Index end, const Body& body,
                              std::size_t bytesPerIndex = 0) noexcept {
  const std::int64_t first = static_cast<std::int64_t>(begin);
  const std::int64_t last = static_cast<std::int64_t>(end);
  if (first >= last) return;
  const int limit = detail::ThreadLimit();
  const int pieces = detail::forcedPieces.load(std::memory_order_relaxed);
  const bool split = pieces > 0;
  const std::int64_t grain =
      split ? std::max<std::int64_t>(1, (last - first + pieces - 1) / pieces)
            : detail::GrainFor(bytesPerIndex);
  if (limit == 1 || detail::InsideLoopBody() || (last - first <= grain && !split)) {
    const detail::LoopBodyScope scope(0);
    detail::RunRange(body, static_cast<Index>(first), static_cast<Index>(last));
    return;
  }
  const detail::LoopInFlight inFlight;
  if (inFlight.Crowded() && !split) {
    const detail::LoopBodyScope scope(0);
    detail::RunRange(body, static_cast<Index>(first), static_cast<Index>(last));
    return;
  }
  const auto run = [&] {
    using Range = oneapi::tbb::blocked_range<std::int64_t>;
    const auto task = [&](const Range& range) {
      const detail::LoopBodyScope scope(detail::ArenaThreadIndex());
      detail::RunRange(body, static_cast<Index>(range.begin()), static_cast<Index>(range.end()));
    };
    if (split) {
      oneapi::tbb::parallel_for(Range(first, last, static_cast<std::size_t>(grain)), task,
                                oneapi::tbb::simple_partitioner());
    } else {
      oneapi::tbb::parallel_for(Range(first, last, static_cast<std::size_t>(grain)), task,
                                oneapi::tbb::auto_partitioner());
    }
  };
  if (limit > 1) {
    detail::CallerArena(limit).execute(run);
  } else {
    run();
  }
}

// Calls body(i) for every i in [begin, end).
template <class Index, class Body>
inline void ParallelFor(Index begin, Index end, const Body& body,
                        std::size_t bytesPerIndex = 0) noexcept {
  ParallelForRanges(
      begin, end,
      [&body](Index first, Index last) {
        for (Index i = first; i < last; ++i) body(i);
      },
      bytesPerIndex);
}

// Worker slots a loop started now on this thread can use: every WorkerSlot()
// of its bodies is below it (for sizing per-worker scratch). 1 means the loop
// runs on the calling thread alone. Never changes what a kernel writes.
int MaxWorkers() noexcept;

// Workers that can run a loop started now on this thread at once: at most
// MaxWorkers(), fewer under a tbb::global_control cap. 1 means the loop's
// tasks all run on the calling thread (a kernel may then take a one-worker
// arrangement). Never changes what a kernel writes.
int AvailableWorkers() noexcept;

// Inside a loop body: the slot of the worker running it, in [0, MaxWorkers()
// as read before the loop). Two bodies that run at once never share a slot.
int WorkerSlot() noexcept;

}  // namespace ostrel::platform
