// An output that counts the vector blocks the 2x2 engine hands it, to show
// which path really ran (tests pick the path with ScopedIsa, support/isa.h).
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD
#include <immintrin.h>
#endif

namespace ostrel::test {

// Blocks of 16 and of 32 pixels an output wrote, and blocks of 32 pixels
// it took as 16-bit lanes (as colours or as the cells' sites).
struct BlockCounts {
  std::atomic<long> of16{0};
  std::atomic<long> of32{0};
  std::atomic<long> words32{0};
};

// Output as it is, counting its vector blocks into *counts.
template <class Output>
struct CountingOut : Output {
  BlockCounts* counts;
#if OSTREL_HAVE_X86_SIMD
  OSTREL_TARGET_SSSE3 void WriteVector16(std::uint8_t* pixel, __m128i b, __m128i g,
                                         __m128i r) const noexcept {
    counts->of16.fetch_add(1, std::memory_order_relaxed);
    Output::WriteVector16(pixel, b, g, r);
  }
  OSTREL_TARGET_AVX2 void WriteVector32(std::uint8_t* pixel, __m256i b, __m256i g,
                                        __m256i r) const noexcept {
    counts->of32.fetch_add(1, std::memory_order_relaxed);
    Output::WriteVector32(pixel, b, g, r);
  }
  template <class Words>
  OSTREL_TARGET_AVX2 void WriteWords32(std::uint8_t* pixel, const Words& b, const Words& g,
                                       const Words& r) const noexcept {
    counts->words32.fetch_add(1, std::memory_order_relaxed);
    Output::WriteWords32(pixel, b, g, r);
  }
  template <unsigned kC0, unsigned kBits, class Sites>
  OSTREL_TARGET_AVX2 void WriteLumaSites32(std::uint8_t* pixel, const Sites& red,
                                           const Sites& blue) const noexcept {
    counts->words32.fetch_add(1, std::memory_order_relaxed);
    Output::template WriteLumaSites32<kC0, kBits>(pixel, red, blue);
  }
#endif
};

}  // namespace ostrel::test
