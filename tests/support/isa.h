// Runs kernels with a narrower instruction set than the processor offers;
// used to show that every path of a kernel writes the same bytes.
#pragma once

#include <vector>

#include "platform/cpu.h"

namespace ostrel::test {

// While it lives, kernels use no instruction set wider than `cap`.
class ScopedIsa {
 public:
  explicit ScopedIsa(platform::Isa cap) noexcept : saved_(platform::CapIsaForTests(cap)) {}
  ~ScopedIsa() { platform::CapIsaForTests(saved_); }
  ScopedIsa(const ScopedIsa&) = delete;
  ScopedIsa& operator=(const ScopedIsa&) = delete;

 private:
  platform::Isa saved_;
};

// The sets kernels are built for that this processor runs, narrowest first.
inline std::vector<platform::Isa> IsasToCompare() {
  std::vector<platform::Isa> isas = {platform::Isa::kBaseline};
  for (platform::Isa isa : {platform::Isa::kSsse3, platform::Isa::kAvx2}) {
    if (platform::ProcessorIsa() >= isa) isas.push_back(isa);
  }
  return isas;
}

}  // namespace ostrel::test
