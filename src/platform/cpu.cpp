/*
 * Asks the compiler's processor probe once per feature and keeps the answer in a function-local
 * static; other builds report false.
 */
#include "platform/cpu.h"

namespace ostrel::platform {

bool CpuHasSsse3() noexcept {
#if OSTREL_HAVE_X86_SIMD
  static const bool has = __builtin_cpu_supports("ssse3") != 0;
  return has;
#else
  return false;
#endif
}

bool CpuHasAvx2() noexcept {
#if OSTREL_HAVE_X86_SIMD
  static const bool has = __builtin_cpu_supports("avx2") != 0;
  return has;
#else
  return false;
#endif
}

}  // namespace ostrel::platform
