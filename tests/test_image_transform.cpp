// OslImageTransform: record checks, parameter lists, the colour-matrix path
// and the dispatch to the per-source transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "model/output_format_select.h"
#include "ostrel/image_transform.h"
#include "ostrel/transform_bayer.h"
#include "ostrel/transform_chroma.h"
#include "ostrel/transform_ex.h"
#include "ostrel/transform_mono.h"
#include "interface/transform_mono_internal.h"
#include "ostrel/transform_raw8.h"
#include "ostrel/transform_rgb_yuv.h"
#include "support/end_guarded_source.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

namespace {

using ostrel::test::GuardedBuffer;

// The pixel description of a source.
struct SourceInfo {
  // The field order matters, because the constants below fill it by position. byteOrder 1 means
  // big-endian words. alignment 1 puts the used bits at the low end of the word and 0 leaves them
  // where they are. pattern is 0 for RG, 1 for GB and 2 for GR, and the sources without a Bayer
  // mosaic carry 255.
  std::uint32_t layout, bitsPerPixel, bitsUsed, byteOrder, alignment, pattern;
};

// Read each constant as layout, bits per pixel, bits used, byte order, alignment, pattern. For
// instance {OSL_LAYOUT_BAYER, 16, 12, 1, 1, 0} is a 12-bit sample in the low bits of a big-endian
// 16-bit word, RG pattern. Unpacked 10-bit and 12-bit samples therefore have 16 bits per pixel,
// while the packed layouts state 12 or 10.
constexpr SourceInfo kBayerRG8{OSL_LAYOUT_BAYER, 8, 8, 0, 1, 0};
constexpr SourceInfo kBayerGB8{OSL_LAYOUT_BAYER, 8, 8, 0, 1, 1};
constexpr SourceInfo kBayerGR8{OSL_LAYOUT_BAYER, 8, 8, 0, 1, 2};
constexpr SourceInfo kBayerRG10{OSL_LAYOUT_BAYER, 16, 10, 0, 1, 0};
constexpr SourceInfo kBayerRG12{OSL_LAYOUT_BAYER, 16, 12, 0, 1, 0};
constexpr SourceInfo kBayerRG12Be{OSL_LAYOUT_BAYER, 16, 12, 1, 1, 0};
constexpr SourceInfo kBayerRG16{OSL_LAYOUT_BAYER, 16, 16, 0, 1, 0};
constexpr SourceInfo kBayerRG16Be{OSL_LAYOUT_BAYER, 16, 16, 1, 1, 0};
constexpr SourceInfo kBayerGR12Packed{OSL_LAYOUT_BAYER_PACKED, 12, 12, 0, 1, 2};
constexpr SourceInfo kBayerGR10p{OSL_LAYOUT_BAYER_P, 10, 10, 0, 1, 2};
constexpr SourceInfo kMono8{OSL_LAYOUT_MONO, 8, 8, 0, 1, 255};
constexpr SourceInfo kMono10{OSL_LAYOUT_MONO, 16, 10, 0, 1, 255};
constexpr SourceInfo kMono12{OSL_LAYOUT_MONO, 16, 12, 0, 1, 255};
constexpr SourceInfo kMono12Be{OSL_LAYOUT_MONO, 16, 12, 1, 1, 255};
constexpr SourceInfo kMono12Msb{OSL_LAYOUT_MONO, 16, 12, 0, 0, 255};
constexpr SourceInfo kMono16Be{OSL_LAYOUT_MONO, 16, 16, 1, 1, 255};
constexpr SourceInfo kMono15Be{OSL_LAYOUT_MONO, 16, 15, 1, 1, 255};
constexpr SourceInfo kMono12Packed{OSL_LAYOUT_MONO_PACKED, 12, 12, 0, 1, 255};
constexpr SourceInfo kRgb8{OSL_LAYOUT_RGB, 24, 24, 0, 1, 255};
constexpr SourceInfo kBgra8{OSL_LAYOUT_BGRA, 32, 32, 0, 1, 255};
constexpr SourceInfo kYuv411{OSL_LAYOUT_YUV411, 12, 12, 0, 1, 255};
constexpr SourceInfo kYuv422{OSL_LAYOUT_YUV422, 16, 16, 0, 1, 255};
constexpr SourceInfo kYuv444{OSL_LAYOUT_YUV444, 24, 24, 0, 1, 255};
// Two layout numbers that the entry has to refuse. The other fields describe an ordinary 8-bit
// image, so the layout is what the refusal turns on.
constexpr SourceInfo kLayout12{OSL_LAYOUT_UNASSIGNED, 8, 8, 0, 1, 255};
constexpr SourceInfo kLayout14{14, 8, 8, 0, 1, 255};

// Starts from a zeroed record, so fields not set here are zero. The stride is the width in pixels
// whatever the pixel size, so the images in this suite have no row padding. The record borrows the
// data pointer, and the caller's buffer has to outlive the call that uses it.
OslImage MakeImage(void* data, std::uint32_t width, std::uint32_t height, const OslPixelInfo& info) {
  OslImage image{};
  image.size = OSL_IMAGE_RECORD_SIZE;
  image.data = data;
  image.imageInfo.width = width;
  image.imageInfo.height = height;
  image.imageInfo.stride = width;
  image.imageInfo.pixelInfo = info;
  return image;
}

OslImage Source(void* data, std::uint32_t w, std::uint32_t h, const SourceInfo& s) {
  // OslPixelInfo takes its fields in another order than SourceInfo: the layout moves behind the
  // depths, and alignment comes before byteOrder. Swapping those last two would still compile and
  // would turn a little-endian, low-aligned source into a big-endian one with its bits left in
  // place.
  return MakeImage(data, w, h, OslPixelInfo{s.bitsPerPixel, s.bitsUsed, s.alignment, s.byteOrder,
                                            s.layout, s.pattern, 0});
}

// A destination description for every output code.
OslPixelInfo OutputInfo(std::uint32_t code) {
  // Holds just the fields that differ between output codes; the return statement supplies the
  // rest.
  struct Form {
    std::uint32_t layout, bitsPerPixel, bitsUsed, colorStandard;
  };
  // The position in this table is the output code, so the order of rows is fixed: row 0 is MONO8,
  // row 1 is BGR24 and the last row, 30, is RGBA16. Pairs of mono rows that differ only in the
  // last column are told apart by colour standard, 0 for the plain or Rec. 601 code and 1 for Rec.
  // 709.
  static const Form kForms[] = {
      {OSL_LAYOUT_MONO, 8, 8, 0},   {OSL_LAYOUT_BGR, 24, 24, 0},  {OSL_LAYOUT_BGRA, 32, 32, 0},
      {OSL_LAYOUT_RGB, 24, 24, 0},  {OSL_LAYOUT_RGBA, 32, 32, 0}, {OSL_LAYOUT_MONO, 8, 8, 1},
      {OSL_LAYOUT_YUV422, 16, 16, 0}, {OSL_LAYOUT_MONO, 16, 16, 0}, {OSL_LAYOUT_MONO, 16, 16, 1},
      {OSL_LAYOUT_BGR, 48, 48, 0},  {OSL_LAYOUT_RGB, 48, 48, 0},  {OSL_LAYOUT_MONO, 16, 10, 0},
      {OSL_LAYOUT_MONO, 16, 10, 1}, {OSL_LAYOUT_MONO, 16, 12, 0}, {OSL_LAYOUT_MONO, 16, 12, 1},
      {OSL_LAYOUT_MONO, 16, 14, 0}, {OSL_LAYOUT_MONO, 16, 14, 1}, {OSL_LAYOUT_BGR, 48, 30, 0},
      {OSL_LAYOUT_BGR, 48, 36, 0},  {OSL_LAYOUT_BGR, 48, 42, 0},  {OSL_LAYOUT_BGRA, 64, 40, 0},
      {OSL_LAYOUT_BGRA, 64, 48, 0}, {OSL_LAYOUT_BGRA, 64, 56, 0}, {OSL_LAYOUT_BGRA, 64, 64, 0},
      {OSL_LAYOUT_RGB, 48, 30, 0},  {OSL_LAYOUT_RGB, 48, 36, 0},  {OSL_LAYOUT_RGB, 48, 42, 0},
      {OSL_LAYOUT_RGBA, 64, 40, 0}, {OSL_LAYOUT_RGBA, 64, 48, 0}, {OSL_LAYOUT_RGBA, 64, 56, 0},
      {OSL_LAYOUT_RGBA, 64, 64, 0},
  };
  // There is no range check here, so code must not exceed RGBA16.
  const Form& f = kForms[code];
  // Destinations are described as little-endian with the used bits low. Tests that need another
  // byte order or depth change the returned record.
  return OslPixelInfo{f.bitsPerPixel, f.bitsUsed, 1, 0, f.layout, OSL_BAYER_NONE, f.colorStandard};
}

// Works from the container size, not from the bits used: BGR10 has 30 used bits but 48 bits per
// pixel, which gives 6 bytes.
std::size_t OutputBytesPerPixel(std::uint32_t code) { return (OutputInfo(code).bitsPerPixel + 7) / 8; }

// Guards the table in OutputInfo: if a row is moved or mistyped, the selection returns another
// code than the index it was built from. The other tests pick their outputs through that table, so
// a failure here explains failures further down.
TEST(ImageTransformTest, OutputDescriptionsSelectTheirCodes) {
  for (std::uint32_t code = 0; code <= RGBA16; ++code) {
    // 99 is not an output code, so a selection that reports success without storing a result is
    // noticed.
    std::uint32_t selected = 99;
    // The data pointer is null because the selection is expected to succeed on the description
    // alone.
    const OslImage d = MakeImage(nullptr, 2, 2, OutputInfo(code));
    ASSERT_EQ(ostrel::model::SelectOutputFormat(&selected, d), 0) << code;
    EXPECT_EQ(selected, code);
  }
}

// Builds one list entry. The type field says which payload member is meaningful, so the two have
// to be set together, here and in the two builders below. The mode is not checked, which lets
// tests pass values such as 7 or 9 that the entry must refuse.
OslTransformParameter Mode(std::uint32_t mode) {
  OslTransformParameter p{};
  p.type = OSL_PARAMETER_DEBAYER_MODE;
  p.payload.debayerMode = mode;
  return p;
}
// Takes the array by reference to keep its length in the type: sizeof m is then the size of nine
// floats. With a plain pointer parameter the copy below would take only the size of a pointer.
OslTransformParameter Matrix(const float (&m)[9]) {
  OslTransformParameter p{};
  p.type = OSL_PARAMETER_COLOR_MATRIX;
  std::memcpy(p.payload.matrix, m, sizeof m);
  return p;
}
OslTransformParameter Gamma(float g) {
  OslTransformParameter p{};
  p.type = OSL_PARAMETER_GAMMA;
  p.payload.gamma = g;
  return p;
}

// Row-major, with rows for output red, green and blue and columns for input red, green and blue.
constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// The same seed gives the same bytes, and several tests depend on that: they run two requests with
// one seed and compare the outputs. The cast keeps the low 8 bits of each 32-bit draw.
std::vector<std::uint8_t> RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng());
  return v;
}

// Source bytes of a width x height image of the description, exactly, so
// that the sanitizer build sees any read past the end.
std::size_t SourceBytes(const SourceInfo& s, std::uint32_t w, std::uint32_t h) {
  // The product is formed in size_t, so it does not wrap at 32 bits, and it counts bits before
  // rounding up to bytes. A 6x4 image at 12 bits per pixel has 288 bits, hence 36 bytes; at 9 bits
  // per pixel it has 216 bits, hence 27. A record that claims 0 bits gets an empty buffer.
  return (std::size_t{w} * h * s.bitsPerPixel + 7) / 8;
}

// What one call left behind: its status, the destination bytes, and whether the memory around the
// destination kept its contents. Bytes the call did not write still hold the fill value 0xA5,
// which is how the tests recognise an untouched destination.
struct Outcome {
  OslErrorCode status;
  std::vector<std::uint8_t> bytes;
  bool guardsIntact;
};

// Runs one request on fresh buffers whose sizes follow from the two descriptions, so calls do not
// influence each other. The same arguments with the same seed give the same source, and only then
// may two outcomes be compared byte by byte.
Outcome RunEntry(const SourceInfo& s, std::uint32_t w, std::uint32_t h, std::uint32_t code,
            const std::vector<OslTransformParameter>& params, std::uint32_t seed = 1) {
  std::vector<std::uint8_t> src = RandomBytes(SourceBytes(s, w, h), seed);
  GuardedBuffer dst(std::size_t{w} * h * OutputBytesPerPixel(code));
  const OslImage in = Source(src.data(), w, h, s);
  const OslImage out = MakeImage(dst.data(), w, h, OutputInfo(code));
  // An empty parameter list is passed as a null pointer with count 0, so cases without parameters
  // also exercise the null list.
  const OslErrorCode status = OslImageTransform(&in, &out, params.empty() ? nullptr : params.data(),
                                                static_cast<std::uint32_t>(params.size()));
  return Outcome{status, dst.Contents(), dst.GuardsIntact()};
}

class ImageTransformCases : public ::testing::Test {
 protected:
  // Held as a member so that the one-thread setting lasts for the whole test body. A test that
  // wants another team size creates its own ScopedThreads inside.
  ostrel::test::ScopedThreads oneWorker_{1};
};

// One request and the exact status it must return. The parameters keep their order, because the
// order of entries can change the result.
struct StatusCase {
  const char* name;
  SourceInfo source;
  std::uint32_t width, height, code;
  std::vector<OslTransformParameter> params;
  OslErrorCode status;
};

TEST_F(ImageTransformCases, StatusTable) {
  // The table fixes which error is returned, not merely that there is one: with a matrix, Bayer 10
  // to BGR12 gives -17 but to RGB48 gives -7. It also fixes that the first mode entry counts. Mode
  // 2 alone on 10p gives -17, while mode 0 followed by mode 2 succeeds. Widths matter too: YUV
  // 4:1:1 is refused at width 6 and accepted at width 8.
  const StatusCase cases[] = {
      {"bayer8 plain", kBayerRG8, 6, 4, BGR24, {}, 0},
      {"bayer8 gamma entry ignored", kBayerRG8, 6, 4, BGR24, {Gamma(2.2f)}, 0},
      {"bayer8 mode 1", kBayerGR8, 6, 4, BGR24, {Mode(1)}, 0},
      {"bayer8 mode 7", kBayerGR8, 6, 4, BGR24, {Mode(7)}, -7},
      {"bayer8 mode 2", kBayerGR8, 6, 4, BGR24, {Mode(2)}, 0},
      {"bayer8 mode 3", kBayerGR8, 6, 4, BGR24, {Mode(3)}, 0},
      {"bayer8 mode 4", kBayerGR8, 6, 4, BGR24, {Mode(4)}, 0},
      {"bayer8 mode 4 to yuv422", kBayerGR8, 6, 4, YUV422, {Mode(4)}, -17},
      {"bayer8 odd width", kBayerRG8, 5, 4, BGR24, {}, -7},
      {"bayer8 yuv422 odd width", kBayerRG8, 641, 2, YUV422, {}, -7},
      {"rgb8 yuv422 odd width", kRgb8, 641, 1, YUV422, {}, -7},
      {"bayer10p mode 2", kBayerGR10p, 6, 4, BGR24, {Mode(2)}, -17},
      {"bayer10p mode 9", kBayerGR10p, 6, 4, BGR24, {Mode(9)}, -7},
      {"bayer10p first mode decides", kBayerGR10p, 6, 4, BGR24, {Mode(0), Mode(2)}, 0},
      {"bayer12packed 16 bits per pixel", {OSL_LAYOUT_BAYER_PACKED, 16, 12, 0, 1, 2}, 6, 4, BGR24, {}, -7},
      {"bayer12packed", kBayerGR12Packed, 6, 4, BGR24, {}, 0},
      {"bayer 10 bits per pixel", {OSL_LAYOUT_BAYER, 10, 10, 0, 1, 0}, 6, 4, BGR24, {}, -7},
      {"mono12 big-endian", kMono12Be, 6, 4, MONO8, {}, -17},
      {"mono12 msb-aligned", kMono12Msb, 6, 4, MONO8, {}, -17},
      {"mono16 big-endian", kMono16Be, 6, 4, MONO8, {}, -17},
      {"mono 9 bits per pixel", {OSL_LAYOUT_MONO, 9, 9, 0, 1, 255}, 6, 4, MONO8, {}, -7},
      {"mono12packed big-endian", {OSL_LAYOUT_MONO_PACKED, 12, 12, 1, 1, 255}, 6, 4, MONO8, {}, -17},
      {"mono12packed 16 bits per pixel", {OSL_LAYOUT_MONO_PACKED, 16, 12, 0, 1, 255}, 6, 4, MONO8, {}, -7},
      {"mono10p big-endian", {OSL_LAYOUT_MONO_P, 10, 10, 1, 1, 255}, 6, 4, MONO8, {}, -17},
      {"mono p 8 bits per pixel", {OSL_LAYOUT_MONO_P, 8, 8, 0, 1, 255}, 6, 4, MONO8, {}, -7},
      {"rgb8 32 bits per pixel", {OSL_LAYOUT_RGB, 32, 24, 0, 1, 255}, 6, 4, BGR24, {}, -7},
      {"bgra8 24 bits per pixel", {OSL_LAYOUT_BGRA, 24, 24, 0, 1, 255}, 6, 4, BGR24, {}, -7},
      {"bgra8", kBgra8, 6, 4, RGB24, {}, 0},
      {"yuv411 width 6", kYuv411, 6, 2, BGR24, {}, -7},
      {"yuv411 width 8", kYuv411, 8, 2, BGR24, {}, 0},
      {"yuv422 odd width", kYuv422, 7, 2, BGR24, {}, -7},
      {"layout 12", kLayout12, 6, 4, MONO8, {}, -7},
      {"layout 14", kLayout14, 6, 4, MONO8, {}, -7},
      // Colour-matrix path.
      {"matrix after a mode entry", kBayerRG8, 6, 4, RGB24, {Mode(1), Matrix(kIdentity)}, 0},
      {"matrix bayer10 to bgr10", kBayerRG10, 6, 4, BGR10, {Matrix(kIdentity)}, 0},
      {"matrix bayer8 to bgr24", kBayerRG8, 6, 4, BGR24, {Matrix(kIdentity)}, 0},
      {"matrix bayer8 to mono8", kBayerRG8, 6, 4, MONO8, {Matrix(kIdentity)}, 0},
      {"matrix bayer16 to bgr48", kBayerRG16, 6, 4, BGR48, {Matrix(kIdentity)}, 0},
      {"matrix 12packed to bgr48", kBayerGR12Packed, 6, 4, BGR48, {Matrix(kIdentity)}, 0},
      {"matrix bayer10 to bgr48", kBayerRG10, 6, 4, BGR48, {Matrix(kIdentity)}, 0},
      {"matrix bayer 7 bits used to bgr48", {OSL_LAYOUT_BAYER, 16, 7, 0, 1, 0}, 6, 4, BGR48, {Matrix(kIdentity)}, -17},
      {"matrix bayer10 to bgr12", kBayerRG10, 6, 4, BGR12, {Matrix(kIdentity)}, -17},
      {"matrix bayer10 to rgb48", kBayerRG10, 6, 4, RGB48, {Matrix(kIdentity)}, -7},
      {"matrix bayer10 to mono16", kBayerRG10, 6, 4, MONO16, {Matrix(kIdentity)}, -17},
      {"matrix bayer10 to mono8 rec709", kBayerRG10, 6, 4, MONO8_REC709, {Matrix(kIdentity)}, 0},
      {"matrix bayer16 to rgba16", kBayerRG16, 6, 4, RGBA16, {Matrix(kIdentity)}, 0},
      {"matrix bayer16 to bgra32", kBayerRG16, 6, 4, BGRA32, {Matrix(kIdentity)}, -7},
      {"matrix bayer 10 bits per pixel", {OSL_LAYOUT_BAYER, 10, 10, 0, 1, 0}, 6, 4, RGB24, {Matrix(kIdentity)}, -7},
      {"matrix bayer8 width 3", kBayerRG8, 3, 4, RGB24, {Matrix(kIdentity)}, -7},
      {"matrix bayer8 pattern 7", {OSL_LAYOUT_BAYER, 8, 8, 0, 1, 7}, 6, 4, RGB24, {Matrix(kIdentity)}, -7},
      {"matrix bayer8 to yuv422", kBayerRG8, 6, 4, YUV422, {Matrix(kIdentity)}, -7},
      {"matrix bayer8 to mono16", kBayerRG8, 6, 4, MONO16, {Matrix(kIdentity)}, -7},
      {"matrix 12packed to rgb24", kBayerGR12Packed, 6, 4, RGB24, {Matrix(kIdentity)}, -7},
      {"matrix 12packed to bgr24", kBayerGR12Packed, 6, 4, BGR24, {Matrix(kIdentity)}, 0},
      {"matrix rgb8 to mono8", kRgb8, 6, 4, MONO8, {Matrix(kIdentity)}, -7},
      {"matrix rgb8 to rgb48", kRgb8, 6, 4, RGB48, {Matrix(kIdentity)}, -7},
      {"matrix rgb8 to yuv422", kRgb8, 6, 4, YUV422, {Matrix(kIdentity)}, -7},
      {"matrix rgb8 to bgra32", kRgb8, 5, 3, BGRA32, {Matrix(kIdentity)}, 0},
      {"matrix bgra8 as 24 bits", {OSL_LAYOUT_BGRA, 24, 24, 0, 1, 255}, 5, 3, RGB24, {Matrix(kIdentity)}, -7},
      {"matrix mono source", kMono8, 6, 4, MONO8, {Matrix(kIdentity)}, -7},
      {"matrix yuv source", kYuv422, 6, 4, BGR24, {Matrix(kIdentity)}, -7},
      {"mono10 le", kMono10, 6, 4, MONO8, {}, 0},
      {"mono12 le", kMono12, 6, 4, MONO8, {}, 0},
      {"mono12packed", kMono12Packed, 6, 4, MONO8, {}, 0},
      {"mono10p", {OSL_LAYOUT_MONO_P, 10, 10, 0, 1, 255}, 6, 4, MONO8, {}, 0},
      {"mono16 le", {OSL_LAYOUT_MONO, 16, 16, 0, 0, 255}, 6, 4, MONO8, {}, 0},
  };
  for (const auto& c : cases) {
    // Checks are EXPECT and not ASSERT, so one wrong row does not hide the rows after it; the name
    // in the message identifies the row.
    const Outcome o = RunEntry(c.source, c.width, c.height, c.code, c.params);
    EXPECT_EQ(o.status, c.status) << c.name;
    EXPECT_TRUE(o.guardsIntact) << c.name;
    // A refused request must leave the destination as it was, so the status has to be settled
    // before the first pixel is written. A route that converted part of the image and then failed
    // would show here.
    if (o.status != 0) {
      EXPECT_EQ(o.bytes, std::vector<std::uint8_t>(o.bytes.size(), 0xA5))
          << c.name << ": written on failure";
    }
  }
}

// Starts with several errors in the records at once and repairs them one at a time. The status
// after each repair shows which check runs next, so the order of these statements is the test.
TEST_F(ImageTransformCases, RecordChecksInOrder) {
  std::vector<std::uint8_t> src(640 * 2), dst(640 * 2 * 3);
  OslImage in = Source(src.data(), 640, 2, kBayerRG8);
  OslImage out = MakeImage(dst.data(), 639, 2, OutputInfo(BGR24));
  // 55 is one below the accepted 56. Both sizes stay wrong during the width and height checks, so
  // a -7 there shows that the dimensions are compared first; otherwise the answer would be -8.
  in.size = out.size = 55;
  EXPECT_EQ(OslImageTransform(&in, &out, nullptr, 0), -7);  // width before size
  // The width now agrees and the height is made to differ, so the next -7 comes from the height.
  out.imageInfo.width = 640;
  out.imageInfo.height = 3;
  EXPECT_EQ(OslImageTransform(&in, &out, nullptr, 0), -7);
  // Both dimensions agree from here on, which uncovers the size error.
  out.imageInfo.height = 2;
  EXPECT_EQ(OslImageTransform(&in, &out, nullptr, 0), -8);
  // With the source size repaired, the remaining -8 belongs to the destination record, so both
  // sizes are checked.
  in.size = 56;
  EXPECT_EQ(OslImageTransform(&in, &out, nullptr, 0), -8);
  out.size = 56;
  EXPECT_EQ(OslImageTransform(&in, &out, nullptr, 0), 0);
  EXPECT_EQ(OslImageTransform(nullptr, &out, nullptr, 0), -7);
  EXPECT_EQ(OslImageTransform(&in, nullptr, nullptr, 0), -7);
  in.data = nullptr;
  in.size = 0;  // the data test comes before the size test
  EXPECT_EQ(OslImageTransform(&in, &out, nullptr, 0), -7);
  // Puts the source back in order before breaking the destination, so the next refusal is due to
  // the null destination data alone.
  in.data = src.data();
  in.size = 56;
  out.data = nullptr;
  EXPECT_EQ(OslImageTransform(&in, &out, nullptr, 0), -7);
  out.data = dst.data();
  // A count with a null list means no parameters.
  EXPECT_EQ(OslImageTransform(&in, &out, nullptr, 5), 0);
  // A destination the output selection refuses: its status, before any
  // source test, on both paths.
  OslImage bayerOut = MakeImage(dst.data(), 640, 2, OutputInfo(BGR24));
  // Bayer is a source layout and is refused as an output. The source is given layout 12 next,
  // which the entry also refuses, so both ends are wrong in the calls that follow.
  bayerOut.imageInfo.pixelInfo.pixelLayout = OSL_LAYOUT_BAYER;
  in.imageInfo.pixelInfo.pixelLayout = 12;
  const OslTransformParameter matrix = Matrix(kIdentity);
  EXPECT_EQ(OslImageTransform(&in, &bayerOut, nullptr, 0), -7);
  EXPECT_EQ(OslImageTransform(&in, &bayerOut, &matrix, 1), -7);
  // The two calls above return -7, the status StatusTable also expects for a layout 12 source.
  // Big-endian output words give -17 instead, so this case can tell a refusal of the destination
  // from one of the source.
  OslImage bigEndianWords = MakeImage(dst.data(), 640, 2, OutputInfo(BGR48));
  bigEndianWords.imageInfo.pixelInfo.byteOrder = 1;
  EXPECT_EQ(OslImageTransform(&in, &bigEndianWords, &matrix, 1), -17);
}

TEST_F(ImageTransformCases, HugeImagesAreRefusedWithoutTouchingBuffers) {
  // One byte serves as source and destination of an image said to have 70000 x 70000 pixels. That
  // is 4,900,000,000 pixels, above the 32-bit limit of 4,294,967,295; cut to 32 bits it would look
  // like 605,032,704. The byte must still be 0x5A after both calls.
  std::uint8_t byte = 0x5A;
  const OslImage in = Source(&byte, 70000, 70000, kRgb8);
  const OslImage out = MakeImage(&byte, 70000, 70000, OutputInfo(BGR24));
  EXPECT_EQ(OslImageTransform(&in, &out, nullptr, 0), -7);
  const OslTransformParameter matrix = Matrix(kIdentity);
  EXPECT_EQ(OslImageTransform(&in, &out, &matrix, 1), -7);
  EXPECT_EQ(byte, 0x5A);
}

// The entry writes exactly what the per-source transform writes.
struct DirectCase {
  const char* name;
  SourceInfo source;
  std::uint32_t width, height, code;
  std::vector<OslTransformParameter> params;
  // Calls the transform the entry must reach.
  OslErrorCode (*direct)(void* dst, const void* src, std::uint32_t w, std::uint32_t h,
                         std::uint32_t code);
};

TEST_F(ImageTransformCases, SameBytesAsThePerSourceTransform) {
  // The lambdas capture nothing, as they must to convert to the plain function pointer, so pattern
  // and depth are written into them as literals. The 2 passed in the GR cases repeats the pattern
  // of the source, and changing the source of a case means changing its lambda too. The mono, RGB
  // and YUV transforms take a pixel count, w * h, where the Bayer ones take width and height.
  const DirectCase cases[] = {
      {"bayer8 2x2", kBayerGR8, 6, 4, BGR24, {Gamma(1.0f)},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         // The list holds a gamma entry and no mode, and the result must be that of the default
         // 8-bit transform: an unrelated entry does not choose the interpolation.
         return OslRaw8ImageTransform(d, s, w, h, code, 2);
       }},
      {"bayer8 3x3 by mode", kBayerGR8, 6, 4, RGBA32, {Mode(1), Mode(0)},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         // Mode 1 stands before mode 0 and the 3x3 transform is expected, so the first mode entry
         // wins here as well.
         return OslRaw8ImageTransform_3x3(d, s, w, h, code, 2);
       }},
      {"bayer8 lcaa", kBayerGR8, 8, 6, BGR24, {Mode(2)},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         return OslRaw8ImageTransform_IntLCAA(d, s, w, h, code, 2);
       }},
      {"bayer8 lcaav", kBayerGR8, 8, 6, MONO8, {Mode(3)},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         return OslRaw8ImageTransform_IntLCAAV(d, s, w, h, code, 2);
       }},
      {"bayer8 yuv422 interpolation", kBayerGR8, 8, 6, RGB24, {Mode(4)},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         return OslRaw8ImageTransform_IntYUV422(d, s, w, h, code, 2);
       }},
      {"bayer16 le", kBayerRG16, 6, 4, BGR24, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         return OslRaw16ImageTransform(d, s, w, h, code, 0);
       }},
      {"bayer16 be", kBayerRG16Be, 6, 4, BGR24, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         // Compared across the cases, the third member follows the bits used and the fourth the
         // byte order: 16 and 1 here, 16 and 0 for little-endian words, 12 and 0 for the 12-bit
         // case below. They have to agree with the source named in the same row.
         const SampleInfo16 info{0, 1, 16, 1, 0};
         return OslRaw16ImageTransformEx(d, s, w, h, code, &info);
       }},
      {"bayer16 le to bgr48", kBayerRG16, 6, 4, BGR48, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         const SampleInfo16 info{0, 1, 16, 0, 0};
         return OslRaw16ImageTransformEx(d, s, w, h, code, &info);
       }},
      {"bayer12 le", kBayerRG12, 6, 4, BGR12, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         const SampleInfo16 info{0, 1, 12, 0, 0};
         return OslRaw16ImageTransformEx(d, s, w, h, code, &info);
       }},
      {"bayer12 be", kBayerRG12Be, 6, 4, RGB24, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         const SampleInfo16 info{0, 1, 12, 1, 0};
         return OslRaw16ImageTransformEx(d, s, w, h, code, &info);
       }},
      {"bayer12packed", kBayerGR12Packed, 6, 4, BGR24, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         return OslRaw12ImageTransform(d, s, w, h, code, 2, 12);
       }},
      {"bayer10p", kBayerGR10p, 8, 4, RGB24, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         return OslRaw10pImageTransform(d, s, w, h, code, 2, 10);
       }},
      {"mono15 be", kMono15Be, 5, 3, MONO8, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         // 15 used bits in big-endian words go through the general mono transform, which is told
         // depth and byte order in a record. The little-endian mono cases below each call a
         // transform dedicated to their depth.
         const SampleInfo16 info{0, 1, 15, 1, 0};
         return OslY16ImageTransformEx(d, s, w * h, code, &info);
       }},
      {"mono10 le", kMono10, 5, 3, BGR24, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         return OslY10ImageTransformLE(d, s, w * h, code);
       }},
      {"mono14 le", {OSL_LAYOUT_MONO, 16, 14, 0, 1, 255}, 5, 3, MONO8, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         return ostrel::interface::Y14ImageTransformLE(d, s, w * h, code);
       }},
      {"mono16 le", {OSL_LAYOUT_MONO, 16, 16, 0, 1, 255}, 5, 3, RGB24, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         return ostrel::interface::Y16ImageTransformLE(d, s, w * h, code);
       }},
      {"mono12packed", kMono12Packed, 6, 3, MONO8, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         return OslY12PackedImageTransform(d, s, w * h, code);
       }},
      {"mono12p", {OSL_LAYOUT_MONO_P, 12, 12, 0, 1, 255}, 6, 3, BGR24, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         return OslY12pImageTransform(d, s, w * h, code);
       }},
      {"mono8", kMono8, 5, 3, BGRA32, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         return OslY8ImageTransform(d, s, w * h, code);
       }},
      {"rgb8", kRgb8, 5, 3, MONO8_REC709, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         return OslRGB8ImageTransform(d, s, w * h, code);
       }},
      {"yuv422", kYuv422, 6, 3, BGR24, {},
       [](void* d, const void* s, std::uint32_t w, std::uint32_t h, std::uint32_t code) {
         return OslYUV422ImageTransform(d, s, w * h, code);
       }},
  };
  for (const auto& c : cases) {
    // Seed 9 has to match the one two lines down; with different seeds the two transforms would
    // see different pixels and the comparison would mean nothing.
    const Outcome o = RunEntry(c.source, c.width, c.height, c.code, c.params, 9);
    std::vector<std::uint8_t> src = RandomBytes(SourceBytes(c.source, c.width, c.height), 9);
    // A second buffer with the same initial fill, so a byte that neither call writes compares
    // equal, and one that only one of them writes normally does not.
    GuardedBuffer direct(std::size_t{c.width} * c.height * OutputBytesPerPixel(c.code));
    // The direct call must succeed before the bytes are compared. If both calls failed, two
    // untouched buffers would match and the case would pass without testing the dispatch.
    ASSERT_EQ(c.direct(direct.data(), src.data(), c.width, c.height, c.code), 0) << c.name;
    EXPECT_EQ(o.status, 0) << c.name;
    EXPECT_EQ(o.bytes, direct.Contents()) << c.name;
  }
}

// A mono destination whose words are big-endian refuses the 16-bit mono
// sources, not the 8-bit one.
TEST_F(ImageTransformCases, MonoDestinationByteOrder) {
  // 64 bytes are more than either source needs: 4x4 pixels take 32 bytes as 16-bit words and 16
  // bytes as 8-bit samples.
  std::vector<std::uint8_t> src(64, 7);
  GuardedBuffer dst(16);
  OslPixelInfo info = OutputInfo(MONO8);
  info.byteOrder = 1;
  const OslImage out = MakeImage(dst.data(), 4, 4, info);
  const OslImage mono10 = Source(src.data(), 4, 4, kMono10);
  EXPECT_EQ(OslImageTransform(&mono10, &out, nullptr, 0), -17);
  const OslImage mono8 = Source(src.data(), 4, 4, kMono8);
  EXPECT_EQ(OslImageTransform(&mono8, &out, nullptr, 0), 0);
  // The 8-bit source is copied unchanged to the 8-bit output, so 16 samples of 7 come out as
  // sixteen 7s. This also shows that the accepted call really ran with the big-endian flag set.
  EXPECT_EQ(dst.Contents(), std::vector<std::uint8_t>(16, 7));
}

// ---------------------------------------------------------------------------
// Colour-matrix path

TEST_F(ImageTransformCases, IdentityMatrixGivesThePlainConversion) {
  // Compares two routes to the same picture: with an identity matrix the matrix path has to
  // reproduce the output of the plain transforms. Both runs in a pair use the same seed.
  const OslTransformParameter matrix = Matrix(kIdentity);
  for (const SourceInfo& s : {kBayerRG8, kBayerGB8, kBayerGR8}) {
    for (std::uint32_t code : {MONO8, BGR24, RGB24, MONO8_REC709}) {
      const Outcome withMatrix = RunEntry(s, 40, 6, code, {matrix}, 3);
      const Outcome plain = RunEntry(s, 40, 6, code, {}, 3);
      EXPECT_EQ(withMatrix.status, 0);
      EXPECT_EQ(withMatrix.bytes, plain.bytes) << s.pattern << " " << code;
    }
  }
  for (const SourceInfo& s : {kRgb8, kBgra8}) {
    for (std::uint32_t code : {BGR24, BGRA32, RGB24, RGBA32}) {
      // The RGB family needs no even dimensions, so 5x3 is used: an odd number of pixels per row
      // and 15 in total.
      const Outcome withMatrix = RunEntry(s, 5, 3, code, {matrix}, 4);
      const Outcome plain = RunEntry(s, 5, 3, code, {}, 4);
      EXPECT_EQ(withMatrix.status, 0);
      // The plain four-channel conversions copy alpha; the matrix path
      // leaves the fourth byte alone.
      if (code == BGRA32 || code == RGBA32) {
        // i steps over the fourth byte of each pixel: 3, 7, 11 and so on. The three bytes before
        // it are the colours and must agree between the runs, while the fourth must still hold the
        // fill value in the matrix run.
        for (std::size_t i = 3; i < plain.bytes.size(); i += 4) {
          EXPECT_EQ(withMatrix.bytes[i], 0xA5);
          EXPECT_EQ(withMatrix.bytes[i - 1], plain.bytes[i - 1]);
          EXPECT_EQ(withMatrix.bytes[i - 2], plain.bytes[i - 2]);
          EXPECT_EQ(withMatrix.bytes[i - 3], plain.bytes[i - 3]);
        }
      } else {
        EXPECT_EQ(withMatrix.bytes, plain.bytes) << s.layout << " " << code;
      }
    }
  }
}

// Every kernel of the matrix path at the smallest size it takes (2x2 for
// Bayer, 1x1 for the RGB family): nothing outside the destination moves.
TEST_F(ImageTransformCases, SmallestImagesOnEveryMatrixRow) {
  const OslTransformParameter matrix = Matrix(kIdentity);
  // Each row pairs a source with outputs the matrix path accepts for it. An output added here has
  // to be valid for that source, since status 0 is expected throughout.
  const struct {
    SourceInfo source;
    std::vector<std::uint32_t> codes;
  } rows[] = {
      {kBayerRG8, {MONO8, MONO8_REC709, BGR24, RGB24}},
      {kBayerRG16, {MONO8, MONO8_REC709, BGR48, MONO16, MONO16_REC709, BGRA16, RGBA16}},
      {kBayerRG10, {BGR48, MONO10_REC601, MONO10_REC709, BGR10, BGRA10, RGB10, RGBA10}},
      {kBayerRG12, {MONO12_REC601, MONO12_REC709, BGR12, BGRA12, RGB12, RGBA12}},
      {kBayerGR12Packed, {BGR24, BGR48}},
      {kRgb8, {BGR24, BGRA32, RGB24, RGBA32}},
      {kBgra8, {BGR24, BGRA32, RGB24, RGBA32}},
  };
  for (const auto& row : rows) {
    // Relies on the numeric order of the layout constants: RGB and BGRA lie at or above
    // OSL_LAYOUT_RGB and the Bayer layouts used here lie below it. A Bayer source needs a full 2x2
    // cell, so it cannot go down to one pixel.
    const std::uint32_t size = row.source.layout >= OSL_LAYOUT_RGB ? 1 : 2;
    for (std::uint32_t code : row.codes) {
      // Only the status and the guards are examined. At 2x2 a Bayer pixel has neighbours missing
      // on two sides, which makes this size a good probe for accesses beyond the image edge.
      const Outcome o = RunEntry(row.source, size, size, code, {matrix});
      EXPECT_EQ(o.status, 0) << row.source.layout << " " << code;
      EXPECT_TRUE(o.guardsIntact) << row.source.layout << " " << code;
    }
  }
}

TEST_F(ImageTransformCases, Raw8Rec709LumaWithAMatrix) {
  // Two flat pictures whose luma is known in advance. Grey 100 stays 100 under any weights that
  // sum to one. The red one has 255 at the red sites and 0 elsewhere, which demosaics to (255, 0,
  // 0) at every pixel.
  std::vector<std::uint8_t> grey(16, 100), red(16, 0);
  for (int y = 0; y < 4; y += 2)
    for (int x = 0; x < 4; x += 2) red[y * 4 + x] = 255;  // RG pattern: red at even sites
  const OslTransformParameter matrix = Matrix(kIdentity);
  // Pure red separates the two luma standards: the Rec. 709 weight 0.2126 gives 0.2126 x 255 =
  // 54.2, stored as 54, whereas the Rec. 601 weight 0.299 would give 76. Grey alone could not show
  // which weights were used.
  const struct {
    std::vector<std::uint8_t>* source;
    std::uint8_t luma709;
  } cases[] = {{&grey, 100}, {&red, 54}};
  for (const auto& c : cases) {
    GuardedBuffer dst(16);
    const OslImage in = Source(c.source->data(), 4, 4, kBayerRG8);
    const OslImage out = MakeImage(dst.data(), 4, 4, OutputInfo(MONO8_REC709));
    EXPECT_EQ(OslImageTransform(&in, &out, &matrix, 1), 0);
    EXPECT_EQ(dst.Contents(), std::vector<std::uint8_t>(16, c.luma709));
  }
}

TEST_F(ImageTransformCases, MatrixCoefficientsReachTheKernel) {
  // Swap red and blue, halve green: RGB8 (10, 200, 30) -> BGR24 (B'=10, G'=100, R'=30).
  const float swap[9] = {0, 0, 1, 0, 0.5f, 0, 1, 0, 0};
  const OslTransformParameter matrix = Matrix(swap);
  std::uint8_t src[3] = {10, 200, 30};
  GuardedBuffer dst(3);
  const OslImage in = Source(src, 1, 1, kRgb8);
  const OslImage out = MakeImage(dst.data(), 1, 1, OutputInfo(BGR24));
  EXPECT_EQ(OslImageTransform(&in, &out, &matrix, 1), 0);
  EXPECT_EQ(dst.Contents(), (std::vector<std::uint8_t>{10, 100, 30}));
  // The 16-bit path: white BayerRG10 words (1023, LSB-aligned) moved to
  // 16-bit scale, identity, MONO10: 1023 again.
  std::vector<std::uint8_t> white(4 * 4 * 2);
  // 1023 is 0x03FF, stored low byte first as FF 03. Moving it to 16-bit scale shifts it left by 6,
  // giving 0xFFC0, and the 10-bit output shifts it back to 0x03FF, so no precision is lost on the
  // way.
  for (std::size_t i = 0; i < white.size(); i += 2) {
    white[i] = 0xFF;
    white[i + 1] = 0x03;
  }
  const OslTransformParameter identity = Matrix(kIdentity);
  GuardedBuffer mono(4 * 4 * 2);
  const OslImage in10 = Source(white.data(), 4, 4, kBayerRG10);
  const OslImage out10 = MakeImage(mono.data(), 4, 4, OutputInfo(MONO10_REC601));
  EXPECT_EQ(OslImageTransform(&in10, &out10, &identity, 1), 0);
  for (std::size_t i = 0; i < mono.size(); i += 2) {
    EXPECT_EQ(mono[i], 0xFF);
    EXPECT_EQ(mono[i + 1], 0x03);
  }
}


// ---------------------------------------------------------------------------
// Matrix sums never wrap

// The little-endian word i of a destination.
std::uint32_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t i) {
  // i counts words and not bytes: word 3 is made of bytes 6 and 7. The caller has to keep 2 * i +
  // 1 inside the vector.
  return bytes[2 * i] | (bytes[2 * i + 1] << 8);
}

// n 16-bit words of one value in the given byte order.
std::vector<std::uint8_t> Words(std::size_t n, std::uint16_t word, bool bigEndian) {
  // Returns 2 * n bytes. The word 0x1234 is stored as 34 12 in little-endian order and as 12 34 in
  // big-endian order.
  std::vector<std::uint8_t> v;
  for (std::size_t i = 0; i < n; ++i) {
    const auto lo = static_cast<std::uint8_t>(word), hi = static_cast<std::uint8_t>(word >> 8);
    v.push_back(bigEndian ? hi : lo);
    v.push_back(bigEndian ? lo : hi);
  }
  return v;
}

// First-row coefficients that leave the i32 range once scaled by 1024 (or
// are not numbers) become the most negative i32: the row is then hugely
// negative wherever its sample is non-zero.
TEST_F(ImageTransformCases, MatrixRowsSaturateAndUnrepresentableCoefficientsAreMostNegative) {
  const float nan = std::nanf("");
  // 2097151.875 is the largest float below 2^21; times 1024 it is 2147483520, which still fits a
  // signed 32-bit integer, so it counts as a real coefficient and red saturates at 255. 1e7 times
  // 1024 does not fit, so even a positive 1e7 or +Inf drives red to 0. Where the red sample is 0
  // that term vanishes, and the green term alone gives 100.
  const struct {
    const char* name;
    std::uint8_t rgb[3];
    float row[3];
    std::uint8_t red;
  } cases[] = {
      {"largest coefficient below 2^21", {255, 0, 0}, {2097151.875f, 0, 0}, 255},
      {"NaN", {10, 200, 0}, {nan, 1, 0}, 0},
      {"1e7 on red 1", {1, 100, 50}, {1e7f, 1, 0}, 0},
      {"1e7 on red 0", {0, 100, 50}, {1e7f, 1, 0}, 100},
      {"+Inf", {1, 100, 50}, {INFINITY, 1, 0}, 0},
      {"-Inf", {1, 100, 50}, {-INFINITY, 1, 0}, 0},
      {"-1e7", {1, 100, 50}, {-1e7f, 1, 0}, 0},
  };
  for (const auto& c : cases) {
    // The second and third rows are those of the identity, so green and blue must come through
    // unchanged: trouble in one row must not spread to the others.
    const float m[9] = {c.row[0], c.row[1], c.row[2], 0, 1, 0, 0, 0, 1};
    const OslTransformParameter matrix = Matrix(m);
    std::uint8_t src[3] = {c.rgb[0], c.rgb[1], c.rgb[2]};
    GuardedBuffer dst(3);
    const OslImage in = Source(src, 1, 1, kRgb8);
    const OslImage out = MakeImage(dst.data(), 1, 1, OutputInfo(RGB24));
    ASSERT_EQ(OslImageTransform(&in, &out, &matrix, 1), 0) << c.name;
    EXPECT_EQ(dst.Contents(), (std::vector<std::uint8_t>{c.red, c.rgb[1], c.rgb[2]})) << c.name;
  }
}

TEST_F(ImageTransformCases, BrightBayerPixelsStayBrightUnderLargeCoefficients) {
  // At the scale of 1024 a coefficient of 40 becomes 40960, and 40960 x 65535 = 2,684,313,600
  // exceeds the signed 32-bit maximum of 2,147,483,647. A sum held in 32 bits would turn negative
  // and a white pixel would come out black.
  const float forty[9] = {40, 0, 0, 0, 40, 0, 0, 0, 40};
  const float largest[9] = {2097151.875f, 0, 0, 0, 1, 0, 0, 0, 1};
  // 12Packed, every sample 0xFFF: groups FF FF FF.
  const std::vector<std::uint8_t> packedWhite(4 * 4 / 2 * 3, 0xFF);
  // The expected values show the scale of each route. Bayer 12 to BGR12 is clamped to 4095, the
  // largest 12-bit value. 12Packed to BGR48 keeps white at 4095 in its 16-bit words, yet the row
  // with the huge coefficient is limited at 65535, the full word.
  const struct {
    const char* name;
    SourceInfo source;
    std::vector<std::uint8_t> bytes;
    const float* matrix;
    std::uint32_t code;
    std::uint32_t b, g, r;  // every pixel
  } cases[] = {
      {"bayer16 white to bgr48", kBayerRG16, Words(16, 0xFFFF, false), forty, BGR48, 65535, 65535, 65535},
      {"bayer12 white to bgr12", kBayerRG12, Words(16, 0x0FFF, false), forty, BGR12, 4095, 4095, 4095},
      {"12packed white to bgr48", kBayerGR12Packed, packedWhite, largest, BGR48, 4095, 4095, 65535},
  };
  for (const auto& c : cases) {
    // The table stores the matrix as a plain pointer, while Matrix needs the array type to know
    // its length. The cast restores that type, so each pointer in the table has to refer to
    // exactly nine floats.
    const OslTransformParameter matrix = Matrix(*reinterpret_cast<const float(*)[9]>(c.matrix));
    std::vector<std::uint8_t> src = c.bytes;
    // Room for 16 pixels of three 16-bit words; every output in this table is a three-channel word
    // format.
    GuardedBuffer dst(4 * 4 * 6);
    const OslImage in = Source(src.data(), 4, 4, c.source);
    const OslImage out = MakeImage(dst.data(), 4, 4, OutputInfo(c.code));
    ASSERT_EQ(OslImageTransform(&in, &out, &matrix, 1), 0) << c.name;
    const auto bytes = dst.Contents();
    // Word 3 * px is blue, the next green and the next red. White is flat, so border pixels must
    // give the same values as inner ones.
    for (std::size_t px = 0; px < 16; ++px) {
      EXPECT_EQ(WordAt(bytes, 3 * px), c.b) << c.name << " " << px;
      EXPECT_EQ(WordAt(bytes, 3 * px + 1), c.g) << c.name << " " << px;
      EXPECT_EQ(WordAt(bytes, 3 * px + 2), c.r) << c.name << " " << px;
    }
    EXPECT_TRUE(dst.GuardsIntact()) << c.name;
  }
}

// ---------------------------------------------------------------------------
// 16-bit Bayer on the matrix path: samples read as the record says

TEST_F(ImageTransformCases, MatrixPathReadsSixteenBitBayerAsTheRecordSays) {
  const OslTransformParameter identity = Matrix(kIdentity);
  const SourceInfo bayerRG10Msb{OSL_LAYOUT_BAYER, 16, 10, 0, 0, 0};
  const SourceInfo bayerRG12BeLow{OSL_LAYOUT_BAYER, 16, 12, 1, 1, 0};
  // Low-aligned samples are first moved to the top of the word: 10-bit 0x03FF becomes 0xFFC0,
  // which BGR48 shows directly and the 10-bit outputs shift back to 1023. Likewise 0x0200 becomes
  // 0x8000, whose upper byte is 0x80 in 8-bit output. With alignment 0 nothing is shifted and
  // 0x03FF stays 0x03FF. Depths of 5 and 20 bits are refused when low-aligned, but 5 bits pass
  // with alignment 0, where 0x001F has an upper byte of 0.
  const struct {
    const char* name;
    SourceInfo source;
    std::uint16_t word;  // every sample
    bool bigEndian;
    std::uint32_t code;
    OslErrorCode status;
    std::uint32_t value;  // every channel of every pixel (a byte for 8-bit outputs)
  } cases[] = {
      {"16 bits le to bgr48", kBayerRG16, 0x1234, false, BGR48, 0, 0x1234},
      {"16 bits be to bgr48", kBayerRG16Be, 0x1234, true, BGR48, 0, 0x1234},
      {"16 bits be to mono16", kBayerRG16Be, 0x1234, true, MONO16, 0, 0x1234},
      {"10 bits low to bgr48", kBayerRG10, 0x03FF, false, BGR48, 0, 0xFFC0},
      {"10 bits low to mono10", kBayerRG10, 0x03FF, false, MONO10_REC601, 0, 1023},
      {"10 bits low to bgr10", kBayerRG10, 0x03FF, false, BGR10, 0, 1023},
      {"10 bits low to mono8", kBayerRG10, 0x03FF, false, MONO8, 0, 0xFF},
      {"10 bits low to mono8 rec709", kBayerRG10, 0x0200, false, MONO8_REC709, 0, 0x80},
      {"10 bits as they are to bgr48", bayerRG10Msb, 0x03FF, false, BGR48, 0, 0x03FF},
      {"12 bits low be to bgr12", bayerRG12BeLow, 0x0ABC, true, BGR12, 0, 0x0ABC},
      {"12 bits low be to rgba12", bayerRG12BeLow, 0x0ABC, true, RGBA12, 0, 0x0ABC},
      {"5 bits low", {OSL_LAYOUT_BAYER, 16, 5, 0, 1, 0}, 0x001F, false, MONO8_REC709, -17, 0},
      {"20 bits low", {OSL_LAYOUT_BAYER, 16, 20, 0, 1, 0}, 0x1234, false, MONO8_REC709, -17, 0},
      {"5 bits as they are", {OSL_LAYOUT_BAYER, 16, 5, 0, 0, 0}, 0x001F, false, MONO8, 0, 0},
  };
  for (const auto& c : cases) {
    // All samples are equal, so interpolation and luma weighting leave the value alone, and what
    // remains visible is how the word was read and scaled.
    std::vector<std::uint8_t> src = Words(6 * 4, c.word, c.bigEndian);
    const std::size_t bpp = OutputBytesPerPixel(c.code);
    GuardedBuffer dst(6 * 4 * bpp);
    const OslImage in = Source(src.data(), 6, 4, c.source);
    const OslImage out = MakeImage(dst.data(), 6, 4, OutputInfo(c.code));
    ASSERT_EQ(OslImageTransform(&in, &out, &identity, 1), c.status) << c.name;
    EXPECT_TRUE(dst.GuardsIntact()) << c.name;
    const auto bytes = dst.Contents();
    // A refused case has no pixel values to compare; it must only have left the destination at its
    // fill value.
    if (c.status != 0) {
      EXPECT_EQ(bytes, std::vector<std::uint8_t>(bytes.size(), 0xA5)) << c.name;
      continue;
    }
    // One or two bytes per pixel mean a single mono channel; 6 and 8 bytes are the colour word
    // formats. For the 8-byte ones only the three colours are compared, not the fourth word.
    const std::size_t channels = bpp == 1 || bpp == 2 ? 1 : 3;
    for (std::size_t px = 0; px < 6 * 4; ++px) {
      for (std::size_t ch = 0; ch < channels; ++ch) {
        // px * bpp / 2 is the index of the pixel's first word: 3 * px for 6-byte pixels and 4 * px
        // for 8-byte ones. 8-bit outputs are read directly as bytes.
        const std::uint32_t v = bpp == 1 ? bytes[px] : WordAt(bytes, px * bpp / 2 + ch);
        ASSERT_EQ(v, c.value) << c.name << " pixel " << px << " channel " << ch;
      }
    }
  }
}

// With the identity matrix every word output of the path writes exactly
// the bytes of the same request without a matrix, in both byte orders and
// alignments.
TEST_F(ImageTransformCases, IdentityMatrixOnSixteenBitBayerGivesThePlainBytes) {
  const OslTransformParameter identity = Matrix(kIdentity);
  // The outputs are grouped by depth, so each source below is paired with outputs of its own bit
  // depth. Rec. 709 and four-channel forms are included because they take part in the same
  // promise.
  const std::vector<std::uint32_t> words16 = {BGR48, MONO16, MONO16_REC709, BGRA16, RGBA16};
  const std::vector<std::uint32_t> words10 = {BGR10, RGB10, BGRA10, RGBA10, MONO10_REC601,
                                              MONO10_REC709};
  const std::vector<std::uint32_t> words12 = {BGR12, RGB12, BGRA12, RGBA12, MONO12_REC601,
                                              MONO12_REC709};
  // The rows vary depth, byte order, alignment and Bayer pattern together. They point to the lists
  // above instead of copying them, so the lists have to stay alive until the loop ends.
  const struct {
    SourceInfo source;
    const std::vector<std::uint32_t>* codes;
  } rows[] = {
      {kBayerRG16, &words16},
      {kBayerRG16Be, &words16},
      {{OSL_LAYOUT_BAYER, 16, 16, 0, 0, 3}, &words16},
      {{OSL_LAYOUT_BAYER, 16, 10, 0, 1, 1}, &words10},
      {{OSL_LAYOUT_BAYER, 16, 10, 1, 1, 2}, &words10},
      {{OSL_LAYOUT_BAYER, 16, 10, 0, 0, 0}, &words10},
      {kBayerRG12, &words12},
      {kBayerRG12Be, &words12},
      {{OSL_LAYOUT_BAYER, 16, 12, 1, 0, 3}, &words12},
  };
  for (const auto& row : rows) {
    for (const std::uint32_t code : *row.codes) {
      // 2x2 consists of border pixels only, while 34x6 also has an interior, so both kinds of
      // pixel are compared.
      for (const auto& size : {std::pair{2u, 2u}, std::pair{34u, 6u}}) {
        // The random source fills whole 16-bit words, so 10-bit and 12-bit samples also have bits
        // set outside their stated depth. Both routes have to treat those bits alike.
        const Outcome withMatrix = RunEntry(row.source, size.first, size.second, code, {identity}, 11);
        const Outcome plain = RunEntry(row.source, size.first, size.second, code, {}, 11);
        const std::string what = "bits " + std::to_string(row.source.bitsUsed) + " order " +
                                 std::to_string(row.source.byteOrder) + " alignment " +
                                 std::to_string(row.source.alignment) + " code " +
                                 std::to_string(code) + " width " + std::to_string(size.first);
        ASSERT_EQ(plain.status, 0) << what;
        ASSERT_EQ(withMatrix.status, 0) << what;
        // The whole destination is compared, including the fourth word of the BGRA and RGBA forms.
        // That is stricter than the 8-bit RGB comparison earlier, where the two routes differ in
        // the alpha byte.
        EXPECT_EQ(withMatrix.bytes, plain.bytes) << what;
      }
    }
  }
}

TEST_F(ImageTransformCases, SixteenBitMatrixPathBytesDoNotDependOnTheTeamSize) {
  // The first two rows mix channels and sum to 1, so they have positive and negative terms. The
  // last row, with 40 for blue, pushes bright pixels into saturation, so clamping is covered as
  // well.
  const float m[9] = {1.5f, -0.3f, -0.2f, -0.25f, 1.4f, -0.15f, 0.1f, -0.6f, 40.0f};
  const OslTransformParameter matrix = Matrix(m);
  const struct {
    SourceInfo source;
    std::uint32_t code;
  } cases[] = {{kBayerRG16Be, BGR48}, {kBayerRG10, BGR10}, {kBayerRG16, MONO16}};
  for (const auto& c : cases) {
    Outcome one;
    {
      ostrel::test::ScopedThreads threads(1);
      one = RunEntry(c.source, 66, 40, c.code, {matrix}, 12);
    }
    // Seven threads cannot share 40 rows evenly, so the parts have different sizes. The braces
    // above end the one-thread setting before this one starts. A pixel computed from the wrong
    // neighbours at a seam between parts would change the bytes.
    ostrel::test::ScopedThreads threads(7);
    const Outcome many = RunEntry(c.source, 66, 40, c.code, {matrix}, 12);
    ASSERT_EQ(one.status, 0) << c.code;
    EXPECT_EQ(many.status, 0) << c.code;
    EXPECT_EQ(many.bytes, one.bytes) << c.code;
  }
}

// ---------------------------------------------------------------------------
// Size guard and record depths on every route

// The status of a w x h request on buffers of a few bytes.
OslErrorCode HugeImageStatus(const SourceInfo& source, std::uint32_t w, std::uint32_t h,
                             std::uint32_t code, const OslTransformParameter* matrix) {
  // 16 bytes cannot hold any of the images this is called with, so the result is meaningful only
  // if the entry refuses before touching the pixels. That is why the caller runs it in a child
  // process.
  std::uint8_t src[16] = {}, dst[16] = {};
  const OslImage in = Source(src, w, h, source);
  const OslImage out = MakeImage(dst, w, h, OutputInfo(code));
  return OslImageTransform(&in, &out, matrix, matrix != nullptr ? 1 : 0);
}

// Each call runs in a child process with buffers of a few bytes, so a route
// that converts instead of refusing shows as a failed expectation rather
// than a crashed suite.
TEST(ImageTransformSizeGuard, EveryRouteRefusesPixelCountsBeyond32Bits) {
  // In this style the child starts the test program anew and runs up to the statement under test,
  // instead of continuing from a fork of a process that may already have worker threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const struct {
    const char* name;
    SourceInfo source;
    std::uint32_t code;
  } routes[] = {
      {"bayer8", kBayerRG8, BGR24},         {"bayer16", kBayerRG16, BGR48},
      {"bayer16 mono", kBayerRG16Be, MONO8}, {"bayer12packed", kBayerGR12Packed, BGR24},
      {"bayer10p", kBayerGR10p, BGR24},      {"mono8", kMono8, MONO8},
      {"mono10", kMono10, MONO16},          {"mono12packed", kMono12Packed, MONO8},
      {"rgb8", kRgb8, RGB24},               {"bgra8", kBgra8, BGRA32},
      {"yuv411", kYuv411, BGR24},           {"yuv422", kYuv422, YUV422},
      {"yuv444", kYuv444, BGR24},
  };
  const OslTransformParameter matrix = Matrix(kIdentity);
  for (const auto& r : routes) {
    // Both sizes are chosen for what a 32-bit product would make of them: 65536 x 65536 is 2^32
    // and wraps to 0, and 0x80000001 x 2 wraps to 2, which looks like a tiny image. The first size
    // is even in both directions, so the rules on odd widths cannot account for its refusal.
    for (const auto& size : {std::pair{65536u, 65536u}, std::pair{0x80000001u, 2u}}) {
      for (const bool withMatrix : {false, true}) {
        // The child turns the status into its exit code, 0 for -7 and 1 for anything else. A crash
        // ends it by a signal, which does not count as exit code 0 either. std::_Exit leaves at
        // once, without running destructors or exit handlers.
        EXPECT_EXIT(std::_Exit(HugeImageStatus(r.source, size.first, size.second, r.code,
                                               withMatrix ? &matrix : nullptr) == -7
                                   ? 0
                                   : 1),
                    ::testing::ExitedWithCode(0), "")
            << r.name << " " << size.first << "x" << size.second << (withMatrix ? " matrix" : "");
      }
    }
  }
}

// Records that contradict themselves: a depth the layout does not take is
// refused before anything is read or written. Buffers are sized from the
// record and end at an inaccessible page.
TEST_F(ImageTransformCases, EveryLayoutChecksTheRecordsBitsPerPixel) {
  // Unlike StatusCase, this carries a complete destination description, because some cases falsify
  // the depth of the destination and not that of the source.
  struct DepthCase {
    std::string name;
    SourceInfo source;
    std::uint32_t width, height;
    OslPixelInfo destination;
    bool matrix;
    OslErrorCode status;
  };
  std::vector<DepthCase> cases;
  const auto named = [](const char* what, std::uint32_t bpp, bool matrix) {
    return std::string(what) + " at " + std::to_string(bpp) + (matrix ? " with a matrix" : "");
  };
  // YUV sources read 12, 16 and 24 bits per pixel.
  for (const SourceInfo& yuv : {kYuv411, kYuv422, kYuv444}) {
    // The list contains the right depth of each of the three layouts, so each layout has one
    // accepted case among its refusals. The width of 8 suits YUV 4:1:1, so only the depth can
    // cause an error.
    for (const std::uint32_t bpp : {0u, 8u, 12u, 16u, 24u, 32u}) {
      SourceInfo s = yuv;
      // Only bitsPerPixel is changed; bitsUsed keeps the value that fits the layout.
      s.bitsPerPixel = bpp;
      cases.push_back({named(yuv.layout == OSL_LAYOUT_YUV411   ? "yuv411"
                             : yuv.layout == OSL_LAYOUT_YUV422 ? "yuv422"
                                                               : "yuv444",
                             bpp, false),
                       s, 8, 2, OutputInfo(BGR24), false,
                       bpp == yuv.bitsPerPixel ? OSL_ERR_SUCCESS : OSL_ERR_BAD_PARAMETER});
    }
  }
  // A YUV 4:2:2 destination holds 16 bits per pixel.
  for (const SourceInfo& source : {kBayerRG8, kMono8}) {
    for (const std::uint32_t bpp : {0u, 8u, 9u, 12u, 16u, 24u, 32u}) {
      OslPixelInfo d = OutputInfo(YUV422);
      // The depth of the destination is falsified here while the source stays correct, so the
      // check has to cover both records.
      d.bitsPerPixel = bpp;
      cases.push_back({named(source.layout == OSL_LAYOUT_MONO ? "mono8 to yuv422 destination"
                                                               : "bayer8 to yuv422 destination",
                             bpp, false),
                       source, 6, 4, d, false,
                       bpp == 16 ? OSL_ERR_SUCCESS : OSL_ERR_BAD_PARAMETER});
    }
  }
  // 8-bit Bayer and 12Packed records, both routes, to BGR24 and BGR48.
  // Where the depth is the layout's, the route's own answer: the plain
  // 8-bit and 12Packed transforms have no BGR48, the matrix path has it
  // for 12Packed only.
  for (const bool matrix : {false, true}) {
    for (const std::uint32_t bpp : {0u, 8u, 10u, 12u, 24u, 32u}) {
      SourceInfo bayer = kBayerRG8;
      bayer.bitsPerPixel = bpp;
      // At the correct depth BGR48 is still not available from 8-bit Bayer, and the two routes say
      // so differently: -7 with a matrix and -17 without. At a wrong depth both give -7.
      const OslErrorCode bayer48 = matrix ? -7 : -17;
      cases.push_back({named("bayer8 to bgr24", bpp, matrix), bayer, 2, 16, OutputInfo(BGR24), matrix,
                       bpp == 8 ? 0 : -7});
      cases.push_back({named("bayer8 to bgr48", bpp, matrix), bayer, 2, 16, OutputInfo(BGR48), matrix,
                       bpp == 8 ? bayer48 : -7});
    }
    for (const std::uint32_t bpp : {0u, 8u, 12u, 16u, 24u}) {
      SourceInfo packed = kBayerGR12Packed;
      packed.bitsPerPixel = bpp;
      const OslErrorCode packed48 = matrix ? 0 : -17;
      cases.push_back({named("12packed to bgr24", bpp, matrix), packed, 2, 16, OutputInfo(BGR24),
                       matrix, bpp == 12 ? 0 : -7});
      cases.push_back({named("12packed to bgr48", bpp, matrix), packed, 2, 16, OutputInfo(BGR48),
                       matrix, bpp == 12 ? packed48 : -7});
    }
  }
  const OslTransformParameter identity = Matrix(kIdentity);
  for (const DepthCase& c : cases) {
    // The source is as large as the record claims, not as the layout needs. 8-bit Bayer declared
    // with 0 bits per pixel gets no bytes at all, so reading even one sample would run into the
    // inaccessible page.
    const ostrel::test::EndGuardedSource src(
        RandomBytes(SourceBytes(c.source, c.width, c.height), 13));
    // Sized from the claimed depth as well. A 6x4 YUV 4:2:2 destination declared with 9 bits per
    // pixel has 27 bytes, while a real conversion writes 48 and would fault at the end.
    ostrel::test::EndGuardedDestination dst(
        (std::size_t{c.width} * c.height * c.destination.bitsPerPixel + 7) / 8);
    // MakeImage takes a pointer to writable data for both roles, so the const of the source buffer
    // is cast away; the record is used only as input.
    const OslImage in = Source(const_cast<std::uint8_t*>(src.data()), c.width, c.height, c.source);
    const OslImage out = MakeImage(dst.data(), c.width, c.height, c.destination);
    const OslErrorCode status =
        OslImageTransform(&in, &out, c.matrix ? &identity : nullptr, c.matrix ? 1 : 0);
    EXPECT_EQ(status, c.status) << c.name;
    // Not faulting is not enough: a refused request may not have changed the bytes that do exist,
    // so they are compared with the fill value.
    if (status != 0) {
      const auto bytes = dst.Contents();
      EXPECT_EQ(bytes, std::vector<std::uint8_t>(bytes.size(), 0xA5)) << c.name << ": written";
    }
  }
}

}  // namespace
