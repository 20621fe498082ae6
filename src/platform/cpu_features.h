// What the processor running the library offers beyond the build's baseline
// instruction set. Kernels with a wider path ask once per call and keep a
// baseline path for processors without it; both write the same bytes.
#pragma once

namespace ostrel::platform {

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define OSTREL_X86_SIMD 1
// SSSE3: byte shuffles (pshufb).
inline bool HasSsse3() noexcept {
  static const bool has = __builtin_cpu_supports("ssse3") != 0;
  return has;
}
#else
inline bool HasSsse3() noexcept { return false; }
#endif

}  // namespace ostrel::platform
