// OslRaw8ImageTransform: its checks and their order, the pattern mapping,
// and every output code against the per-pixel reference.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ostrel/transform_raw8.h"
#include "support/bayer2x2_reference.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

namespace {

using ostrel::test::GuardedBuffer;
using ostrel::test::Mosaic;
using ostrel::test::RandomMosaic;
using ostrel::test::SourceKind;

// Also prefills the buffer given to the reference, so it has to stay equal to that default or
// bytes left unwritten would compare as different.
constexpr std::uint8_t kSentinel = 0xA5;  // GuardedBuffer's default fill
constexpr std::size_t kBytesPerPixel[] = {1, 3, 4, 3, 4, 1, 2, 2, 2};  // codes 0..8

// Descriptor pattern -> the kernel code the reference is given.
std::uint32_t KernelCode(std::uint32_t pattern) {
  // Patterns 1 and 2 trade places, 0 and 3 pass through, and all ones is taken as 3. The transform
  // must therefore give the same image for 0xFFFFFFFF as for pattern 3.
  switch (pattern) {
    case 1: return 2;
    case 2: return 1;
    case 0xFFFFFFFFu: return 3;
    default: return pattern;
  }
}

TEST(Raw8ImageTransform, EveryCodeAndPatternMatchesTheReference) {
  // Many small calls: a small fixed team keeps them quick on a loaded
  // machine (team-size independence is tested below).
  ostrel::test::ScopedThreads team(3);
  // Indexed by output code below, so its entries must stand in code order from 0 to 8.
  const auto outputs = ostrel::test::Raw8ReferenceOutputs();
  struct Size {
    std::uint32_t w, h;
  };
  // Widths of an odd number of pairs, odd numbers of computed rows.
  const Size sizes[] = {{2, 2}, {6, 4}, {26, 18}, {50, 12}};
  // Goes up by one per size, giving each size its own mosaic while keeping every run the same.
  std::uint32_t seed = 100;
  for (const Size s : sizes) {
    const Mosaic m = RandomMosaic(SourceKind::Raw8, s.w, s.h, seed++);
    for (std::uint32_t code = 0; code <= 8; ++code) {
      for (const std::uint32_t pattern : {0u, 1u, 2u, 3u, 0xFFFFFFFFu}) {
        // Exactly the size of the output, so a write past the last pixel hits the guard: 6x4 in
        // code 1 is 24 * 3 = 72 bytes.
        GuardedBuffer dst(std::size_t{s.w} * s.h * kBytesPerPixel[code]);
        ASSERT_EQ(OslRaw8ImageTransform(dst.data(), m.bytes.data(), s.w, s.h, code, pattern), 0);
        ASSERT_TRUE(dst.GuardsIntact());
        // The reference starts from a sentinel-filled buffer of the same size. Fourth bytes that
        // the transform leaves alone therefore match, and a transform that did write them would
        // fail.
        const auto expected = ostrel::test::Reference2x2(
            outputs[code], m, KernelCode(pattern), std::vector<std::uint8_t>(dst.size(), kSentinel));
        ASSERT_EQ(dst.Contents(), expected)
            << s.w << "x" << s.h << " code " << code << " pattern " << pattern;
      }
    }
  }
}

// Descriptor GB (1) and GR (2) cells: a pure-colour mosaic must come out
// with red and blue in their places.
TEST(Raw8ImageTransform, DescriptorPatternsPlaceTheColours) {
  struct Case {
    std::uint32_t pattern;
    std::uint8_t cell[4];  // top-left 2x2: row 0, row 1
  };
  // In every cell 200 is red, 10 is blue, 120 is the green on the red row and 61 the green on the
  // blue row. Only the positions change: pattern 1 is G B over R G, pattern 2 is G R over B G.
  // Mixing those two up would swap 200 and 10 in the output.
  const Case cases[] = {{0, {200, 120, 61, 10}},
                        {1, {120, 10, 200, 61}},
                        {2, {120, 200, 10, 61}},
                        {3, {10, 61, 120, 200}}};
  for (const Case& c : cases) {
    std::uint8_t src[16];
    // Repeats the cell over the 4x4 image by the parity of each coordinate: x=3, y=2 takes entry 0
    // * 2 + 1 = 1.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) src[y * 4 + x] = c.cell[(y & 1) * 2 + (x & 1)];
    GuardedBuffer dst(16 * 3);
    ASSERT_EQ(OslRaw8ImageTransform(dst.data(), src, 4, 4, RGB24, c.pattern), 0);
    // Any 2x2 window of this mosaic holds one red, one blue and both greens, so all 16 pixels must
    // be equal, those in the last row and column included.
    for (std::size_t i = 0; i < 16; ++i) {
      // Greens: 120 beside red, 61 beside blue, (120 + 61) >> 1 = 90.
      EXPECT_EQ(dst[3 * i + 0], 200) << "pattern " << c.pattern;
      EXPECT_EQ(dst[3 * i + 1], 90) << "pattern " << c.pattern;
      EXPECT_EQ(dst[3 * i + 2], 10) << "pattern " << c.pattern;
    }
  }
}

TEST(Raw8ImageTransform, RejectsInOrderAndWritesNothing) {
  // The value 7 differs from the sentinel, so a source byte copied to the destination before a
  // refusal would be seen.
  std::vector<std::uint8_t> src(64, 7);
  struct Case {
    const char* what;
    bool nullDestination, nullSource;
    std::uint32_t width, height, code, pattern;
    OslErrorCode expected;
  };
  // Rows with two faults fix the order where the two statuses differ: a null pointer or a bad
  // pattern wins over code 9, which alone gives not implemented. In the last row both sides are
  // even, and the pattern and code are valid, so only the product of the sides is left to refuse.
  const Case cases[] = {
      {"null destination", true, false, 4, 4, 1, 0, OSL_ERR_BAD_PARAMETER},
      {"null source", false, true, 4, 4, 1, 0, OSL_ERR_BAD_PARAMETER},
      {"null before bad code", true, false, 4, 4, 9, 0, OSL_ERR_BAD_PARAMETER},
      {"width 0", false, false, 0, 4, 1, 0, OSL_ERR_BAD_PARAMETER},
      {"height 0", false, false, 4, 0, 1, 0, OSL_ERR_BAD_PARAMETER},
      {"odd width", false, false, 3, 4, 1, 0, OSL_ERR_BAD_PARAMETER},
      {"odd height", false, false, 4, 5, 1, 0, OSL_ERR_BAD_PARAMETER},
      {"size before pattern", false, false, 3, 4, 1, 4, OSL_ERR_BAD_PARAMETER},
      {"pattern 4", false, false, 4, 4, 1, 4, OSL_ERR_BAD_PARAMETER},
      {"pattern 255", false, false, 4, 4, 1, 255, OSL_ERR_BAD_PARAMETER},
      {"pattern before code", false, false, 4, 4, 9, 4, OSL_ERR_BAD_PARAMETER},
      {"BGR48", false, false, 4, 4, 9, 0, OSL_ERR_NOT_IMPLEMENTED},
      {"RGBA16", false, false, 4, 4, 30, 0, OSL_ERR_NOT_IMPLEMENTED},
      {"code all ones", false, false, 4, 4, 0xFFFFFFFFu, 0, OSL_ERR_NOT_IMPLEMENTED},
      // Byte count of 2^32-2 squared pixels does not fit 64 bits.
      {"unaddressable size", false, false, 0xFFFFFFFEu, 0xFFFFFFFEu, 0, 0, OSL_ERR_BAD_PARAMETER},
  };
  for (const Case& c : cases) {
    GuardedBuffer dst(64 * 4);
    const OslErrorCode status =
        OslRaw8ImageTransform(c.nullDestination ? nullptr : dst.data(),
                              c.nullSource ? nullptr : src.data(), c.width, c.height, c.code, c.pattern);
    EXPECT_EQ(status, c.expected) << c.what;
    EXPECT_EQ(dst.Contents(), std::vector<std::uint8_t>(dst.size(), kSentinel)) << c.what;
    EXPECT_TRUE(dst.GuardsIntact()) << c.what;
  }
}

TEST(Raw8ImageTransform, FourthByteKeepsTheDestinationsContent) {
  const Mosaic m = RandomMosaic(SourceKind::Raw8, 6, 4, 5);
  for (const std::uint32_t code : {BGRA32, RGBA32}) {
    // A fill other than the default shows that the byte comes from the caller's buffer and is not
    // a constant the transform writes.
    GuardedBuffer dst(6 * 4 * 4, 0x3C);
    ASSERT_EQ(OslRaw8ImageTransform(dst.data(), m.bytes.data(), 6, 4, code, 2), 0);
    for (std::size_t i = 0; i < 24; ++i) EXPECT_EQ(dst[4 * i + 3], 0x3C) << i;
  }
}

TEST(Raw8ImageTransform, SameBytesAtEveryTeamSize) {
  const Mosaic m = RandomMosaic(SourceKind::Raw8, 30, 20, 8);  // 19 computed rows
  for (const std::uint32_t code : {BGR24, YUV422, MONO16}) {
    // Holds the one-thread result that the larger teams must reproduce. The block below ends the
    // lifetime of its thread setting before the loop makes its own.
    std::vector<std::uint8_t> single;
    {
      ostrel::test::ScopedThreads one(1);
      GuardedBuffer dst(30 * 20 * kBytesPerPixel[code]);
      ASSERT_EQ(OslRaw8ImageTransform(dst.data(), m.bytes.data(), 30, 20, code, 1), 0);
      single = dst.Contents();
    }
    // The 19 computed rows cannot be split evenly among 2 to 18 threads, so unequal shares are
    // covered. Each team gets a fresh buffer, so a row that is skipped shows the sentinel instead
    // of an earlier result.
    for (const int team : ostrel::test::kTeamSizes) {
      ostrel::test::ScopedThreads threads(team);
      GuardedBuffer dst(30 * 20 * kBytesPerPixel[code]);
      ASSERT_EQ(OslRaw8ImageTransform(dst.data(), m.bytes.data(), 30, 20, code, 1), 0);
      EXPECT_EQ(dst.Contents(), single) << "code " << code << " at " << team << " threads";
    }
  }
}

}  // namespace
