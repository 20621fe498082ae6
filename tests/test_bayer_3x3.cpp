// 3x3 bilinear demosaic: kernels against an independent per-pixel reference,
// worked values, edges, and the transform's checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "bayer/demosaic3x3.h"
#include "platform/cpu.h"
#include "ostrel/transform_bayer.h"
#include "support/end_guarded_source.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

// GCC 12 reports an impossible memset bound when GuardedBuffer is inlined
// into a loop over sizes; the sizes here are tiny.
#pragma GCC diagnostic ignored "-Wstringop-overflow"

namespace {

using ostrel::test::GuardedBuffer;
using ostrel::test::ScopedThreads;
namespace bayer = ostrel::bayer;

// The kMono16 pair uses the same weights as the 8-bit mono pair and differs only by the zero byte
// PutPixel adds. kBgra and kRgba order their colours like kBgr and kRgb, plus a fourth byte
// PutPixel never writes.
enum Layout { kMono601, kMono709, kMono16_601, kMono16_709, kBgr, kRgb, kBgra, kRgba };

struct Format3x3 {
  const char* name;
  bayer::Demosaic3x3Kernel kernel;
  std::uint32_t code;  // OutputFormat, or 99 for the direct kernel
  Layout layout;
  std::size_t bpp;
  // Picks the border rules in Reference: false clears the top row first and fills the bottom edge
  // before the top, true clears nothing and fills the top edge first. The transform test skips
  // rows marked true.
  bool direct;
};

// A kernel added here is picked up by the tests that loop over the table. A row with direct false
// must carry an output code the transform accepts, because the transform test passes it on.
const Format3x3 kFormats[] = {
    {"Mono8", bayer::Demosaic3x3Raw8ToMono8, MONO8, kMono601, 1, false},
    {"Bgr24", bayer::Demosaic3x3Raw8ToBgr24, BGR24, kBgr, 3, false},
    {"Bgra32", bayer::Demosaic3x3Raw8ToBgra32, BGRA32, kBgra, 4, false},
    {"Rgb24", bayer::Demosaic3x3Raw8ToRgb24, RGB24, kRgb, 3, false},
    {"Rgba32", bayer::Demosaic3x3Raw8ToRgba32, RGBA32, kRgba, 4, false},
    {"Mono8Rec709", bayer::Demosaic3x3Raw8ToMono8Rec709, MONO8_REC709, kMono709, 1, false},
    {"Mono16", bayer::Demosaic3x3Raw8ToMono16, MONO16, kMono16_601, 2, false},
    {"Mono16Rec709", bayer::Demosaic3x3Raw8ToMono16Rec709, MONO16_REC709, kMono16_709, 2, false},
    {"Bgr24Direct", bayer::Demosaic3x3Raw8ToBgr24_Direct, 99, kBgr, 3, true},
};

// Reference written from the interpolation table, one pixel at a time, with
// the site type found from the kernel pattern code.
void ReferencePixel(const std::vector<std::uint8_t>& src, std::size_t w, std::size_t x, std::size_t y,
                    std::uint32_t code, unsigned rgb[3]) {
  // There is no bounds check: x must lie in 1..w-2 and y in 1..h-2, the range Reference loops
  // over, or the neighbour reads below leave the image.
  auto at = [&](std::size_t cx, std::size_t cy) -> unsigned { return src[cy * w + cx]; };
  // Bit 1 of the code is the parity of the red rows and bit 0 that of the red columns. Code 2
  // means odd rows and even columns, so (0, 1) is red and (1, 0) is blue.
  const bool redRow = (y % 2) == ((code >> 1) % 2);
  const bool redCol = (x % 2) == (code % 2);
  const unsigned c = at(x, y), n = at(x, y - 1), s = at(x, y + 1), wv = at(x - 1, y), e = at(x + 1, y);
  // Sum first, cut once. Samples 1, 0, 3, 0 give 4 / 4 = 1, while halving in pairs first would
  // give (0 + 1) / 2 = 0.
  const unsigned cross = (n + wv + e + s) / 4;
  const unsigned diag = (at(x - 1, y - 1) + at(x + 1, y - 1) + at(x - 1, y + 1) + at(x + 1, y + 1)) / 4;
  const unsigned horiz = (wv + e) / 2, vert = (n + s) / 2;
  // Weights 1, 2, 1 over lower left, centre and upper right, all of them green sites. The other
  // two diagonal neighbours are green too but take no part.
  const unsigned gag = (at(x - 1, y + 1) + 2 * c + at(x + 1, y - 1)) / 4;
  if (redRow && redCol) {
    rgb[0] = c, rgb[1] = cross, rgb[2] = diag;
  } else if (!redRow && !redCol) {
    // Blue site: its diagonal neighbours are red and its direct ones green, so red and blue trade
    // places compared with the red site.
    rgb[0] = diag, rgb[1] = cross, rgb[2] = c;
  } else if (redRow) {
    // A green site on a red row has red left and right and blue above and below; on a blue row the
    // two means swap.
    rgb[0] = horiz, rgb[1] = gag, rgb[2] = vert;
  } else {
    rgb[0] = vert, rgb[1] = gag, rgb[2] = horiz;
  }
}

void PutPixel(std::uint8_t* p, Layout layout, const unsigned rgb[3]) {
  const unsigned r = rgb[0], g = rgb[1], b = rgb[2];
  switch (layout) {
    // The weights add up to 256, so a grey pixel keeps its value. The quotient is cut, not
    // rounded: red 255 alone gives 19635 / 256 = 76.
    case kMono601: case kMono16_601: p[0] = static_cast<std::uint8_t>((77 * r + 150 * g + 29 * b) / 256); break;
    // These weights also add up to 256, but the 128 rounds to nearest: red 255 alone gives 13898 /
    // 256 = 54, where cutting would give 53.
    case kMono709: case kMono16_709: p[0] = static_cast<std::uint8_t>((54 * r + 184 * g + 18 * b + 128) / 256); break;
    case kBgr: case kBgra: p[0] = b, p[1] = g, p[2] = r; break;
    case kRgb: case kRgba: p[0] = r, p[1] = g, p[2] = b; break;
  }
  if (layout == kMono16_601 || layout == kMono16_709) p[1] = 0;
}

// Whole expected destination, given the destination's prior content.
std::vector<std::uint8_t> Reference(const std::vector<std::uint8_t>& src, std::size_t w, std::size_t h,
                                    std::uint32_t code, const Format3x3& f, std::vector<std::uint8_t> dst) {
  const std::size_t rowBytes = w * f.bpp;
  // Matters at height 2, where no interior row exists and these zeros are what the edge copies
  // spread. In taller images row 1 replaces them at the end.
  if (!f.direct) std::fill(dst.begin(), dst.begin() + rowBytes, 0);
  for (std::size_t y = 1; y + 1 < h; ++y) {
    std::uint8_t* row = dst.data() + y * rowBytes;
    for (std::size_t x = 1; x + 1 < w; ++x) {
      unsigned rgb[3];
      ReferencePixel(src, w, x, y, code, rgb);
      PutPixel(row + x * f.bpp, f.layout, rgb);
    }
    // The right edge is filled before the left. This shows at width 2, where there is no interior
    // pixel: column 1 takes column 0's old bytes and then hands them back, so both end with column
    // 0's content.
    std::copy(row + (w - 2) * f.bpp, row + (w - 1) * f.bpp, row + (w - 1) * f.bpp);
    std::copy(row + f.bpp, row + 2 * f.bpp, row);
  }
  auto copyRow = [&](std::size_t to, std::size_t from) {
    std::copy(dst.begin() + from * rowBytes, dst.begin() + (from + 1) * rowBytes, dst.begin() + to * rowBytes);
  };
  // The order of the two copies counts only at height 2, where each edge row is the other's
  // source: bottom first spreads row 0, top first spreads row 1.
  if (!f.direct) {
    copyRow(h - 1, h - 2);
    copyRow(0, 1);
  } else {
    copyRow(0, 1);
    copyRow(h - 1, h - 2);
  }
  return dst;
}

// The seed alone fixes the bytes, so a failing size or code can be run again with the same image.
std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng());
  return v;
}

TEST(Demosaic3x3, MatchesReferenceForEveryFormatPatternAndSize) {
  // Width 2 has no interior column and height 2 no interior row, so only edge rules act there.
  // Widths 34 and 66 leave exactly 32 and 64 interior pixels.
  const std::vector<std::pair<std::size_t, std::size_t>> sizes = {{2, 2}, {2, 5}, {4, 3}, {6, 6}, {10, 7}, {34, 9}, {66, 3}, {68, 4}, {162, 5}, {202, 3}};
  ScopedThreads team(2);
  for (const Format3x3& f : kFormats) {
    for (const auto& [w, h] : sizes) {
      for (std::uint32_t code = 0; code < 4; ++code) {
        const auto src = RandomBytes(w * h, static_cast<unsigned>(w * 131 + h * 7 + code));
        GuardedBuffer dst(w * h * f.bpp);
        // Must be taken before the kernel runs: fourth bytes, and pixels at width 2, keep what the
        // destination held, so the reference needs that prior content.
        const auto want = Reference(src, w, h, code, f, dst.Contents());
        EXPECT_TRUE(f.kernel(dst.data(), src.data(), static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), code));
        EXPECT_EQ(dst.Contents(), want) << f.name << " " << w << "x" << h << " code " << code;
        EXPECT_TRUE(dst.GuardsIntact()) << f.name;
      }
    }
  }
}

TEST(Demosaic3x3, AllOnesPatternActsAsCodeThree) {
  ScopedThreads team(2);
  const auto src = RandomBytes(8 * 6, 3);
  for (const Format3x3& f : kFormats) {
    // Four-byte formats leave interior fourth bytes as they find them, so the comparison relies on
    // both buffers starting with equal bytes.
    GuardedBuffer a(8 * 6 * f.bpp), b(8 * 6 * f.bpp);
    f.kernel(a.data(), src.data(), 8, 6, 3);
    f.kernel(b.data(), src.data(), 8, 6, 0xFFFFFFFFu);
    EXPECT_EQ(a.Contents(), b.Contents()) << f.name;
  }
}

TEST(Demosaic3x3, UniformSourceGivesItsValueEverywhere) {
  ScopedThreads team(2);
  // Each mean of equal samples is that sample, and both luma weightings sum to 256, so 173 must
  // come out of every step, edge copies included.
  const std::vector<std::uint8_t> src(6 * 6, 173);
  for (const Format3x3& f : kFormats) {
    if (f.bpp == 4) continue;  // fourth byte is never computed
    GuardedBuffer dst(6 * 6 * f.bpp);
    f.kernel(dst.data(), src.data(), 6, 6, 0);
    for (std::size_t i = 0; i < dst.size(); ++i) {
      const std::uint8_t want = (f.bpp == 2 && i % 2 == 1) ? 0 : 173;
      ASSERT_EQ(dst[i], want) << f.name << " byte " << i;
    }
  }
}

// Red sites 200, blue 10, greens 90: every site type gets R 200 and B 10.
TEST(Demosaic3x3, GreenSitesTakeHorizontalAndVerticalMeansForEveryPattern) {
  ScopedThreads team(2);
  for (std::uint32_t code = 0; code < 4; ++code) {
    std::vector<std::uint8_t> src(6 * 6);
    for (std::size_t y = 0; y < 6; ++y) {
      for (std::size_t x = 0; x < 6; ++x) {
        // For codes 0 to 3, code / 2 is the row bit that ReferencePixel takes with a shift.
        const bool redRow = y % 2 == code / 2, redCol = x % 2 == code % 2;
        src[y * 6 + x] = redRow && redCol ? 200 : (!redRow && !redCol ? 10 : 90);
      }
    }
    GuardedBuffer dst(6 * 6 * 3);
    bayer::Demosaic3x3Raw8ToRgb24(dst.data(), src.data(), 6, 6, code);
    // All 36 pixels are checked, not just the inner 16, because edge pixels are copies of inner
    // ones and here those all have the same colour.
    for (std::size_t p = 0; p < 36; ++p) {
      ASSERT_EQ(dst[p * 3 + 0], 200) << "code " << code << " pixel " << p;
      ASSERT_EQ(dst[p * 3 + 1], 90) << "code " << code << " pixel " << p;
      ASSERT_EQ(dst[p * 3 + 2], 10) << "code " << code << " pixel " << p;
    }
  }
}

TEST(Demosaic3x3, GreenAtGreenUsesOnlyTheLowerLeftUpperRightDiagonal) {
  // Code 0, pixel (2, 1) is a green site on a blue row. NW and SE must not count.
  std::vector<std::uint8_t> src(4 * 4, 0);
  src[1 * 4 + 2] = 100;  // C
  src[2 * 4 + 1] = 40;   // SW
  src[0 * 4 + 3] = 80;   // NE
  src[0 * 4 + 1] = 255;  // NW
  src[2 * 4 + 3] = 255;  // SE
  GuardedBuffer dst(4 * 4 * 3);
  bayer::Demosaic3x3Raw8ToRgb24(dst.data(), src.data(), 4, 4, 0);
  // The expected value is 320 / 4 = 80. With the other diagonal in place of this one it would be
  // (255 + 200 + 255) / 4 = 177.
  EXPECT_EQ(dst[(1 * 4 + 2) * 3 + 1], (40 + 200 + 80) / 4);
}

TEST(Demosaic3x3, Mono16HoldsTheEightBitLuma) {
  const std::vector<std::uint8_t> src(4 * 4, 200);
  GuardedBuffer dst(4 * 4 * 2);
  bayer::Demosaic3x3Raw8ToMono16(dst.data(), src.data(), 4, 4, 1);
  // Pixel 5 is (1, 1), the first interior one. Its word is 200, not 200 scaled up to 16 bits.
  EXPECT_EQ(dst[2 * 5 + 0], 200);
  EXPECT_EQ(dst[2 * 5 + 1], 0);
}

TEST(Demosaic3x3, FourthByteKeptInsideAndCopiedAtTheEdges) {
  const auto src = RandomBytes(6 * 4, 11);
  GuardedBuffer dst(6 * 4 * 4);
  // 96 bytes numbered from 0 are all different, so a fourth byte taken from the wrong pixel shows.
  // Pixel (1, 1), for example, holds 7 * 4 + 3 = 31.
  for (std::size_t i = 0; i < dst.size(); ++i) dst.data()[i] = static_cast<std::uint8_t>(i);
  std::vector<std::uint8_t> before = dst.Contents();
  bayer::Demosaic3x3Raw8ToBgra32(dst.data(), src.data(), 6, 4, 2);
  auto fourth = [&](const std::vector<std::uint8_t>& v, std::size_t x, std::size_t y) { return v[(y * 6 + x) * 4 + 3]; };
  const auto after = dst.Contents();
  for (std::size_t y = 1; y <= 2; ++y) {
    for (std::size_t x = 1; x <= 4; ++x) EXPECT_EQ(fourth(after, x, y), fourth(before, x, y));
    // Edge pixels are copied whole, so their fourth byte is replaced by the neighbour's although
    // nothing computes it.
    EXPECT_EQ(fourth(after, 0, y), fourth(before, 1, y));
    EXPECT_EQ(fourth(after, 5, y), fourth(before, 4, y));
  }
  for (std::size_t x = 0; x < 6; ++x) {
    EXPECT_EQ(fourth(after, x, 0), fourth(after, x, 1));
    EXPECT_EQ(fourth(after, x, 3), fourth(after, x, 2));
  }
}

TEST(Demosaic3x3, HeightTwoEdgeProcedures) {
  const auto src = RandomBytes(6 * 2, 5);
  GuardedBuffer perFormat(6 * 2 * 3);
  bayer::Demosaic3x3Raw8ToBgr24(perFormat.data(), src.data(), 6, 2, 0);
  for (std::size_t i = 0; i < perFormat.size(); ++i) ASSERT_EQ(perFormat[i], 0);
  GuardedBuffer direct(6 * 2 * 3);
  for (std::size_t i = 0; i < direct.size(); ++i) direct.data()[i] = static_cast<std::uint8_t>(i);
  const auto before = direct.Contents();
  bayer::Demosaic3x3Raw8ToBgr24_Direct(direct.data(), src.data(), 6, 2, 0);
  // A row is 18 bytes. The top row receives the old bottom row, and copying it back leaves the
  // bottom as it was.
  for (std::size_t i = 0; i < 18; ++i) {
    EXPECT_EQ(direct[i], before[18 + i]);
    EXPECT_EQ(direct[18 + i], before[18 + i]);
  }
}

TEST(Demosaic3x3, SameBytesAtEveryTeamSize) {
  const std::size_t w = 198, h = 29;
  const auto src = RandomBytes(w * h, 77);
  for (const Format3x3& f : kFormats) {
    GuardedBuffer one(w * h * f.bpp);
    {
      // The inner braces end the one-thread setting before the loop below makes its own.
      ScopedThreads t(1);
      f.kernel(one.data(), src.data(), w, h, 2);
    }
    for (int n : ostrel::test::kTeamSizes) {
      ScopedThreads t(n);
      GuardedBuffer many(w * h * f.bpp);
      f.kernel(many.data(), src.data(), w, h, 2);
      EXPECT_EQ(one.Contents(), many.Contents()) << f.name << " threads " << n;
    }
  }
}

// --- The transform -----------------------------------------------------------

TEST(Raw8ImageTransform3x3, RowsCallTheirKernelWithTheSwappedPattern) {
  ScopedThreads team(2);
  const auto src = RandomBytes(8 * 6, 21);
  // Each pair is the transform's pattern and the kernel code it must become: the two bits change
  // places, so 1 and 2 swap while 0 and 3 stay. OSL_BAYER_ANY acts as 3.
  const std::uint32_t patterns[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {OSL_BAYER_ANY, 3}};
  for (const Format3x3& f : kFormats) {
    if (f.direct) continue;
    for (const auto& p : patterns) {
      GuardedBuffer want(8 * 6 * f.bpp), got(8 * 6 * f.bpp);
      f.kernel(want.data(), src.data(), 8, 6, p[1]);
      EXPECT_EQ(OslRaw8ImageTransform_3x3(got.data(), src.data(), 8, 6, f.code, p[0]), OSL_ERR_SUCCESS);
      EXPECT_EQ(got.Contents(), want.Contents()) << f.name << " pattern " << p[0];
      EXPECT_TRUE(got.GuardsIntact());
    }
  }
}

TEST(Raw8ImageTransform3x3, ChecksInOrderAndWritesNothingOnFailure) {
  ScopedThreads team(2);
  const std::vector<std::uint8_t> src(4 * 4, 1);
  struct Case {
    bool nullDst, nullSrc;
    std::uint32_t w, h, code, pattern;
    OslErrorCode want;
  };
  // Rows that break several rules at once show which is reported first: a bad size, null pointer
  // or pattern gives the parameter error even when the code is unsupported too.
  const Case cases[] = {
      {true, false, 4, 4, 1, 0, OSL_ERR_BAD_PARAMETER},
      {false, true, 4, 4, 1, 0, OSL_ERR_BAD_PARAMETER},
      {false, false, 0, 4, 1, 0, OSL_ERR_BAD_PARAMETER},
      {false, false, 4, 0, 1, 0, OSL_ERR_BAD_PARAMETER},
      {false, false, 3, 4, 1, 0, OSL_ERR_BAD_PARAMETER},
      {false, false, 4, 5, 1, 0, OSL_ERR_BAD_PARAMETER},
      {false, false, 4, 4, 1, 4, OSL_ERR_BAD_PARAMETER},
      {false, false, 3, 4, 6, 4, OSL_ERR_BAD_PARAMETER},  // sizes before the code
      {false, false, 4, 4, 99, 4, OSL_ERR_BAD_PARAMETER}, // pattern before the code
      {false, false, 4, 4, 6, 0, OSL_ERR_NOT_IMPLEMENTED},
      {false, false, 4, 4, 9, 0, OSL_ERR_NOT_IMPLEMENTED},
      {false, false, 4, 4, 31, 0, OSL_ERR_NOT_IMPLEMENTED},
      {false, false, 4, 4, 0xFFFFFFFFu, 0, OSL_ERR_NOT_IMPLEMENTED},
  };
  for (const Case& c : cases) {
    GuardedBuffer dst(4 * 4 * 4);
    const auto before = dst.Contents();
    EXPECT_EQ(OslRaw8ImageTransform_3x3(c.nullDst ? nullptr : dst.data(), c.nullSrc ? nullptr : src.data(),
                                        c.w, c.h, c.code, c.pattern),
              c.want)
        << c.w << "x" << c.h << " code " << c.code << " pattern " << c.pattern;
    EXPECT_EQ(dst.Contents(), before);
  }
}

}  // namespace

namespace {

// The vector rows (16-pixel writers through planes; 32-pixel writers
// straight from the windows, where the processor has AVX2) write the
// per-pixel row's bytes, at widths with no window, one, several, and every
// remainder after them, from rows that end at a page no read may touch.
template <class Output>
void CompareRowWriters(const char* name) {
  using bayer::Path3x3;
  for (const std::size_t w : {2u, 4u, 32u, 34u, 36u, 62u, 64u, 66u, 96u, 98u, 130u, 202u, 1000u}) {
    // Holds exactly the three rows a writer reads, so a block that loads beyond the end of the
    // lower row faults instead of passing unnoticed.
    const ostrel::test::EndGuardedSource src(RandomBytes(w * 3, static_cast<std::uint32_t>(w)));
    const std::uint8_t* up = src.data();
    for (int kind = 0; kind < 4; ++kind) {
      // Bit 0 of kind picks a red or blue centre row and bit 1 the parity of the red columns,
      // which gives the four phases of the mosaic.
      const bool redRow = kind & 1, redColumnOdd = kind & 2;
      // All three buffers must start with equal bytes, since whole contents are compared,
      // including bytes a writer leaves alone.
      GuardedBuffer scalar(w * Output::kBytesPerPixel), planes(scalar.size()), direct(scalar.size());
      bayer::Demosaic3x3Row<Output, Path3x3::kPerPixel>(scalar.data(), up, up + w, up + 2 * w, w, redRow,
                                                        redColumnOdd);
      // Without the instruction set the vector writer must not be called at all, so the comparison
      // is skipped, not failed.
      if (ostrel::platform::CpuHasSsse3()) {
        bayer::Demosaic3x3Row<Output, Path3x3::kPlanes16>(planes.data(), up, up + w, up + 2 * w, w, redRow,
                                                          redColumnOdd);
        EXPECT_EQ(planes.Contents(), scalar.Contents()) << name << " planes, width " << w << " kind " << kind;
      }
      if (ostrel::platform::CpuHasAvx2()) {
        bayer::Demosaic3x3Row<Output, Path3x3::kDirect32>(direct.data(), up, up + w, up + 2 * w, w, redRow,
                                                          redColumnOdd);
        EXPECT_EQ(direct.Contents(), scalar.Contents()) << name << " direct, width " << w << " kind " << kind;
        EXPECT_TRUE(direct.GuardsIntact()) << name;
      }
    }
  }
}

TEST(Demosaic3x3, VectorAndPixelWritersAgree) {
  // Mono8 runs with one weighting and Mono16 with the other, which covers both weightings and both
  // word sizes in two calls.
  CompareRowWriters<bayer::Mono8Out<bayer::Rec601>>("Mono8");
  CompareRowWriters<bayer::Mono16Out<bayer::Rec709>>("Mono16Rec709");
  CompareRowWriters<bayer::Bgr24Out>("Bgr24");
  CompareRowWriters<bayer::Rgb24Out>("Rgb24");
  CompareRowWriters<bayer::Bgra32Out>("Bgra32");
  CompareRowWriters<bayer::Rgba32Out>("Rgba32");
}

}  // namespace
