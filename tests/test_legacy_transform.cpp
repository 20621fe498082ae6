// Per-source-format transforms of the older family: statuses, the codes each
// serves, and bytes equal to the main-family twins.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "ostrel/legacy_transform.h"
#include "ostrel/transform_bayer.h"
#include "ostrel/transform_chroma.h"
#include "ostrel/transform_cygm.h"
#include "ostrel/transform_ex.h"
#include "ostrel/transform_mono.h"
#include "ostrel/transform_raw8.h"
#include "ostrel/transform_rgb_yuv.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

namespace {

using ostrel::test::GuardedBuffer;
using ostrel::test::ScopedThreads;

// Exercises the HTX_ transforms in three ways: by the exact status each returns, by comparing
// their output with the Osl functions that take the same input, and by small worked inputs whose
// result is known. The status tests share two static buffers and look only at return values. The
// byte tests fill a pair of vectors alike, run one family into each and compare the whole vectors.
// The tests for odd heights, 10-bit packing and word copies write into guarded buffers, so a write
// past the end shows up as well. Every test runs on the fixture below.
class LegacyTransformTest : public ::testing::Test {
  // Held as a member so that the single-thread setting spans the whole test body and ends with the
  // fixture object.
  ScopedThreads one_{1};
};

// Keeps the low byte of each generator output. A fixed seed gives the same bytes on every run, so
// a failing comparison can be repeated.
std::vector<std::uint8_t> RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng());
  return v;
}

// Static storage, so both start zeroed. The status tests pass them to every call, so 8192 bytes
// must cover the largest case; the biggest images there are 8 by 8 pixels. Contents are never
// checked here, and one case writes over what the previous one left.
std::uint8_t dst[8192];
std::uint8_t src[8192];

// Pins which check answers first as well as which codes are served. A null source is reported
// before a bad pattern, and a bad pattern before an unknown code: pattern 7 with code 99 gives
// 0x88000006, not 0x88000012.
TEST_F(LegacyTransformTest, Statuses) {
  std::uint8_t* d = dst;
  const std::uint8_t* s = src;
  // The accepted baseline: 12-bit samples with alignment 1 and byte order 0. The two structures
  // after it each change one field to 2, so a refusal can only come from that field.
  SampleInfo16 info12{0, 1, 12, 0, 0};
  SampleInfo16 badAlignment{0, 2, 12, 0, 0};
  SampleInfo16 badOrder{0, 1, 12, 2, 0};
  // Low digits of the expected values tell the refusals apart: 2 null destination, 3 null source,
  // 4 width, 5 height, 6 pattern, 7 null info, 0x12 a code or sample description that is not
  // served. Two rows look odd but are intended results: YUV422 output from raw8 accepts pattern
  // 0xFFFFFFFF, and the Y16 Ex call accepts a null info while the Raw16 one refuses it.
  const struct {
    const char* what;
    // The transforms have different parameter lists, so each call is wrapped in a lambda without
    // arguments. Nothing runs until the loop after the table invokes it.
    std::function<LegacyStatus()> call;
    LegacyStatus expected;
  } cases[] = {
      {"rgb8 null dst", [&] { return HTX_RGB8ImageTransform(nullptr, s, 4, BGR24); }, 0x88000002u},
      {"rgb8 null src", [&] { return HTX_RGB8ImageTransform(d, nullptr, 4, BGR24); }, 0x88000003u},
      {"rgb8 code 6", [&] { return HTX_RGB8ImageTransform(d, s, 4, YUV422); }, 0x88000012u},
      {"rgb8 copy", [&] { return HTX_RGB8ImageTransform(d, s, 4, RGB24); }, 0u},
      {"rgba8 code 7", [&] { return HTX_RGBA8ImageTransform(d, s, 4, MONO16); }, 0x88000012u},
      {"yuv422 odd count", [&] { return HTX_YUV422ImageTransform(d, s, 5, BGR24); }, 0u},
      {"yuv411 count 0", [&] { return HTX_YUV411ImageTransform(d, s, 0, MONO8); }, 0u},
      {"y8 code 6", [&] { return HTX_Y8ImageTransform(d, s, 4, YUV422); }, 0u},
      {"y8 code 7", [&] { return HTX_Y8ImageTransform(d, s, 4, MONO16); }, 0x88000012u},
      {"y16 code 5", [&] { return HTX_Y16ImageTransform(d, s, 4, MONO8_REC709); }, 0u},
      {"y16 code 7", [&] { return HTX_Y16ImageTransform(d, s, 4, MONO16); }, 0x88000012u},
      {"y16ex null info", [&] { return HTX_Y16ImageTransformEx(d, s, 4, BGR48, nullptr); }, 0u},
      {"y16ex byte order 2", [&] { return HTX_Y16ImageTransformEx(d, s, 4, MONO8, &badOrder); }, 0x88000012u},
      {"y16ex alignment 2", [&] { return HTX_Y16ImageTransformEx(d, s, 4, MONO8, &badAlignment); }, 0x88000012u},
      {"y16ex code 10", [&] { return HTX_Y16ImageTransformEx(d, s, 4, RGB48, &info12); }, 0x88000012u},
      {"raw8 pattern 4", [&] { return HTX_Raw8ImageTransform(d, s, 4, 4, BGR24, 4); }, 0x88000006u},
      {"raw8 null before pattern", [&] { return HTX_Raw8ImageTransform(d, nullptr, 4, 4, BGR24, 4); }, 0x88000003u},
      {"raw8 pattern before code", [&] { return HTX_Raw8ImageTransform(d, s, 4, 4, 99, 7); }, 0x88000006u},
      {"raw8 code 9", [&] { return HTX_Raw8ImageTransform(d, s, 4, 4, BGR48, 0); }, 0x88000012u},
      {"raw8 yuv422", [&] { return HTX_Raw8ImageTransform(d, s, 4, 4, YUV422, 0xFFFFFFFFu); }, 0u},
      {"raw8 width 0", [&] { return HTX_Raw8ImageTransform(d, s, 0, 4, BGR24, 0); }, 0x88000004u},
      {"raw8 odd width", [&] { return HTX_Raw8ImageTransform(d, s, 5, 4, BGR24, 0); }, 0x88000004u},
      {"raw8 height 1", [&] { return HTX_Raw8ImageTransform(d, s, 4, 1, BGR24, 0); }, 0x88000005u},
      {"raw8 odd height", [&] { return HTX_Raw8ImageTransform(d, s, 4, 3, BGR24, 0); }, 0u},
      {"3x3 code 6", [&] { return HTX_Raw8ImageTransform_3x3(d, s, 6, 4, YUV422, 0); }, 0x88000012u},
      {"3x3 mono16", [&] { return HTX_Raw8ImageTransform_3x3(d, s, 6, 4, MONO16, 0); }, 0u},
      {"raw16 code 7", [&] { return HTX_Raw16ImageTransform(d, s, 4, 2, MONO16, 0); }, 0x88000012u},
      {"raw16 code 5", [&] { return HTX_Raw16ImageTransform(d, s, 4, 2, MONO8_REC709, 1); }, 0u},
      {"raw12 code 13", [&] { return HTX_Raw12ImageTransform(d, s, 4, 2, MONO12_REC601, 0); }, 0x88000012u},
      {"raw10p code 7", [&] { return HTX_Raw10pImageTransform(d, s, 4, 2, MONO16, 0); }, 0u},
      {"raw12p code 8", [&] { return HTX_Raw12pImageTransform(d, s, 4, 2, MONO16_REC709, 0); }, 0u},
      {"raw12p code 9", [&] { return HTX_Raw12pImageTransform(d, s, 4, 2, BGR48, 0); }, 0x88000012u},
      {"int yuv422 pattern 4", [&] { return HTX_Raw8ImageTransform_IntYUV422(d, s, 4, 4, BGR24, 4); }, 0x88000006u},
      {"int lcaa code 6", [&] { return HTX_Raw8ImageTransform_IntLCAA(d, s, 4, 4, YUV422, 0); }, 0x88000012u},
      {"int lcaav mono16", [&] { return HTX_Raw8ImageTransform_IntLCAAV(d, s, 4, 4, MONO16, 0); }, 0u},
      {"cygm bin code 6", [&] { return HTX_IRaw8CYGMImageTransform_Bin(d, s, 8, 8, YUV422); }, 0u},
      {"cygm bin code 7", [&] { return HTX_IRaw8CYGMImageTransform_Bin(d, s, 8, 8, MONO16); }, 0x88000012u},
      {"cygm bin width 2", [&] { return HTX_IRaw8CYGMImageTransform_Bin(d, s, 2, 8, MONO8); }, 0x88000004u},
      {"cygm height 6", [&] { return HTX_IRaw8CYGMImageTransform(d, s, 8, 6, MONO8); }, 0x88000005u},
      {"cygm 3x3 code 6", [&] { return HTX_IRaw8CYGMImageTransform_3x3(d, s, 8, 8, YUV422); }, 0x88000012u},
      {"cygm 3x3 null src", [&] { return HTX_IRaw8CYGMImageTransform_3x3(d, nullptr, 8, 8, MONO8); }, 0x88000003u},
      {"raw16ex null info", [&] { return HTX_Raw16ImageTransformEx(d, s, 4, 2, MONO8, nullptr); }, 0x88000007u},
      {"raw16ex mono16 at 12 bits", [&] { return HTX_Raw16ImageTransformEx(d, s, 4, 2, MONO16, &info12); }, 0u},
      {"raw16ex byte order 2", [&] { return HTX_Raw16ImageTransformEx(d, s, 4, 2, MONO8, &badOrder); }, 0x88000012u},
      {"raw16ex alignment 2", [&] { return HTX_Raw16ImageTransformEx(d, s, 4, 2, MONO8, &badAlignment); }, 0x88000012u},
      {"raw16ex code 17", [&] { return HTX_Raw16ImageTransformEx(d, s, 4, 2, BGR10, &info12); }, 0x88000012u},
  };
  // EXPECT rather than ASSERT, so one wrong status does not hide the rows after it; the label
  // names the row.
  for (const auto& c : cases) EXPECT_EQ(c.call(), c.expected) << c.what;
  // The main-family twins differ where the older family serves more.
  EXPECT_EQ(OslRaw16ImageTransformEx(d, s, 4, 2, MONO16, &info12), -17);
  // The table above expects 0 for the same image and code through the HTX_ call. The Osl function
  // also takes the bit depth, here 10, as a last argument.
  EXPECT_EQ(OslRaw10pImageTransform(d, s, 4, 2, MONO16, 0, 10), -17);
}

// Each pair uses the same source, size, code and pattern, so a difference can only come from the
// transform. Patterns 0 to 3 are all used, spread over the different functions.
TEST_F(LegacyTransformTest, BytesEqualTheMainFamilyTwins) {
  // 12 by 6 is 72 pixels, which suits every format: 72 bytes split into 24 RGB8 pixels or 36
  // YUV422 pixels, the width is even for packed pairs, and the height is even for the
  // chroma-filtered transforms.
  const std::uint32_t w = 12, h = 6;
  const auto raw8 = RandomBytes(w * h, 7);
  const auto raw16 = RandomBytes(w * h * 2, 8);
  // Two 12-bit samples share three bytes, so a row of 12 takes 12 / 2 * 3 = 18 bytes and six rows
  // take 108.
  const auto raw12 = RandomBytes(w / 2 * 3 * h, 9);
  // The set of transforms shrinks as the code rises: raw8 runs for codes 0 to 8, 3x3 skips code 6,
  // and the remaining four pairs run only for codes 0 to 5. The two continue statements rely on
  // that order, so a new pair belongs after the last skip that applies to it.
  for (std::uint32_t code = 0; code <= MONO16_REC709; ++code) {
    // Both vectors start with the same fill, so bytes that neither family writes compare equal and
    // a byte written by only one of them shows up. They are not refilled between pairs: after one
    // mismatch, later comparisons for the same code may fail too.
    std::vector<std::uint8_t> twin(w * h * 8, 0x11), legacy(w * h * 8, 0x11);
    ASSERT_EQ(OslRaw8ImageTransform(twin.data(), raw8.data(), w, h, code, 2), 0) << code;
    ASSERT_EQ(HTX_Raw8ImageTransform(legacy.data(), raw8.data(), w, h, code, 2), 0u) << code;
    EXPECT_EQ(legacy, twin) << code;
    // The 3x3 transform answers YUV422 with 0x88000012, which would stop the test at the ASSERT.
    if (code == YUV422) continue;
    ASSERT_EQ(OslRaw8ImageTransform_3x3(twin.data(), raw8.data(), w, h, code, 1), 0) << code;
    ASSERT_EQ(HTX_Raw8ImageTransform_3x3(legacy.data(), raw8.data(), w, h, code, 1), 0u) << code;
    EXPECT_EQ(legacy, twin) << code;
    // Leaves out the 16-bit mono codes 7 and 8; Raw16 refuses code 7, as the status table shows.
    if (code > MONO8_REC709) continue;
    ASSERT_EQ(OslRaw16ImageTransform(twin.data(), raw16.data(), w, h, code, 3), 0) << code;
    ASSERT_EQ(HTX_Raw16ImageTransform(legacy.data(), raw16.data(), w, h, code, 3), 0u) << code;
    EXPECT_EQ(legacy, twin) << code;
    // The Osl call is told the depth, 12, while the HTX_ call has no such argument; equal bytes
    // show that it works at that depth.
    ASSERT_EQ(OslRaw12ImageTransform(twin.data(), raw12.data(), w, h, code, 0, 12), 0) << code;
    ASSERT_EQ(HTX_Raw12ImageTransform(legacy.data(), raw12.data(), w, h, code, 0), 0u) << code;
    EXPECT_EQ(legacy, twin) << code;
    // The raw8 bytes are reused as RGB triples, and the third argument counts pixels: 72 / 3 = 24.
    ASSERT_EQ(OslRGB8ImageTransform(twin.data(), raw8.data(), w * h / 3, code), 0) << code;
    ASSERT_EQ(HTX_RGB8ImageTransform(legacy.data(), raw8.data(), w * h / 3, code), 0u) << code;
    EXPECT_EQ(legacy, twin) << code;
    ASSERT_EQ(OslYUV422ImageTransform(twin.data(), raw8.data(), w * h / 2, code), 0) << code;
    ASSERT_EQ(HTX_YUV422ImageTransform(legacy.data(), raw8.data(), w * h / 2, code), 0u) << code;
    EXPECT_EQ(legacy, twin) << code;
  }
  // A separate loop because these transforms have other limits. The CYGM one serves YUV422 but
  // refuses a height of 6, so it reads only the first four rows of the source.
  for (std::uint32_t code = 0; code <= YUV422; ++code) {
    std::vector<std::uint8_t> twin(w * h * 4, 0x22), legacy(w * h * 4, 0x22);
    ASSERT_EQ(OslIRaw8CYGMImageTransform(twin.data(), raw8.data(), w, 4, code), 0) << code;
    ASSERT_EQ(HTX_IRaw8CYGMImageTransform(legacy.data(), raw8.data(), w, 4, code), 0u) << code;
    EXPECT_EQ(legacy, twin) << code;
    // The IntLCAA transform refuses YUV422, so only the CYGM pair runs for that code.
    if (code == YUV422) continue;
    ASSERT_EQ(OslRaw8ImageTransform_IntLCAA(twin.data(), raw8.data(), w, h, code, 1), 0) << code;
    ASSERT_EQ(HTX_Raw8ImageTransform_IntLCAA(legacy.data(), raw8.data(), w, h, code, 1), 0u) << code;
    EXPECT_EQ(legacy, twin) << code;
  }
  // Uses byte order 1, where the status test's accepted structure has 0, so the other order is
  // compared as well.
  SampleInfo16 info{0, 1, 12, 1, 1};
  // Six bytes per pixel is exactly what BGR48 needs, three 16-bit words. The BGR24 result written
  // first uses half of that, and the second pair then overwrites it in both vectors.
  std::vector<std::uint8_t> twin(w * h * 6), legacy(w * h * 6);
  ASSERT_EQ(OslRaw16ImageTransformEx(twin.data(), raw16.data(), w, h, BGR24, &info), 0);
  ASSERT_EQ(HTX_Raw16ImageTransformEx(legacy.data(), raw16.data(), w, h, BGR24, &info), 0u);
  EXPECT_EQ(legacy, twin);
  ASSERT_EQ(OslY16ImageTransformEx(twin.data(), raw16.data(), w * h, BGR48, &info), 0);
  ASSERT_EQ(HTX_Y16ImageTransformEx(legacy.data(), raw16.data(), w * h, BGR48, &info), 0u);
  EXPECT_EQ(legacy, twin);
}

// The bytes 34 12 form the word 0x1234, whose high byte 0x12 is the 8-bit result. Read in the
// other order, the two outputs would be 0x34 and 0xCD.
TEST_F(LegacyTransformTest, Y16ReadsLittleEndianSamples) {
  const std::uint8_t samples[4] = {0x34, 0x12, 0xCD, 0xAB};
  GuardedBuffer mono(2);
  ASSERT_EQ(HTX_Y16ImageTransform(mono.data(), samples, 2, MONO8), 0u);
  EXPECT_EQ(mono[0], 0x12);
  EXPECT_EQ(mono[1], 0xAB);
  EXPECT_TRUE(mono.GuardsIntact());
}

// A flat image makes the expected word the same at every position, so the check does not depend on
// the Bayer pattern or on interpolation.
TEST_F(LegacyTransformTest, Raw10pServesMono16Words) {
  // A flat 10p image: every sample 0x200 (512), MSB-aligned 0x8000.
  const std::uint32_t w = 4, h = 2;
  // Eight samples of 10 bits take 80 bits, exactly 10 bytes. The vector starts zeroed, which the
  // packing below needs because it only sets bits.
  std::vector<std::uint8_t> packed(w * h * 10 / 8);
  for (std::uint32_t n = 0; n < w * h; ++n) {
    // Samples follow each other without padding, lowest bit first. Only bit 9 of 0x200 is set, so
    // sample 0 sets stream bit 9, which is bit 1 of byte 1, and sample 1 sets stream bit 19, bit 3
    // of byte 2.
    const std::uint32_t bit = n * 10;
    for (std::uint32_t i = 0; i < 10; ++i) {
      // Combined with OR because neighbouring samples share bytes: byte 1 holds the top two bits
      // of sample 0 and the low six of sample 1.
      if ((0x200u >> i) & 1u) packed[(bit + i) / 8] |= static_cast<std::uint8_t>(1u << ((bit + i) % 8));
    }
  }
  GuardedBuffer words(w * h * 2);
  ASSERT_EQ(HTX_Raw10pImageTransform(words.data(), packed.data(), w, h, MONO16, 0), 0u);
  for (std::size_t i = 0; i < words.size(); i += 2) {
    // Words are stored low byte first. Moving 10 bits to the top of 16 is a shift by 6, and 512 *
    // 64 = 32768 = 0x8000.
    EXPECT_EQ(words[i] | (words[i + 1] << 8), 0x8000);
  }
  EXPECT_TRUE(words.GuardsIntact());
}

}  // namespace

namespace {

// The older family checks no height beyond 2 where the kernels serve any:
// odd heights convert within the buffers for every Bayer transform and code,
// except the chroma-filtered ones, which filter two halves of whole row
// pairs and refuse an odd height before writing anything.
TEST_F(LegacyTransformTest, OddHeightsStayInsideTheBuffers) {
  using Transform = LegacyStatus (*)(void*, const void*, uint32_t, uint32_t, uint32_t, uint32_t);
  const struct {
    // One pointer type fits all nine functions, so they can share the loops; the flag marks those
    // that refuse odd heights.
    Transform transform;
    bool evenHeights;
  } transforms[] = {
      {HTX_Raw8ImageTransform, false},          {HTX_Raw8ImageTransform_3x3, false},
      {HTX_Raw8ImageTransform_IntYUV422, true}, {HTX_Raw8ImageTransform_IntLCAA, true},
      {HTX_Raw8ImageTransform_IntLCAAV, true},  {HTX_Raw16ImageTransform, false},
      {HTX_Raw12ImageTransform, false},         {HTX_Raw10pImageTransform, false},
      {HTX_Raw12pImageTransform, false}};
  // Height 2 is the smallest accepted and the even control; 3 and 5 leave a last row without a
  // partner.
  for (std::uint32_t h : {2u, 3u, 5u}) {
    const std::uint32_t w = 6;
    // Two bytes per pixel covers the widest source, Raw16. The denser formats read only the front
    // part of it.
    const auto source = RandomBytes(w * h * 2, h);
    for (const auto& t : transforms) {
      for (std::uint32_t code = 0; code <= MONO16_REC709; ++code) {
        // A fresh buffer for each call, sized for four bytes per pixel, the most that codes 0 to 8
        // need.
        GuardedBuffer out(w * h * 4);
        const LegacyStatus status = t.transform(out.data(), source.data(), w, h, code, 1);
        if (t.evenHeights && h % 2 != 0) {
          EXPECT_EQ(status, 0x88000005u) << h << " " << code;
          // The buffer starts filled with 0xA5, so finding only that value proves the refusal came
          // before the first write.
          EXPECT_EQ(out.Contents(), std::vector<std::uint8_t>(out.size(), 0xA5))
              << h << " " << code;
        } else {
          // Not every transform serves every code, so a refusal by code is accepted here; which
          // codes are served is checked by the status test.
          EXPECT_TRUE(status == 0u || status == 0x88000012u) << h << " " << code;
        }
        EXPECT_TRUE(out.GuardsIntact()) << h << " " << code;
      }
    }
    SampleInfo16 info{0, 1, 12, 1, 2};
    for (std::uint32_t code = 0; code <= BGR48; ++code) {
      // The range now reaches BGR48, whose three words need six bytes per pixel.
      GuardedBuffer out(w * h * 6);
      const LegacyStatus status = HTX_Raw16ImageTransformEx(out.data(), source.data(), w, h, code, &info);
      EXPECT_TRUE(status == 0u || status == 0x88000012u) << h << " " << code;
      EXPECT_TRUE(out.GuardsIntact()) << h << " " << code;
    }
  }
}

}  // namespace

namespace {

// The sources differ in the mono codes they accept: Y10 refuses the 10-bit code 11 but takes the
// 12-bit code 13, while Y10p takes code 12 and refuses 13.
TEST_F(LegacyTransformTest, MonoSourcesServeTheOlderFamilysCodes) {
  std::uint8_t* d = dst;
  const std::uint8_t* s = src;
  const struct {
    const char* what;
    LegacyStatus (*transform)(void*, const void*, uint32_t, uint32_t);
    std::uint32_t code;
    LegacyStatus expected;
  } cases[] = {
      {"y10 code 11", HTX_Y10ImageTransform, MONO10_REC601, 0x88000012u},
      {"y10 code 13", HTX_Y10ImageTransform, MONO12_REC601, 0u},
      {"y10 code 27", HTX_Y10ImageTransform, RGBA10, 0u},
      {"y10 code 17", HTX_Y10ImageTransform, BGR10, 0x88000012u},
      {"y12 code 2", HTX_Y12ImageTransform, BGRA32, 0x88000012u},
      {"y12 code 14", HTX_Y12ImageTransform, MONO12_REC709, 0u},
      {"y12 code 21", HTX_Y12ImageTransform, BGRA12, 0u},
      {"y14 code 16", HTX_Y14ImageTransform, MONO14_REC709, 0u},
      {"y14 code 22", HTX_Y14ImageTransform, BGRA14, 0u},
      {"y14 code 19", HTX_Y14ImageTransform, BGR14, 0x88000012u},
      {"y10p code 12", HTX_Y10pImageTransform, MONO10_REC709, 0u},
      {"y10p code 13", HTX_Y10pImageTransform, MONO12_REC601, 0x88000012u},
      {"y12p code 2", HTX_Y12pImageTransform, BGRA32, 0x88000012u},
      {"y12p code 28", HTX_Y12pImageTransform, RGBA12, 0u},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.transform(d, s, 8, c.code), c.expected) << c.what;
    // The null checks run for the refused codes too, which shows that a null pointer is reported
    // ahead of an unserved code.
    EXPECT_EQ(c.transform(nullptr, s, 8, c.code), 0x88000002u) << c.what;
    EXPECT_EQ(c.transform(d, nullptr, 8, c.code), 0x88000003u) << c.what;
  }
}

// Compares the Y12, Y12p and Y10p sources with their Osl counterparts, then checks the Y10 word
// copy directly against its source.
TEST_F(LegacyTransformTest, MonoBytesEqualTheMainFamilyTwins) {
  // An even count, because the 12-bit packed source stores samples in pairs: 22 samples take 33
  // bytes.
  const std::uint32_t n = 22;
  const auto words = RandomBytes(n * 2, 11);
  const auto packed = RandomBytes(n / 2 * 3, 12);
  // 22 samples of 10 bits are 220 bits, or 27.5 bytes; the added byte holds the last half.
  const auto stream10 = RandomBytes(n * 10 / 8 + 1, 13);
  // Only codes that both 12-bit sources serve; code 2, for example, is refused by both. Eight
  // bytes per sample leaves room for the four-word outputs 21 and 28.
  for (std::uint32_t code : {0u, 1u, 3u, 5u, 13u, 14u, 21u, 28u}) {
    std::vector<std::uint8_t> twin(n * 8, 0x33), legacy(n * 8, 0x33);
    ASSERT_EQ(OslY12PackedImageTransform(twin.data(), packed.data(), n, code), 0) << code;
    ASSERT_EQ(HTX_Y12pImageTransform(legacy.data(), packed.data(), n, code), 0u) << code;
    EXPECT_EQ(legacy, twin) << code;
    ASSERT_EQ(OslY12ImageTransformLE(twin.data(), words.data(), n, code), 0) << code;
    ASSERT_EQ(HTX_Y12ImageTransform(legacy.data(), words.data(), n, code), 0u) << code;
    EXPECT_EQ(legacy, twin) << code;
  }
  for (std::uint32_t code : {0u, 1u, 2u, 3u, 4u, 5u, 11u, 12u}) {
    std::vector<std::uint8_t> twin(n * 8, 0x44), legacy(n * 8, 0x44);
    ASSERT_EQ(OslY10pImageTransform(twin.data(), stream10.data(), n, code), 0) << code;
    ASSERT_EQ(HTX_Y10pImageTransform(legacy.data(), stream10.data(), n, code), 0u) << code;
    EXPECT_EQ(legacy, twin) << code;
  }
  // Y10 copies its words into the 12-bit mono codes.
  GuardedBuffer copy(n * 2);
  ASSERT_EQ(HTX_Y10ImageTransform(copy.data(), words.data(), n, MONO12_REC709), 0u);
  // The random words also have bits set above the tenth, so equality shows that they are copied
  // whole, neither masked nor shifted.
  EXPECT_EQ(copy.Contents(), words);
  EXPECT_TRUE(copy.GuardsIntact());
}

}  // namespace
