// Extended-depth 16-bit Bayer: every instruction set's path of the 2x2
// engine (16- and 32-pixel byte blocks, 16-bit lanes) writes the bytes of the
// per-pixel one, on exact-size source buffers and guarded destinations, at
// odd widths around the vector blocks.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bayer/demosaic2x2_raw16ex.h"
#include "ostrel/types.h"
#include "support/guarded_buffer.h"
#include "support/isa.h"
#include "support/threads.h"

namespace {

namespace bayer = ostrel::bayer;
using bayer::ByteOrder;
using ostrel::platform::Isa;
using Bytes = std::vector<std::uint8_t>;

using Runner = bool (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t,
                        std::uint32_t, ByteOrder, std::uint32_t);

// Shifts with distinct code in the wide path: none, odd, the largest.
constexpr std::uint32_t kShifts[] = {0, 3, 6};

// Through the library's own dispatchers by shift, so every kernel tested is
// the one the exports run.
template <std::uint32_t kCode>
bool Run(std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h,
         std::uint32_t pattern, ByteOrder order, std::uint32_t shift) {
  return order == ByteOrder::Le
             ? bayer::DispatchDemosaic2x2Raw16To<kCode, ByteOrder::Le>(d, s, w, h, pattern, shift)
             : bayer::DispatchDemosaic2x2Raw16To<kCode, ByteOrder::Be>(d, s, w, h, pattern, shift);
}

struct Case {
  const char* name;
  unsigned bytesPerPixel;
  Runner run;
};

const Case kCases[] = {
    {"Mono8", 1, Run<MONO8>},
    {"Mono8Rec709", 1, Run<MONO8_REC709>},
    {"Bgr24", 3, Run<BGR24>},
    {"Rgb24", 3, Run<RGB24>},
    {"Bgra32", 4, Run<BGRA32>},
    {"Rgba32", 4, Run<RGBA32>},
    {"Mono16", 2, Run<MONO16>},
    {"Mono16Rec709", 2, Run<MONO16_REC709>},
    {"Bgr48", 6, Run<BGR48>},
    {"Rgb48", 6, Run<RGB48>},
    {"Bgra16", 8, Run<BGRA16>},
    {"Rgba16", 8, Run<RGBA16>},
    {"Bgr10", 6, Run<BGR10>},
    {"Bgr12", 6, Run<BGR12>},
    {"Bgr14", 6, Run<BGR14>},
    {"Rgb10", 6, Run<RGB10>},
    {"Rgb12", 6, Run<RGB12>},
    {"Rgb14", 6, Run<RGB14>},
    {"Bgra10", 8, Run<BGRA10>},
    {"Bgra12", 8, Run<BGRA12>},
    {"Bgra14", 8, Run<BGRA14>},
    {"Rgba10", 8, Run<RGBA10>},
    {"Rgba12", 8, Run<RGBA12>},
    {"Rgba14", 8, Run<RGBA14>},
    {"Mono10Rec601", 2, Run<MONO10_REC601>},
    {"Mono10Rec709", 2, Run<MONO10_REC709>},
    {"Mono12Rec601", 2, Run<MONO12_REC601>},
    {"Mono12Rec709", 2, Run<MONO12_REC709>},
};

Bytes RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 engine(seed);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(engine());
  return bytes;
}

TEST(Ex16Isa, EveryVectorPathWritesTheBaselineBytes) {
  if (ostrel::test::IsasToCompare().size() < 2) {
    GTEST_SKIP() << "the processor has no wider path";
  }
  ostrel::test::ScopedThreads threads(1);
  struct Size {
    std::uint32_t w, h;
  };
  // Below one block, one block and a cell more or less, several blocks plus
  // tails and an overlapping last block.
  const Size sizes[] = {{3, 3},  {17, 2},  {18, 3},  {33, 5},  {35, 4},
                        {51, 3}, {67, 2}, {101, 3}, {131, 3}};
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
            {
              const ostrel::test::ScopedIsa baseline(Isa::kBaseline);
              ASSERT_TRUE(c.run(base.data(), src.data(), sz.w, sz.h, pattern, order, shift));
            }
            for (const Isa isa : ostrel::test::IsasToCompare()) {
              if (isa == Isa::kBaseline) continue;
              SCOPED_TRACE("isa " + std::to_string(static_cast<int>(isa)));
              ostrel::test::GuardedBuffer wide(outBytes * c.bytesPerPixel);
              const ostrel::test::ScopedIsa cap(isa);
              ASSERT_TRUE(c.run(wide.data(), src.data(), sz.w, sz.h, pattern, order, shift));
              ASSERT_EQ(wide.Contents(), base.Contents());
              ASSERT_TRUE(wide.GuardsIntact());
            }
          }
        }
      }
    }
  }
}

}  // namespace
