// The instruction-set choice: the test cap narrows what kernels may use and
// never what the library reports about the processor.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "ostrel/info.h"
#include "platform/cpu.h"
#include "support/isa.h"

namespace {

using ostrel::platform::Isa;

// Each cap lives in its own inner block, so its destructor has run before the next cap is set and
// the loop never tests two caps at once.
TEST(InstructionSet, CapNarrowsTheChoiceAndNeverWidensIt) {
  const Isa processor = ostrel::platform::ProcessorIsa();
  ASSERT_EQ(ostrel::platform::WidestIsa(), processor);
  for (const Isa cap : {Isa::kBaseline, Isa::kSse2, Isa::kSsse3, Isa::kAvx2}) {
    SCOPED_TRACE(static_cast<int>(cap));
    {
      const ostrel::test::ScopedIsa scoped(cap);
      // The comparisons rely on the enumerators rising from narrowest to widest. On an SSE2
      // processor a cap of kAvx2 still expects kSse2, while a cap of kBaseline expects kBaseline.
      const Isa expected = cap < processor ? cap : processor;
      EXPECT_EQ(ostrel::platform::WidestIsa(), expected);
      EXPECT_EQ(ostrel::platform::ProcessorIsa(), processor);
      for (const Isa isa : {Isa::kBaseline, Isa::kSse2, Isa::kSsse3, Isa::kAvx2}) {
        EXPECT_EQ(ostrel::platform::IsaAvailable(isa), isa <= expected) << static_cast<int>(isa);
      }
    }
    EXPECT_EQ(ostrel::platform::WidestIsa(), processor);
  }
}

TEST(InstructionSet, ScopedCapsNestAndRestore) {
  const Isa processor = ostrel::platform::ProcessorIsa();
  {
    const ostrel::test::ScopedIsa outer(Isa::kSsse3);
    {
      const ostrel::test::ScopedIsa inner(Isa::kBaseline);
      EXPECT_EQ(ostrel::platform::WidestIsa(), Isa::kBaseline);
    }
    // The inner cap has ended but the outer one still holds, so the result must fall back to the
    // outer cap and not to the processor's own set.
    EXPECT_EQ(ostrel::platform::WidestIsa(), processor < Isa::kSsse3 ? processor : Isa::kSsse3);
  }
  EXPECT_EQ(ostrel::platform::WidestIsa(), processor);
}

TEST(InstructionSet, ProcessorFlagsIgnoreTheCap) {
  std::uint8_t uncapped[12];
  std::uint8_t capped[12];
  ASSERT_EQ(OslGetTechnoInfo(uncapped), 0);
  {
    const ostrel::test::ScopedIsa baseline(Isa::kBaseline);
    // The second query has to run while the cap is alive, otherwise the comparison would prove
    // nothing.
    ASSERT_EQ(OslGetTechnoInfo(capped), 0);
  }
  EXPECT_EQ(std::memcmp(uncapped, capped, sizeof capped), 0);
}

}  // namespace
