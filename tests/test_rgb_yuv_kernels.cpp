// Per-pixel converters (RGB family, YUV, Y8, Y16): every converter against a
// scalar reference written from the pixel formulas, worked values, the fourth
// byte, tails, counts of 0 and thread invariance.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "convert/mono8_16.h"
#include "convert/per_pixel.h"
#include "convert/rgb_family.h"
#include "convert/yuv_convert.h"
#include "support/end_guarded_source.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

namespace {

using ostrel::convert::PixelConverter;

// Runs the baseline bodies while alive, so processors with AVX2 test both.
class ScopedBaselineBodies {
 public:
  explicit ScopedBaselineBodies(bool baseline) {
    // The switch is global to the process, so it applies to kernels called from any thread while
    // this object lives.
    ostrel::convert::detail::vectorBodiesAllowed = !baseline;
  }
  // Sets the switch to true, not to its earlier value. Scopes must therefore not be nested: the
  // inner one would turn the vector bodies back on for the rest of the outer one.
  ~ScopedBaselineBodies() { ostrel::convert::detail::vectorBodiesAllowed = true; }
  // A copy would have a destructor of its own and would end the baseline setting early.
  ScopedBaselineBodies(const ScopedBaselineBodies&) = delete;
  ScopedBaselineBodies& operator=(const ScopedBaselineBodies&) = delete;
};
constexpr bool kBodyBuilds[] = {false, true};  // vector build where available, baseline
using ostrel::test::GuardedBuffer;
using ostrel::test::ScopedThreads;

// The same count and seed give the same bytes on every platform, because the standard fixes the
// sequence of mt19937. One draw is spent per byte, of which the low eight bits are kept.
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
    // Stands for the two four-byte outputs; a new member of Out with another size needs its own
    // case.
    default:
      return 4;
  }
}

// Expected output of one pixel, written over `out` (which holds the
// destination's previous bytes).
void ReferencePixel(Layout l, Out o, const std::uint8_t* s, std::uint8_t* out) {
  // Both channel orders are reduced to r, g and b here, so the output cases below need no
  // knowledge of the source.
  const bool bgrSource = (l == Layout::kBgr || l == Layout::kBgra);
  const int r = bgrSource ? s[2] : s[0];
  const int g = s[1];
  const int b = bgrSource ? s[0] : s[2];
  const bool alpha = (l == Layout::kRgba || l == Layout::kBgra);
  switch (o) {
    case Out::kMono8:
      // The weights add up to 256, so white stays 255. The result is truncated: pure red gives 77
      // * 255 = 19635, and 19635 >> 8 = 76.
      out[0] = static_cast<std::uint8_t>((77 * r + 150 * g + 29 * b) >> 8);
      break;
    case Out::kMono8Rec709:
      // These weights also add up to 256, but half a unit is added first. Pure red gives 13770 +
      // 128 = 13898, and 13898 >> 8 = 54; without the 128 it would be 53.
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
  // A fourth byte is written only when the source has one. For three-byte sources out[3] keeps its
  // previous value, so the caller must fill the expected buffer with the destination's fill
  // beforehand.
  if (alpha && (o == Out::kBgra32 || o == Out::kRgba32)) out[3] = s[3];
}

// The source and output fields steer ReferencePixel and the buffer sizes, so a row is only right
// if they describe what its kernel really reads and writes.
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

// Holds no state; it exists so that each TEST_P below runs once per table row.
class RgbFamily : public ::testing::TestWithParam<RgbCase> {};

// Random odd-sized input, every converter against the reference, at one
// worker and at several; the destination's untouched bytes stay as they were.
TEST_P(RgbFamily, MatchesReferenceAtEveryTeamSize) {
  const RgbCase& c = GetParam();
  const std::size_t count = 1001;
  const auto source = RandomBytes(count * SourceBytes(c.source), 7);
  // The destination's sentinel where nothing is written.
  std::vector<std::uint8_t> want(count * OutBytes(c.output), 0xA5);
  for (std::size_t i = 0; i < count; ++i) {
    ReferencePixel(c.source, c.output, source.data() + i * SourceBytes(c.source),
                   want.data() + i * OutBytes(c.output));
  }
  // The expected bytes are computed once and serve both builds and every team size, so any
  // difference between those runs also fails the comparison.
  for (bool baseline : kBodyBuilds) {
    ScopedBaselineBodies build(baseline);
    for (int threads : {1, 2, 3, 7}) {
      ScopedThreads team(threads);
      GuardedBuffer out(count * OutBytes(c.output));
      EXPECT_TRUE(c.kernel(out.data(), source.data(), count));
      EXPECT_EQ(out.Contents(), want) << threads << " threads, baseline " << baseline;
      EXPECT_TRUE(out.GuardsIntact());
    }
  }
}

TEST_P(RgbFamily, CountZeroWritesNothing) {
  const RgbCase& c = GetParam();
  const std::uint8_t source[4] = {1, 2, 3, 4};
  // With no bytes between the guards, even a single byte written would damage one of them.
  GuardedBuffer out(0);
  EXPECT_TRUE(c.kernel(out.data(), source, 0));
  EXPECT_TRUE(out.GuardsIntact());
}

// Fewer pixels than workers.
TEST_P(RgbFamily, TinyCountsWithLargeTeam) {
  const RgbCase& c = GetParam();
  ScopedThreads team(7);
  // With seven workers and at most three pixels, some workers must get an empty share and must not
  // touch the buffers.
  for (std::size_t count : {1u, 2u, 3u}) {
    const auto source = RandomBytes(count * SourceBytes(c.source), 11);
    GuardedBuffer out(count * OutBytes(c.output));
    // Starts from the destination's own fill, so fourth bytes that the converter leaves alone
    // compare equal.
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

// Buffers at odd addresses give the same bytes as aligned ones.
std::vector<std::uint8_t> ConvertAtOffset(PixelConverter kernel,
                                          const std::vector<std::uint8_t>& source,
                                          std::size_t count, std::size_t outBytes,
                                          std::size_t offset) {
  // Source and destination are both shifted by the offset inside larger buffers, which moves them
  // off the allocation's alignment without changing the pixels.
  std::vector<std::uint8_t> in(source.size() + offset);
  std::copy(source.begin(), source.end(), in.begin() + offset);
  std::vector<std::uint8_t> out(count * outBytes + offset, 0xA5);
  EXPECT_TRUE(kernel(out.data() + offset, in.data() + offset, count));
  // Cuts off the bytes before the offset, so results from different offsets have the same length
  // and can be compared directly.
  return {out.begin() + offset, out.end()};
}

TEST_P(RgbFamily, OddAddressesGiveTheSameBytes) {
  const RgbCase& c = GetParam();
  const std::size_t count = 333;
  const auto source = RandomBytes(count * SourceBytes(c.source), 13);
  EXPECT_EQ(ConvertAtOffset(c.kernel, source, count, OutBytes(c.output), 1),
            ConvertAtOffset(c.kernel, source, count, OutBytes(c.output), 0));
}

// The vector and baseline bodies give the same bytes on random counts, with
// source and destination exactly as large as the count needs (so a wide
// access past either end is caught under the address sanitizer).
TEST_P(RgbFamily, VectorAndBaselineBodiesAgreeOnExactBuffers) {
  const RgbCase& c = GetParam();
  std::mt19937 rng(17);
  // Covers nothing, one pixel, and the counts just below, at and above 32 and 64, where a wide
  // loop hands over to its tail. The random counts added next lie between 0 and 300.
  std::vector<std::size_t> counts = {0, 1, 31, 32, 33, 63, 64, 65, 300};
  for (int k = 0; k < 24; ++k) counts.push_back(rng() % 301);
  for (std::size_t count : counts) {
    const auto source = RandomBytes(count * SourceBytes(c.source), static_cast<std::uint32_t>(count));
    for (int threads : {1, 3}) {
      ScopedThreads team(threads);
      // Indexed by the baseline flag: entry 0 is the vector build and entry 1 the baseline build.
      std::vector<std::uint8_t> results[2];
      for (bool baseline : {false, true}) {
        ScopedBaselineBodies build(baseline);
        // Both builds start from the same fill, so a fourth byte changed by only one of them shows
        // as a difference.
        std::vector<std::uint8_t> out(count * OutBytes(c.output), 0x5A);
        EXPECT_TRUE(c.kernel(out.data(), source.data(), count));
        results[baseline] = std::move(out);
      }
      EXPECT_EQ(results[0], results[1]) << count << " pixels, " << threads << " threads";
    }
  }
}

// The row names become part of the test names, so they must be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Converters, RgbFamily, ::testing::ValuesIn(kRgbCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RgbFamilyLuma, WorkedValues) {
  ScopedThreads team(2);
  struct Case {
    std::uint8_t r, g, b, mono601, mono709;
  };
  // Blue shows the two rounding rules: 29 * 255 = 7395 is cut to 28, while 18 * 255 + 128 = 4718
  // gives 18, where cutting alone would give 17.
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
  // Two different marks in the fourth bytes, so a value moved from one pixel to the other would be
  // noticed as well.
  std::uint8_t out[8] = {0, 0, 0, 0xEE, 0, 0, 0, 0xDD};
  ConvertRgb8ToBgra32(out, rgb, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8),
            (std::vector<std::uint8_t>{3, 2, 1, 0xEE, 6, 5, 4, 0xDD}));
  const std::uint8_t bgra[8] = {10, 20, 30, 40, 50, 60, 70, 80};
  // Reuses the same destination on purpose: the marks that the first call had to keep must now be
  // replaced by the source's alpha values 40 and 80.
  ConvertBgra8ToRgba32(out, bgra, 2);
  EXPECT_EQ(std::vector<std::uint8_t>(out, out + 8),
            (std::vector<std::uint8_t>{30, 20, 10, 40, 70, 60, 50, 80}));
}

// Double weights 0.21, 0.72, 0.07 summed as (R + G) + B and truncated. A build
// that fused a multiply-add would give 20 for grey 21, 38 for 39 and 41 for 41.
TEST(RgbToY8Direct, DoubleWeightsWithoutContraction) {
  ScopedThreads team(2);  // single pixels: keep the forks cheap
  struct Case {
    std::uint8_t grey, want;
  };
  // The weights add up to 1 on paper, but in double arithmetic some sums land just under the whole
  // number and truncation then takes one off: 255 gives 254 and 5 gives 4, while 21 stays 21.
  const Case cases[] = {{255, 254}, {128, 128}, {5, 4}, {21, 21}, {39, 39}, {41, 40}, {0, 0}};
  for (const Case& c : cases) {
    const std::uint8_t rgb[3] = {c.grey, c.grey, c.grey};
    std::uint8_t out = 0xA5;
    EXPECT_TRUE(ConvertRgb8ToMono8Rec709_Direct(&out, rgb, 1));
    EXPECT_EQ(out, c.want) << int(c.grey);
  }
  std::vector<std::uint8_t> greys(3 * 256);
  for (int v = 0; v < 256; ++v)
    greys[3 * v] = greys[3 * v + 1] = greys[3 * v + 2] = std::uint8_t(v);
  std::vector<std::uint8_t> lumas(256);
  ConvertRgb8ToMono8Rec709_Direct(lumas.data(), greys.data(), 256);
  int belowGrey = 0, maximum = 0;
  for (int v = 0; v < 256; ++v) belowGrey += (lumas[v] == v - 1);
  // Pins how many of the 256 greys come out one lower. A change in the order of the additions or
  // in how they are rounded can move this number even where the few cases above still pass.
  EXPECT_EQ(belowGrey, 46);
  // No input reaches 255.
  const auto all = RandomBytes(3 * 4096, 3);
  std::vector<std::uint8_t> out(4096);
  ConvertRgb8ToMono8Rec709_Direct(out.data(), all.data(), out.size());
  for (std::uint8_t v : out) maximum = std::max<int>(maximum, v);
  for (std::uint8_t v : lumas) maximum = std::max<int>(maximum, v);
  // White is among the greys and gives 254, so the maximum cannot be lower; the check is that
  // nothing goes above it.
  EXPECT_EQ(maximum, 254);
}

// ---------------------------------------------------------------------------
// YUV sources

enum class Yuv { k444, k422, k411 };

// Describes one element, the smallest group that shares a chroma pair: its size in bytes and
// pixels, the offsets of U and V, and one luma offset per pixel. Only the first `pixels` entries
// of y are meaningful; the rest are zero.
struct YuvShape {
  std::size_t bytes, pixels, u, v;
  std::size_t y[4];
};
YuvShape ShapeOf(Yuv l) {
  switch (l) {
    case Yuv::k444:
      return {3, 1, 0, 2, {1}};
    case Yuv::k422:
      // The byte orders are U Y V for 4:4:4, U Y V Y for 4:2:2 and U Y Y V Y Y for 4:1:1.
      return {4, 2, 0, 2, {1, 3}};
    default:
      return {6, 4, 0, 3, {1, 2, 4, 5}};
  }
}

// Cuts towards zero, so negative terms move up: -90.7 becomes -90, not -91. A shift or a floor
// would differ by one here.
int Trunc(double x) { return static_cast<int>(x); }
int Clamp255(int x) { return x < 0 ? 0 : x > 255 ? 255 : x; }

// Straight from the formulas: each chroma term truncated on its own, added to
// Y, clamped per channel.
void ReferenceYuv(Yuv layout, Out o, const std::uint8_t* source, std::size_t count,
                  std::uint8_t* out) {
  const YuvShape s = ShapeOf(layout);
  // The division drops an incomplete last element, so its pixels keep whatever the caller put in
  // the buffer: five 4:2:2 pixels make two elements and leave the fifth alone.
  for (std::size_t e = 0; e < count / s.pixels; ++e) {
    const std::uint8_t* el = source + e * s.bytes;
    // Chroma is stored with an offset of 128, so the differences run from -128 to 127 and 128
    // means no colour.
    const double du = el[s.u] - 128, dv = el[s.v] - 128;
    for (std::size_t k = 0; k < s.pixels; ++k) {
      const int y = el[s.y[k]];
      // For U 0, Y 100, V 255 the differences are -128 and 127. Red is 100 + 178 = 278, clamped to
      // 255; green is 100 + 44 - 90 = 54; blue is 100 - 226, clamped to 0.
      const std::uint8_t rgb[3] = {
          static_cast<std::uint8_t>(Clamp255(y + Trunc(dv * 1.4022))),
          static_cast<std::uint8_t>(Clamp255(y + Trunc(du * -0.3457) + Trunc(dv * -0.7144))),
          static_cast<std::uint8_t>(Clamp255(y + Trunc(du * 1.771)))};
      // Mono outputs are computed from the clamped RGB values and not taken from Y. Passing the
      // layout as kRgb also means that a fourth output byte is left as it was.
      ReferencePixel(Layout::kRgb, o, rgb, out + (e * s.pixels + k) * OutBytes(o));
    }
  }
}

struct YuvCase {
  const char* name;
  PixelConverter kernel;
  Yuv source;
  Out output;
};

// The _Direct rows are held to the same reference as the plain converters to Bgr24, so both must
// truncate and clamp alike.
const YuvCase kYuvCases[] = {
    {"Yuv444ToMono8", ConvertYuv444ToMono8, Yuv::k444, Out::kMono8},
    {"Yuv444ToMono8Rec709", ConvertYuv444ToMono8Rec709, Yuv::k444, Out::kMono8Rec709},
    {"Yuv444ToBgr24", ConvertYuv444ToBgr24, Yuv::k444, Out::kBgr24},
    {"Yuv444ToRgb24", ConvertYuv444ToRgb24, Yuv::k444, Out::kRgb24},
    {"Yuv444ToBgra32", ConvertYuv444ToBgra32, Yuv::k444, Out::kBgra32},
    {"Yuv444ToRgba32", ConvertYuv444ToRgba32, Yuv::k444, Out::kRgba32},
    {"Yuv422ToMono8", ConvertYuv422ToMono8, Yuv::k422, Out::kMono8},
    {"Yuv422ToMono8Rec709", ConvertYuv422ToMono8Rec709, Yuv::k422, Out::kMono8Rec709},
    {"Yuv422ToBgr24", ConvertYuv422ToBgr24, Yuv::k422, Out::kBgr24},
    {"Yuv422ToRgb24", ConvertYuv422ToRgb24, Yuv::k422, Out::kRgb24},
    {"Yuv422ToBgra32", ConvertYuv422ToBgra32, Yuv::k422, Out::kBgra32},
    {"Yuv422ToRgba32", ConvertYuv422ToRgba32, Yuv::k422, Out::kRgba32},
    {"Yuv422ToBgr24_Direct", ConvertYuv422ToBgr24_Direct, Yuv::k422, Out::kBgr24},
    {"Yuv411ToMono8", ConvertYuv411ToMono8, Yuv::k411, Out::kMono8},
    {"Yuv411ToMono8Rec709", ConvertYuv411ToMono8Rec709, Yuv::k411, Out::kMono8Rec709},
    {"Yuv411ToBgr24", ConvertYuv411ToBgr24, Yuv::k411, Out::kBgr24},
    {"Yuv411ToRgb24", ConvertYuv411ToRgb24, Yuv::k411, Out::kRgb24},
    {"Yuv411ToBgra32", ConvertYuv411ToBgra32, Yuv::k411, Out::kBgra32},
    {"Yuv411ToRgba32", ConvertYuv411ToRgba32, Yuv::k411, Out::kRgba32},
    {"Yuv411ToBgr24_Direct", ConvertYuv411ToBgr24_Direct, Yuv::k411, Out::kBgr24},
};

class YuvConverters : public ::testing::TestWithParam<YuvCase> {};

// Random input with a count that ends mid-element: the tail pixels and every
// fourth byte keep the sentinel; team size never changes a byte.
TEST_P(YuvConverters, MatchesReferenceAtEveryTeamSize) {
  const YuvCase& c = GetParam();
  const YuvShape shape = ShapeOf(c.source);
  // 3001 pixels of 4:2:2 cross the vector body's run of 512 pairs.
  for (std::size_t count : {std::size_t{1}, std::size_t{3}, std::size_t{3001}}) {
    // Exactly the whole elements: a read past them shows under the address sanitizer.
    const auto source = RandomBytes(count / shape.pixels * shape.bytes, 21);
    // The destination's sentinel where nothing is written.
    std::vector<std::uint8_t> want(count * OutBytes(c.output), 0xA5);
    // Counts 1 and 3 contain no whole 4:1:1 element, and 1 contains no 4:2:2 element either. The
    // source is then empty and the expected buffer stays all fill.
    ReferenceYuv(c.source, c.output, source.data(), count, want.data());
    for (bool baseline : kBodyBuilds) {
      ScopedBaselineBodies build(baseline);
      for (int threads : {1, 2, 3, 7}) {
        ScopedThreads team(threads);
        GuardedBuffer out(count * OutBytes(c.output));
        EXPECT_TRUE(c.kernel(out.data(), source.data(), count));
        EXPECT_EQ(out.Contents(), want)
            << count << " pixels, " << threads << " threads, baseline " << baseline;
        EXPECT_TRUE(out.GuardsIntact());
      }
    }
  }
}

TEST_P(YuvConverters, OddAddressesGiveTheSameBytes) {
  const YuvCase& c = GetParam();
  const YuvShape shape = ShapeOf(c.source);
  // Divides evenly by one, two and four, so all three samplings consist of whole elements and no
  // tail takes part in the comparison.
  const std::size_t count = 400;
  const auto source = RandomBytes(count / shape.pixels * shape.bytes, 23);
  EXPECT_EQ(ConvertAtOffset(c.kernel, source, count, OutBytes(c.output), 3),
            ConvertAtOffset(c.kernel, source, count, OutBytes(c.output), 0));
}

INSTANTIATE_TEST_SUITE_P(Converters, YuvConverters, ::testing::ValuesIn(kYuvCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Returns the whole destination, fill included, so a caller can check both what was written and
// what was left alone. The source must hold all the whole elements in count pixels.
std::vector<std::uint8_t> Convert1(PixelConverter kernel, const std::vector<std::uint8_t>& source,
                                   std::size_t count, std::size_t outBytes,
                                   std::uint8_t fill = 0xA5) {
  std::vector<std::uint8_t> out(count * outBytes, fill);
  EXPECT_TRUE(kernel(out.data(), source.data(), count));
  return out;
}
using Bytes = std::vector<std::uint8_t>;

TEST(YuvWorkedValues, Yuv444Pixels) {
  const Bytes a = {0, 100, 255};  // U, Y, V
  EXPECT_EQ(Convert1(ConvertYuv444ToRgb24, a, 1, 3), (Bytes{255, 54, 0}));
  // From the clamped pixel 255, 54, 0: 77 * 255 + 150 * 54 = 27735, and 27735 >> 8 = 108. The
  // second formula gives (13770 + 9936 + 128) >> 8 = 93.
  EXPECT_EQ(Convert1(ConvertYuv444ToMono8, a, 1, 1), (Bytes{108}));
  EXPECT_EQ(Convert1(ConvertYuv444ToMono8Rec709, a, 1, 1), (Bytes{93}));
  const Bytes b = {255, 128, 0};
  // Chroma differences are now 127 and -128: red is 128 - 179, clamped to 0; green is 128 - 43 +
  // 91 = 176; blue is 128 + 224, clamped to 255.
  EXPECT_EQ(Convert1(ConvertYuv444ToRgb24, b, 1, 3), (Bytes{0, 176, 255}));
  EXPECT_EQ(Convert1(ConvertYuv444ToMono8, b, 1, 1), (Bytes{132}));  // not the Y byte
}

TEST(YuvWorkedValues, NeutralChromaIsGreyInEveryOutput) {
  // With U and V at 128 the chroma terms vanish and R, G and B all equal Y. Both sets of luma
  // weights add up to 256, so the mono outputs give Y back unchanged.
  const Bytes pair = {128, 50, 128, 200};
  EXPECT_EQ(Convert1(ConvertYuv422ToBgr24, pair, 2, 3), (Bytes{50, 50, 50, 200, 200, 200}));
  EXPECT_EQ(Convert1(ConvertYuv422ToMono8, pair, 2, 1), (Bytes{50, 200}));
  EXPECT_EQ(Convert1(ConvertYuv422ToMono8Rec709, pair, 2, 1), (Bytes{50, 200}));
}

// One 4:1:1 group decoded by hand: red +178, green 44 - 90 = -46, blue -226.
TEST(YuvWorkedValues, Yuv411Group) {
  const Bytes group = {0, 100, 0, 255, 200, 50};  // U, Y0, Y1, V, Y2, Y3
  // All four pixels share the one chroma pair. The second, with Y 0, keeps only red 178, and the
  // fourth, with Y 50, gives green 50 - 46 = 4 and red 228.
  EXPECT_EQ(Convert1(ConvertYuv411ToBgr24, group, 4, 3),
            (Bytes{0, 54, 255, 0, 0, 178, 0, 154, 255, 0, 4, 228}));
  EXPECT_EQ(Convert1(ConvertYuv411ToBgr24_Direct, group, 4, 3),
            (Bytes{0, 54, 255, 0, 0, 178, 0, 154, 255, 0, 4, 228}));
}

TEST(YuvWorkedValues, ClampingNeverWraps) {
  // Y 255 with V 255: 255 + 178 clamps to 255; Y 0 with V 0: 0 - 179 gives 0.
  EXPECT_EQ(Convert1(ConvertYuv422ToRgb24, Bytes{128, 255, 255, 0}, 2, 3)[0], 255);
  // Index 3 is the red byte of the second pixel. Storing -179 in a byte without the clamp would
  // leave 77 here, and the 433 of the case above would leave 177.
  EXPECT_EQ(Convert1(ConvertYuv422ToRgb24, Bytes{128, 255, 0, 0}, 2, 3)[3], 0);
}

// The vector body of 4:2:2 to four-byte pixels writes the baseline body's
// bytes over a destination of random bytes (so a fourth byte not kept
// shows), on counts ending mid-block and mid-run, with every (U, V) pair
// in the largest, from a source no read may pass.
TEST(YuvFourBytePixels, VectorBodyKeepsEveryFourthByte) {
  for (const PixelConverter kernel : {ConvertYuv422ToBgra32, ConvertYuv422ToRgba32}) {
    for (const std::size_t count : {2u, 30u, 32u, 34u, 62u, 66u, 1022u, 1025u, 3001u, 131072u}) {
      auto bytes = RandomBytes(count / 2 * 4, static_cast<std::uint32_t>(count));
      // This count is 65536 pairs, one for each possible U and V. The low byte of k goes to U and
      // the high byte to V, while the luma bytes stay random.
      if (count == 131072) {
        for (std::size_t k = 0; k < 65536; ++k) {
          bytes[4 * k] = static_cast<std::uint8_t>(k);
          bytes[4 * k + 2] = static_cast<std::uint8_t>(k >> 8);
        }
      }
      const ostrel::test::EndGuardedSource source(bytes);
      // Uses a different seed from the source, so a fourth byte overwritten with source data is
      // unlikely to match what was there before.
      const auto prior = RandomBytes(count * 4, static_cast<std::uint32_t>(count + 1));
      std::vector<std::uint8_t> want = prior;
      {
        // The reference is the baseline converter on one thread. The block ends before the runs
        // below, which puts the vector bodies back in use for them.
        ScopedBaselineBodies build(true);
        ScopedThreads team(1);
        EXPECT_TRUE(kernel(want.data(), source.data(), count));
      }
      for (const int threads : {1, 3, 7}) {
        ScopedThreads team(threads);
        GuardedBuffer out(count * 4);
        // Must come before the conversion: the expected buffer started from these same bytes, so
        // any fourth byte or unpaired last pixel that changes shows up.
        std::memcpy(out.data(), prior.data(), prior.size());
        EXPECT_TRUE(kernel(out.data(), source.data(), count));
        EXPECT_EQ(out.Contents(), want) << count << " pixels, " << threads << " threads";
        EXPECT_TRUE(out.GuardsIntact());
      }
    }
  }
}

TEST(YuvTails, IncompleteElementsAreNotWritten) {
  const auto source = RandomBytes(24, 5);
  // 4:2:2 with 5 pixels converts 4; with 1 pixel nothing.
  Bytes five = Convert1(ConvertYuv422ToBgr24, source, 5, 3);
  // Four converted pixels fill bytes 0 to 11, so the three bytes of the fifth pixel must still
  // hold the fill.
  EXPECT_EQ(Bytes(five.begin() + 12, five.end()), Bytes(3, 0xA5));
  EXPECT_EQ(Convert1(ConvertYuv422ToBgra32, source, 1, 4), Bytes(4, 0xA5));
  // 4:1:1 with 6 pixels converts 4 and leaves bytes 12..17 alone.
  Bytes six = Convert1(ConvertYuv411ToBgr24_Direct, source, 6, 3);
  EXPECT_EQ(Bytes(six.begin() + 12, six.end()), Bytes(6, 0xA5));
  // Makes sure that the first group was converted; without this a converter that wrote nothing
  // would pass the tail check.
  EXPECT_NE(Bytes(six.begin(), six.begin() + 12), Bytes(12, 0xA5));
  // A count of 0 converts nothing and still succeeds.
  std::uint8_t untouched = 0xA5;
  EXPECT_TRUE(ConvertYuv444ToBgr24(&untouched, source.data(), 0));
  EXPECT_TRUE(ConvertYuv422ToRgba32(&untouched, source.data(), 0));
  EXPECT_EQ(untouched, 0xA5);
}

// ---------------------------------------------------------------------------
// Y8 and Y16

struct GreyCase {
  // The source needs no field, since these converters all read one byte per pixel.
  const char* name;
  PixelConverter kernel;
  Out output;
};

const GreyCase kY8Cases[] = {
    {"Y8ToMono8", ConvertY8ToMono8, Out::kMono8},
    {"Y8ToMono8Rec709", ConvertY8ToMono8Rec709, Out::kMono8Rec709},
    {"Y8ToBgr24", ConvertY8ToBgr24, Out::kBgr24},
    {"Y8ToRgb24", ConvertY8ToRgb24, Out::kRgb24},
    {"Y8ToBgra32", ConvertY8ToBgra32, Out::kBgra32},
    {"Y8ToRgba32", ConvertY8ToRgba32, Out::kRgba32},
    {"Y8ToBgr24_Direct", ConvertY8ToBgr24_Direct, Out::kBgr24},
};

class Y8Converters : public ::testing::TestWithParam<GreyCase> {};

TEST_P(Y8Converters, GreyInEveryChannelAtEveryTeamSize) {
  const GreyCase& c = GetParam();
  const std::size_t count = 777;
  const auto source = RandomBytes(count, 9);
  // The destination's sentinel where nothing is written.
  std::vector<std::uint8_t> want(count * OutBytes(c.output), 0xA5);
  for (std::size_t i = 0; i < count; ++i) {
    // Treats the grey as an RGB pixel with equal channels. Because the weights add up to 256, both
    // luma formulas return the grey itself, so one reference serves mono and colour outputs.
    const std::uint8_t grey[3] = {source[i], source[i], source[i]};
    ReferencePixel(Layout::kRgb, c.output, grey, want.data() + i * OutBytes(c.output));
  }
  for (bool baseline : kBodyBuilds) {
    ScopedBaselineBodies build(baseline);
    for (int threads : {1, 3, 7}) {
      ScopedThreads team(threads);
      GuardedBuffer out(count * OutBytes(c.output));
      EXPECT_TRUE(c.kernel(out.data(), source.data(), count));
      EXPECT_EQ(out.Contents(), want) << threads << " threads, baseline " << baseline;
      EXPECT_TRUE(out.GuardsIntact());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Converters, Y8Converters, ::testing::ValuesIn(kY8Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Y8ToYuv422, NeutralChromaGroups) {
  // The order is U Y V Y with both chroma bytes at 128, two source pixels to a group of four
  // bytes.
  EXPECT_EQ(Convert1(ConvertY8ToYuv422, Bytes{10, 20, 30, 40}, 4, 2),
            (Bytes{128, 10, 128, 20, 128, 30, 128, 40}));
}

// An odd count writes whole groups only: nothing at or past byte 2 x (n - 1).
TEST(Y8ToYuv422, OddCountWritesWholeGroupsOnly) {
  for (int threads : {1, 2, 3, 7}) {
    ScopedThreads team(threads);
    for (std::size_t count : {std::size_t{1}, std::size_t{5}, std::size_t{1001}}) {
      const auto source = RandomBytes(count, 17);
      GuardedBuffer out(2 * count);
      EXPECT_TRUE(ConvertY8ToYuv422(out.data(), source.data(), count));
      // The bound i + 1 < count stops before an unpaired last pixel, which has no partner to
      // complete its group.
      for (std::size_t i = 0; i + 1 < count; i += 2) {
        ASSERT_EQ(out[2 * i], 128);
        ASSERT_EQ(out[2 * i + 1], source[i]);
        ASSERT_EQ(out[2 * i + 2], 128);
        ASSERT_EQ(out[2 * i + 3], source[i + 1]);
      }
      // These two bytes belong to the unpaired pixel and keep the fill: with five pixels they are
      // bytes 8 and 9. With a count of 1 they are the whole buffer.
      EXPECT_EQ(out[2 * count - 2], 0xA5);
      EXPECT_EQ(out[2 * count - 1], 0xA5);
      EXPECT_TRUE(out.GuardsIntact());
    }
  }
}

using Y16LeConverter = void (*)(std::uint8_t*, const std::uint8_t*, std::size_t) noexcept;
struct Y16LeCase {
  const char* name;
  // This converter type returns nothing, unlike PixelConverter, so these kernels need a table of
  // their own and the test has no result to check.
  Y16LeConverter kernel;
  Out output;
};
const Y16LeCase kY16LeCases[] = {
    {"Y16ToMono8_Le", ConvertY16ToMono8_Le, Out::kMono8},
    {"Y16ToMono8Rec709_Le", ConvertY16ToMono8Rec709_Le, Out::kMono8Rec709},
    {"Y16ToBgr24_Le", ConvertY16ToBgr24_Le, Out::kBgr24},
    {"Y16ToRgb24_Le", ConvertY16ToRgb24_Le, Out::kRgb24},
    {"Y16ToBgra32_Le", ConvertY16ToBgra32_Le, Out::kBgra32},
    {"Y16ToRgba32_Le", ConvertY16ToRgba32_Le, Out::kRgba32},
};

class Y16LeConverters : public ::testing::TestWithParam<Y16LeCase> {};

// The high (second) byte of each little-endian sample, as Y8 would write it.
TEST_P(Y16LeConverters, HighByteAsGrey) {
  const Y16LeCase& c = GetParam();
  const std::size_t count = 301;
  auto source = RandomBytes(2 * count, 31);
  // Fixes the first sample as 0x1234 in little-endian order, so taking the wrong byte would give
  // 0x34 where 0x12 is expected.
  source[0] = 0x34;
  source[1] = 0x12;
  // The destination's sentinel where nothing is written.
  std::vector<std::uint8_t> want(count * OutBytes(c.output), 0xA5);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t hi = source[2 * i + 1];
    const std::uint8_t grey[3] = {hi, hi, hi};
    ReferencePixel(Layout::kRgb, c.output, grey, want.data() + i * OutBytes(c.output));
  }
  // Checks the reference itself before it is used: the first output byte is the grey in every
  // format listed, whichever channel comes first.
  EXPECT_EQ(want[0], 0x12);
  for (bool baseline : kBodyBuilds) {
    ScopedBaselineBodies build(baseline);
    for (int threads : {1, 3}) {
      ScopedThreads team(threads);
      GuardedBuffer out(count * OutBytes(c.output));
      c.kernel(out.data(), source.data(), count);
      EXPECT_EQ(out.Contents(), want) << threads << " threads, baseline " << baseline;
      EXPECT_TRUE(out.GuardsIntact());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Converters, Y16LeConverters, ::testing::ValuesIn(kY16LeCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct Y16DirectCase {
  // A byteOrder of 1 puts the high byte first and 0 puts it second. An alignment of 0 means the
  // sample fills the top bits and is shifted by 8; with 1 the shift is bits - 8, so the bit count
  // matters.
  std::uint32_t byteOrder, alignment, bits;
  std::uint8_t b0, b1;  // sample bytes in memory order
  std::uint8_t mono;    // ConvertY16ToMono8_Direct
  // The channels round differently: with a shift of s, red adds bit s - 1, blue adds bit s - 2 and
  // green is cut. Mono rounds as red does, and results stop at 0xFF.
  std::uint8_t bgr[3];  // ConvertY16ToBgr24_Direct
};

TEST(Y16Direct, ShiftAndRounding) {
  ScopedThreads team(2);  // single pixels: keep the forks cheap
  // Sample 0x1240 with s = 8 has bit 6 set and bit 7 clear, so only blue rises to 0x13. Sample
  // 0xABC with s = 4 has bits 3 and 2 both set, so red and blue become 0xAC while green stays
  // 0xAB.
  const Y16DirectCase cases[] = {
      // Big-endian, MSB-aligned (s = 8): half bit 0x80 rounds R, quarter 0x40 B.
      {1, 0, 0, 0x12, 0x80, 0x13, {0x12, 0x12, 0x13}},
      {1, 0, 0, 0x12, 0x7F, 0x12, {0x13, 0x12, 0x12}},
      {1, 0, 0, 0xFF, 0xFF, 0xFF, {0xFF, 0xFF, 0xFF}},
      {1, 0, 0, 0x12, 0x40, 0x12, {0x13, 0x12, 0x12}},
      {1, 0, 0, 0x12, 0xC0, 0x13, {0x13, 0x12, 0x13}},
      {1, 0, 0, 0xFF, 0xC0, 0xFF, {0xFF, 0xFF, 0xFF}},
      // Little-endian, LSB-aligned 12 bits (s = 4): 0xABC.
      {0, 1, 12, 0xBC, 0x0A, 0xAC, {0xAC, 0xAB, 0xAC}},
      // Bits above the significant ones still shift in: 0xFFFF >> 4 -> 0xFF.
      {0, 1, 12, 0xFF, 0xFF, 0xFF, {0xFF, 0xFF, 0xFF}},
      // 8 significant bits: the low byte, no rounding.
      {0, 1, 8, 0xC7, 0x3F, 0xC7, {0xC7, 0xC7, 0xC7}},
      // Fewer than 8 significant bits: zero.
      {0, 1, 7, 0xFF, 0xFF, 0x00, {0x00, 0x00, 0x00}},
      {1, 1, 0, 0xFF, 0xFF, 0x00, {0x00, 0x00, 0x00}},
      // 16 LSB-aligned bits are the MSB-aligned case; byte order swaps.
      {0, 1, 16, 0xC0, 0x12, 0x13, {0x13, 0x12, 0x13}},
      // s = 9 (17 bits, refused by the exports): defined, bit 8 rounds.
      {1, 1, 17, 0x01, 0x00, 0x01, {0x00, 0x00, 0x01}},
      {1, 1, 0xFFFFFFFF, 0xFF, 0xFF, 0x00, {0x00, 0x00, 0x00}},
  };
  for (bool baseline : kBodyBuilds) {
    ScopedBaselineBodies build(baseline);
    for (const Y16DirectCase& c : cases) {
      const std::uint8_t sample[2] = {c.b0, c.b1};
      // No row expects 0xA5, so a converter that left its output unwritten would fail every row.
      std::uint8_t mono = 0xA5;
      std::uint8_t bgr[3] = {0xA5, 0xA5, 0xA5};
      EXPECT_TRUE(ConvertY16ToMono8_Direct(&mono, sample, 1, c.byteOrder, c.alignment, c.bits));
      EXPECT_TRUE(ConvertY16ToBgr24_Direct(bgr, sample, 1, c.byteOrder, c.alignment, c.bits));
      SCOPED_TRACE(::testing::Message() << c.byteOrder << "/" << c.alignment << "/" << c.bits << " "
                                        << int(c.b0) << "," << int(c.b1));
      EXPECT_EQ(mono, c.mono);
      EXPECT_EQ(Bytes(bgr, bgr + 3), Bytes(c.bgr, c.bgr + 3));
    }
  }
}

TEST(Y16Direct, TeamSizeNeverChangesBytes) {
  const std::size_t count = 999;
  const auto source = RandomBytes(2 * count, 41);
  Bytes first;
  for (int threads : {1, 2, 7}) {
    ScopedThreads team(threads);
    GuardedBuffer out(3 * count);
    // Little-endian, 12 low-aligned bits, so the shift is 4 and both rounding bits are in use. The
    // random samples also have bits set above the twelfth.
    ConvertY16ToBgr24_Direct(out.data(), source.data(), count, 0, 1, 12);
    EXPECT_TRUE(out.GuardsIntact());
    // The run with one thread becomes the reference, and comparing it with itself just below is
    // trivial; the runs with 2 and 7 threads are the real checks.
    if (first.empty()) first = out.Contents();
    EXPECT_EQ(out.Contents(), first);
  }
}

}  // namespace
