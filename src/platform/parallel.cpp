/*
 * Keeps the state behind the loop templates: per thread, whether a body is running and in which
 * slot; per process, how many loops are in flight. Scope objects set it and undo it on exit. The
 * worker counts combine it with the environment's cap and oneTBB's limits.
 */
#include "platform/parallel.h"

#include <oneapi/tbb/global_control.h>

#include <algorithm>
#include <cstdlib>

namespace ostrel::platform {

namespace detail {

std::atomic<int> forcedPieces{0};

namespace {
thread_local bool insideLoopBody = false;
thread_local int workerSlot = 0;
std::atomic<int> loopsInFlight{0};
}  // namespace

int ParseThreadLimit(const char* text) noexcept {
  if (text == nullptr) return 0;
  while (*text == ' ' || *text == '\t') ++text;
  long value = 0;
  bool digits = false;
  for (; *text >= '0' && *text <= '9'; ++text) {
    digits = true;
    value = value * 10 + (*text - '0');
    // Checked after each digit, so value is at most 65536 before the next multiplication and
    // cannot overflow.
    if (value > 1 << 16) return 0;  // no machine has that many threads
  }
  while (*text == ' ' || *text == '\t') ++text;
  // "8,4" yields 8; "8x", "0" and an empty text yield 0.
  if (!digits || value <= 0 || (*text != '\0' && *text != ',')) return 0;
  return static_cast<int>(value);
}

int ThreadLimit() noexcept {
  static const int limit = ParseThreadLimit(std::getenv("OMP_NUM_THREADS"));
  return limit;
}

oneapi::tbb::task_arena& CallerArena(int limit) noexcept {
  // The cap is fixed for the process, so one arena per calling thread serves
  // every call it makes.
  thread_local oneapi::tbb::task_arena arena(limit);
  return arena;
}

bool InsideLoopBody() noexcept { return insideLoopBody; }

LoopInFlight::LoopInFlight() noexcept {
  const int loops = loopsInFlight.fetch_add(1, std::memory_order_relaxed) + 1;
  // With 8 workers available the fourth concurrent loop is crowded (2 * 4 >= 8), the third is not;
  // a lone loop never is.
  crowded_ = loops > 1 && 2 * loops >= AvailableWorkers();
}

LoopInFlight::~LoopInFlight() { loopsInFlight.fetch_sub(1, std::memory_order_relaxed); }

// Saves the outer values so that a nested loop, run in slot 0, hands the enclosing body its own
// slot back.
LoopBodyScope::LoopBodyScope(int slot) noexcept
    : outerInside_(insideLoopBody), outerSlot_(workerSlot) {
  insideLoopBody = true;
  workerSlot = slot;
}

LoopBodyScope::~LoopBodyScope() {
  insideLoopBody = outerInside_;
  workerSlot = outerSlot_;
}

int ArenaThreadIndex() noexcept {
  const int index = oneapi::tbb::this_task_arena::current_thread_index();
  return index < 0 ? 0 : index;
}

}  // namespace detail

int MaxWorkers() noexcept {
  if (detail::InsideLoopBody()) return 1;
  const int limit = detail::ThreadLimit();
  if (limit >= 1) return limit;
  return std::max(1, oneapi::tbb::this_task_arena::max_concurrency());
}

int AvailableWorkers() noexcept {
  const auto allowed = oneapi::tbb::global_control::active_value(
      oneapi::tbb::global_control::max_allowed_parallelism);
  // OMP_NUM_THREADS of 8 under a global_control cap of 2 gives 2.
  return static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(MaxWorkers()), allowed));
}

int WorkerSlot() noexcept { return detail::workerSlot; }

}  // namespace ostrel::platform
