// Bare-buffer exports of both families: statuses in argument order, the
// older family's own codes, the record exports, and bytes equal to the
// main-family twins.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "bayer/color_correction.h"
#include "ostrel/bare_buffer.h"
#include "ostrel/transform_bayer.h"
#include "ostrel/transform_raw8.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

namespace {

using ostrel::test::GuardedBuffer;
using ostrel::test::ScopedThreads;

// One worker: these tests are about statuses and values (the kernels' own
// tests compare team sizes).
class BareBufferTest : public ::testing::Test {
  // The member is built before each test body and destroyed after it, so the worker limit holds
  // for the whole test and the earlier setting comes back afterwards. An argument of 1 also turns
  // forced splitting off, and loops run in their normal grain.
  ScopedThreads one_{1};
};

// The code for a fault in argument n, counted from 1: n = 1 gives 0x88000002 (destination), n = 3
// gives 0x88000004 (the width in the Bayer exports). The pattern, fifth there, gives 0x88000006,
// which the table writes out in full.
constexpr LegacyStatus kLegacyArg(std::uint32_t n) { return 0x88000001u + n; }

// The standard fixes the output of mt19937, so a seed yields the same bytes on every platform and
// a failure can be repeated. Each byte is the low eight bits of one draw.
std::vector<std::uint8_t> RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng());
  return v;
}

// One call of both families on the same arguments.
struct Case {
  // Printed with a failed check; it is what tells the rows apart, since they share the same two
  // EXPECT lines.
  const char* what;
  // Both closures capture the test's locals by reference, so they must run before the test body
  // returns.
  std::function<OslErrorCode()> main;
  std::function<LegacyStatus()> legacy;
  // The two statuses are kept apart because the families differ in what they accept: an odd width
  // can be -7 in one and 0 in the other.
  OslErrorCode mainStatus;
  LegacyStatus legacyStatus;
};

// Shared by every row of the status table and not reset between rows, which is fine because that
// test looks at statuses and not at pixels. 4096 bytes leaves ample room: the largest accepted
// frame there is 8 x 8, or 192 bytes as BGR24.
std::uint8_t dst[4096];
std::uint8_t src[4096];

// Sends the same arguments to both families and compares each status with its own expectation, so
// a change in one family's checks shows even when the other family still agrees with its column.
TEST_F(BareBufferTest, StatusesOfBothFamilies) {
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // A record of a kind no 8-bit conversion takes (kind 3) and one of no kind.
  std::int32_t wrongKind[10] = {3, 1024, 0, 0, 0, 1024, 0, 0, 0, 1024};
  std::int32_t noKind[10] = {0};
  // These point at stack arrays that no create call returned. The converting exports still take
  // such a record if its kind fits (the raw12 bgr48 row expects 0), while the destroy exports must
  // refuse it.
  void* handle16 = wrongKind;
  void* handle0 = noKind;
  std::uint8_t* d = dst;
  const std::uint8_t* s = src;
// Turns one argument list into the two closures of a row. The list keeps its own parentheses, so
// its commas do not split the macro's arguments: BOTH((d, s, 4, 4, 0), Raw8ToBGR) calls
// OslRaw8ToBGR(d, s, 4, 4, 0) and HTX_Raw8ToBGR(d, s, 4, 4, 0).
#define BOTH(call_args, name) [&] { return Osl##name call_args; }, [&] { return HTX_##name call_args; }
  // Every refusal of the main family here is -7, while the older family's code names the argument.
  // Rows with two faults therefore pin the older family's order of checks: a null pointer wins
  // over shift 17, shift 17 wins over pattern 7, and pattern 9 wins over sizes of 0. Neither
  // family is simply the stricter one: odd raw8 widths pass only in the older, and the 8 x 4 cygm
  // 2x2 frame passes only in the main one.
  const Case cases[] = {
      // Bayer: null pointers, pattern, sizes.
      {"raw8 null dst", BOTH((nullptr, s, 4, 4, 0), Raw8ToBGR), -7, kLegacyArg(1)},
      {"raw8 null src", BOTH((d, nullptr, 4, 4, 0), Raw8ToBGR), -7, kLegacyArg(2)},
      {"raw8 pattern 4", BOTH((d, s, 4, 4, 4), Raw8ToBGR), -7, 0x88000006u},
      {"raw8 pattern any", BOTH((d, s, 4, 4, 0xFFFFFFFFu), Raw8ToBGR), 0, 0},
      {"raw8 odd width", BOTH((d, s, 5, 4, 0), Raw8ToBGR), -7, 0},
      {"raw8 odd height", BOTH((d, s, 4, 3, 0), Raw8ToY8), -7, 0},
      {"raw8 width 0", BOTH((d, s, 0, 4, 0), Raw8ToBGR), -7, kLegacyArg(3)},
      {"raw8 width 1", BOTH((d, s, 1, 4, 0), Raw8ToBGR_mono), -7, kLegacyArg(3)},
      {"raw8 height 1", BOTH((d, s, 4, 1, 0), Raw8ToY8), -7, kLegacyArg(4)},
      {"raw8 size before pattern", BOTH((d, s, 0, 0, 9), Raw8ToBGR), -7, 0x88000006u},
      {"raw16 to bgr", BOTH((d, s, 6, 2, 3), Raw16ToBGR), 0, 0},
      {"3x3 odd width", BOTH((d, s, 5, 4, 0), Raw8ToBGR_3x3), -7, kLegacyArg(3)},
      {"3x3", BOTH((d, s, 6, 4, 1), Raw8ToBGR_3x3), 0, 0},
      {"raw12 width 2", BOTH((d, s, 2, 2, 0), Raw12ToBGR), -7, 0},
      {"raw12 width 4", BOTH((d, s, 4, 2, 0), Raw12ToBGR), 0, 0},
      {"raw12 odd width", BOTH((d, s, 5, 2, 0), Raw12ToBGR16), -7, kLegacyArg(3)},
      {"raw12 16 zero height", BOTH((d, s, 4, 0, 0), Raw12ToBGR16), -7, kLegacyArg(4)},
      // Shifted 16-bit exports.
      {"bgr16 shift 17", BOTH((d, s, 4, 2, 0, 17), Raw16ToBGR16), -7, 0x88000007u},
      {"bgr16 shift 16", BOTH((d, s, 4, 2, 0, 16), Raw16ToBGR16), 0, 0},
      {"y16 shift 17", BOTH((d, s, 4, 2, 0, 17), Raw16ToY16), -7, 0x88000007u},
      {"y16 shift before pattern", BOTH((d, s, 4, 2, 7, 17), Raw16ToY16), -7, 0x88000007u},
      {"y16 null before shift", BOTH((nullptr, s, 4, 2, 0, 17), Raw16ToY16), -7, kLegacyArg(1)},
      {"bgr16 cc shift 17 passes", BOTH((d, s, 4, 2, 0, 17, nullptr), Raw16ToBGR16_CC), 0, 0},
      // Records.
      {"cc null record", BOTH((d, s, 4, 2, 0, nullptr), Raw8ToBGR_CC), 0, 0},
      {"cc unsuitable kind", BOTH((d, s, 4, 2, 0, handle16), Raw8ToBGR_CC), -7, 0x88000007u},
      {"cc unknown kind", BOTH((d, s, 4, 2, 0, handle0), Raw8ToY8_CC), -7, 0x88000007u},
      {"cc kind 3 on raw12 bgr24", BOTH((d, s, 4, 2, 0, handle16), Raw12ToBGR_CC), -7, 0x88000007u},
      {"cc kind 3 on raw12 bgr48", BOTH((d, s, 4, 2, 0, handle16), Raw12ToBGR16_CC), 0, 0},
      {"y16 cc unknown kind", BOTH((d, s, 4, 2, 0, 0, handle0), Raw16ToY16_CC), -7, 0x88000007u},
      {"bgr16 cc pattern", BOTH((d, s, 4, 2, 5, 0, handle16), Raw16ToBGR16_CC), -7, 0x88000006u},
      // Chroma-filtered and complementary mosaic.
      {"int yuv422 pattern 4", BOTH((d, s, 4, 4, 4), Raw8ToBGR_IntYUV422), -7, 0x88000006u},
      {"int lcaa odd width", BOTH((d, s, 5, 4, 0), Raw8ToBGR_IntLCAA), -7, kLegacyArg(3)},
      {"int lcaav", BOTH((d, s, 8, 4, 2), Raw8ToBGR_IntLCAAV), 0, 0},
      {"int yuv422 odd height", BOTH((d, s, 4, 3, 0), Raw8ToBGR_IntYUV422), -7, kLegacyArg(4)},
      {"int lcaa odd height", BOTH((d, s, 4, 5, 0), Raw8ToBGR_IntLCAA), -7, kLegacyArg(4)},
      {"int lcaav odd height", BOTH((d, s, 38, 7, 1), Raw8ToBGR_IntLCAAV), -7, kLegacyArg(4)},
      {"cygm bin width 2", BOTH((d, s, 2, 4), IRaw8CYGMToBGR_Bin), -7, kLegacyArg(3)},
      {"cygm bin height 6", BOTH((d, s, 8, 6), IRaw8CYGMToBGR_Bin), -7, kLegacyArg(4)},
      {"cygm bin", BOTH((d, s, 8, 8), IRaw8CYGMToBGR_Bin), 0, 0},
      {"cygm 2x2 height 2", BOTH((d, s, 8, 2), IRaw8CYGMToBGR), -7, kLegacyArg(4)},
      {"cygm 2x2 height 4", BOTH((d, s, 8, 4), IRaw8CYGMToBGR), 0, kLegacyArg(4)},
      {"cygm 2x2", BOTH((d, s, 8, 8), IRaw8CYGMToBGR), 0, 0},
      {"cygm 3x3 height 4", BOTH((d, s, 8, 4), IRaw8CYGMToBGR_3x3), -7, 0},
      {"cygm 3x3", BOTH((d, s, 8, 8), IRaw8CYGMToBGR_3x3), 0, 0},
      {"cygm mono mode 127", BOTH((d, s, 8, 8, 127), IRaw8CYGMToMono), -7, 0x88000006u},
      {"cygm mono", BOTH((d, s, 8, 8, 131), IRaw8CYGMToMono), 0, 0},
      // 12Packed unpackers.
      {"unpack 8 odd width", BOTH((d, s, 3, 2), Packed12BitTo8Bit), -7, 0},
      {"unpack 16 odd width", BOTH((d, s, 5, 1), Packed12BitTo16Bit), -7, 0},
      {"unpack 16 null src", BOTH((d, nullptr, 4, 1), Packed12BitTo16Bit), -7, kLegacyArg(2)},
      // Pixel counts.
      {"y16 to y8 n 0", BOTH((d, s, 0), Y16ToY8), 0, 0},
      {"y16 to bgr n 0", BOTH((d, s, 0), Y16ToBGR), -7, 0},
      {"mmx n 12", BOTH((d, s, 12), Y16ToY8_MMX), -7, kLegacyArg(3)},
      {"mmx n 16", BOTH((d, s, 16), Y16ToY8_MMX), 0, 0},
      {"yuv422 odd", BOTH((d, s, 5), YUV422ToBGR), -7, 0},
      {"yuv411 n 6", BOTH((d, s, 6), YUV411ToBGR), -7, 0},
      {"yuv411 n 8", BOTH((d, s, 8), YUV411ToBGR), 0, 0},
      {"yuv444 n 0", BOTH((d, s, 0), YUV444ToBGR), -7, 0},
      {"y8 null src", BOTH((d, nullptr, 4), Y8ToBGR), -7, kLegacyArg(2)},
      {"rgb8 n 0", BOTH((d, s, 0), RGB8ToBGR), 0, 0},
      {"rgb8 y8", BOTH((d, s, 7), RGB8ToY8), 0, 0},
      {"y16 ex byte order 2", BOTH((d, s, 4, 2, 0, 8), Y16ToBGREx), -7, 0x88000005u},
      {"y16 ex alignment 2", BOTH((d, s, 4, 0, 2, 8), Y16ToY8Ex), -7, 0x88000006u},
      {"y16 ex bits 17", BOTH((d, s, 4, 0, 1, 17), Y16ToY8Ex), -7, 0x88000007u},
      {"y16 ex n 0", BOTH((d, s, 0, 1, 1, 12), Y16ToBGREx), -7, 0},
      // Record exports.
      {"create null matrix", BOTH((nullptr, &handle0), CreateColorCorrectionMatrix_Int8), -7,
       kLegacyArg(1)},
      {"create null out", BOTH((identity, nullptr), CreateColorCorrectionMatrix_Int16), -7,
       kLegacyArg(2)},
      {"destroy null", BOTH((nullptr), DestroyColorCorrection), -7, kLegacyArg(1)},
      {"destroy caller memory", BOTH((handle16), DestroyColorCorrection), -7, kLegacyArg(1)},
  };
#undef BOTH
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, so one run reports
  // every row that differs.
  for (const Case& c : cases) {
    EXPECT_EQ(c.main(), c.mainStatus) << c.what;
    EXPECT_EQ(c.legacy(), c.legacyStatus) << c.what;
  }
  EXPECT_EQ(wrongKind[0], 3);  // caller memory untouched by the destroy calls
}

// The status alone would not show a conversion that wrote some pixels before it looked at the
// record, so the destination is compared with a snapshot taken before the call.
TEST_F(BareBufferTest, RefusedRecordLeavesTheDestinationUntouched) {
  std::int32_t wrongKind[10] = {3, 1024, 0, 0, 0, 1024, 0, 0, 0, 1024};
  const auto source = RandomBytes(8 * 4, 1);
  GuardedBuffer out(8 * 4 * 3);
  const auto before = out.Contents();
  EXPECT_EQ(HTX_Raw8ToBGR_CC(out.data(), source.data(), 8, 4, 0, wrongKind), 0x88000007u);
  EXPECT_EQ(out.Contents(), before);
}

// Kinds 8 and 9 define no correction: every _CC export of both families
// refuses them and writes nothing; destroying such a record still works.
TEST_F(BareBufferTest, KindsEightAndNineAreRefusedByEveryCCExport) {
  using Call = std::function<std::int64_t(std::uint8_t*, const std::uint8_t*, void*)>;
  // Gives all exports one signature. The 64-bit result holds both -7 and 0x88000007 unchanged,
  // where a signed 32-bit one would turn the second into a negative number. The CC16 rows differ
  // in passing an extra shift of 0 ahead of the record.
  const struct {
    const char* what;
    Call main, legacy;
    // Output bytes per pixel. The guarded buffers are sized exactly from it, so a wrong value here
    // would show up as a damaged guard or as an overrun.
    std::size_t outBytes;
  } exports[] = {
#define CC(name, bpp)                                                                     \
  {#name, [](std::uint8_t* d, const std::uint8_t* s, void* r) { return std::int64_t{Osl##name(d, s, 8, 4, 0, r)}; }, \
   [](std::uint8_t* d, const std::uint8_t* s, void* r) { return std::int64_t{HTX_##name(d, s, 8, 4, 0, r)}; }, bpp}
#define CC16(name, bpp)                                                                   \
  {#name, [](std::uint8_t* d, const std::uint8_t* s, void* r) { return std::int64_t{Osl##name(d, s, 8, 4, 0, 0, r)}; }, \
   [](std::uint8_t* d, const std::uint8_t* s, void* r) { return std::int64_t{HTX_##name(d, s, 8, 4, 0, 0, r)}; }, bpp}
      CC(Raw8ToBGR_CC, 3),     CC(Raw8ToY8_CC, 1),        CC(Raw12ToBGR_CC, 3),
      CC(Raw12ToBGR16_CC, 6),  CC16(Raw16ToBGR16_CC, 6),  CC16(Raw16ToY16_CC, 2),
#undef CC
#undef CC16
  };
  // Two bytes per pixel suits the widest source, Raw16 with 64 bytes for 8 x 4; the 12-bit exports
  // need 48 of them and the 8-bit ones 32.
  const auto source = RandomBytes(8 * 4 * 2, 7);
  for (const std::int32_t kind : {8, 9}) {
    // The nine values after the kind form an identity matrix, with 1024 standing for 1.0, so the
    // kind is the one thing in the record that can cause the refusal.
    std::int32_t record[13] = {kind, 1024, 0, 0, 0, 1024, 0, 0, 0, 1024, 0, 0, 0};
    for (const auto& e : exports) {
      // Each family gets a fresh buffer, so bytes written by one cannot be blamed on the other or
      // hidden by it.
      GuardedBuffer main(8 * 4 * e.outBytes), legacy(8 * 4 * e.outBytes);
      EXPECT_EQ(e.main(main.data(), source.data(), record), -7) << e.what << " kind " << kind;
      EXPECT_EQ(e.legacy(legacy.data(), source.data(), record), 0x88000007) << e.what << " kind " << kind;
      // 0xA5 is GuardedBuffer's default sentinel; changing that default means changing these
      // comparisons too.
      EXPECT_EQ(main.Contents(), std::vector<std::uint8_t>(main.size(), 0xA5)) << e.what;
      EXPECT_EQ(legacy.Contents(), std::vector<std::uint8_t>(legacy.size(), 0xA5)) << e.what;
      EXPECT_TRUE(main.GuardsIntact() && legacy.GuardsIntact()) << e.what;
    }
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    OslColorCorrectionHandle registered = nullptr, legacyRegistered = nullptr;
    // ASSERT is needed here, because the memcpy calls below write through the returned handles and
    // would crash on a null one.
    ASSERT_EQ(OslCreateColorCorrectionMatrix_Int8(identity, &registered), 0);
    ASSERT_EQ(HTX_CreateColorCorrectionMatrix_Int16(identity, &legacyRegistered), 0u);
    // The kind is the record's first 32-bit field, so overwriting four bytes changes it and leaves
    // the coefficients alone.
    std::memcpy(registered, &kind, 4);
    std::memcpy(legacyRegistered, &kind, 4);
    // Kinds 8 and 9 are still destroyed with status 0, unlike kind 10, for which the lifecycle
    // test expects an error code.
    EXPECT_EQ(OslDestroyColorCorrection(registered), 0) << kind;
    EXPECT_EQ(HTX_DestroyColorCorrection(legacyRegistered), 0u) << kind;
  }
}

// Coefficients whose sums leave 16 or 32 bits saturate rather than wrap:
// bright stays bright (and a large negative coefficient gives 0).
TEST_F(BareBufferTest, CCExportsSaturateLargeCoefficients) {
  // 8-bit Bayer, pattern 0, every red site 255, the rest 0: every pixel's
  // cell holds one red 255; q0 = 133120 gives 33150 (past 16 bits).
  std::vector<std::uint8_t> red(8 * 4, 0);
  for (std::size_t y = 0; y < 4; y += 2)
    for (std::size_t x = 0; x < 8; x += 2) red[y * 8 + x] = 255;
  // 130 * 1024 = 133120, and 133120 * 255 / 1024 = 33150. Kept in a signed 16-bit lane that would
  // wrap to -32386 and clamp to 0, so a wrapping kernel would turn the brightest red black instead
  // of giving 255.
  const float boost[9] = {130, 0, 0, 0, 1, 0, 0, 0, 1};
  OslColorCorrectionHandle int8 = nullptr;
  ASSERT_EQ(OslCreateColorCorrectionMatrix_Int8(boost, &int8), 0);
  GuardedBuffer a(8 * 4 * 3), b(8 * 4 * 3);
  EXPECT_EQ(OslRaw8ToBGR_CC(a.data(), red.data(), 8, 4, 0, int8), 0);
  EXPECT_EQ(HTX_Raw8ToBGR_CC(b.data(), red.data(), 8, 4, 0, int8), 0u);
  // Pixels are stored blue, green, red, so offset 2 holds the boosted channel. The other two rows
  // of the matrix are identity and their sites are 0, which must stay 0.
  for (std::size_t px = 0; px < 8 * 4; ++px) {
    EXPECT_EQ(a[3 * px + 2], 255) << px;
    EXPECT_EQ(a[3 * px + 1], 0) << px;
    EXPECT_EQ(a[3 * px], 0) << px;
  }
  EXPECT_EQ(a.Contents(), b.Contents());
  EXPECT_EQ(OslDestroyColorCorrection(int8), 0);

  // 16-bit big-endian Bayer, all 0xFFFF: m0 = +-70000 makes the red sum
  // about +-4.7e12.
  const std::vector<std::uint8_t> white(8 * 4 * 2, 0xFF);
  // 70000 * 1024 * 65535 is far beyond 32 bits. Both signs are tried because they must clamp to
  // opposite ends, 65535 and 0, and a wrapped sum could land on either side.
  for (const float m0 : {70000.0f, -70000.0f}) {
    const float m[9] = {m0, 0, 0, 0, 1, 0, 0, 0, 1};
    OslColorCorrectionHandle int16 = nullptr;
    ASSERT_EQ(HTX_CreateColorCorrectionMatrix_Int16(m, &int16), 0u);
    GuardedBuffer c(8 * 4 * 6), d(8 * 4 * 6);
    EXPECT_EQ(OslRaw16ToBGR16_CC(c.data(), white.data(), 8, 4, 0, 0, int16), 0);
    EXPECT_EQ(HTX_Raw16ToBGR16_CC(d.data(), white.data(), 8, 4, 0, 0, int16), 0u);
    const std::uint32_t r = m0 > 0 ? 65535 : 0;
    for (std::size_t px = 0; px < 8 * 4; ++px) {
      // The output words are little-endian in blue, green, red order, so red sits in bytes 4 and
      // 5. Green and blue have unit coefficients and stay at 65535 whatever m0 is.
      EXPECT_EQ(c[6 * px + 4] | (c[6 * px + 5] << 8), r) << m0 << " " << px;
      EXPECT_EQ(c[6 * px + 2] | (c[6 * px + 3] << 8), 65535u) << px;
      EXPECT_EQ(c[6 * px] | (c[6 * px + 1] << 8), 65535u) << px;
    }
    EXPECT_EQ(c.Contents(), d.Contents());
    EXPECT_EQ(HTX_DestroyColorCorrection(int16), 0u);
  }
}

// Records are created in one family and used and destroyed in the other, which works only if both
// share one record layout and one registry.
TEST_F(BareBufferTest, RecordLifecycleThroughBothFamilies) {
  const float matrix[9] = {1.5f, -0.25f, -0.25f, 0, 1, 0, 0.299f, 0, 1};
  OslColorCorrectionHandle main8 = nullptr, legacy16 = nullptr;
  ASSERT_EQ(OslCreateColorCorrectionMatrix_Int8(matrix, &main8), 0);
  ASSERT_EQ(HTX_CreateColorCorrectionMatrix_Int16(matrix, &legacy16), 0u);
  ASSERT_NE(main8, nullptr);
  ASSERT_NE(legacy16, nullptr);
  std::int32_t fields[10];
  // Copies the first 40 bytes: the kind, then the nine coefficients row by row. Matrix element i
  // is therefore at fields[i + 1].
  std::memcpy(fields, main8, sizeof fields);
  EXPECT_EQ(fields[0], 2);
  // Coefficients are stored times 1024: 1.5 becomes 1536 and -0.25 becomes -256. Below, 0.299
  // gives 306.176 and is kept as 306.
  EXPECT_EQ(fields[1], 1536);
  EXPECT_EQ(fields[2], -256);
  EXPECT_EQ(fields[7], 306);
  std::memcpy(fields, legacy16, sizeof fields);
  EXPECT_EQ(fields[0], 3);

  // Each record converts where its kind fits and is refused elsewhere.
  const auto source = RandomBytes(8 * 4 * 2, 2);
  std::vector<std::uint8_t> out(8 * 4 * 6);
  EXPECT_EQ(OslRaw8ToBGR_CC(out.data(), source.data(), 8, 4, 2, main8), 0);
  // A kind 2 record, made by the Int8 create call, does not fit 16-bit output, just as the kind 3
  // record is refused by the 8-bit export two lines down.
  EXPECT_EQ(OslRaw16ToBGR16_CC(out.data(), source.data(), 8, 4, 2, 4, main8), -7);
  EXPECT_EQ(HTX_Raw16ToY16_CC(out.data(), source.data(), 8, 4, 2, 4, legacy16), 0u);
  EXPECT_EQ(HTX_Raw8ToY8_CC(out.data(), source.data(), 8, 4, 2, legacy16), 0x88000007u);

  EXPECT_EQ(HTX_DestroyColorCorrection(main8), 0u);
  // The handle is stale after the first destroy. A second call must report it as a bad first
  // argument, the same code that memory owned by the caller gets, and must not free it again.
  EXPECT_EQ(HTX_DestroyColorCorrection(main8), 0x88000002u);
  EXPECT_EQ(OslDestroyColorCorrection(legacy16), 0);
  EXPECT_EQ(OslDestroyColorCorrection(legacy16), -7);

  // A registered record whose kind was overwritten is reported, and still
  // freed (the sanitizer build's leak checker sees it if not).
  OslColorCorrectionHandle spoiled = nullptr;
  ASSERT_EQ(OslCreateColorCorrectionMatrix_Int8(matrix, &spoiled), 0);
  // Kind 10 is outside what destroy accepts without complaint, and it yields a code of its own,
  // 0x8800001E, distinct from the one for an unknown handle.
  const std::int32_t bad = 10;
  std::memcpy(spoiled, &bad, 4);
  EXPECT_EQ(HTX_DestroyColorCorrection(spoiled), 0x8800001Eu);
  // The error status does not mean the record survived: it has left the registry, so a caller must
  // not retry the destroy.
  EXPECT_FALSE(ostrel::bayer::IsRegisteredColorCorrection(
      static_cast<const ostrel::bayer::ColorCorrectionRecord*>(spoiled)));
}

// The bare-buffer exports write what their main-family twins write.
TEST_F(BareBufferTest, BytesEqualTheMainFamilyTwins) {
  // Both sizes are even because the main family refuses odd ones.
  const std::uint32_t w = 10, h = 6;
  const auto raw8 = RandomBytes(w * h, 3);
  // Two 12-bit samples share three bytes, so a row of 10 pixels takes 15 bytes and the frame 90.
  const auto raw12 = RandomBytes(w / 2 * 3 * h, 4);
  for (std::uint32_t pattern = 0; pattern < 4; ++pattern) {
    // Sized for the largest output, six bytes per pixel, and compared whole. The smaller formats
    // leave older bytes behind them, so twin and a must go through the same sequence of writes:
    // after the MONO8 step both still hold the BGR24 bytes past the first 60. Reordering or
    // dropping a step for one of them would break the comparison.
    std::vector<std::uint8_t> twin(w * h * 6), a(w * h * 6), b(w * h * 6);
    ASSERT_EQ(OslRaw8ImageTransform(twin.data(), raw8.data(), w, h, BGR24, pattern), 0);
    ASSERT_EQ(OslRaw8ToBGR(a.data(), raw8.data(), w, h, pattern), 0);
    // A null record means no correction, so the _CC export must give the same bytes as the plain
    // one.
    ASSERT_EQ(HTX_Raw8ToBGR_CC(b.data(), raw8.data(), w, h, pattern, nullptr), 0u);
    EXPECT_EQ(a, twin) << pattern;
    EXPECT_EQ(b, twin) << pattern;

    ASSERT_EQ(OslRaw8ImageTransform(twin.data(), raw8.data(), w, h, MONO8, pattern), 0);
    ASSERT_EQ(HTX_Raw8ToY8(a.data(), raw8.data(), w, h, pattern), 0u);
    EXPECT_EQ(a, twin) << pattern;

    ASSERT_EQ(OslRaw12ImageTransform(twin.data(), raw12.data(), w, h, BGR12, pattern, 12), 0);
    ASSERT_EQ(OslRaw12ToBGR16(a.data(), raw12.data(), w, h, pattern), 0);
    ASSERT_EQ(HTX_Raw12ToBGR16_CC(b.data(), raw12.data(), w, h, pattern, nullptr), 0u);
    EXPECT_EQ(a, twin) << pattern;
    EXPECT_EQ(b, twin) << pattern;

    ASSERT_EQ(OslRaw12ImageTransform(twin.data(), raw12.data(), w, h, BGR24, pattern, 12), 0);
    ASSERT_EQ(HTX_Raw12ToBGR(a.data(), raw12.data(), w, h, pattern), 0u);
    EXPECT_EQ(a, twin) << pattern;
  }
}

// Worked bytes of the shifted 16-bit exports through both families.
TEST_F(BareBufferTest, Raw16ExportsShiftBigEndianSamples) {
  // Every sample is 0x1234, so averaging and luma weighting cannot change the value and the
  // pattern does not matter; only the byte order and the shift are under test.
  std::vector<std::uint8_t> source(4 * 2 * 2);
  for (std::size_t i = 0; i < source.size(); i += 2) {
    source[i] = 0x12;
    source[i + 1] = 0x34;
  }
  GuardedBuffer mono(4 * 2 * 2), bgr(4 * 2 * 6);
  EXPECT_EQ(OslRaw16ToY16(mono.data(), source.data(), 4, 2, 1, 4), 0);
  EXPECT_EQ(HTX_Raw16ToBGR16(bgr.data(), source.data(), 4, 2, 1, 4), 0u);
  for (std::size_t i = 0; i < mono.size(); i += 2) {
    // 0x1234 >> 4 = 0x0123, written low byte first as 23 01. Reading the source low byte first
    // would give 0x3412 >> 4 = 0x0341 instead.
    EXPECT_EQ(mono[i], 0x23);
    EXPECT_EQ(mono[i + 1], 0x01);
  }
  for (std::size_t i = 0; i < bgr.size(); i += 2) {
    EXPECT_EQ(bgr[i], 0x23);
    EXPECT_EQ(bgr[i + 1], 0x01);
  }
  EXPECT_TRUE(mono.GuardsIntact());
  EXPECT_TRUE(bgr.GuardsIntact());
}

TEST_F(BareBufferTest, Packed12UnpackersWorkedBytes) {
  // The middle byte 0xC1 carries both low nibbles: its low half 1 completes 0xAB, its high half C
  // completes 0x23.
  const std::uint8_t group[3] = {0xAB, 0xC1, 0x23};  // samples 0xAB1 and 0x23C
  GuardedBuffer bytes(2), words(4);
  ASSERT_EQ(OslPacked12BitTo8Bit(bytes.data(), group, 2, 1), 0);
  ASSERT_EQ(HTX_Packed12BitTo16Bit(words.data(), group, 2, 1), 0u);
  // The 8-bit form drops the low nibble of each sample.
  EXPECT_EQ(bytes.Contents(), (std::vector<std::uint8_t>{0xAB, 0x23}));
  // The 16-bit form moves each sample up four bits and writes the high byte first: 0xAB1 becomes
  // 0xAB10, stored as AB 10. This is the opposite byte order to the Raw16 exports' output.
  EXPECT_EQ(words.Contents(), (std::vector<std::uint8_t>{0xAB, 0x10, 0x23, 0xC0}));
  EXPECT_TRUE(bytes.GuardsIntact());
  EXPECT_TRUE(words.GuardsIntact());
}

// The older family converts odd Bayer widths, each pixel from its own cell.
TEST_F(BareBufferTest, OlderFamilyOddWidthStaysInsideTheBuffers) {
  // Both sizes are odd. Column 6 has no right-hand neighbour and row 2 has none below, so a kernel
  // that built a cell there would leave the source.
  const std::uint32_t w = 7, h = 3;
  const auto raw8 = RandomBytes(w * h, 5);
  GuardedBuffer out(w * h * 3);
  ASSERT_EQ(HTX_Raw8ToBGR(out.data(), raw8.data(), w, h, 0), 0u);
  EXPECT_TRUE(out.GuardsIntact());
  // Pixel 5 (odd column, pattern 0): red at (6, 0), blue at (5, 1).
  EXPECT_EQ(out[5 * 3 + 2], raw8[6]);
  // Index w + 5 = 12 is column 5 of row 1. Offset 0 of the pixel is its blue byte.
  EXPECT_EQ(out[5 * 3 + 0], raw8[w + 5]);
  // Pixel 6 repeats pixel 5.
  EXPECT_EQ(std::vector<std::uint8_t>(out.data() + 15, out.data() + 18),
            std::vector<std::uint8_t>(out.data() + 18, out.data() + 21));
  // Repeats the bounds check for 16-bit samples; 7 x 3 at two bytes makes 42 bytes on both sides,
  // and the values themselves are not compared.
  GuardedBuffer words(w * h * 2);
  const auto raw16 = RandomBytes(w * h * 2, 6);
  ASSERT_EQ(HTX_Raw16ToY16(words.data(), raw16.data(), w, h, 2, 3), 0u);
  EXPECT_TRUE(words.GuardsIntact());
}

}  // namespace
