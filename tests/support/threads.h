// Runs a conversion with a given number of workers; used to show that the
// number of workers never changes the bytes written.
#pragma once

#include <oneapi/tbb/global_control.h>

#include <atomic>
#include <initializer_list>

#include "platform/parallel.h"

namespace ostrel::test {

// While it lives, loops use at most `threads` workers (the calling thread
// included) and every loop index is a task of its own, so that even a small
// test frame is really split over the workers.
class ScopedThreads {
 public:
  explicit ScopedThreads(int threads)
      : limit_(oneapi::tbb::global_control::max_allowed_parallelism,
               static_cast<std::size_t>(threads)),
        savedSplit_(platform::detail::splitEveryIndex.exchange(true)) {}
  ~ScopedThreads() { platform::detail::splitEveryIndex.store(savedSplit_); }
  ScopedThreads(const ScopedThreads&) = delete;
  ScopedThreads& operator=(const ScopedThreads&) = delete;

 private:
  oneapi::tbb::global_control limit_;
  bool savedSplit_;
};

// Worker counts the thread-invariance tests compare against one worker.
inline constexpr std::initializer_list<int> kTeamSizes = {2, 3, 7};

}  // namespace ostrel::test
