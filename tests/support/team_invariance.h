// Runs a pixel-count converter at one worker and at several team sizes and
// checks that every run writes the same bytes.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "support/threads.h"

namespace ostrel::test {

template <class Converter>
void ExpectSameBytesAtEveryTeamSize(Converter convert, const std::vector<std::uint8_t>& source,
                                    std::size_t pixelCount, std::size_t destinationBytes) {
  std::vector<std::uint8_t> one(destinationBytes, 0x33);
  {
    ScopedThreads threads(1);
    convert(one.data(), source.data(), pixelCount);
  }
  for (int team : kTeamSizes) {
    ScopedThreads threads(team);
    std::vector<std::uint8_t> many(destinationBytes, 0x33);
    convert(many.data(), source.data(), pixelCount);
    EXPECT_EQ(many, one) << "team of " << team;
  }
}

}  // namespace ostrel::test
