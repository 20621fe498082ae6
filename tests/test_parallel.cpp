// The parallel loop: every index exactly once whatever the split, nested
// loops on the thread that starts them, worker slots that two running bodies
// never share, and the OMP_NUM_THREADS cap as the library reads it.
#include <gtest/gtest.h>
#include <oneapi/tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/parallel.h"
#include "support/threads.h"

namespace {

using ostrel::platform::MaxWorkers;
using ostrel::platform::ParallelFor;
using ostrel::platform::ParallelForRanges;
using ostrel::platform::WorkerSlot;
using ostrel::platform::detail::ParseThreadLimit;
using ostrel::platform::detail::ThreadLimit;

constexpr int kArenaSizes[] = {1, 2, 3, 7};

// The ranges handed out, sorted, must tile [begin, end) with no gap or overlap.
void ExpectTiles(std::vector<std::pair<std::int64_t, std::int64_t>> ranges, std::int64_t begin,
                 std::int64_t end) {
  // Ranges arrive in whatever order the workers finish, so they are sorted before being walked.
  // Each must start where the previous one stopped: [7, 9) then [9, 12) passes, while [7, 9) then
  // [8, 12) fails on the second start.
  std::sort(ranges.begin(), ranges.end());
  std::int64_t next = begin;
  for (const auto& [first, last] : ranges) {
    ASSERT_EQ(first, next);
    // Refuses empty ranges too. For a count of 0 the body must therefore not be called at all, and
    // the final check then compares begin with end.
    ASSERT_LT(first, last);
    next = last;
  }
  EXPECT_EQ(next, end);
}

TEST(ParallelLoop, RangesCoverEveryIndexOnceInEveryArena) {
  // The largest count puts the end beyond a 32-bit signed index, which shows up any narrowing in
  // the splitting arithmetic. Only range bounds are recorded, so it costs no more than a small
  // count.
  const std::int64_t counts[] = {0, 1, 5, 1001, (std::int64_t{1} << 31) + 3};
  const std::size_t bytesPerIndex[] = {0, 1, 3, 1 << 20};
  for (int arenaSize : kArenaSizes) {
    oneapi::tbb::task_arena arena(arenaSize);
    for (std::int64_t count : counts) {
      for (std::size_t bytes : bytesPerIndex) {
        std::mutex mutex;
        std::vector<std::pair<std::int64_t, std::int64_t>> ranges;
        arena.execute([&] {
          ParallelForRanges(std::int64_t{7}, 7 + count, [&](std::int64_t first, std::int64_t last) {
            // Bodies run on several threads at once, and appending to one vector from them would
            // be a data race.
            const std::lock_guard<std::mutex> lock(mutex);
            ranges.emplace_back(first, last);
          }, bytes);
        });
        SCOPED_TRACE(::testing::Message() << "arena " << arenaSize << ", count " << count
                                          << ", bytes " << bytes);
        ExpectTiles(std::move(ranges), 7, 7 + count);
      }
    }
  }
}

TEST(ParallelLoop, ForcedSplitStillCoversOnce) {
  for (int team : {1, 2, 3, 7}) {
    ostrel::test::ScopedThreads threads(team);
    // One counter per index, starting at zero. Both a skipped index (0) and a repeated one (2)
    // differ from the expected 1.
    std::vector<std::atomic<int>> hits(777);
    ParallelFor(std::size_t{0}, hits.size(), [&](std::size_t i) { hits[i].fetch_add(1); },
                1 << 20);
    for (std::size_t i = 0; i < hits.size(); ++i) ASSERT_EQ(hits[i].load(), 1) << i;
  }
}

// Many application threads calling at once (the pool crowded, so some loops
// run on their callers alone): every call still covers its indices once.
TEST(ParallelLoop, ConcurrentCallersEachCoverTheirIndicesOnce) {
  constexpr int kCallers = 16;
  std::vector<std::vector<std::atomic<int>>> hits;
  for (int c = 0; c < kCallers; ++c) hits.emplace_back(5000);
  std::vector<std::thread> callers;
  for (int c = 0; c < kCallers; ++c) {
    // The row number is captured by value because the loop variable moves on while the thread
    // runs. All rows exist before the first thread starts, so the references into hits stay valid.
    callers.emplace_back([&hits, c] {
      for (int round = 0; round < 20; ++round) {
        ParallelFor(std::size_t{0}, hits[c].size(), [&](std::size_t i) { hits[c][i].fetch_add(1); },
                    64 << 10);
      }
    });
  }
  for (std::thread& t : callers) t.join();
  for (int c = 0; c < kCallers; ++c) {
    // Twenty rounds add one each, so any other total means an index was lost or repeated in some
    // round.
    for (std::size_t i = 0; i < hits[c].size(); ++i) ASSERT_EQ(hits[c][i].load(), 20) << c;
  }
}

TEST(ParallelLoop, NestedLoopRunsOnTheThreadThatStartsIt) {
  ostrel::test::ScopedThreads threads(7);
  std::atomic<int> foreign{0};
  std::atomic<int> innerIndices{0};
  ParallelFor(0, 64, [&](int) {
    // Inside a body only one worker is available to a nested loop, so scratch sized by
    // MaxWorkers() there needs a single slot.
    EXPECT_EQ(MaxWorkers(), 1);
    const std::thread::id outer = std::this_thread::get_id();
    const int slot = WorkerSlot();
    ParallelFor(0, 50, [&](int) {
      if (std::this_thread::get_id() != outer || WorkerSlot() != 0) foreign.fetch_add(1);
      innerIndices.fetch_add(1);
    });
    // The inner loop reports slot 0 while it runs. If that value stayed behind, the rest of this
    // outer body could index the scratch of another running body.
    EXPECT_EQ(WorkerSlot(), slot) << "the outer body's slot is restored";
  });
  EXPECT_EQ(foreign.load(), 0);
  EXPECT_EQ(innerIndices.load(), 64 * 50);
}

// Per-worker scratch indexed by WorkerSlot() is safe: slots stay below
// MaxWorkers() and two bodies running at once never hold the same slot.
TEST(ParallelLoop, WorkerSlotsAreBelowMaxWorkersAndNeverShared) {
  if (ThreadLimit() != 0) GTEST_SKIP() << "OMP_NUM_THREADS replaces the caller's arena";
  for (int arenaSize : kArenaSizes) {
    oneapi::tbb::task_arena arena(arenaSize);
    arena.execute([&] {
      const int workers = MaxWorkers();
      EXPECT_EQ(workers, arenaSize);
      EXPECT_EQ(ostrel::platform::AvailableWorkers(), arenaSize);
      {
        // Limiting the team lowers the number of workers used but not the range of slot numbers,
        // so scratch must be sized by MaxWorkers() and not by AvailableWorkers().
        ostrel::test::ScopedThreads one(1);
        EXPECT_EQ(ostrel::platform::AvailableWorkers(), 1);
        EXPECT_EQ(MaxWorkers(), arenaSize) << "slots still cover the arena";
      }
      std::vector<std::atomic<int>> busy(static_cast<std::size_t>(workers));
      std::atomic<int> outOfRange{0}, shared{0};
      ParallelFor(0, 2000, [&](int) {
        const int slot = WorkerSlot();
        // Leaves before the slot is used as an index, since a bad one would reach outside busy.
        if (slot < 0 || slot >= workers) {
          outOfRange.fetch_add(1);
          return;
        }
        // A previous value other than 0 means that another body holds this slot at the same
        // moment. The spin below stretches the body so that such an overlap can be seen, and
        // volatile keeps the loop from being removed.
        if (busy[static_cast<std::size_t>(slot)].fetch_add(1) != 0) shared.fetch_add(1);
        for (volatile int spin = 0; spin < 200; spin = spin + 1) {
        }
        busy[static_cast<std::size_t>(slot)].fetch_sub(1);
      });
      EXPECT_EQ(outOfRange.load(), 0) << "arena " << arenaSize;
      EXPECT_EQ(shared.load(), 0) << "arena " << arenaSize;
    });
  }
}

TEST(ParallelLoop, ThreadLimitIsTheFirstPositiveValue) {
  // Blanks around the number are accepted, trailing letters are not. Only the first entry of a
  // list counts, so ",4" gives 0 and not 4, and a number too large for int also gives 0.
  const struct {
    const char* text;
    int limit;
  } cases[] = {
      {nullptr, 0}, {"", 0},    {"0", 0},       {"-2", 0},   {"abc", 0}, {"4x", 0},
      {"1", 1},     {"8", 8},   {" 3 ", 3},     {"4,2", 4},  {"6,1,1", 6},
      {",4", 0},    {"99999999999", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseThreadLimit(c.text), c.limit) << (c.text ? c.text : "(unset)");
  }
}

// Most bodies of one call running at once, for each of four callers at once.
std::vector<int> ConcurrencyPerCall() {
  std::vector<int> most(4, 0);
  std::vector<std::thread> callers;
  for (std::size_t c = 0; c < most.size(); ++c) {
    callers.emplace_back([&most, c] {
      std::atomic<int> running{0}, peak{0};
      ParallelFor(0, 4000, [&](int) {
        const int now = running.fetch_add(1) + 1;
        int seen = peak.load();
        // Raises the peak without a lock. A failed exchange reloads seen with the current peak, so
        // the loop ends once this body has stored its count or another has stored one at least as
        // high.
        while (now > seen && !peak.compare_exchange_weak(seen, now)) {
        }
        for (volatile int spin = 0; spin < 2000; spin = spin + 1) {
        }
        running.fetch_sub(1);
      });
      most[c] = peak.load();
    });
  }
  for (std::thread& t : callers) t.join();
  return most;
}

// Runs in a child started with OMP_NUM_THREADS set (skipped otherwise): each
// call uses at most that many threads, the calling thread included.
TEST(ParallelLoopCap, EveryCallStaysWithinTheCap) {
  const int limit = ThreadLimit();
  if (limit == 0) GTEST_SKIP() << "runs in a child with OMP_NUM_THREADS set";
  EXPECT_EQ(MaxWorkers(), limit);
  for (const int peak : ConcurrencyPerCall()) {
    EXPECT_GE(peak, 1);
    EXPECT_LE(peak, limit);
  }
}

TEST(ParallelLoopCap, OmpNumThreadsCapsEachCall) {
  if (ThreadLimit() != 0) GTEST_SKIP() << "already in a child";
  // The test starts its own executable again through the Linux /proc link, so that the variable is
  // in the environment from the start of the process.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  for (const char* value : {"1", "2", "3,1"}) {
    // The filter picks EveryCallStaysWithinTheCap alone, so the child does not start children of
    // its own. The quotes keep a path with spaces in one piece.
    const std::string command = std::string("OMP_NUM_THREADS=") + value + " '" + self +
                                "' --gtest_filter=ParallelLoopCap.EveryCall* "
                                "--gtest_brief=1 > /dev/null";
    // A failed check makes the child exit with a non-zero status, which is all that is seen here,
    // its output being discarded.
    EXPECT_EQ(std::system(command.c_str()), 0) << "OMP_NUM_THREADS=" << value;
  }
}

}  // namespace
