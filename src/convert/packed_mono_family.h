// The packed-mono converters of one layout by output code: the 8-bit
// outputs from the sample's top eight bits, the word outputs from the
// sample at its own depth. For the instantiation .cpp files.
#pragma once

#include <cstdint>

#include "convert/grey_outputs_by_code.h"
#include "convert/packed_mono.h"

namespace ostrel::convert {

template <class Layout>
struct PackedMonoFamily {
  using Kernel = PackedMonoConverter;
  template <std::uint32_t kCode>
  static void Run(std::uint8_t* destination, const std::uint8_t* source,
                  std::size_t pixelCount) noexcept {
    constexpr unsigned kDropBits = model::BytesPerSample(kCode) == 1 ? 8u : kOwnDepthDrop<Layout>;
    RunPackedMono<Layout, kDropBits, GreyOutput<kCode>>(destination, source, pixelCount);
  }
};

}  // namespace ostrel::convert
