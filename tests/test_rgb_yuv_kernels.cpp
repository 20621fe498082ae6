// Per-pixel converters of the RGB family: every converter against a scalar
// reference written from the pixel tables, worked luma values, the fourth
// byte, counts of 0 and thread invariance.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "convert/rgb_family.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

namespace {

using ostrel::convert::PixelConverter;
using ostrel::test::GuardedBuffer;
using ostrel::test::ScopedThreads;

std::vector<std::uint8_t> RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

enum class Layout { kRgb, kBgr, kRgba, kBgra };
enum class Out { kMono8, kMono8Rec709, kBgr24, kRgb24, kBgra32, kRgba32 };

std::size_t SourceBytes(Layout l) { return (l == Layout::kRgb || l == Layout::kBgr) ? 3 : 4; }
std::size_t OutBytes(Out o) {
  switch (o) {
    case Out::kMono8:
    case Out::kMono8Rec709:
      return 1;
    case Out::kBgr24:
    case Out::kRgb24:
      return 3;
    default:
      return 4;
  }
}

// Expected output of one pixel, written over `out` (which holds the
// destination's previous bytes).
void ReferencePixel(Layout l, Out o, const std::uint8_t* s, std::uint8_t* out) {
  const bool bgrSource = (l == Layout::kBgr || l == Layout::kBgra);
  const int r = bgrSource ? s[2] : s[0];
  const int g = s[1];
  const int b = bgrSource ? s[0] : s[2];
  const bool alpha = (l == Layout::kRgba || l == Layout::kBgra);
  switch (o) {
    case Out::kMono8: out[0] = static_cast<std::uint8_t>((77 * r + 150 * g + 29 * b) >> 8); break;
    case Out::kMono8Rec709:
      out[0] = static_cast<std::uint8_t>((54 * r + 184 * g + 18 * b + 128) >> 8);
      break;
    case Out::kBgr24:
    case Out::kBgra32:
      out[0] = static_cast<std::uint8_t>(b);
      out[1] = static_cast<std::uint8_t>(g);
      out[2] = static_cast<std::uint8_t>(r);
      break;
    case Out::kRgb24:
    case Out::kRgba32:
      out[0] = static_cast<std::uint8_t>(r);
      out[1] = static_cast<std::uint8_t>(g);
      out[2] = static_cast<std::uint8_t>(b);
      break;
  }
  if (alpha && (o == Out::kBgra32 || o == Out::kRgba32)) out[3] = s[3];
}

struct RgbCase {
  const char* name;
  PixelConverter kernel;
  Layout source;
  Out output;
};

using namespace ostrel::convert;
const RgbCase kRgbCases[] = {
    {"Rgb8ToMono8", ConvertRgb8ToMono8, Layout::kRgb, Out::kMono8},
    {"Rgb8ToMono8Rec709", ConvertRgb8ToMono8Rec709, Layout::kRgb, Out::kMono8Rec709},
    {"Rgb8ToBgr24", ConvertRgb8ToBgr24, Layout::kRgb, Out::kBgr24},
    {"Rgb8ToBgra32", ConvertRgb8ToBgra32, Layout::kRgb, Out::kBgra32},
    {"Rgb8ToRgba32", ConvertRgb8ToRgba32, Layout::kRgb, Out::kRgba32},
    {"Bgr8ToMono8", ConvertBgr8ToMono8, Layout::kBgr, Out::kMono8},
    {"Bgr8ToMono8Rec709", ConvertBgr8ToMono8Rec709, Layout::kBgr, Out::kMono8Rec709},
    {"Bgr8ToRgb24", ConvertBgr8ToRgb24, Layout::kBgr, Out::kRgb24},
    {"Bgr8ToBgra32", ConvertBgr8ToBgra32, Layout::kBgr, Out::kBgra32},
    {"Bgr8ToRgba32", ConvertBgr8ToRgba32, Layout::kBgr, Out::kRgba32},
    {"Rgba8ToMono8", ConvertRgba8ToMono8, Layout::kRgba, Out::kMono8},
    {"Rgba8ToMono8Rec709", ConvertRgba8ToMono8Rec709, Layout::kRgba, Out::kMono8Rec709},
    {"Rgba8ToBgr24", ConvertRgba8ToBgr24, Layout::kRgba, Out::kBgr24},
    {"Rgba8ToRgb24", ConvertRgba8ToRgb24, Layout::kRgba, Out::kRgb24},
    {"Rgba8ToBgra32", ConvertRgba8ToBgra32, Layout::kRgba, Out::kBgra32},
    {"Bgra8ToMono8", ConvertBgra8ToMono8, Layout::kBgra, Out::kMono8},
    {"Bgra8ToMono8Rec709", ConvertBgra8ToMono8Rec709, Layout::kBgra, Out::kMono8Rec709},
    {"Bgra8ToBgr24", ConvertBgra8ToBgr24, Layout::kBgra, Out::kBgr24},
    {"Bgra8ToRgb24", ConvertBgra8ToRgb24, Layout::kBgra, Out::kRgb24},
    {"Bgra8ToRgba32", ConvertBgra8ToRgba32, Layout::kBgra, Out::kRgba32},
    {"Rgb8ToBgr24_Direct", ConvertRgb8ToBgr24_Direct, Layout::kRgb, Out::kBgr24},
};

class RgbFamily : public ::testing::TestWithParam<RgbCase> {};

// Random odd-sized input, every converter against the reference, at one
// worker and at several; the destination's untouched bytes stay as they were.
TEST_P(RgbFamily, MatchesReferenceAtEveryTeamSize) {
  const RgbCase& c = GetParam();
  const std::size_t count = 1001;
  const auto source = RandomBytes(count * SourceBytes(c.source), 7);
  GuardedBuffer expected(count * OutBytes(c.output));
  std::vector<std::uint8_t> want = expected.Contents();
  for (std::size_t i = 0; i < count; ++i) {
    ReferencePixel(c.source, c.output, source.data() + i * SourceBytes(c.source),
                   want.data() + i * OutBytes(c.output));
  }
  for (int threads : {1, 2, 3, 7}) {
    ScopedThreads team(threads);
    GuardedBuffer out(count * OutBytes(c.output));
    EXPECT_TRUE(c.kernel(out.data(), source.data(), count));
    EXPECT_EQ(out.Contents(), want) << threads << " threads";
    EXPECT_TRUE(out.GuardsIntact());
  }
}

TEST_P(RgbFamily, CountZeroWritesNothing) {
  const RgbCase& c = GetParam();
  const std::uint8_t source[4] = {1, 2, 3, 4};
  GuardedBuffer out(0);
  EXPECT_TRUE(c.kernel(out.data(), source, 0));
  EXPECT_TRUE(out.GuardsIntact());
}

// Fewer pixels than workers.
TEST_P(RgbFamily, TinyCountsWithLargeTeam) {
  const RgbCase& c = GetParam();
  ScopedThreads team(7);
  for (std::size_t count : {1u, 2u, 3u}) {
    const auto source = RandomBytes(count * SourceBytes(c.source), 11);
    GuardedBuffer out(count * OutBytes(c.output));
    std::vector<std::uint8_t> want = out.Contents();
    for (std::size_t i = 0; i < count; ++i) {
      ReferencePixel(c.source, c.output, source.data() + i * SourceBytes(c.source),
                     want.data() + i * OutBytes(c.output));
    }
    EXPECT_TRUE(c.kernel(out.data(), source.data(), count));
    EXPECT_EQ(out.Contents(), want);
    EXPECT_TRUE(out.GuardsIntact());
  }
}

INSTANTIATE_TEST_SUITE_P(Converters, RgbFamily, ::testing::ValuesIn(kRgbCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RgbFamilyLuma, WorkedValues) {
  struct Case {
    std::uint8_t r, g, b, mono601, mono709;
  };
  const Case cases[] = {{255, 255, 255, 255, 255}, {255, 0, 0, 76, 54}, {0, 0, 255, 28, 18}};
  for (const Case& c : cases) {
    const std::uint8_t rgb[3] = {c.r, c.g, c.b};
    std::uint8_t out = 0;
    ConvertRgb8ToMono8(&out, rgb, 1);
    EXPECT_EQ(out, c.mono601);
    ConvertRgb8ToMono8Rec709(&out, rgb, 1);
    EXPECT_EQ(out, c.mono709);
  }
}

TEST(RgbFamilyFourthByte, KeptWithoutAlphaCopiedWithAlpha) {
  const std::uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
  std::uint8_t out[8] = {0, 0, 0, 0xEE, 0, 0, 0, 0xDD};
  ConvertRgb8ToBgra32(out, rgb, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8),
            (std::vector<std::uint8_t>{3, 2, 1, 0xEE, 6, 5, 4, 0xDD}));
  const std::uint8_t bgra[8] = {10, 20, 30, 40, 50, 60, 70, 80};
  ConvertBgra8ToRgba32(out, bgra, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8),
            (std::vector<std::uint8_t>{30, 20, 10, 40, 70, 60, 50, 80}));
}

// Double weights 0.21, 0.72, 0.07 summed as (R + G) + B and truncated. A build
// that fused a multiply-add would give 20 for grey 21, 38 for 39 and 41 for 41.
TEST(RgbToY8Direct, DoubleWeightsWithoutContraction) {
  struct Case {
    std::uint8_t grey, want;
  };
  const Case cases[] = {{255, 254}, {128, 128}, {5, 4}, {21, 21}, {39, 39}, {41, 40}, {0, 0}};
  for (const Case& c : cases) {
    const std::uint8_t rgb[3] = {c.grey, c.grey, c.grey};
    std::uint8_t out = 0xA5;
    EXPECT_TRUE(ConvertRgb8ToMono8Rec709_Direct(&out, rgb, 1));
    EXPECT_EQ(out, c.want) << int(c.grey);
  }
  int belowGrey = 0, maximum = 0;
  for (int v = 0; v < 256; ++v) {
    const std::uint8_t rgb[3] = {std::uint8_t(v), std::uint8_t(v), std::uint8_t(v)};
    std::uint8_t out = 0;
    ConvertRgb8ToMono8Rec709_Direct(&out, rgb, 1);
    belowGrey += (out == v - 1);
    maximum = std::max<int>(maximum, out);
  }
  EXPECT_EQ(belowGrey, 46);
  // No input reaches 255.
  const auto all = RandomBytes(3 * 4096, 3);
  std::vector<std::uint8_t> out(4096);
  ConvertRgb8ToMono8Rec709_Direct(out.data(), all.data(), out.size());
  for (std::uint8_t v : out) maximum = std::max<int>(maximum, v);
  EXPECT_EQ(maximum, 254);
}

}  // namespace
