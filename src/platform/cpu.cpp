/*
 * Probes the processor once, widest set first, and answers kernels with the lower of that result
 * and a process-wide cap that tests can swap.
 */
#include "platform/cpu.h"

#include <atomic>

namespace ostrel::platform {
namespace {

Isa DetectIsa() noexcept {
#if OSTREL_HAVE_X86_SIMD
  // Valid even before the runtime's own initialisation has run.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return Isa::kAvx2;
  if (__builtin_cpu_supports("ssse3")) return Isa::kSsse3;
  if (__builtin_cpu_supports("sse2")) return Isa::kSse2;
#endif
  return Isa::kBaseline;
}

// Starts at the widest enumerator, so WidestIsa() returns the processor's own set until a test
// lowers this.
std::atomic<Isa> isaCap{Isa::kAvx2};

}  // namespace

Isa ProcessorIsa() noexcept {
  static const Isa isa = DetectIsa();
  return isa;
}

Isa WidestIsa() noexcept {
  const Isa processor = ProcessorIsa();
  const Isa cap = isaCap.load(std::memory_order_relaxed);
  return cap < processor ? cap : processor;
}

Isa CapIsaForTests(Isa cap) noexcept { return isaCap.exchange(cap, std::memory_order_relaxed); }

}  // namespace ostrel::platform
