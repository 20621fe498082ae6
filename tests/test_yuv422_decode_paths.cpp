// The two AVX2 decodes of YUV 4:2:2 pairs: chroma terms in fixed point and
// gathered from the tables. The fixed-point one is taken only when it equals
// the tables, so both must give the same bytes for every U, V and Y.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "pixel/yuv_decode_avx2.h"
#include "pixel/yuv_tables.h"
#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD

namespace {

using ostrel::convert::DecodeYuv422Avx2;
using ostrel::convert::DecodeYuv422FixedAvx2;
using ostrel::convert::DecodeYuv422GatherAvx2;
using ostrel::convert::PlanarSink;
using ostrel::convert::YuvLookupTables;
using ostrel::convert::yuvLookupTables;

TEST(Yuv422FixedPoint, EqualsTheLibraryTables) {
  EXPECT_TRUE(ostrel::convert::YuvFixedPointMatchesTables(yuvLookupTables));
  EXPECT_TRUE(ostrel::convert::Yuv422FixedPointMatches(yuvLookupTables));
}

struct Planes {
  std::vector<std::uint8_t> r, g, b;
  explicit Planes(std::size_t pixels) : r(pixels, 0xA5), g(pixels, 0xA5), b(pixels, 0xA5) {}
  bool operator==(const Planes& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Every (U, V) combination once, with random luma, through both decodes.
TEST(Yuv422FixedPoint, BothDecodesAgreeOnEveryChromaPair) {
  if (!ostrel::platform::IsaAvailable(ostrel::platform::Isa::kAvx2)) GTEST_SKIP() << "no AVX2";
  constexpr std::size_t kPairs = 65536;
  std::vector<std::uint8_t> pairs(4 * kPairs);
  std::mt19937 random(8);
  for (std::size_t k = 0; k < kPairs; ++k) {
    pairs[4 * k] = static_cast<std::uint8_t>(k & 0xFF);
    pairs[4 * k + 1] = static_cast<std::uint8_t>(random());
    pairs[4 * k + 2] = static_cast<std::uint8_t>(k >> 8);
    pairs[4 * k + 3] = static_cast<std::uint8_t>(random());
  }
  Planes fixed(2 * kPairs), gathered(2 * kPairs);
  EXPECT_EQ(DecodeYuv422FixedAvx2(pairs.data(), kPairs,
                                  PlanarSink{fixed.r.data(), fixed.g.data(), fixed.b.data()}),
            kPairs);
  EXPECT_EQ(DecodeYuv422GatherAvx2(yuvLookupTables, pairs.data(), kPairs,
                                   PlanarSink{gathered.r.data(), gathered.g.data(),
                                              gathered.b.data()}),
            kPairs);
  EXPECT_TRUE(fixed == gathered);
}

// Tables the fixed-point form does not reproduce are decoded by gathering.
TEST(Yuv422FixedPoint, OtherTablesAreGathered) {
  if (!ostrel::platform::IsaAvailable(ostrel::platform::Isa::kAvx2)) GTEST_SKIP() << "no AVX2";
  YuvLookupTables changed = yuvLookupTables;
  changed.vTerms[200] = ostrel::convert::PackYuvEntry(-7, 3);
  EXPECT_FALSE(ostrel::convert::Yuv422FixedPointMatches(changed));
  constexpr std::size_t kPairs = 16;
  std::vector<std::uint8_t> pairs(4 * kPairs);
  for (std::size_t k = 0; k < kPairs; ++k) {
    pairs[4 * k] = 90;
    pairs[4 * k + 1] = 100;
    pairs[4 * k + 2] = 200;
    pairs[4 * k + 3] = 101;
  }
  Planes out(2 * kPairs);
  EXPECT_EQ(DecodeYuv422Avx2(changed, pairs.data(), kPairs,
                             PlanarSink{out.r.data(), out.g.data(), out.b.data()}),
            kPairs);
  EXPECT_EQ(out.r[0], 93);  // 100 + the changed red term
  EXPECT_EQ(out.r[1], 94);
}

}  // namespace

#endif
