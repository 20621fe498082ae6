// The pixel-count transforms of the RGB family, the YUV sources and Y8:
// every row of their support matrices, the copy rows, the size rules and the
// order of their checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "convert/mono8_16.h"
#include "convert/rgb_family.h"
#include "convert/yuv_convert.h"
#include "ostrel/transform_rgb_yuv.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

namespace {

using namespace ostrel::convert;
using ostrel::test::GuardedBuffer;
using ostrel::test::ScopedThreads;
using Bytes = std::vector<std::uint8_t>;
using Transform = OslErrorCode (*)(void*, const void*, uint32_t, uint32_t);

// The fixed seed makes mt19937 yield the same sequence on each run, so a failing comparison can be
// reproduced. Each byte is the low eight bits of one draw.
Bytes RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

// Bytes per pixel of the outputs a pixel-count transform can serve.
std::size_t OutputBytes(std::uint32_t code) {
  // Indexed by output code with no bounds check, so only codes 0 to 6 may come in. SupportMatrix
  // calls this after a row has matched, and the highest code in the rows is Y8's 6.
  static const std::size_t kBytes[] = {1, 3, 4, 3, 4, 1, 2};
  return kBytes[code];
}

// One expected row: the converter whose bytes the transform must write, or a
// copy of copyBytes per pixel.
struct Row {
  std::uint32_t code;
  PixelConverter kernel;
  // Read only when kernel is null; the converter rows hold 0 here.
  std::size_t copyBytes;
};

struct MatrixCase {
  const char* name;
  Transform transform;
  std::size_t sourceBytesPerPixel;  // rounded up: enough source for n pixels
  std::uint32_t count;              // a count every row accepts
  std::vector<Row> rows;            // every other code gives -17
};

const std::vector<MatrixCase>& Matrices() {
  // Built once on the first call, so the references handed out stay valid for the whole run. Each
  // count obeys the size rules of its transform: 101 shows that odd counts are accepted, 102 suits
  // YUV422 and the YUV422 output of Y8, which need pairs, and 104 = 4 * 26 suits YUV411, which
  // needs groups of four.
  static const std::vector<MatrixCase> cases = {
      {"RGB8",
       OslRGB8ImageTransform,
       3,
       101,
       {{0, ConvertRgb8ToMono8, 0},
        {1, ConvertRgb8ToBgr24, 0},
        {2, ConvertRgb8ToBgra32, 0},
        {3, nullptr, 3},
        {4, ConvertRgb8ToRgba32, 0},
        {5, ConvertRgb8ToMono8Rec709, 0}}},
      {"BGR8",
       OslBGR8ImageTransform,
       3,
       101,
       {{0, ConvertBgr8ToMono8, 0},
        {1, nullptr, 3},
        {2, ConvertBgr8ToBgra32, 0},
        {3, ConvertBgr8ToRgb24, 0},
        {4, ConvertBgr8ToRgba32, 0},
        {5, ConvertBgr8ToMono8Rec709, 0}}},
      {"RGBA8",
       OslRGBA8ImageTransform,
       4,
       101,
       {{0, ConvertRgba8ToMono8, 0},
        {1, ConvertRgba8ToBgr24, 0},
        {2, ConvertRgba8ToBgra32, 0},
        {3, ConvertRgba8ToRgb24, 0},
        {4, nullptr, 4},
        {5, ConvertRgba8ToMono8Rec709, 0}}},
      {"BGRA8",
       OslBGRA8ImageTransform,
       4,
       101,
       {{0, ConvertBgra8ToMono8, 0},
        {1, ConvertBgra8ToBgr24, 0},
        {2, nullptr, 4},
        {3, ConvertBgra8ToRgb24, 0},
        {4, ConvertBgra8ToRgba32, 0},
        {5, ConvertBgra8ToMono8Rec709, 0}}},
      {"YUV444",
       OslYUV444ImageTransform,
       3,
       101,
       {{0, ConvertYuv444ToMono8, 0},
        {1, ConvertYuv444ToBgr24, 0},
        {2, ConvertYuv444ToBgra32, 0},
        {3, ConvertYuv444ToRgb24, 0},
        {4, ConvertYuv444ToRgba32, 0},
        {5, ConvertYuv444ToMono8Rec709, 0}}},
      {"YUV422",
       OslYUV422ImageTransform,
       2,
       102,
       {{0, ConvertYuv422ToMono8, 0},
        {1, ConvertYuv422ToBgr24, 0},
        {2, ConvertYuv422ToBgra32, 0},
        {3, ConvertYuv422ToRgb24, 0},
        {4, ConvertYuv422ToRgba32, 0},
        {5, ConvertYuv422ToMono8Rec709, 0}}},
      {"YUV411",
       OslYUV411ImageTransform,
       2,
       104,
       {{0, ConvertYuv411ToMono8, 0},
        {1, ConvertYuv411ToBgr24, 0},
        {2, ConvertYuv411ToBgra32, 0},
        {3, ConvertYuv411ToRgb24, 0},
        {4, ConvertYuv411ToRgba32, 0},
        {5, ConvertYuv411ToMono8Rec709, 0}}},
      {"Y8",
       OslY8ImageTransform,
       1,
       102,
       {{0, ConvertY8ToMono8, 0},
        {1, ConvertY8ToBgr24, 0},
        {2, ConvertY8ToBgra32, 0},
        {3, ConvertY8ToRgb24, 0},
        {4, ConvertY8ToRgba32, 0},
        {5, ConvertY8ToMono8Rec709, 0},
        {6, ConvertY8ToYuv422, 0}}},
  };
  return cases;
}

// The parameter is an index into Matrices(), not a case itself, so the tests look the case up when
// they run.
class SupportMatrix : public ::testing::TestWithParam<std::size_t> {};

// Every code 0..31 (and a huge one): the row's bytes with status 0, or -17
// with the destination untouched.
TEST_P(SupportMatrix, EveryCode) {
  ScopedThreads team(3);  // many small calls: keep the forks cheap
  const MatrixCase& m = Matrices()[GetParam()];
  const Bytes source = RandomBytes(m.count * m.sourceBytesPerPixel, 3);
  std::vector<std::uint32_t> codes;
  for (std::uint32_t code = 0; code <= 31; ++code) codes.push_back(code);
  codes.push_back(0xFFFFFFFFu);
  for (std::uint32_t code : codes) {
    SCOPED_TRACE(::testing::Message() << m.name << " code " << code);
    // Stays null when the table has no row for the code, which is how an expected refusal is told
    // from an expected conversion.
    const Row* row = nullptr;
    for (const Row& r : m.rows) {
      if (r.code == code) row = &r;
    }
    if (row == nullptr) {
      // Four bytes per pixel is the widest output in the table, so a stray write in any of those
      // formats lands inside the buffer and shows up against the 0xA5 fill.
      GuardedBuffer out(4 * m.count);
      EXPECT_EQ(m.transform(out.data(), source.data(), m.count, code), OSL_ERR_NOT_IMPLEMENTED);
      EXPECT_EQ(out.Contents(), Bytes(out.size(), 0xA5));
      EXPECT_TRUE(out.GuardsIntact());
      continue;
    }
    const std::size_t size = m.count * OutputBytes(code);
    // Starts from the same 0xA5 that fills GuardedBuffer. Bytes a converter leaves alone, such as
    // the fourth byte of YUV to BGRA32, then compare equal on both sides.
    Bytes want(size, 0xA5);
    if (row->kernel != nullptr) {
      // The converter is run directly on the same source, so the transform is checked for choosing
      // the right one and passing its arguments on. A refusal here must stop the test, because
      // want would hold no converted pixels to compare with.
      ASSERT_TRUE(row->kernel(want.data(), source.data(), m.count));
    } else {
      // Copy rows expect the leading source bytes unchanged: RGB8 with code 3 gives 101 * 3 = 303
      // bytes.
      want.assign(source.begin(), source.begin() + m.count * row->copyBytes);
    }
    GuardedBuffer out(size);
    EXPECT_EQ(m.transform(out.data(), source.data(), m.count, code), OSL_ERR_SUCCESS);
    EXPECT_EQ(out.Contents(), want);
    EXPECT_TRUE(out.GuardsIntact());
  }
}

// Null pointers come first, before the count and the code.
TEST_P(SupportMatrix, NullPointersGiveBadParameter) {
  const MatrixCase& m = Matrices()[GetParam()];
  std::uint8_t buffer[16] = {};
  // Codes 0 and 1 are served by all eight transforms and 99 by none, so the result must not depend
  // on the code. The third call also passes a count of 0, which RGB8 accepts with success when the
  // pointers are good; bad parameter there shows that the pointers are tested before the count.
  for (std::uint32_t code : {0u, 1u, 99u}) {
    EXPECT_EQ(m.transform(nullptr, buffer, 4, code), OSL_ERR_BAD_PARAMETER);
    EXPECT_EQ(m.transform(buffer, nullptr, 4, code), OSL_ERR_BAD_PARAMETER);
    EXPECT_EQ(m.transform(nullptr, nullptr, 0, code), OSL_ERR_BAD_PARAMETER);
  }
}

// Range excludes its end, so this runs indices 0 to 7, one for each entry of Matrices(). A new
// entry is not tested until the end is raised with it. The entry's name becomes the test suffix,
// so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Transforms, SupportMatrix, ::testing::Range<std::size_t>(0, 8),
                         [](const auto& info) { return std::string(Matrices()[info.param].name); });

struct CountCase {
  const char* name;
  Transform transform;
  std::uint32_t count;
  std::uint32_t code;
  OslErrorCode want;
};

// The size rules, and that they run before the code is looked at.
TEST(PixelCountTransforms, SizeRules) {
  // Rows with two faults settle the order: YUV422 with n=3 and code 9 must report the size, not
  // the unknown code. For Y8 the rule depends on the output: n=5 passes for code 1, fails for code
  // 6, which packs pixels in pairs, and reaches the not-implemented answer for code 7. Zero is
  // refused for Y8 whatever the code, yet is a success for RGB8, BGRA8 and YUV444.
  const CountCase cases[] = {
      {"RGB8 n=0", OslRGB8ImageTransform, 0, 1, OSL_ERR_SUCCESS},
      {"BGRA8 n=0", OslBGRA8ImageTransform, 0, 0, OSL_ERR_SUCCESS},
      {"YUV444 n=0", OslYUV444ImageTransform, 0, 1, OSL_ERR_SUCCESS},
      {"YUV444 n=1", OslYUV444ImageTransform, 1, 1, OSL_ERR_SUCCESS},
      {"YUV422 n=0", OslYUV422ImageTransform, 0, 1, OSL_ERR_BAD_PARAMETER},
      {"YUV422 n=1", OslYUV422ImageTransform, 1, 1, OSL_ERR_BAD_PARAMETER},
      {"YUV422 n=3", OslYUV422ImageTransform, 3, 1, OSL_ERR_BAD_PARAMETER},
      {"YUV422 n=3 bad code", OslYUV422ImageTransform, 3, 9, OSL_ERR_BAD_PARAMETER},
      {"YUV422 n=2", OslYUV422ImageTransform, 2, 1, OSL_ERR_SUCCESS},
      {"YUV411 n=0", OslYUV411ImageTransform, 0, 1, OSL_ERR_BAD_PARAMETER},
      {"YUV411 n=2", OslYUV411ImageTransform, 2, 1, OSL_ERR_BAD_PARAMETER},
      {"YUV411 n=6", OslYUV411ImageTransform, 6, 1, OSL_ERR_BAD_PARAMETER},
      {"YUV411 n=4", OslYUV411ImageTransform, 4, 1, OSL_ERR_SUCCESS},
      {"Y8 n=0", OslY8ImageTransform, 0, 1, OSL_ERR_BAD_PARAMETER},
      {"Y8 n=0 bad code", OslY8ImageTransform, 0, 99, OSL_ERR_BAD_PARAMETER},
      {"Y8 YUV422 n=5", OslY8ImageTransform, 5, 6, OSL_ERR_BAD_PARAMETER},
      {"Y8 BGR24 n=5", OslY8ImageTransform, 5, 1, OSL_ERR_SUCCESS},
      {"Y8 MONO16 n=5", OslY8ImageTransform, 5, 7, OSL_ERR_NOT_IMPLEMENTED},
      {"Y8 YUV422 n=1", OslY8ImageTransform, 1, 6, OSL_ERR_BAD_PARAMETER},
      {"Y8 YUV422 n=2", OslY8ImageTransform, 2, 6, OSL_ERR_SUCCESS},
  };
  const Bytes source = RandomBytes(64, 5);
  for (const CountCase& c : cases) {
    // For n=0 the buffer has no payload, but data() must still be non-null, or the pointer check
    // would turn the expected success into a bad parameter. The braces widen the count before it
    // is multiplied.
    GuardedBuffer out(4 * std::size_t{c.count});
    const Bytes before = out.Contents();
    EXPECT_EQ(c.transform(out.data(), source.data(), c.count, c.code), c.want) << c.name;
    // Successful calls are checked here for status and guards only; their bytes are compared in
    // SupportMatrix.
    if (c.want != OSL_ERR_SUCCESS) {
      EXPECT_EQ(out.Contents(), before) << c.name;
    }
    EXPECT_TRUE(out.GuardsIntact()) << c.name;
  }
}

// Same-format rows copy, and do nothing when both pointers are the same.
TEST(PixelCountTransforms, SamePointerCopyIsSkipped) {
  struct CopyCase {
    Transform transform;
    std::uint32_t code;
    std::size_t bytes;
  };
  // Each transform is paired with the code of its own format, the rows whose kernel is null in
  // Matrices().
  const CopyCase cases[] = {{OslRGB8ImageTransform, 3, 3},
                            {OslBGR8ImageTransform, 1, 3},
                            {OslRGBA8ImageTransform, 4, 4},
                            {OslBGRA8ImageTransform, 2, 4}};
  for (const CopyCase& c : cases) {
    Bytes buffer = RandomBytes(7 * c.bytes, 9);
    const Bytes before = buffer;
    EXPECT_EQ(c.transform(buffer.data(), buffer.data(), 7, c.code), OSL_ERR_SUCCESS);
    EXPECT_EQ(buffer, before);
    // With separate buffers the same call must really copy: 7 pixels are 21 or 28 bytes.
    GuardedBuffer out(7 * c.bytes);
    EXPECT_EQ(c.transform(out.data(), before.data(), 7, c.code), OSL_ERR_SUCCESS);
    EXPECT_EQ(out.Contents(), before);
    EXPECT_TRUE(out.GuardsIntact());
  }
}

// The four-byte outputs of sources without alpha keep the caller's byte.
TEST(PixelCountTransforms, FourthByteKeptThroughTheTransform) {
  // One pair in U, Y, V, Y order. Both chroma bytes are 128, which is neutral, so the pixels are
  // plain grey 10 and 20.
  const Bytes yuv = {128, 10, 128, 20};
  Bytes out = {0, 0, 0, 0x11, 0, 0, 0, 0x22};
  EXPECT_EQ(OslYUV422ImageTransform(out.data(), yuv.data(), 2, RGBA32), OSL_ERR_SUCCESS);
  EXPECT_EQ(out, (Bytes{10, 10, 10, 0x11, 20, 20, 20, 0x22}));
  // Writes over the previous result on purpose, so 0x11 and 0x22 must survive two calls. Y8 takes
  // each byte as a luma value, so the first two bytes, 128 and 10, become the two grey pixels.
  EXPECT_EQ(OslY8ImageTransform(out.data(), yuv.data(), 2, BGRA32), OSL_ERR_SUCCESS);
  EXPECT_EQ(out, (Bytes{128, 128, 128, 0x11, 10, 10, 10, 0x22}));
}

}  // namespace
