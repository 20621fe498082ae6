// The 2x2 kernels against a per-pixel reference written from the rule
// (cell position, green average, last column and last row repeats), plus
// hand-computed fixtures.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "bayer/demosaic2x2.h"
#include "bayer/demosaic2x2_kernels.h"
#include "bayer/output_words16.h"
#include "pixel/yuv422_pixel.h"
#include "support/bayer2x2_reference.h"
#include "support/guarded_buffer.h"
#include "support/isa.h"
#include "support/threads.h"

namespace {

using ostrel::bayer::Demosaic2x2Kernel;
using ostrel::test::GuardedBuffer;
using ostrel::test::ScopedThreads;

using ostrel::test::Colour;
using ostrel::test::ColourBytes;
using ostrel::test::Luma601;
using ostrel::test::Luma709;
using ostrel::test::Mosaic;
using ostrel::test::RandomMosaic;
using ostrel::test::ReferenceOutput;
using ostrel::test::SourceKind;

struct KernelCase {
  const char* name;
  Demosaic2x2Kernel kernel;
  SourceKind source;
  ReferenceOutput out;
};

const std::vector<KernelCase>& Cases() {
  using namespace ostrel::bayer;
  const auto raw8 = ostrel::test::Raw8ReferenceOutputs();  // index = output code
  static const std::vector<KernelCase> cases = {
      {"Raw8ToMono8", Demosaic2x2Raw8ToMono8, SourceKind::Raw8, raw8[0]},
      {"Raw8ToMono8Rec709", Demosaic2x2Raw8ToMono8Rec709, SourceKind::Raw8, raw8[5]},
      {"Raw8ToMono16", Demosaic2x2Raw8ToMono16, SourceKind::Raw8, raw8[7]},
      {"Raw8ToMono16Rec709", Demosaic2x2Raw8ToMono16Rec709, SourceKind::Raw8, raw8[8]},
      {"Raw8ToBgr24", Demosaic2x2Raw8ToBgr24, SourceKind::Raw8, raw8[1]},
      {"Raw8ToRgb24", Demosaic2x2Raw8ToRgb24, SourceKind::Raw8, raw8[3]},
      {"Raw8ToBgra32", Demosaic2x2Raw8ToBgra32, SourceKind::Raw8, raw8[2]},
      {"Raw8ToRgba32", Demosaic2x2Raw8ToRgba32, SourceKind::Raw8, raw8[4]},
      {"Raw8ToYuv422", Demosaic2x2Raw8ToYuv422, SourceKind::Raw8, raw8[6]},
      {"Raw8ToBgr24_Mono_Direct", Demosaic2x2Raw8ToBgr24_Mono_Direct, SourceKind::Raw8,
       {3, true, [](std::uint8_t* p, Colour v) { p[0] = p[1] = p[2] = Luma601(v, 8); }}},
      {"Raw16ToMono8_Le", Demosaic2x2Raw16ToMono8_Le, SourceKind::Raw16Le,
       {1, true, [](std::uint8_t* p, Colour v) { p[0] = Luma601(v, 16); }}},
      {"Raw16ToMono8Rec709_Le", Demosaic2x2Raw16ToMono8Rec709_Le, SourceKind::Raw16Le,
       {1, true, [](std::uint8_t* p, Colour v) { p[0] = Luma709(v, 16); }}},
      {"Raw16ToBgr24_Le", Demosaic2x2Raw16ToBgr24_Le, SourceKind::Raw16Le,
       {3, true, ColourBytes(2, 1, 0, 8)}},
      {"Raw16ToRgb24_Le", Demosaic2x2Raw16ToRgb24_Le, SourceKind::Raw16Le,
       {3, true, ColourBytes(0, 1, 2, 8)}},
      {"Raw16ToBgra32_Le", Demosaic2x2Raw16ToBgra32_Le, SourceKind::Raw16Le,
       {4, true, ColourBytes(2, 1, 0, 8)}},
      {"Raw16ToRgba32_Le", Demosaic2x2Raw16ToRgba32_Le, SourceKind::Raw16Le,
       {4, true, ColourBytes(0, 1, 2, 8)}},
      {"Raw16ToBgr24_Be_Direct", Demosaic2x2Raw16ToBgr24_Be_Direct, SourceKind::Raw16BeFirstByte,
       {3, true, ColourBytes(2, 1, 0, 0)}},
  };
  return cases;
}

constexpr std::uint8_t kSentinel = 0xA5;  // GuardedBuffer's default fill
// Many small calls: a small fixed team keeps them quick on a loaded machine
// (team-size independence has tests of its own).
constexpr int kBulkTeam = 3;

GuardedBuffer RunKernel(const KernelCase& k, const Mosaic& m, std::uint32_t code) {
  // Fixture sizes are small; a 32-bit count also tells the compiler so.
  const auto bytes = static_cast<std::uint32_t>(m.width * m.height * k.out.bytesPerPixel);
  GuardedBuffer dst(bytes);
  k.kernel(dst.data(), m.bytes.data(), m.width, m.height, code);
  return dst;
}

void PrintTo(const KernelCase& k, std::ostream* os) { *os << k.name; }

class Demosaic2x2Kernels : public ::testing::TestWithParam<KernelCase> {};

TEST_P(Demosaic2x2Kernels, MatchReferenceOnRandomMosaics) {
  const KernelCase& k = GetParam();
  ScopedThreads team(kBulkTeam);
  struct Size {
    std::uint32_t w, h;
  };
  const Size sizes[] = {{2, 2}, {2, 6}, {4, 4}, {6, 6}, {14, 2}, {22, 10}, {38, 17 + 1}};
  std::uint32_t seed = 1;
  for (const Size s : sizes) {
    const Mosaic m = RandomMosaic(k.source, s.w, s.h, seed++);
    for (const std::uint32_t code : {0u, 1u, 2u, 3u}) {
      const GuardedBuffer dst = RunKernel(k, m, code);
      ASSERT_TRUE(dst.GuardsIntact()) << k.name;
      const auto expected = ostrel::test::Reference2x2(k.out, m, code, std::vector<std::uint8_t>(dst.size(), kSentinel));
      ASSERT_EQ(dst.Contents(), expected)
          << k.name << " " << s.w << "x" << s.h << " code " << code;
    }
  }
}

TEST_P(Demosaic2x2Kernels, AllOnesPatternBehavesAsCode3) {
  const KernelCase& k = GetParam();
  const Mosaic m = RandomMosaic(k.source, 10, 8, 77);
  EXPECT_EQ(RunKernel(k, m, 0xFFFFFFFFu).Contents(), RunKernel(k, m, 3u).Contents()) << k.name;
}

TEST_P(Demosaic2x2Kernels, SameBytesAtEveryTeamSize) {
  const KernelCase& k = GetParam();
  const Mosaic m = RandomMosaic(k.source, 34, 24, 99);  // 23 computed rows
  std::vector<std::uint8_t> single;
  {
    ScopedThreads one(1);
    single = RunKernel(k, m, 2u).Contents();
  }
  for (const int team : ostrel::test::kTeamSizes) {
    ScopedThreads threads(team);
    EXPECT_EQ(RunKernel(k, m, 2u).Contents(), single) << k.name << " at " << team << " threads";
  }
}

INSTANTIATE_TEST_SUITE_P(All, Demosaic2x2Kernels, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A 4x4 code-0 mosaic with a distinct value per site; BGR24 worked by hand.
//   row 0:  10  20  30  40        R  G  R  G
//   row 1:  50  60  70  80        G  B  G  B
//   row 2:  90 100 110 120        R  G  R  G
//   row 3: 130 140 150 160        G  B  G  B
TEST(Demosaic2x2Fixture, HandComputedBgr24Code0) {
  const std::uint8_t src[16] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160};
  GuardedBuffer dst(4 * 4 * 3);
  ostrel::bayer::Demosaic2x2Raw8ToBgr24(dst.data(), src, 4, 4, 0);
  ASSERT_TRUE(dst.GuardsIntact());
  // Row 0: (0,0) R10 B60 G(20+50)/2=35; (1,0) R30 B60 G(20+70)/2=45;
  // (2,0),(3,0) from cell 2: R30 B80 G(40+70)/2=55.
  // Row 1 (blue row on top): (0,1) R90 B60 G(50+100)/2=75; (1,1) R110 B60 G(70+100)/2=85;
  // (2,1),(3,1): R110 B80 G(70+120)/2=95. Row 2: R90 B140 ... Row 3 = row 2.
  const std::vector<std::uint8_t> expected = {
      60, 35, 10, 60, 45, 30, 80, 55, 30, 80, 55, 30,      //
      60, 75, 90, 60, 85, 110, 80, 95, 110, 80, 95, 110,   //
      140, 115, 90, 140, 125, 110, 160, 135, 110, 160, 135, 110,  //
      140, 115, 90, 140, 125, 110, 160, 135, 110, 160, 135, 110};
  EXPECT_EQ(dst.Contents(), expected);
}

// 6x6 mosaics for each kernel code with red 200, blue 10, green 120 on red
// rows and 61 on blue rows: every pixel must be B 10, G 90, R 200, so a
// wrongly placed colour shows at once.
TEST(Demosaic2x2Fixture, PureColourSitesPerPattern) {
  for (const std::uint32_t code : {0u, 1u, 2u, 3u}) {
    const std::uint32_t c0 = code & 1u, r0 = code >> 1;
    std::uint8_t src[36];
    for (std::uint32_t y = 0; y < 6; ++y) {
      for (std::uint32_t x = 0; x < 6; ++x) {
        const bool onRedRow = (y & 1u) == r0;
        const bool onRedCol = (x & 1u) == c0;
        src[y * 6 + x] = onRedRow ? (onRedCol ? 200 : 120) : (onRedCol ? 61 : 10);
      }
    }
    GuardedBuffer dst(6 * 6 * 3);
    ostrel::bayer::Demosaic2x2Raw8ToBgr24(dst.data(), src, 6, 6, code);
    for (std::size_t i = 0; i < 36; ++i) {
      EXPECT_EQ(dst[3 * i + 0], 10) << "code " << code << " pixel " << i;
      EXPECT_EQ(dst[3 * i + 1], 90) << "code " << code << " pixel " << i;
      EXPECT_EQ(dst[3 * i + 2], 200) << "code " << code << " pixel " << i;
    }
  }
}

TEST(Demosaic2x2Fixture, UniformGreyKeepsItsValue) {
  for (const std::uint8_t v : {0, 128, 255}) {
    std::vector<std::uint8_t> src(8 * 4, v);
    GuardedBuffer mono(8 * 4), mono16(8 * 4 * 2), yuv(8 * 4 * 2);
    ostrel::bayer::Demosaic2x2Raw8ToMono8Rec709(mono.data(), src.data(), 8, 4, 1);
    ostrel::bayer::Demosaic2x2Raw8ToMono16(mono16.data(), src.data(), 8, 4, 2);
    ostrel::bayer::Demosaic2x2Raw8ToYuv422(yuv.data(), src.data(), 8, 4, 3);
    const std::uint8_t y = v == 0 ? 16 : v == 128 ? 126 : 235;
    for (std::size_t i = 0; i < 32; ++i) {
      EXPECT_EQ(mono[i], v);
      EXPECT_EQ(mono16[2 * i], v);
      EXPECT_EQ(mono16[2 * i + 1], 0);
    }
    for (std::size_t g = 0; g < 16; ++g) {
      EXPECT_EQ(yuv[4 * g + 0], 128);
      EXPECT_EQ(yuv[4 * g + 1], y);
      EXPECT_EQ(yuv[4 * g + 2], 128);
      EXPECT_EQ(yuv[4 * g + 3], y);
    }
  }
}

TEST(Demosaic2x2Fixture, SixteenBitScaleAndFirstByte) {
  std::vector<std::uint8_t> full(4 * 4 * 2, 0xFF), low(4 * 4 * 2);
  for (std::size_t i = 0; i < low.size(); i += 2) low[i] = 0xFF;  // 0x00FF little-endian
  GuardedBuffer a(4 * 4), b(4 * 4);
  ostrel::bayer::Demosaic2x2Raw16ToMono8_Le(a.data(), full.data(), 4, 4, 0);
  ostrel::bayer::Demosaic2x2Raw16ToMono8_Le(b.data(), low.data(), 4, 4, 0);
  EXPECT_EQ(a.Contents(), std::vector<std::uint8_t>(16, 255));
  EXPECT_EQ(b.Contents(), std::vector<std::uint8_t>(16, 0));
  // Big-endian 0x12FF and 0x1200 differ only in the byte the kernel skips.
  std::vector<std::uint8_t> hi(8 * 2 * 2), lo(8 * 2 * 2);
  for (std::size_t i = 0; i < hi.size(); i += 2) {
    hi[i] = lo[i] = 0x12;
    hi[i + 1] = 0xFF;
  }
  GuardedBuffer c(8 * 2 * 3), d(8 * 2 * 3);
  ostrel::bayer::Demosaic2x2Raw16ToBgr24_Be_Direct(c.data(), hi.data(), 8, 2, 0);
  ostrel::bayer::Demosaic2x2Raw16ToBgr24_Be_Direct(d.data(), lo.data(), 8, 2, 0);
  EXPECT_EQ(c.Contents(), d.Contents());
  EXPECT_EQ(c.Contents(), std::vector<std::uint8_t>(48, 0x12));
}

TEST(Yuv422Pixel, PairsOfKnownColours) {
  struct Case {
    std::uint8_t first[3], second[3];  // R, G, B
    std::uint8_t group[4];             // U, Y0, V, Y1
  };
  const Case cases[] = {{{255, 0, 0}, {0, 0, 255}, {165, 82, 175, 41}},
                        {{255, 255, 255}, {0, 0, 0}, {128, 235, 128, 16}}};
  for (const Case& c : cases) {
    std::uint8_t group[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    ostrel::DestinationCursor cursor{group, group, group + 4, 6};
    ostrel::PutYuv422Pixel(&cursor, c.first[0], c.first[1], c.first[2]);
    EXPECT_EQ(group[3], 0xEE);  // the second pixel's byte is left alone
    cursor.pixelIndex = 7;
    ostrel::PutYuv422Pixel(&cursor, c.second[0], c.second[1], c.second[2]);
    EXPECT_EQ(std::vector<std::uint8_t>(group, group + 4),
              std::vector<std::uint8_t>(c.group, c.group + 4));
  }
}

// The 32-pixel path (AVX2), the 16-pixel path (SSSE3) and the per-pixel
// path (baseline) write the same bytes: each instruction set the processor
// runs is forced in turn. Widths cover rows with no, one and several 32-pixel
// blocks, a 16-pixel block after them or not, and odd widths.
namespace vector_path {

using namespace ostrel::bayer;
using ostrel::platform::Isa;

template <class Output, class Edge, class Source = Raw8Source>
void ExpectBothPathsAgree(const char* name, SourceKind kind = SourceKind::Raw8) {
  ScopedThreads team(kBulkTeam);
  for (const std::uint32_t width :
       {18u, 34u, 35u, 50u, 66u, 67u, 82u, 98u, 102u, 115u, 130u}) {
    const Mosaic m = RandomMosaic(kind, width, 6, width);
    for (const std::uint32_t code : {0u, 1u, 2u, 3u}) {
      GuardedBuffer plain(std::size_t{width} * 6 * Output::kBytesPerPixel);
      {
        const ostrel::test::ScopedIsa baseline(Isa::kBaseline);
        Demosaic2x2<Source, Output, Edge>(plain.data(), m.bytes.data(), width, 6, code);
      }
      for (const Isa isa : ostrel::test::IsasToCompare()) {
        if (isa == Isa::kBaseline) continue;
        GuardedBuffer vector(plain.size());
        {
          const ostrel::test::ScopedIsa cap(isa);
          Demosaic2x2<Source, Output, Edge>(vector.data(), m.bytes.data(), width, 6, code);
        }
        EXPECT_TRUE(vector.GuardsIntact()) << name;
        EXPECT_EQ(vector.Contents(), plain.Contents())
            << name << " width " << width << " code " << code << " isa " << static_cast<int>(isa);
      }
    }
  }
}

TEST(Demosaic2x2VectorPath, MatchesThePerPixelPath) {
  ExpectBothPathsAgree<Mono8Out<Rec601>, LastPairFromCell>("Mono8");
  ExpectBothPathsAgree<Mono8Out<Rec709>, LastPairFromCell>("Mono8Rec709");
  ExpectBothPathsAgree<Mono16Out<Rec601>, LastPairFromCell>("Mono16");
  ExpectBothPathsAgree<Mono16Out<Rec709>, LastPairFromCell>("Mono16Rec709");
  ExpectBothPathsAgree<Bgr24Out, LastPairFromCell>("Bgr24");
  ExpectBothPathsAgree<Rgb24Out, LastPairFromCell>("Rgb24");
  ExpectBothPathsAgree<Bgra32Out, LastPairFromCell>("Bgra32");
  ExpectBothPathsAgree<Rgba32Out, LastPairFromCell>("Rgba32");
  ExpectBothPathsAgree<GreyBgr24Out, CopyLastPixel>("GreyBgr24");
  ExpectBothPathsAgree<Yuv422Out, LastPairFromCell>("Yuv422");
  ExpectBothPathsAgree<Bgr24Out, CopyLastPixel, Raw16FirstByteSource>(
      "Raw16FirstByte Bgr24", SourceKind::Raw16BeFirstByte);
  ExpectBothPathsAgree<Mono8Out<Rec601>, LastPairFromCell, Raw16FirstByteSource>(
      "Raw16FirstByte Mono8", SourceKind::Raw16BeFirstByte);
  // 16-bit words of any value (odd ones too) into the word outputs and
  // their top bytes into colour bytes.
  ExpectBothPathsAgree<Mono16Out<Rec601>, CopyLastPixel, Raw16LeSource>("Raw16Le Mono16",
                                                                        SourceKind::Raw16Le);
  ExpectBothPathsAgree<BgrWordsOut<0>, CopyLastPixel, Raw16LeSource>("Raw16Le Bgr48",
                                                                     SourceKind::Raw16Le);
  ExpectBothPathsAgree<RgbaWordsOut<0>, CopyLastPixel, Raw16LeSource>("Raw16Le Rgba16",
                                                                      SourceKind::Raw16Le);
  ExpectBothPathsAgree<Mono12Rec709Out, CopyLastPixel, Raw16LeSource>("Raw16Le Mono12",
                                                                      SourceKind::Raw16Le);
  ExpectBothPathsAgree<Bgr24Out, CopyLastPixel, Raw16LeSource>("Raw16Le Bgr24",
                                                                SourceKind::Raw16Le);
}

}  // namespace vector_path

}  // namespace
