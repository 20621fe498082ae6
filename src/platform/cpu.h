// The instruction sets kernels are built for, and the one place that says
// which of them may run. Kernels with a wider path ask once per call, never
// per pixel.
#pragma once

#include <cstdint>

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define OSTREL_HAVE_X86_SIMD 1
// Code in a function marked so may use SSSE3 instructions; call it only
// when IsaAvailable(Isa::kSsse3) is true.
#define OSTREL_TARGET_SSSE3 __attribute__((target("ssse3")))
// The same for AVX2; call it only when IsaAvailable(Isa::kAvx2) is true.
#define OSTREL_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define OSTREL_HAVE_X86_SIMD 0
#define OSTREL_TARGET_SSSE3
#define OSTREL_TARGET_AVX2
#endif

namespace ostrel::platform {

// Instruction sets, narrowest first; each holds the ones before it, so
// "at least SSSE3" is a comparison. Every path of a kernel writes the same
// bytes: a wider set only handles more pixels per instruction.
enum class Isa : std::uint8_t {
  kBaseline,  // what the library is compiled for
  kSse2,
  kSsse3,
  kAvx2,
};

// The widest set the processor runs (decided once per process). For
// reports about the processor; kernels ask WidestIsa().
Isa ProcessorIsa() noexcept;

// The widest set kernels may use: ProcessorIsa(), unless a test has capped it.
Isa WidestIsa() noexcept;

// True when kernels may use instructions of `isa`.
inline bool IsaAvailable(Isa isa) noexcept { return WidestIsa() >= isa; }

// The test seam: kernels use no set wider than `cap` from now on, for the
// whole process (Isa::kAvx2 lifts the cap). Returns the cap it replaces.
// Tests run each path of a kernel through it and compare the bytes.
Isa CapIsaForTests(Isa cap) noexcept;

}  // namespace ostrel::platform
