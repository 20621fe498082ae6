// Extended-depth 16-bit Bayer: every instruction set of the pair runs writes
// the bytes of the baseline one, on exact-size source buffers and guarded
// destinations, at odd widths around the vector steps of 8 and 16 pairs.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ex16/raw16ex_frame.h"
#include "support/guarded_buffer.h"
#include "support/isa.h"
#include "support/threads.h"

namespace {

namespace ex = ostrel::ex16;
using ex::ByteOrder;
using ostrel::platform::Isa;
using Bytes = std::vector<std::uint8_t>;

using Runner = bool (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t,
                        std::uint32_t, ByteOrder, std::uint32_t);

// Shifts with distinct code in the wide path: none, odd, the largest.
using Shifts = std::index_sequence<0, 3, 6>;
constexpr std::uint32_t kShifts[] = {0, 3, 6};

template <class Out, ByteOrder Order, std::size_t... Shift>
bool RunOrder(std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h,
              std::uint32_t pattern, std::uint32_t shift, std::index_sequence<Shift...>) {
  bool result = false;
  ((shift == Shift ? (result = ex::Demosaic2x2Raw16To<Out, Order, Shift>(d, s, w, h, pattern), true)
                   : false) ||
   ...);
  return result;
}

template <class Out>
bool Run(std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h,
         std::uint32_t pattern, ByteOrder order, std::uint32_t shift) {
  return order == ByteOrder::Le ? RunOrder<Out, ByteOrder::Le>(d, s, w, h, pattern, shift, Shifts{})
                                : RunOrder<Out, ByteOrder::Be>(d, s, w, h, pattern, shift, Shifts{});
}

struct Case {
  const char* name;
  unsigned bytesPerPixel;
  Runner run;
};

const Case kCases[] = {
    {"Mono8", 1, Run<ex::Mono8>},
    {"Mono8Rec709", 1, Run<ex::Mono8Rec709>},
    {"Bgr24", 3, Run<ex::Bgr24>},
    {"Rgb24", 3, Run<ex::Rgb24>},
    {"Bgra32", 4, Run<ex::Bgra32>},
    {"Rgba32", 4, Run<ex::Rgba32>},
    {"Mono16", 2, Run<ex::Mono16>},
    {"Mono16Rec709", 2, Run<ex::Mono16Rec709>},
    {"Bgr48", 6, Run<ex::Bgr48>},
    {"Rgb48", 6, Run<ex::Rgb48>},
    {"Bgra16", 8, Run<ex::Bgra16>},
    {"Rgba16", 8, Run<ex::Rgba16>},
    {"Bgr10", 6, Run<ex::Bgr10>},
    {"Bgr12", 6, Run<ex::Bgr12>},
    {"Bgr14", 6, Run<ex::Bgr14>},
    {"Rgb10", 6, Run<ex::Rgb10>},
    {"Rgb12", 6, Run<ex::Rgb12>},
    {"Rgb14", 6, Run<ex::Rgb14>},
    {"Bgra10", 8, Run<ex::Bgra10>},
    {"Bgra12", 8, Run<ex::Bgra12>},
    {"Bgra14", 8, Run<ex::Bgra14>},
    {"Rgba10", 8, Run<ex::Rgba10>},
    {"Rgba12", 8, Run<ex::Rgba12>},
    {"Rgba14", 8, Run<ex::Rgba14>},
    {"Mono10Rec601", 2, Run<ex::Mono10Rec601>},
    {"Mono10Rec709", 2, Run<ex::Mono10Rec709>},
    {"Mono12Rec601", 2, Run<ex::Mono12Rec601>},
    {"Mono12Rec709", 2, Run<ex::Mono12Rec709>},
};

Bytes RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 engine(seed);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(engine());
  return bytes;
}

TEST(Ex16Isa, WidePairRunsWriteTheBaselineBytes) {
  if (!ostrel::platform::IsaAvailable(Isa::kAvx2)) {
    GTEST_SKIP() << "the processor has no wider path";
  }
  ostrel::test::ScopedThreads threads(1);
  struct Size {
    std::uint32_t w, h;
  };
  // Below one step, one step and a cell more or less, several steps plus tails.
  const Size sizes[] = {{3, 3}, {17, 2}, {18, 3}, {33, 5}, {35, 4}, {51, 3}, {67, 2}, {101, 3}};
  for (const Size sz : sizes) {
    // Samples are all 16 bits: a shift moves bits out, never in.
    const Bytes src = RandomBytes(2 * std::size_t{sz.w} * sz.h, sz.w * 7 + sz.h);
    const std::size_t outBytes = std::size_t{sz.w} * sz.h;
    for (const Case& c : kCases) {
      for (ByteOrder order : {ByteOrder::Le, ByteOrder::Be}) {
        for (std::uint32_t shift : kShifts) {
          for (std::uint32_t pattern : {0u, 1u, 2u, 3u}) {
            SCOPED_TRACE(std::string(c.name) + (order == ByteOrder::Le ? " Le" : " Be") +
                         " shift " + std::to_string(shift) + " pattern " +
                         std::to_string(pattern) + " " + std::to_string(sz.w) + "x" +
                         std::to_string(sz.h));
            ostrel::test::GuardedBuffer base(outBytes * c.bytesPerPixel);
            ostrel::test::GuardedBuffer wide(outBytes * c.bytesPerPixel);
            {
              const ostrel::test::ScopedIsa baseline(Isa::kBaseline);
              ASSERT_TRUE(c.run(base.data(), src.data(), sz.w, sz.h, pattern, order, shift));
            }
            ASSERT_TRUE(c.run(wide.data(), src.data(), sz.w, sz.h, pattern, order, shift));
            ASSERT_EQ(wide.Contents(), base.Contents());
            ASSERT_TRUE(wide.GuardsIntact());
          }
        }
      }
    }
  }
}

}  // namespace
