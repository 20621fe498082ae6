// CYGM pixel writers and row kernels: worked values by hand.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "convert/cygm_pixel.h"
#include "convert/cygm_rows.h"

namespace {

using namespace ostrel;
using namespace ostrel::convert;

// Expected channel values are kept as int; the writer test casts them to bytes just before it
// compares.
struct Rgb {
  int r, g, b;
};

// ---------------------------------------------------------------------------
// Writers

// The channel rule as stated: V = 1024 Y + t; negative gives 0, 255 x 1024
// and above give 255, anything else V / 1024.
int ThreeWayRule(std::int32_t y, std::int32_t t) {
  // The sum stays within 32 bits for the inputs used here; the largest, y 255 with t 1 << 20,
  // gives 1309696.
  const std::int32_t v = y * 1024 + t;
  // Negatives must leave before the division, which truncates toward zero: -1 / 1024 would be 0,
  // but -2048 / 1024 would be -2, not a byte value.
  if (v < 0) return 0;
  if (v >= 261120) return 255;
  return v / 1024;
}

TEST(CygmWriters, ChannelIsTheThreeWayRule) {
  // The pairs sit on both sides of each threshold. 254 with 1023 gives 261119, so 254, while 255
  // with 0 gives 261120, so 255. At the low end 3 with -3073 gives -1 and takes the negative
  // branch, while 3 with -3072 gives exactly 0 and takes the division.
  const std::pair<std::int32_t, std::int32_t> cases[] = {
      {0, -1},    {0, 0},      {0, 1023},   {1, 0},         {254, 1023}, {255, 0},
      {100, -102401}, {0, 261119}, {0, 261120}, {255, 1 << 20}, {3, -3073}, {3, -3072}};
  for (const auto& [y, t] : cases) {
    EXPECT_EQ(CygmChannel<std::int32_t>(y, t), ThreeWayRule(y, t)) << y << " " << t;
  }
}

// Over the kernels' ranges both lane widths give the rule's bytes for every
// channel of both sets.
template <class Coefficients>
void ExpectRuleOverKernelRanges(const std::array<std::int32_t, 6>& k) {
  // Every luma is tried, with both differences stepping by 3 from -127 to 125. That is 256 x 85 x
  // 85, about 1.85 million triples.
  for (std::int32_t y = 0; y <= 255; ++y) {
    for (std::int32_t c1 = -127; c1 <= 127; c1 += 3) {
      for (std::int32_t c2 = -127; c2 <= 127; c2 += 3) {
        const CygmRgb wide = CygmToRgb<Coefficients>(y, c1, c2);
        const CygmRgb narrow = CygmToRgb<Coefficients, std::int16_t>(y, c1, c2);
        // k holds magnitudes and the signs are written here: red adds both terms, green subtracts
        // both, blue subtracts the c1 term and adds the c2 term. Reordering k changes which
        // channel a number belongs to.
        const int r = ThreeWayRule(y, k[0] * c1 + k[1] * c2);
        const int g = ThreeWayRule(y, -k[2] * c1 - k[3] * c2);
        const int b = ThreeWayRule(y, k[5] * c2 - k[4] * c1);
        // ASSERT rather than EXPECT stops the sweep at the first bad triple instead of printing a
        // message for each one. It returns from this helper only, so the test still goes on to its
        // next coefficient set.
        ASSERT_TRUE(wide.r == r && wide.g == g && wide.b == b) << y << " " << c1 << " " << c2;
        ASSERT_TRUE(narrow.r == r && narrow.g == g && narrow.b == b) << y << " " << c1 << " " << c2;
      }
    }
  }
}

TEST(CygmWriters, BothLaneWidthsFollowTheRuleOverTheKernelRanges) {
  // The braces give red c1 and c2, green c1 and c2, then blue c1 and c2. For the triple 90, 20, 20
  // red is (92160 + 4811 x 20 + 2113 x 20) / 1024 = 230640 / 1024, which truncates to 225, the
  // same red as in the first writer case below.
  ExpectRuleOverKernelRanges<CygmBinnedCoefficients>({4811, 2113, 2206, 2161, 1261, 5586});
  ExpectRuleOverKernelRanges<CygmInterpolatingCoefficients>({2165, 344, 917, 1078, 959, 4645});
}

// One input triple with the outputs expected from a single coefficient set; binned selects that
// set.
struct WriterCase {
  bool binned;
  CygmTriple in;
  Rgb rgb;
  // The y here is the YUV luma byte, neither in.y nor mono601: the grey triple 128, 0, 0 expects
  // 128 for both mono values but 126 for y.
  int mono601, mono709, y, u, v;
};

// R, G, B from the Q10 formulas by hand, luma and YUV from those bytes.
const WriterCase kWriterCases[] = {
    {true, {90, 20, 20}, {225, 4, 174}, 89, 63, 93, 170, 213},
    {true, {85, -20, -30}, {0, 191, 0}, 111, 137, 112, 73, 58},
    {true, {128, 0, 0}, {128, 128, 128}, 128, 128, 126, 128, 128},
    {false, {90, 0, 20}, {96, 68, 180}, 89, 82, 93, 173, 132},
    {false, {97, 27, -5}, {152, 78, 49}, 96, 92, 99, 104, 162},
    {false, {250, 100, 100}, {255, 55, 255}, 137, 111, 134, 186, 201},
    {false, {5, -100, -100}, {0, 199, 0}, 116, 143, 116, 70, 55},
};

using CursorWriter = void (*)(const DestinationCursor*, std::int32_t, std::int32_t,
                              std::int32_t) noexcept;
using DirectWriter = void (*)(std::uint8_t*, std::int32_t, std::int32_t, std::int32_t) noexcept;

// The first seven members share one function type, so the tables below depend on order alone: two
// swapped writers would still compile and show up only as wrong bytes.
struct WriterSet {
  CursorWriter mono8, mono709, bgr24, rgb24, bgra32, rgba32, yuv422;
  DirectWriter direct;
};
const WriterSet kBinnedWriters = {PutCygmBinnedMono8Pixel,  PutCygmBinnedMono8Rec709Pixel,
                                  PutCygmBinnedBgr24Pixel,  PutCygmBinnedRgb24Pixel,
                                  PutCygmBinnedBgra32Pixel, PutCygmBinnedRgba32Pixel,
                                  PutCygmBinnedYuv422Pixel, PutCygmBinnedBgr24Pixel_Direct};
const WriterSet kInterpolatingWriters = {PutCygmMono8Pixel,  PutCygmMono8Rec709Pixel,
                                         PutCygmBgr24Pixel,  PutCygmRgb24Pixel,
                                         PutCygmBgra32Pixel, PutCygmRgba32Pixel,
                                         PutCygmYuv422Pixel, PutCygmBgr24Pixel_Direct};

// Runs one writer on a fresh eight-byte buffer and returns the whole buffer, so a test sees both
// the bytes stored and the bytes left alone.
std::array<std::uint8_t, 8> Write(CursorWriter writer, const CygmTriple& t,
                                  std::size_t pixelIndex = 0) {
  std::array<std::uint8_t, 8> bytes;
  // The 0xEE fill marks untouched bytes; a store past the pixel shows up as a changed marker.
  bytes.fill(0xEE);
  // The cursor points at the start of the buffer whatever pixelIndex is, so for YUV 4:2:2 an odd
  // index still addresses the start of its two-pixel group.
  const DestinationCursor cursor{bytes.data(), bytes.data(), bytes.data() + 8, pixelIndex};
  writer(&cursor, t.y, t.c1, t.c2);
  return bytes;
}

TEST(CygmWriters, EveryOutputOfBothSetsStoresItsBytes) {
  for (const WriterCase& c : kWriterCases) {
    // The expectations below are the same source lines for every case, so the trace is what tells
    // which triple and which set failed.
    SCOPED_TRACE(testing::Message() << (c.binned ? "binned " : "interpolating ") << c.in.y << ","
                                    << c.in.c1 << "," << c.in.c2);
    const WriterSet& set = c.binned ? kBinnedWriters : kInterpolatingWriters;
    using B = std::array<std::uint8_t, 8>;
    // The cast is required: a non-constant int inside the braces of a byte array is a narrowing
    // conversion and would not compile.
    const auto u8 = [](int v) { return static_cast<std::uint8_t>(v); };
    const std::uint8_t e = 0xEE;
    EXPECT_EQ(Write(set.mono8, c.in), (B{u8(c.mono601), e, e, e, e, e, e, e}));
    EXPECT_EQ(Write(set.mono709, c.in), (B{u8(c.mono709), e, e, e, e, e, e, e}));
    EXPECT_EQ(Write(set.bgr24, c.in), (B{u8(c.rgb.b), u8(c.rgb.g), u8(c.rgb.r), e, e, e, e, e}));
    EXPECT_EQ(Write(set.rgb24, c.in), (B{u8(c.rgb.r), u8(c.rgb.g), u8(c.rgb.b), e, e, e, e, e}));
    // The fourth byte is expected to keep its marker: the 32-bit writers store three bytes and
    // leave the last one to the caller.
    EXPECT_EQ(Write(set.bgra32, c.in), (B{u8(c.rgb.b), u8(c.rgb.g), u8(c.rgb.r), e, e, e, e, e}));
    EXPECT_EQ(Write(set.rgba32, c.in), (B{u8(c.rgb.r), u8(c.rgb.g), u8(c.rgb.b), e, e, e, e, e}));
    // Even pixel: U, Y0, V; odd pixel: Y1 and the averaged chroma.
    EXPECT_EQ(Write(set.yuv422, c.in, 4), (B{u8(c.u), u8(c.y), u8(c.v), e, e, e, e, e}));
    // The odd pixel averages its chroma with what the group already holds, here the 0xEE fill.
    // With u 170 the first byte becomes (170 + 238) >> 1 = 204, byte 1 stays as it was, and the
    // luma goes to byte 3.
    EXPECT_EQ(Write(set.yuv422, c.in, 5),
              (B{u8((c.u + 0xEE) >> 1), e, u8((c.v + 0xEE) >> 1), u8(c.y), e, e, e, e}));
    std::array<std::uint8_t, 8> direct;
    direct.fill(0xEE);
    set.direct(direct.data(), c.in.y, c.in.c1, c.in.c2);
    // Comparing all eight bytes also checks that the plain-pointer writer leaves the five bytes
    // after the pixel alone.
    EXPECT_EQ(direct, Write(set.bgr24, c.in));
  }
}

// ---------------------------------------------------------------------------
// Row walks: the triple each column receives.

// Records the triple handed to every column; copies move recorded triples.
struct RecordingDest {
  // An empty optional means the column was never written, which a zero triple could not express.
  // The vector must have the row width before the walk starts.
  std::vector<std::optional<CygmTriple>> columns;
  std::size_t position = 0;
  // Using at() turns a write outside the row into an exception, and so a failed test, instead of a
  // stray memory write.
  void Put(const CygmTriple& t) { columns.at(position) = t; }
  void Advance() { ++position; }
  void AdvanceBy(std::size_t n) { position += n; }
  // Stands for n single writes: it widens the 16-bit lanes into triples and leaves position n
  // columns further on.
  void PutRun(const std::int16_t* y, const std::int16_t* c1, const std::int16_t* c2,
              std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
      Put(CygmTriple{y[k], c1[k], c2[k]});
      Advance();
    }
  }
  // Takes absolute column numbers and leaves position alone. Copying from a column not yet written
  // copies the empty state, so the order of writes and copies stays visible to the tests.
  void CopyPixel(std::size_t from, std::size_t to) { columns.at(to) = columns.at(from); }
};

template <class Recon, unsigned Phase>
std::vector<std::optional<CygmTriple>> Walk(const CygmRows<Recon>& rows, std::size_t w) {
  RecordingDest dest;
  dest.columns.resize(w);
  WalkCygmRow<Recon, Phase>(dest, rows, w);
  return dest.columns;
}

void ExpectTriples(const std::vector<std::optional<CygmTriple>>& got,
                   const std::vector<CygmTriple>& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t x = 0; x < got.size(); ++x) {
    // This has to be an ASSERT, since the lines below dereference the optional, which is undefined
    // when it is empty.
    ASSERT_TRUE(got[x].has_value()) << "column " << x << " not written";
    EXPECT_EQ(got[x]->y, expected[x].y) << "column " << x;
    EXPECT_EQ(got[x]->c1, expected[x].c1) << "column " << x;
    EXPECT_EQ(got[x]->c2, expected[x].c2) << "column " << x;
  }
}

const std::uint8_t kUpper[] = {100, 60, 90, 50};
const std::uint8_t kLower[] = {80, 120, 70, 130};

TEST(CygmRowKernels, BinnedWorkedValues) {
  // The binned kernels read a field row and the next w bytes.
  const std::uint8_t field[] = {100, 60, 90, 50, 80, 120, 70, 130};
  // The second pointer is the first plus the width, matching the layout of field. Column 0
  // averages 100, 60, 80 and 120 to 90. Column 3 has no right neighbour and repeats column 2.
  const CygmRows<CygmBinnedReconstruction> rows = {field, field + 4};
  ExpectTriples(Walk<CygmBinnedReconstruction, 0>(rows, 4),
                {{90, 20, 20}, {85, 25, 15}, {85, 30, 20}, {85, 30, 20}});
  ExpectTriples(Walk<CygmBinnedReconstruction, 1>(rows, 4),
                {{90, -20, -20}, {85, -15, -25}, {85, -20, -30}, {85, -20, -30}});
}

TEST(CygmRowKernels, TwoByTwoWorkedValues) {
  const CygmRows<Cygm2x2Reconstruction> rows = {kUpper, kLower};
  // Column 2 covers 90, 50 over 70, 130: Y = 340 / 4 = 85, c1 = (-90 + 50 - 70 + 130) / 4 = 5, c2
  // = (90 - 50 - 70 + 130) / 4 = 25. Column 3 repeats it.
  ExpectTriples(Walk<Cygm2x2Reconstruction, 0>(rows, 4),
                {{90, 0, 20}, {85, 5, 20}, {85, 5, 25}, {85, 5, 25}});
  ExpectTriples(Walk<Cygm2x2Reconstruction, 2>(rows, 4),
                {{90, -20, 0}, {85, -20, -5}, {85, -25, -5}, {85, -25, -5}});
}

TEST(CygmRowKernels, DifferencesTruncateTowardZero) {
  const std::uint8_t upper[] = {10, 17};
  const std::uint8_t lower[] = {10, 10};
  // The sum 47 gives luma 11, and the differences 7 and -7 give 1 and -1 after division by 4. An
  // arithmetic right shift would round -7 down to -2, so a shift cannot simply replace the
  // division.
  ExpectTriples(Walk<Cygm2x2Reconstruction, 0>({upper, lower}, 2), {{11, 1, -1}, {11, 1, -1}});
}

TEST(CygmRowKernels, ThreeByThreeWorkedValueAndEdgeCopies) {
  const std::uint8_t above[] = {100, 60, 90};
  const std::uint8_t middle[] = {80, 120, 70};
  const std::uint8_t below[] = {40, 200, 30};
  // Weights are 1 at corners, 2 at edges and 4 at the centre, over 16. Y = 1560 / 16 = 97, c1 =
  // 440 / 16 = 27, c2 = -80 / 16 = -5, all truncated. At width 3 only column 1 has a full window;
  // columns 0 and 2 repeat it.
  ExpectTriples(Walk<Cygm3x3Reconstruction, 1>({above, middle, below}, 3),
                {{97, 27, -5}, {97, 27, -5}, {97, 27, -5}});
}

TEST(CygmRowKernels, ThreeByThreeWeightsFollowTheMosaic) {
  // A single bright sample at the centre, then at a corner, of an odd-centre
  // phase-1 window: centre magenta (+4, +4), corner cyan (-1, +1).
  std::uint8_t above[] = {0, 0, 0}, middle[] = {0, 16, 0}, below[] = {0, 0, 0};
  // The centre weighs 4 of 16, so 16 x 4 / 16 = 4 in all three values, with both signs positive.
  ExpectTriples(Walk<Cygm3x3Reconstruction, 1>({above, middle, below}, 3),
                {{4, 4, 4}, {4, 4, 4}, {4, 4, 4}});
  // The centre is cleared so that the next result comes from the corner alone: 160 x 1 / 16 = 10,
  // with c1 negative.
  middle[1] = 0;
  above[0] = 160;
  ExpectTriples(Walk<Cygm3x3Reconstruction, 1>({above, middle, below}, 3),
                {{10, -10, 10}, {10, -10, 10}, {10, -10, 10}});
}

TEST(CygmRowKernels, WidthTwoThreeByThreeUsesTheMirroredWindow) {
  // Column 0 sees columns 1, 0, 1 and column 1 sees 0, 1, 0.
  const std::uint8_t above[] = {10, 50}, middle[] = {30, 70}, below[] = {90, 20};
  // Phase 0, by hand from the window table with the mirrored samples:
  //   column 0: above 50 10 50 (G Mg G), middle 70 30 70 (Ye Cy Ye),
  //             below 20 90 20 (Mg G Mg)
  //   T = 50+20+50 + 140+120+140 + 20+180+20 = 740, Y = 46
  //   c1 = (-50+20-50 +140-120+140 +20-180+20)/16 = -60/16 = -3
  //   c2 = (-50+20-50 -140+120-140 +20-180+20)/16 = -380/16 = -23
  //   column 1: above 10 50 10 (Mg G Mg), middle 30 70 30 (Cy Ye Cy),
  //             below 90 20 90 (G Mg G)
  //   T = 10+100+10 + 60+280+60 + 90+40+90 = 740, Y = 46
  //   c1 = (10-100+10 -60+280-60 -90+40-90)/16 = -60/16 = -3
  //   c2 = (10-100+10 +60-280+60 -90+40-90)/16 = -380/16 = -23
  ExpectTriples(Walk<Cygm3x3Reconstruction, 0>({above, middle, below}, 2),
                {{46, -3, -23}, {46, -3, -23}});
}

TEST(CygmRowKernels, NarrowRowsWriteNothing) {
  // The row holds a single byte, so a kernel that looked for a right neighbour at width 1 would
  // read outside it. At width 0 there are no columns to check, and a write would throw from at().
  const std::uint8_t row[] = {1};
  for (std::size_t w : {0u, 1u}) {
    const auto two = Walk<Cygm2x2Reconstruction, 0>({row, row}, w);
    const auto three = Walk<Cygm3x3Reconstruction, 0>({row, row, row}, w);
    for (const auto& c : two) EXPECT_FALSE(c.has_value());
    for (const auto& c : three) EXPECT_FALSE(c.has_value());
  }
}

// ---------------------------------------------------------------------------
// Named kernels: cursor movement and bytes.

TEST(CygmRowKernels, Yuv422RowEndsOnItsLastGroup) {
  std::array<std::uint8_t, 8> bytes;
  bytes.fill(0);
  DestinationCursor cursor{bytes.data(), bytes.data(), bytes.data() + bytes.size(), 8};
  Cygm2x2ToYuv422_Phase0(&cursor, kUpper, kLower, 4);
  // The index started at the even value 8, so columns pair up as 0 with 1 and 2 with 3. The cursor
  // ends on column 3, not past it, and its pointer rests at the start of the second four-byte
  // group.
  EXPECT_EQ(cursor.pixelIndex, 8u + 4u - 1u);
  EXPECT_EQ(cursor.current, bytes.data() + 4);
  // The repeated last column averages identical chroma: the last group is
  // the even pixel's chroma with both lumas of column 2's triple.
  std::array<std::uint8_t, 8> single;
  single.fill(0);
  const DestinationCursor even{single.data(), single.data(), single.data() + 8, 0};
  // The triple 85, 5, 25 is the phase 0 result for column 2 of these same rows, as worked in the
  // two-by-two test.
  PutCygmYuv422Pixel(&even, 85, 5, 25);
  EXPECT_EQ(bytes[4], single[0]);
  EXPECT_EQ(bytes[5], single[1]);
  EXPECT_EQ(bytes[6], single[2]);
  EXPECT_EQ(bytes[7], single[1]);
}

TEST(CygmRowKernels, FourByteThreeByThreeEdgesCarryTheFourthByte) {
  const std::uint8_t above[] = {100, 60, 90, 50};
  const std::uint8_t middle[] = {80, 120, 70, 130};
  const std::uint8_t below[] = {40, 200, 30, 210};
  std::array<std::uint8_t, 16> bytes;
  // Every byte starts different, so a copied fourth byte can be told from an untouched one: byte
  // 15 starts as 0xCF and must end as 0xCB, copied from byte 11.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0xC0 + i);
  DestinationCursor cursor{bytes.data(), bytes.data(), bytes.data() + 16, 0};
  Cygm3x3ToBgra32_Phase2(&cursor, above, middle, below, 4);
  EXPECT_EQ(cursor.current, bytes.data() + 12);  // on column w-1
  // Columns 0 and 3 are whole copies of columns 1 and 2, fourth byte included.
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(bytes[k], bytes[4 + k]);
    EXPECT_EQ(bytes[12 + k], bytes[8 + k]);
  }
  EXPECT_EQ(bytes[7], 0xC7);  // computed pixels keep the caller's fourth byte
  EXPECT_EQ(bytes[11], 0xCB);
}

TEST(CygmRowKernels, PlainPointerKernelsMatchTheCursorKernels) {
  const std::uint8_t below[] = {40, 200, 30, 210};
  std::array<std::uint8_t, 12> viaCursor{}, viaPointer{};
  DestinationCursor cursor{viaCursor.data(), viaCursor.data(), viaCursor.data() + 12, 0};
  // Width 2 is the most kUpper allows here: a binned kernel reads two rows of w bytes from one
  // pointer, so these four bytes serve as 100, 60 over 90, 50.
  CygmBinnedToBgr24_Phase1(&cursor, kUpper, 2);
  CygmBinnedToBgr24_Direct_Phase1(viaPointer.data(), kUpper, 2);
  EXPECT_EQ(viaCursor, viaPointer);
  // A cursor kernel moves current along the row, so it must be put back before the next one or
  // that row would start too far in. The plain-pointer kernels get the start address on each call.
  cursor.current = viaCursor.data();
  Cygm2x2ToBgr24_Phase3(&cursor, kUpper, kLower, 4);
  Cygm2x2ToBgr24_Direct_Phase3(viaPointer.data(), kUpper, kLower, 4);
  EXPECT_EQ(viaCursor, viaPointer);
  cursor.current = viaCursor.data();
  Cygm3x3ToBgr24_Phase0(&cursor, kUpper, kLower, below, 4);
  Cygm3x3ToBgr24_Direct_Phase0(viaPointer.data(), kUpper, kLower, below, 4);
  EXPECT_EQ(viaCursor, viaPointer);
}

}  // namespace
