// What the processor offers beyond the baseline the library is built for.
// Kernels with a wider path ask once per call, never per pixel.
#pragma once

#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define OSTREL_HAVE_X86_SIMD 1
// Code in a function marked so may use SSSE3 instructions; call it only
// when CpuHasSsse3() is true.
#define OSTREL_TARGET_SSSE3 __attribute__((target("ssse3")))
// The same for AVX2; call it only when CpuHasAvx2() is true.
#define OSTREL_TARGET_AVX2 __attribute__((target("avx2")))
#else
#define OSTREL_HAVE_X86_SIMD 0
#define OSTREL_TARGET_SSSE3
#define OSTREL_TARGET_AVX2
#endif

namespace ostrel::platform {

// True when SSSE3 instructions may run (decided once per process).
bool CpuHasSsse3() noexcept;

// True when AVX2 instructions may run (decided once per process).
bool CpuHasAvx2() noexcept;

}  // namespace ostrel::platform
