// Runs a conversion with a given number of workers; used to show that the
// number of workers never changes the bytes written.
#pragma once

#include <oneapi/tbb/global_control.h>

#include <atomic>
#include <initializer_list>

#include "platform/parallel.h"

namespace ostrel::test {

// While it lives, loops use at most `threads` workers (the calling thread
// included); with several, every loop is cut into four tasks a worker, so
// that even a small test frame is really split over the workers. One worker
// runs each loop as the library would, in runs as long as its grain.
class ScopedThreads {
 public:
  explicit ScopedThreads(int threads)
      : limit_(oneapi::tbb::global_control::max_allowed_parallelism,
               static_cast<std::size_t>(threads)),
        savedPieces_(platform::detail::forcedPieces.exchange(threads > 1 ? 4 * threads : 0)) {}
  ~ScopedThreads() { platform::detail::forcedPieces.store(savedPieces_); }
  ScopedThreads(const ScopedThreads&) = delete;
  ScopedThreads& operator=(const ScopedThreads&) = delete;

 private:
  oneapi::tbb::global_control limit_;
  int savedPieces_;
};

// Worker counts the thread-invariance tests compare against one worker.
inline constexpr std::initializer_list<int> kTeamSizes = {2, 3, 7};

}  // namespace ostrel::test
