// Runs a conversion at a given OpenMP team size; used to show that the
// number of workers never changes the bytes written.
#pragma once

#include <omp.h>

#include <initializer_list>

namespace ostrel::test {

class ScopedThreads {
 public:
  explicit ScopedThreads(int threads) : saved_(omp_get_max_threads()) {
    omp_set_num_threads(threads);
  }
  ~ScopedThreads() { omp_set_num_threads(saved_); }
  ScopedThreads(const ScopedThreads&) = delete;
  ScopedThreads& operator=(const ScopedThreads&) = delete;

 private:
  int saved_;
};

// Team sizes the thread-invariance tests compare against one worker.
inline constexpr std::initializer_list<int> kTeamSizes = {2, 3, 7};

}  // namespace ostrel::test
