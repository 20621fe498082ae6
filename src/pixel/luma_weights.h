// The luma weights of every mono output: luma = (kR R + kG G + kB B + kRound)
// >> 8 at the channels' own scale. The weights sum to 256, so a grey pixel
// keeps its value, and the sum of three values of at most 0xFFFF stays
// below 2^25.
#pragma once

#include <cstdint>

namespace ostrel::pixel {

struct Rec601 {
  static constexpr std::uint32_t kR = 77, kG = 150, kB = 29, kRound = 0;
};
struct Rec709 {
  static constexpr std::uint32_t kR = 54, kG = 184, kB = 18, kRound = 128;
};

static_assert(Rec601::kR + Rec601::kG + Rec601::kB == 256, "grey keeps its value");
static_assert(Rec709::kR + Rec709::kG + Rec709::kB == 256, "grey keeps its value");

}  // namespace ostrel::pixel
