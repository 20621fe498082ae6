// Colour-matrix kernels against a reference written from the formulas: the
// 2x2 cell, the Q10 matrix with its clamps, then the output's layout.
#include <gtest/gtest.h>

#include <oneapi/tbb/global_control.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include "bayer/color_correction.h"
#include "bayer/color_matrix.h"
#include "bayer/demosaic2x2_kernels.h"
#include "bayer/demosaic2x2_legacy.h"
#include "bayer/color_matrix_pixels.h"
#include "bayer/packed_readers.h"
#include "convert/byte_outputs.h"
#include "pixel/q10_matrix.h"
#include "platform/cpu.h"
#include "support/bayer2x2_reference.h"
#include "support/end_guarded_source.h"
#include "support/engine_paths.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

namespace ostrel::bayer {
namespace {

using test::Colour;
using test::GuardedBuffer;
using test::Mosaic;

// The first two rows sum to 1.0 and keep a grey grey, while the third sums to 1.2 and lifts blue.
// Times 1024 and rounded to nearest, these are the integers of the "typical" set in
// kCoefficientSets, for example 1.5 gives 1536 and -0.3 gives -307.
constexpr float kMatrix[9] = {1.5f, -0.3f, -0.2f, -0.25f, 1.4f, -0.15f, 0.1f, -0.6f, 1.7f};
constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Matrix rows in 64 bits, floor-divided by 1024.
std::int64_t Row(const IntMatrixRecord& m, int row, Colour v) {
  // Coefficients lie row by row, three to a row in the order red, green, blue. Each product is
  // widened before the sum, so neither 16-bit samples nor the huge matrices can wrap the reference
  // itself.
  const std::int32_t* q = m.coefficients + 3 * row;
  const std::int64_t s = std::int64_t{q[0]} * v.r + std::int64_t{q[1]} * v.g + std::int64_t{q[2]} * v.b;
  // Integer division in C++ rounds toward zero, so negative sums take a detour to round down: -1
  // becomes -((1 + 1023) / 1024) = -1, and -1024 becomes -(2047 / 1024) = -1. Correct then clamps
  // every negative result to 0.
  return s >= 0 ? s / 1024 : -((-s + 1023) / 1024);
}
// The cast back to 32 bits loses nothing because both ends are limited first; the callers pass 255
// and 65535 as the top.
std::uint32_t Clamp(std::int64_t s, std::int64_t top) { return s < 0 ? 0 : s > top ? top : s; }
// All three rows read the same uncorrected v, so no channel sees the corrected value of another.
// The clamp is passed in because 8-bit and 16-bit kernels share this arithmetic and differ only in
// where they saturate.
Colour Correct(const IntMatrixRecord& m, Colour v, std::uint32_t (*clamp)(std::int64_t)) {
  return Colour{clamp(Row(m, 0, v)), clamp(Row(m, 1, v)), clamp(Row(m, 2, v))};
}
// Plain one-argument functions, so that they fit the function pointer Correct takes.
std::uint32_t Clamp8(std::int64_t s) { return Clamp(s, 255); }
std::uint32_t Clamp16(std::int64_t s) { return Clamp(s, 65535); }

// Coefficients far beyond 16 bits: the sums of bright pixels leave 32 bits
// with 16-bit samples and 16 bits with 8-bit ones, on both sides.
constexpr float kHuge[9] = {40.0f, -3.0f, 0.5f, -0.2f, 35.0f, 0.1f, 0.0f, -60.0f, 1.0f};
// The largest coefficient, 2.8, is about 2867 in Q10 and fits 16 bits, yet rows still leave the
// byte range: a pure red of 255 gives about 637 in the first row and -306 in the second.
constexpr float kStrong[9] = {2.5f, -1.0f, -0.5f, -1.2f, 2.8f, -0.4f, 0.3f, -1.5f, 2.6f};

// Stores the low 16 bits, low byte first, whatever the byte order of the host. The big-endian
// kernels are checked with it too: their suffix concerns the source, and the output stays
// little-endian.
void PutWord(std::uint8_t* p, std::uint32_t w) {
  p[0] = static_cast<std::uint8_t>(w);
  p[1] = static_cast<std::uint8_t>(w >> 8);
}

// The weights sum to 256, so white keeps full scale: 65535 * 256 >> 8 = 65535. This luma
// truncates, while Y709 adds 128 to round to nearest. For the colour (1, 1, 0), Y601 gives 227 >>
// 8 = 0 and Y709 gives (238 + 128) >> 8 = 1.
std::uint32_t Y601(Colour v) { return (77 * v.r + 150 * v.g + 29 * v.b) >> 8; }
std::uint32_t Y709(Colour v) { return (54 * v.r + 184 * v.g + 18 * v.b + 128) >> 8; }

// One output format with its kernel for each source byte order. Both kernels share one writer,
// since the same colours must give the same output bytes.
struct Raw16Case {
  const char* name;
  ColorMatrixRaw16Kernel littleEndian, bigEndian;
  std::size_t bytesPerPixel;
  // The writer sets only the bytes the kernel must set. A byte it skips keeps the 0xA5 fill of
  // Expected, and so demands that the kernel leaves it alone as well.
  void (*write)(std::uint8_t*, Colour);  // from the corrected 16-bit colour
};

// The offsets count 16-bit words within the pixel, not bytes. The shift brings 16-bit scale down
// to the output depth: 65535 >> 6 = 1023 and 65535 >> 4 = 4095. In an 8-byte pixel the fourth word
// is never written.
template <int kOffR, int kOffG, int kOffB, int kShift>
void Words(std::uint8_t* p, Colour v) {
  PutWord(p + 2 * kOffR, v.r >> kShift);
  PutWord(p + 2 * kOffG, v.g >> kShift);
  PutWord(p + 2 * kOffB, v.b >> kShift);
}

// Expands to two initialisers, which fill littleEndian and bigEndian in that order; swapping them
// would test each kernel with the wrong source bytes.
#define RAW16(name) name##_Le, name##_Be
// Grey outputs are weighted at 16-bit scale first and shifted down last, so Mono8 is the top byte
// of the 16-bit luma and not a luma of 8-bit channels. Shifting the channels first would lose
// carries and give other bytes.
const Raw16Case kRaw16Cases[] = {
    {"Mono8", RAW16(ColorMatrixRaw16ToMono8), 1, [](std::uint8_t* p, Colour v) { p[0] = Y601(v) >> 8; }},
    {"Mono8Rec709", RAW16(ColorMatrixRaw16ToMono8Rec709), 1,
     [](std::uint8_t* p, Colour v) { p[0] = Y709(v) >> 8; }},
    {"Mono16", RAW16(ColorMatrixRaw16ToMono16), 2, [](std::uint8_t* p, Colour v) { PutWord(p, Y601(v)); }},
    {"Mono16Rec709", RAW16(ColorMatrixRaw16ToMono16Rec709), 2,
     [](std::uint8_t* p, Colour v) { PutWord(p, Y709(v)); }},
    {"Mono10", RAW16(ColorMatrixRaw16ToMono10Rec601), 2,
     [](std::uint8_t* p, Colour v) { PutWord(p, Y601(v) >> 6); }},
    {"Mono10Rec709", RAW16(ColorMatrixRaw16ToMono10Rec709), 2,
     [](std::uint8_t* p, Colour v) { PutWord(p, Y709(v) >> 6); }},
    {"Mono12", RAW16(ColorMatrixRaw16ToMono12Rec601), 2,
     [](std::uint8_t* p, Colour v) { PutWord(p, Y601(v) >> 4); }},
    {"Mono12Rec709", RAW16(ColorMatrixRaw16ToMono12Rec709), 2,
     [](std::uint8_t* p, Colour v) { PutWord(p, Y709(v) >> 4); }},
    {"Bgr48", RAW16(ColorMatrixRaw16ToBgr48), 6, Words<2, 1, 0, 0>},
    {"Bgr10", RAW16(ColorMatrixRaw16ToBgr10), 6, Words<2, 1, 0, 6>},
    {"Bgr12", RAW16(ColorMatrixRaw16ToBgr12), 6, Words<2, 1, 0, 4>},
    {"Bgra10", RAW16(ColorMatrixRaw16ToBgra10), 8, Words<2, 1, 0, 6>},
    {"Bgra12", RAW16(ColorMatrixRaw16ToBgra12), 8, Words<2, 1, 0, 4>},
    {"Bgra16", RAW16(ColorMatrixRaw16ToBgra16), 8, Words<2, 1, 0, 0>},
    {"Rgb10", RAW16(ColorMatrixRaw16ToRgb10), 6, Words<0, 1, 2, 6>},
    {"Rgb12", RAW16(ColorMatrixRaw16ToRgb12), 6, Words<0, 1, 2, 4>},
    {"Rgba10", RAW16(ColorMatrixRaw16ToRgba10), 8, Words<0, 1, 2, 6>},
    {"Rgba12", RAW16(ColorMatrixRaw16ToRgba12), 8, Words<0, 1, 2, 4>},
    {"Rgba16", RAW16(ColorMatrixRaw16ToRgba16), 8, Words<0, 1, 2, 0>},
};
#undef RAW16

// A mosaic of 16-bit words in either byte order whose sites are the words
// moved up by the shift (what the kernels must see at 16-bit scale); the
// bits shifted out of the word are random too.
Mosaic Raw16Mosaic(std::uint32_t w, std::uint32_t h, std::uint32_t seed, bool bigEndian,
                   std::uint32_t shift) {
  // A fixed seed makes each mosaic repeatable, so a failing combination can be run again with the
  // same samples.
  std::mt19937 rng(seed);
  Mosaic m{w, h, {}, {}};
  for (std::uint32_t i = 0; i < w * h; ++i) {
    const std::uint32_t word = rng() & 0xFFFFu;
    // The site holds the value the reference computes with, the bytes below hold the word as
    // stored. With shift 4 the word 0x1234 is stored unchanged while its site is 0x2340: the top
    // digit falls out, and a kernel that saturated instead would differ.
    m.sites.push_back((word << shift) & 0xFFFFu);
    const auto lo = static_cast<std::uint8_t>(word), hi = static_cast<std::uint8_t>(word >> 8);
    // Only the order of the two bytes depends on bigEndian. The random numbers drawn are the same,
    // so one seed gives equal sites in both byte orders.
    m.bytes.push_back(bigEndian ? hi : lo);
    m.bytes.push_back(bigEndian ? lo : hi);
  }
  return m;
}

// Runs kernel(destination) on a guarded buffer of the mosaic's size.
template <class Kernel>
std::vector<std::uint8_t> RunInto(std::size_t bpp, const Mosaic& m, const Kernel& kernel,
                                  bool* guardsIntact = nullptr) {
  // The buffer is sized to the exact output, so a write past the last pixel lands in the guards
  // and not in spare room.
  GuardedBuffer dst(std::size_t{m.width} * m.height * bpp);
  kernel(dst.data());
  // The guards have to be looked at here, while the buffer still exists; the caller receives only
  // the contents.
  if (guardsIntact != nullptr) *guardsIntact = dst.GuardsIntact();
  return dst.Contents();
}

// The source is passed apart from the mosaic because packed data does not live in m.bytes; from
// the mosaic only width and height are used here.
std::vector<std::uint8_t> RunBayer(ColorMatrixBayerKernel kernel, std::size_t bpp, const Mosaic& m,
                                   const std::uint8_t* source, std::uint32_t code,
                                   const IntMatrixRecord& record, bool* guardsIntact = nullptr) {
  return RunInto(bpp, m, [&](std::uint8_t* d) {
    kernel(d, source, m.width, m.height, code, &record.header);
  }, guardsIntact);
}

// Builds the bytes a correct kernel leaves behind, starting from the same 0xA5 an untouched
// GuardedBuffer holds. Bytes the format does not define therefore compare equal only if the kernel
// did not write them.
std::vector<std::uint8_t> Expected(std::size_t bpp, const Mosaic& m, std::uint32_t code,
                                   std::function<void(std::uint8_t*, Colour)> write) {
  const test::ReferenceOutput out{bpp, true, std::move(write)};
  return test::Reference2x2(out, m, code,
                            std::vector<std::uint8_t>(std::size_t{m.width} * m.height * bpp, 0xA5));
}

// One worker unless a test says otherwise: forking a team per small call
// costs more than the conversions.
class ColorMatrixKernelTest : public ::testing::Test {
 protected:
  // Built before the test body and destroyed after it, so it covers the whole test. A test that
  // needs more workers creates its own ScopedThreads in an inner scope.
  test::ScopedThreads oneWorker_{1};
};

// Runs the full product of matrices, formats, byte orders, shifts, pattern codes and sizes. The
// smallest size, 2x2, is a single cell, where the last column and last row make up most of the
// output.
TEST_F(ColorMatrixKernelTest, Raw16MatchesReferenceInBothByteOrdersAndAtEveryShift) {
  for (const float* matrix : {kMatrix, kHuge}) {
    const IntMatrixRecord record = MakeIntMatrixRecord(ColorCorrectionKind::kInt16Matrix, matrix);
    for (const auto& c : kRaw16Cases) {
      for (const bool bigEndian : {false, true}) {
        const ColorMatrixRaw16Kernel kernel = bigEndian ? c.bigEndian : c.littleEndian;
        // These shifts lift 16-, 12-, 10- and 8-bit samples to 16-bit scale. The words are random
        // in all 16 bits, so the upper bits that a shift pushes out are exercised too.
        for (const std::uint32_t shift : {0u, 4u, 6u, 8u}) {
          for (std::uint32_t code = 0; code < 4; ++code) {
            for (const auto& size : {std::pair{2u, 2u}, std::pair{6u, 4u}, std::pair{10u, 6u}}) {
              // The seed changes with code, width and shift but not with byte order, so the two
              // kernels of a format are tested on the same sample values.
              const Mosaic m = Raw16Mosaic(size.first, size.second, code * 31 + size.first + shift,
                                           bigEndian, shift);
              bool intact = false;
              const auto got = RunInto(c.bytesPerPixel, m, [&](std::uint8_t* d) {
                kernel(d, m.bytes.data(), m.width, m.height, code, shift, &record.header);
              }, &intact);
              const auto want = Expected(c.bytesPerPixel, m, code, [&](std::uint8_t* p, Colour v) {
                c.write(p, Correct(record, v, Clamp16));
              });
              EXPECT_TRUE(intact) << c.name;
              // Stops at the first mismatch, since one broken kernel would otherwise report nearly
              // every combination that follows.
              ASSERT_EQ(got, want) << c.name << (bigEndian ? " be" : " le") << " shift " << shift
                                   << " code " << code << " " << size.first << "x" << size.second;
            }
          }
        }
      }
    }
  }
}

// Full-scale input must give full-scale output under all three matrices: exactly with identity,
// where 1024 * 65535 / 1024 = 65535, and by the clamp with the others, where doubling gives 131070
// before it is cut to 65535.
TEST_F(ColorMatrixKernelTest, Raw16WhiteWithIdentityAndOverflow) {
  const IntMatrixRecord identity = MakeIntMatrixRecord(ColorCorrectionKind::kInt16Matrix, kIdentity);
  const float doubled[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
  const IntMatrixRecord twice = MakeIntMatrixRecord(ColorCorrectionKind::kInt16Matrix, doubled);
  // 40 x 1024 x 65535 is beyond 2^31: a wrapping sum would turn white black.
  const float forty[9] = {40, 0, 0, 0, 40, 0, 0, 0, 40};
  const IntMatrixRecord large = MakeIntMatrixRecord(ColorCorrectionKind::kInt16Matrix, forty);
  // Both bytes of each word are 0xFF, so the buffer reads the same in either byte order and also
  // serves the big-endian kernel in the table.
  Mosaic m{4, 4, std::vector<std::uint32_t>(16, 0xFFFF), std::vector<std::uint8_t>(32, 0xFF)};
  struct {
    ColorMatrixRaw16Kernel kernel;
    std::size_t bpp;
    // The full-scale value of the output depth, expected in every colour channel of every pixel.
    std::uint32_t word;
  } cases[] = {{ColorMatrixRaw16ToMono8_Le, 1, 255},          {ColorMatrixRaw16ToMono10Rec601_Le, 2, 1023},
               {ColorMatrixRaw16ToMono12Rec709_Le, 2, 4095},  {ColorMatrixRaw16ToMono16_Le, 2, 65535},
               {ColorMatrixRaw16ToRgba16_Le, 8, 65535},       {ColorMatrixRaw16ToBgr10_Le, 6, 1023},
               {ColorMatrixRaw16ToBgr48_Be, 6, 65535}};
  for (const auto& c : cases) {
    for (const IntMatrixRecord* record : {&identity, &twice, &large}) {
      const auto got = RunInto(c.bpp, m, [&](std::uint8_t* d) {
        c.kernel(d, m.bytes.data(), 4, 4, 0, 0, &record->header);
      });
      for (std::size_t px = 0; px < 16; ++px) {
        // An 8-byte pixel has three colour words to check and a fourth handled below. Otherwise
        // the size decides: 6 bytes give three channels, 2 bytes give one.
        const std::size_t channels = c.bpp == 8 ? 3 : c.bpp == 1 ? 1 : c.bpp / 2;
        for (std::size_t ch = 0; ch < channels; ++ch) {
          // Words are put together low byte first, matching PutWord; single-byte output is indexed
          // by pixel directly.
          const std::uint32_t value = c.bpp == 1 ? got[px] : got[px * c.bpp + 2 * ch] | (got[px * c.bpp + 2 * ch + 1] << 8);
          ASSERT_EQ(value, c.word) << px;
        }
        if (c.bpp == 8) {  // fourth word kept, also in the copied last column and row
          EXPECT_EQ(got[px * 8 + 6], 0xA5);
          EXPECT_EQ(got[px * 8 + 7], 0xA5);
        }
      }
    }
  }
}

TEST_F(ColorMatrixKernelTest, Raw8ToRgb24MatchesReference) {
  // Coefficients large enough that rows leave 0..255 on both sides, within
  // 16 bits (the 16-pixel blocks) and beyond them (pixel by pixel).
  for (const float* matrix : {kStrong, kHuge}) {
    const IntMatrixRecord record = MakeIntMatrixRecord(ColorCorrectionKind::kInt8Matrix, matrix);
    // Width 10 runs pixel by pixel, width 50 also through the 16-pixel blocks.
    for (std::uint32_t run = 0; run < 8; ++run) {
      // The low two bits of run choose the pattern code and run < 4 chooses the width, so each
      // code meets both widths. Run 5, for example, is code 1 at width 50.
      const std::uint32_t code = run & 3u;
      const Mosaic m = test::RandomMosaic(test::SourceKind::Raw8, run < 4 ? 10 : 50, 6, 7 + run);
      const auto rgb = RunBayer(ColorMatrixRaw8ToRgb24, 3, m, m.bytes.data(), code, record);
      EXPECT_EQ(rgb, Expected(3, m, code, [&](std::uint8_t* p, Colour v) {
                  const Colour c = Correct(record, v, Clamp8);
                  p[0] = c.r;
                  p[1] = c.g;
                  p[2] = c.b;
                }));
    }
  }
}

// The matrix kernels of the outputs the record-applying family also serves
// write exactly its bytes, with coefficients inside and beyond 16 bits.
TEST_F(ColorMatrixKernelTest, Raw8SameBytesAsTheRecordApplyingKernels) {
  // Two kernels are compared with each other here, which shows that they agree and not that they
  // are right. NamedKernelsWriteThePerPixelBytes ties the Bgr24 and Mono8 pairs to the per-pixel
  // path.
  const struct {
    ColorMatrixBayerKernel matrix, legacy;
    std::size_t bpp;
  } pairs[] = {{ColorMatrixRaw8ToBgr24, Demosaic2x2Raw8ToBgr24_IntMatrix, 3},
               {ColorMatrixRaw8ToMono8, Demosaic2x2Raw8ToMono8_IntMatrix, 1},
               {ColorMatrixRaw8ToMono8Rec709, Demosaic2x2Raw8ToMono8Rec709_IntMatrix, 1}};
  for (const float* m : {kStrong, kHuge, kIdentity}) {
    const IntMatrixRecord record = MakeIntMatrixRecord(ColorCorrectionKind::kInt8Matrix, m);
    for (const auto& p : pairs) {
      for (std::uint32_t code = 0; code < 4; ++code) {
        const Mosaic mosaic = test::RandomMosaic(test::SourceKind::Raw8, 52, 4, code + 40);
        EXPECT_EQ(RunBayer(p.matrix, p.bpp, mosaic, mosaic.bytes.data(), code, record),
                  RunBayer(p.legacy, p.bpp, mosaic, mosaic.bytes.data(), code, record));
      }
    }
  }
}

// In Q10 the identity has 1024 on the diagonal, so 200 becomes 204800 / 1024 = 200 and the
// correction must vanish. Any rounding term added by mistake, or a channel swapped in the matrix
// step, shows against the kernel that takes no matrix.
TEST_F(ColorMatrixKernelTest, Raw8IdentityIsThePlainDemosaic) {
  const IntMatrixRecord identity = MakeIntMatrixRecord(ColorCorrectionKind::kInt8Matrix, kIdentity);
  for (std::uint32_t code = 0; code < 4; ++code) {
    const Mosaic m = test::RandomMosaic(test::SourceKind::Raw8, 34, 4, code);
    const auto got = RunBayer(ColorMatrixRaw8ToRgb24, 3, m, m.bytes.data(), code, identity);
    GuardedBuffer plain(34 * 4 * 3);
    Demosaic2x2Raw8ToRgb24(plain.data(), m.bytes.data(), 34, 4, code);
    EXPECT_EQ(got, plain.Contents());
  }
}

// A 12Packed mosaic: the kernel sees only the top byte of each sample.
struct Packed12 {
  // Carries the size and the 8-bit sites for the reference. Its own bytes stay empty, so callers
  // must pass the packed bytes below as the source.
  Mosaic tops;
  std::vector<std::uint8_t> bytes;
};
// Two pixels share three bytes, first top byte, nibble byte, second top byte, so w * h must be
// even. The nibble value uses up no random numbers: the same seed with other nibbles gives the
// same top bytes.
Packed12 RandomPacked12(std::uint32_t w, std::uint32_t h, std::uint32_t seed, std::uint8_t nibbles) {
  std::mt19937 rng(seed);
  Packed12 p{Mosaic{w, h, {}, {}}, {}};
  for (std::uint32_t i = 0; i < w * h; i += 2) {
    const auto a = static_cast<std::uint8_t>(rng()), b = static_cast<std::uint8_t>(rng());
    p.tops.sites.push_back(a);
    p.tops.sites.push_back(b);
    p.bytes.insert(p.bytes.end(), {a, nibbles, b});
  }
  return p;
}

TEST_F(ColorMatrixKernelTest, Raw12ToBgr24MatchesReferenceAndIgnoresNibbles) {
  for (const float* matrix : {kStrong, kHuge}) {
    const IntMatrixRecord record = MakeIntMatrixRecord(ColorCorrectionKind::kInt8Matrix, matrix);
    for (std::uint32_t code = 0; code < 4; ++code) {
      const std::uint32_t width = code < 2 ? 38 : 12;  // with and without 16-pixel blocks
      const Packed12 a = RandomPacked12(width, 4, code, 0x00);
      const Packed12 b = RandomPacked12(width, 4, code, 0xFF);
      const auto got = RunBayer(ColorMatrixRaw12ToBgr24, 3, a.tops, a.bytes.data(), code, record);
      // The two sources differ only in the middle byte of each triple, 0x00 against 0xFF, so equal
      // output proves that the nibbles have no influence.
      EXPECT_EQ(got, RunBayer(ColorMatrixRaw12ToBgr24, 3, b.tops, b.bytes.data(), code, record));
      EXPECT_EQ(got, Expected(3, a.tops, code, [&](std::uint8_t* p, Colour v) {
                  const Colour c = Correct(record, v, Clamp8);
                  p[0] = c.b;
                  p[1] = c.g;
                  p[2] = c.r;
                }));
    }
  }
}

// Every 8-bit kernel saturates: a red of 255 under a coefficient whose
// shifted sum leaves 16 bits (or 32 bits before the shift) stays bright.
TEST_F(ColorMatrixKernelTest, EightBitKernelsSaturateBeyond16Bits) {
  Mosaic m{2, 2, {255, 0, 0, 0}, {255, 0, 0, 0}};
  // The same cell in packed form: each row is one triple, and only the first top byte is set.
  const std::uint8_t packed[6] = {255, 0, 0, 0, 0, 0};
  const std::uint8_t rgb[3] = {255, 0, 0};
  // With red at 255, 130 gives 33150 after the shift and 160 gives 40800. Both exceed 32767, so
  // keeping the low 16 bits as a signed number would make them negative and clamp them to 0. The
  // last value is 2147483520 in Q10, which still fits 32 bits itself, but its product with 255
  // does not.
  for (const float q0 : {160.0f, 130.0f, 2097151.875f}) {
    const float big[9] = {q0, 0, 0, 0, 1, 0, 0, 0, 1};
    const IntMatrixRecord record = MakeIntMatrixRecord(ColorCorrectionKind::kInt8Matrix, big);
    // Only the first pixel matters, and red sits at byte 0 in RGB order and at byte 2 in BGR
    // order.
    EXPECT_EQ(RunBayer(ColorMatrixRaw8ToRgb24, 3, m, m.bytes.data(), 0, record)[0], 255) << q0;
    EXPECT_EQ(RunBayer(ColorMatrixRaw8ToBgr24, 3, m, m.bytes.data(), 0, record)[2], 255) << q0;
    EXPECT_EQ(RunBayer(ColorMatrixRaw12ToBgr24, 3, m, packed, 0, record)[2], 255) << q0;
    std::uint8_t out[3] = {};
    // The per-pixel kernels have the same duty to saturate, checked on a single 1x1 pixel.
    ColorMatrixRgb8ToRgb24(out, rgb, 1, 1, &record.header);
    EXPECT_EQ(out[0], 255) << q0;
  }
}

// ---------------------------------------------------------------------------
// Per-pixel kernels

struct PixelCase {
  ColorMatrixPixelKernel kernel;
  // Pixel sizes and channel positions are in bytes. A fourth byte has no position here: on input
  // the reference never reads it, on output it must stay as it was.
  std::size_t inBytes, inR, inG, inB;
  std::size_t outBytes, outR, outG, outB;
};
const PixelCase kPixelCases[] = {
    {ColorMatrixRgb8ToBgr24, 3, 0, 1, 2, 3, 2, 1, 0},   {ColorMatrixRgb8ToBgra32, 3, 0, 1, 2, 4, 2, 1, 0},
    {ColorMatrixRgb8ToRgb24, 3, 0, 1, 2, 3, 0, 1, 2},   {ColorMatrixRgb8ToRgba32, 3, 0, 1, 2, 4, 0, 1, 2},
    {ColorMatrixBgr8ToBgr24, 3, 2, 1, 0, 3, 2, 1, 0},   {ColorMatrixBgr8ToBgra32, 3, 2, 1, 0, 4, 2, 1, 0},
    {ColorMatrixBgr8ToRgb24, 3, 2, 1, 0, 3, 0, 1, 2},   {ColorMatrixBgr8ToRgba32, 3, 2, 1, 0, 4, 0, 1, 2},
    {ColorMatrixRgba8ToBgr24, 4, 0, 1, 2, 3, 2, 1, 0},  {ColorMatrixRgba8ToBgra32, 4, 0, 1, 2, 4, 2, 1, 0},
    {ColorMatrixRgba8ToRgb24, 4, 0, 1, 2, 3, 0, 1, 2},  {ColorMatrixRgba8ToRgba32, 4, 0, 1, 2, 4, 0, 1, 2},
    {ColorMatrixBgra8ToBgr24, 4, 2, 1, 0, 3, 2, 1, 0},  {ColorMatrixBgra8ToBgra32, 4, 2, 1, 0, 4, 2, 1, 0},
    {ColorMatrixBgra8ToRgb24, 4, 2, 1, 0, 3, 0, 1, 2},  {ColorMatrixBgra8ToRgba32, 4, 2, 1, 0, 4, 0, 1, 2},
};

// The 7x3 image has 21 pixels, fewer than the 32 a vector group needs, so this checks the baseline
// body against the formulas. PerPixelKernelsWriteTheBaselineBytes then ties the vector body to the
// baseline.
TEST_F(ColorMatrixKernelTest, PerPixelMatchesReference) {
  const IntMatrixRecord record = MakeIntMatrixRecord(ColorCorrectionKind::kInt8Matrix, kStrong);
  const IntMatrixRecord huge = MakeIntMatrixRecord(ColorCorrectionKind::kInt8Matrix, kHuge);
  std::mt19937 rng(5);
  const std::uint32_t w = 7, h = 3;
  for (const auto& c : kPixelCases) {
   for (const IntMatrixRecord* r : {&record, &huge}) {
    std::vector<std::uint8_t> src(w * h * c.inBytes);
    // The fourth source byte is random as well, so a kernel that let it leak into a colour would
    // differ from the reference.
    for (auto& b : src) b = static_cast<std::uint8_t>(rng());
    GuardedBuffer dst(w * h * c.outBytes);
    c.kernel(dst.data(), src.data(), w, h, &r->header);
    // Starts from the buffer's fill, so in 4-byte outputs the fourth byte is expected to remain
    // 0xA5.
    std::vector<std::uint8_t> want(w * h * c.outBytes, 0xA5);
    for (std::size_t i = 0; i < w * h; ++i) {
      const std::uint8_t* in = src.data() + i * c.inBytes;
      const Colour v = Correct(*r, Colour{in[c.inR], in[c.inG], in[c.inB]}, Clamp8);
      std::uint8_t* out = want.data() + i * c.outBytes;
      out[c.outR] = v.r;
      out[c.outG] = v.g;
      out[c.outB] = v.b;
    }
    EXPECT_EQ(dst.Contents(), want);
    EXPECT_TRUE(dst.GuardsIntact());
   }
  }
  GuardedBuffer untouched(12);
  // A width of 0 makes the image empty although the height is 4. The kernel must return without
  // reading the null source or writing the destination.
  ColorMatrixRgb8ToBgr24(untouched.data(), nullptr, 0, 4, &record.header);
  EXPECT_EQ(untouched.Contents(), std::vector<std::uint8_t>(12, 0xA5));
}

// The output is compared only with the same kernel's output under one worker, so the sample values
// need no reference. A difference points to how the rows or pixels are divided among workers.
TEST_F(ColorMatrixKernelTest, TeamSizeNeverChangesBytes) {
  const IntMatrixRecord wide = MakeIntMatrixRecord(ColorCorrectionKind::kInt16Matrix, kMatrix);
  const IntMatrixRecord narrow = MakeIntMatrixRecord(ColorCorrectionKind::kInt8Matrix, kMatrix);
  const Mosaic m16 = test::RandomMosaic(test::SourceKind::Raw16Le, 18, 14, 3);
  const Mosaic m8 = test::RandomMosaic(test::SourceKind::Raw8, 50, 14, 4);
  const struct {
    ColorMatrixBayerKernel kernel;
    std::size_t bpp;
    const Mosaic* mosaic;
    const IntMatrixRecord* record;
  } cases[] = {{[](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h,
                   std::uint32_t p, const ColorCorrectionRecord* r) noexcept {
                  ColorMatrixRaw16ToBgra12_Be(d, s, w, h, p, 4, r);
                },
                8, &m16, &wide},
               {ColorMatrixRaw8ToBgr24, 3, &m8, &narrow}};
  for (const auto& c : cases) {
    std::vector<std::uint8_t> one;
    {
      // The inner scope ends the one-worker setting before the loop below installs its own team
      // sizes.
      test::ScopedThreads threads(1);
      one = RunBayer(c.kernel, c.bpp, *c.mosaic, c.mosaic->bytes.data(), 1, *c.record);
    }
    for (int team : test::kTeamSizes) {
      test::ScopedThreads threads(team);
      EXPECT_EQ(RunBayer(c.kernel, c.bpp, *c.mosaic, c.mosaic->bytes.data(), 1, *c.record), one)
          << team;
    }
  }
  // Per-pixel kernels split pixel indices.
  const std::vector<std::uint8_t> rgb = [] {
    // Four bytes per pixel for 97x5 pixels, despite the name, because the kernel used below reads
    // BGRA.
    std::vector<std::uint8_t> v(97 * 5 * 4);
    std::mt19937 rng(8);
    for (auto& b : v) b = static_cast<std::uint8_t>(rng());
    return v;
  }();
  auto perPixel = [&] {
    // A fresh buffer for each call, so bytes left by an earlier team cannot hide pixels that a
    // later one fails to write.
    GuardedBuffer dst(97 * 5 * 4);
    ColorMatrixBgra8ToRgba32(dst.data(), rgb.data(), 97, 5, &narrow.header);
    return dst.Contents();
  };
  std::vector<std::uint8_t> one;
  {
    test::ScopedThreads threads(1);
    one = perPixel();
  }
  for (int team : test::kTeamSizes) {
    test::ScopedThreads threads(team);
    EXPECT_EQ(perPixel(), one) << team;
  }
}

// ---------------------------------------------------------------------------
// Vector paths: the 16- and 32-pixel forms of the Q10 matrix write exactly
// the scalar bytes, run wherever the coefficients allow them, and read
// nothing past the source.

struct CoefficientSet {
  const char* name;
  // In the "floor edge" set the sums fall right beside multiples of 1024. Its last row with red 2
  // and blue 1 gives -2 + 1025 = 1023, which floors to 0, while red 1 gives 1024 and so 1. A
  // vector form that rounds to nearest would fail here.
  std::int32_t q[9];
  // The answer expected from VectorUsable for 8-bit output. One coefficient outside -32768..32767
  // is enough to make it false, as 32768 and -32769 do in the last two sets.
  bool fits16;
};
// A typical matrix; the 16-bit extremes (rows that saturate both ways and
// rows whose terms cancel); the floor edge; one coefficient just past 16
// bits on either side (the scalar rule alone).
const CoefficientSet kCoefficientSets[] = {
    {"typical", {1536, -307, -205, -256, 1434, -154, 102, -614, 1741}, true},
    {"extremes", {32767, -32768, 32767, -32768, 32767, -32768, 32767, 32767, -32768}, true},
    {"most negative", {-32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768}, true},
    {"largest", {32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767, 32767}, true},
    {"floor edge", {1, -1, 0, 1023, 1, 0, -1, 0, 1025}, true},
    {"just above", {32768, 0, 0, 0, 1024, 0, 0, 0, 1024}, false},
    {"just below", {1024, 0, 0, 0, -32769, 0, 0, 0, 1024}, false},
};

// Copies the integers straight into the record and skips the conversion from float, so the values
// at the 16-bit limits arrive exactly. The empty braces zero all other fields first.
IntMatrixRecord RecordOf(const CoefficientSet& set) {
  IntMatrixRecord record{};
  record.header.kind = static_cast<std::int32_t>(ColorCorrectionKind::kInt8Matrix);
  std::memcpy(record.coefficients, set.q, sizeof set.q);
  return record;
}

// Random bytes, with runs of 0 and 255 so that every saturation shows.
std::vector<std::uint8_t> TestBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) {
    // A number is drawn for every byte, also for those that are then overwritten, so the random
    // bytes do not depend on where the runs lie.
    const std::uint32_t pick = rng();
    // The pattern repeats every 160 bytes: 0 to 39 random, 40 to 79 all 255, 80 to 119 random, 120
    // to 159 all 0.
    bytes[i] = (i / 40) % 4 == 1 ? 255 : (i / 40) % 4 == 3 ? 0 : static_cast<std::uint8_t>(pick);
  }
  return bytes;
}

#if OSTREL_HAVE_X86_SIMD
// The corrected channels of 32 pixels whose R, G, B planes follow each
// other in planes, by the 16-pixel form (two calls) or the 32-pixel form.
OSTREL_TARGET_SSSE3 void Correct16Twice(const pixel::Q10Matrix<255>& matrix,
                                        const std::uint8_t* planes, std::uint8_t (&out)[3][32]) {
  // The planes are 32 bytes each and p steps in 16-byte units, so p + 2 is the green plane and p +
  // 4 the blue one. The second round starts 16 bytes later in all three. Loads are unaligned, as a
  // byte vector promises no 16-byte alignment.
  for (int half = 0; half < 2; ++half) {
    const auto* p = reinterpret_cast<const __m128i*>(planes + 16 * half);
    __m128i rgb[3];
    matrix.Apply16(_mm_loadu_si128(p), _mm_loadu_si128(p + 2), _mm_loadu_si128(p + 4), rgb);
    for (int c = 0; c < 3; ++c) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out[c] + 16 * half), rgb[c]);
    }
  }
}
// Here p steps in 32-byte units, so the next plane is p + 1. The function is built for AVX2 and
// must be called only after the CPU check, as the test below does.
OSTREL_TARGET_AVX2 void Correct32(const pixel::Q10Matrix<255>& matrix, const std::uint8_t* planes,
                                  std::uint8_t (&out)[3][32]) {
  const auto* p = reinterpret_cast<const __m256i*>(planes);
  __m256i rgb[3];
  matrix.Apply32(_mm256_loadu_si256(p), _mm256_loadu_si256(p + 1), _mm256_loadu_si256(p + 2),
                 rgb);
  for (int c = 0; c < 3; ++c) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out[c]), rgb[c]);
}
#endif

// Calls the vector forms directly, without the engine, so a wrong byte here lies in the matrix
// arithmetic and not in the loading or storing of pixels.
TEST(Q10MatrixVector, FormsWriteTheScalarBytes) {
  for (const CoefficientSet& set : kCoefficientSets) {
    const pixel::Q10Matrix<255> matrix(set.q);
    EXPECT_EQ(matrix.VectorUsable(), set.fits16) << set.name;
    // The 16-bit form must refuse vectors for every set, even those whose coefficients fit.
    EXPECT_FALSE(pixel::Q10Matrix<65535>(set.q).VectorUsable()) << set.name;
#if OSTREL_HAVE_X86_SIMD
    // Outside 16 bits the vector forms must not be used at all, so there is nothing to compare.
    if (!set.fits16) continue;
    const bool ssse3 = platform::CpuHasSsse3(), avx2 = platform::CpuHasAvx2();
    for (std::uint32_t round = 0; round < 16; ++round) {
      // Bytes 40 to 79 of the pattern are 255, which covers most of the green plane and the first
      // half of the blue one. Each round therefore mixes saturated and random channels.
      const std::vector<std::uint8_t> planes = TestBytes(96, round);
      std::uint8_t got16[3][32] = {}, got32[3][32] = {};
      if (ssse3) Correct16Twice(matrix, planes.data(), got16);
      if (avx2) Correct32(matrix, planes.data(), got32);
      for (int i = 0; i < 32; ++i) {
        // The scalar Apply is the yardstick. Pixel i takes its channels 32 bytes apart, the same
        // layout the two helpers read.
        const pixel::CorrectedRgb want = matrix.Apply(planes[i], planes[32 + i], planes[64 + i]);
        const std::uint32_t channel[3] = {want.r, want.g, want.b};
        for (int c = 0; c < 3; ++c) {
          if (ssse3) {
            ASSERT_EQ(got16[c][i], channel[c]) << set.name << " pixel " << i << " " << c;
          }
          if (avx2) {
            ASSERT_EQ(got32[c][i], channel[c]) << set.name << " pixel " << i << " " << c;
          }
        }
      }
    }
#endif
  }
}

// The engine with the matrix output, on its widest path, on the 16-pixel
// path and pixel by pixel: the same bytes, the vector blocks counted where
// they may run and absent where they may not. Widths give rows without a
// block, with 16-pixel blocks only, with 32-pixel blocks and an overlapping
// last one, and odd widths (the older family's exports reach them).
template <class Source, class Writer>
void ExpectMatrixPathsAgree(const char* name, bool packed12) {
  using Out = ColorMatrixOut<Channels8, Writer>;
  using Counting = test::CountingOut<Out>;
  constexpr std::size_t kBpp = Writer::kBytesPerPixel;
  const std::uint32_t height = 6;
  for (const std::uint32_t width : {2u, 4u, 18u, 34u, 35u, 50u, 66u, 67u, 98u, 130u}) {
    // Two packed pixels share three bytes, so a row of odd width would end inside a triple.
    if (packed12 && width % 2 != 0) continue;
    const std::vector<std::uint8_t> bytes =
        TestBytes(packed12 ? std::size_t{width} * height * 3 / 2 : std::size_t{width} * height,
                  width);
    const test::EndGuardedSource source(bytes);  // a read past the end faults
    for (const CoefficientSet& set : kCoefficientSets) {
      const IntMatrixRecord record = RecordOf(set);
      for (const std::uint32_t code : {0u, 1u, 2u, 3u}) {
        for (const int workers : {1, 3}) {
          test::ScopedThreads threads(workers);
          // New counters for each combination, so the expectations below speak of this run alone.
          test::BlockCounts wide, narrow, none;
          // The source policy alone selects the path; destination size, matrix and writer are the
          // same in all three runs. Each run has its own buffer, so no path can inherit another's
          // bytes.
          const auto run = [&](auto sourcePolicy, test::BlockCounts& counts) {
            GuardedBuffer dst(std::size_t{width} * height * kBpp);
            const Counting out{Out{NoShift{}, IntMatrixCorrection<Channels8>(&record.header),
                                   Writer{}},
                               &counts};
            Demosaic2x2<decltype(sourcePolicy), Counting, CopyLastPixel>(
                dst.data(), source.data(), width, height, code, sourcePolicy, out);
            EXPECT_TRUE(dst.GuardsIntact()) << name;
            return dst.Contents();
          };
          const auto fast = run(Source{}, wide);
          const auto sixteen = run(test::Vector16Only<Source>{}, narrow);
          const auto plain = run(test::PerPixel<Source>{}, none);
          ASSERT_EQ(fast, plain) << name << " " << set.name << " width " << width << " code "
                                 << code << " workers " << workers;
          ASSERT_EQ(sixteen, plain) << name << " " << set.name << " width " << width << " code "
                                    << code << " workers " << workers;
          // Proves that the yardstick really ran without vector blocks. Otherwise the comparisons
          // above could match a vector path with itself.
          EXPECT_EQ(none.of16 + none.of32, 0) << name;
#if OSTREL_HAVE_X86_SIMD
          // Whether the engine has these paths at all for this source and output is settled at
          // compile time; the CPU and the coefficients decide the rest at run time.
          constexpr bool kWide = detail::kUseVector32<Source, Counting>;
          constexpr bool kNarrow = detail::kUseVector16<Source, Counting>;
          const bool ssse3 = platform::CpuHasSsse3(), avx2 = platform::CpuHasAvx2();
          // The tested widths jump from 4 to 18, so the bound separates rows without a block from
          // those with one. A new width between them would need the exact limit of the engine.
          const bool blocks16 = set.fits16 && kNarrow && ssse3 && width >= 18;
          EXPECT_EQ(narrow.of16 > 0, blocks16) << name << " " << set.name << " width " << width;
          EXPECT_EQ(narrow.of32, 0) << name;
          // With the 32-pixel path available only its own blocks are checked, as rows may mix both
          // sizes. Without it the widest path has to behave like the 16-pixel one.
          if (kWide && avx2) {
            EXPECT_EQ(wide.of32 > 0, set.fits16 && width >= 34)
                << name << " " << set.name << " width " << width;
          } else {
            EXPECT_EQ(wide.of16 > 0, blocks16) << name << " " << set.name << " width " << width;
          }
          // Coefficients beyond 16 bits must keep both block sizes out, on any CPU: a vector block
          // would cut them short and give wrong colours.
          if (!set.fits16) {
            EXPECT_EQ(wide.of16 + wide.of32, 0) << name;
          }
#endif
        }
      }
    }
  }
}

TEST(ColorMatrixVectorPath, EngineOutputWritesTheScalarBytes) {
  ExpectMatrixPathsAgree<Raw8Source, Bgr24Out>("Raw8 Bgr24", false);
  ExpectMatrixPathsAgree<Raw8Source, Rgb24Out>("Raw8 Rgb24", false);
  ExpectMatrixPathsAgree<Raw8Source, Mono8Out<Rec601>>("Raw8 Mono8", false);
  ExpectMatrixPathsAgree<Raw8Source, Mono8Out<Rec709>>("Raw8 Mono8Rec709", false);
  ExpectMatrixPathsAgree<Packed12TopByteSource, Bgr24Out>("Raw12 Bgr24", true);
}

// The named kernels are the engine with that output: on a frame wide enough
// for every path, their bytes are the per-pixel path's.
TEST(ColorMatrixVectorPath, NamedKernelsWriteThePerPixelBytes) {
  using Bgr = ColorMatrixOut<Channels8, Bgr24Out>;
  using Mono = ColorMatrixOut<Channels8, Mono8Out<Rec601>>;
  // A width of 98 is among those for which the test above expects blocks of either size, so the
  // named kernels meet whatever path the CPU offers.
  const std::uint32_t width = 98, height = 6;
  const std::vector<std::uint8_t> bytes = TestBytes(std::size_t{width} * height, 9);
  for (const CoefficientSet& set : kCoefficientSets) {
    const IntMatrixRecord record = RecordOf(set);
    for (const std::uint32_t code : {0u, 1u, 2u, 3u}) {
      // The first buffer is declared before the others, which take their size from it; all three
      // must be equal in size to be comparable.
      GuardedBuffer bgr(std::size_t{width} * height * 3), bgrLegacy(bgr.size()),
          bgrPlain(bgr.size());
      GuardedBuffer mono(std::size_t{width} * height), monoLegacy(mono.size()),
          monoPlain(mono.size());
      ColorMatrixRaw8ToBgr24(bgr.data(), bytes.data(), width, height, code, &record.header);
      Demosaic2x2Raw8ToBgr24_IntMatrix(bgrLegacy.data(), bytes.data(), width, height, code,
                                       &record.header);
      // The engine is called directly with the per-pixel source policy, which gives the bytes both
      // named kernels are measured against.
      Demosaic2x2<test::PerPixel<Raw8Source>, Bgr, CopyLastPixel>(
          bgrPlain.data(), bytes.data(), width, height, code, {},
          Bgr{NoShift{}, IntMatrixCorrection<Channels8>(&record.header), Bgr24Out{}});
      ColorMatrixRaw8ToMono8(mono.data(), bytes.data(), width, height, code, &record.header);
      Demosaic2x2Raw8ToMono8_IntMatrix(monoLegacy.data(), bytes.data(), width, height, code,
                                       &record.header);
      Demosaic2x2<test::PerPixel<Raw8Source>, Mono, CopyLastPixel>(
          monoPlain.data(), bytes.data(), width, height, code, {},
          Mono{NoShift{}, IntMatrixCorrection<Channels8>(&record.header), Mono8Out<Rec601>{}});
      EXPECT_EQ(bgr.Contents(), bgrPlain.Contents()) << set.name << " code " << code;
      // The older kernel is compared with the same per-pixel bytes, so a failure tells which of
      // the two families is off.
      EXPECT_EQ(bgrLegacy.Contents(), bgrPlain.Contents()) << set.name << " code " << code;
      EXPECT_EQ(mono.Contents(), monoPlain.Contents()) << set.name << " code " << code;
      EXPECT_EQ(monoLegacy.Contents(), monoPlain.Contents()) << set.name << " code " << code;
    }
  }
}

// The per-pixel RGB-family kernels: the AVX2 body (32 pixels at a time
// through the matrix) against the baseline body, at counts with and without
// whole groups and with a tail, on one range, on ranges split over three
// workers, and with every pixel a task of its own; the pixels the vector
// run converted are counted.
template <class Source>
struct CountingRun : Source {
  // A pointer, because the method below is const and the policy may be copied, while the count has
  // to go to one place. It is atomic since several workers add to it.
  std::atomic<std::size_t>* converted;
#if OSTREL_HAVE_X86_SIMD
  template <class Output>
  OSTREL_TARGET_AVX2 std::size_t ConvertRunAvx2(std::uint8_t* out, const std::uint8_t* in,
                                                std::size_t elements) const noexcept {
    // Hides the base method of the same name and forwards to it, so the conversion is unchanged.
    // The call is bound at compile time, hence the frame has to be instantiated with CountingRun
    // itself for anything to be counted.
    const std::size_t done = Source::template ConvertRunAvx2<Output>(out, in, elements);
    // Relaxed order is enough: nothing else is published through the counter, and the test reads
    // it only after the run has returned.
    converted->fetch_add(done, std::memory_order_relaxed);
    return done;
  }
#endif
};

// Runs the baseline bodies of the per-pixel frame while it lives.
class BaselineBodies {
 public:
  // The flag is shared by the whole process. The destructor sets it to true instead of restoring
  // an earlier value, so two of these objects must not be nested or overlap: the first to end
  // would switch the vector bodies on again for the other.
  BaselineBodies() { convert::detail::vectorBodiesAllowed.store(false); }
  ~BaselineBodies() { convert::detail::vectorBodiesAllowed.store(true); }
};

// How the pixels are cut into tasks: all in one range, in large ranges under a limit of three
// threads, or one pixel per task.
enum class Split { kOneRange, kThreeWorkers, kEveryPixel };

template <class Source, class Output>
void ExpectPixelPathsAgree(const char* name, ColorMatrixPixelKernel kernel) {
  constexpr std::size_t kIn = Source::kElementBytes, kOut = Output::kBytesPerPixel;
  // The large count spans several of the frame's tasks.
  constexpr std::size_t kLarge = (std::size_t{3} << 18) / kOut + 45;
  const struct {
    // Around the group size of 32: 1 and 31 give no group, 32 exactly one, 33 one and a single
    // pixel, 95 two and a tail of 31, 485 fifteen and a tail of 5.
    std::size_t count;
    Split split;
  } runs[] = {{1, Split::kOneRange},    {31, Split::kOneRange},       {32, Split::kOneRange},
              {33, Split::kOneRange},   {95, Split::kOneRange},       {485, Split::kOneRange},
              {485, Split::kEveryPixel}, {kLarge, Split::kThreeWorkers}};
  for (const auto& run : runs) {
    const std::size_t count = run.count;
    const std::vector<std::uint8_t> bytes = TestBytes(count * kIn, static_cast<std::uint32_t>(count));
    const test::EndGuardedSource source(bytes);  // a read past the end faults
    for (const CoefficientSet& set : kCoefficientSets) {
      // Over several tasks: the typical matrix and those of the scalar rule.
      if (run.split == Split::kThreeWorkers && &set != &kCoefficientSets[0] && set.fits16) {
        continue;
      }
      const IntMatrixRecord record = RecordOf(set);
      // Both limits last as long as the object exists. Declared here and filled only when needed,
      // they cover the three runs below and end with this set.
      std::optional<test::ScopedThreads> everyPixel;
      std::optional<oneapi::tbb::global_control> threeWorkers;
      if (run.split == Split::kEveryPixel) everyPixel.emplace(3);
      if (run.split == Split::kThreeWorkers) {
        // Caps oneTBB at three threads without going through ScopedThreads, which this test uses
        // when every pixel is to be a task of its own.
        threeWorkers.emplace(oneapi::tbb::global_control::max_allowed_parallelism, 3);
      }
      std::atomic<std::size_t> converted{0};
      // Built from the same integers as the record, so the counted run and the named kernel apply
      // one and the same matrix.
      const CountingRun<Source> policy{Source{pixel::Q10Matrix<255>(set.q)}, &converted};
      GuardedBuffer counted(count * kOut), named(count * kOut), baseline(count * kOut);
      convert::RunPerPixel<CountingRun<Source>, Output>(counted.data(), source.data(), count,
                                                        policy);
      // The image is a single row of count pixels. This call takes the path a normal caller gets,
      // while the counted run above goes through the frame template directly.
      kernel(named.data(), source.data(), static_cast<std::uint32_t>(count), 1, &record.header);
      {
        // The object needs a name to live until the closing brace; an unnamed temporary would end
        // at once and leave the vector bodies on for the call below.
        const BaselineBodies scalar;
        kernel(baseline.data(), source.data(), static_cast<std::uint32_t>(count), 1,
               &record.header);
      }
      EXPECT_TRUE(counted.GuardsIntact() && named.GuardsIntact() && baseline.GuardsIntact())
          << name;
      ASSERT_EQ(named.Contents(), baseline.Contents()) << name << " " << set.name << " count "
                                                       << count;
      ASSERT_EQ(counted.Contents(), baseline.Contents()) << name << " " << set.name << " count "
                                                         << count;
      // The vector body is expected only if the coefficients fit 16 bits and the CPU has AVX2. In
      // all other cases the baseline does the work.
      const bool vector = set.fits16 && platform::CpuHasAvx2();
      if (run.split == Split::kOneRange) {
        // One range converts all whole groups and leaves the rest to the tail: 485 / 32 * 32 =
        // 480, and 31 gives 0.
        EXPECT_EQ(converted.load(), vector ? count / 32 * 32 : 0u)
            << name << " " << set.name << " count " << count;
      } else if (run.split == Split::kThreeWorkers) {
        // Every task may leave a tail of its own, so the exact count depends on where the ranges
        // were cut. More than half is demanded with vectors, and no more than half without.
        EXPECT_EQ(converted.load() > count / 2, vector) << name << " " << set.name;
      }
    }
  }
}

// The declarations below bring in the writers of the per-pixel frame. Inside this function they
// hide writers of the same name that the Bayer tests above use.
TEST(ColorMatrixVectorPath, PerPixelKernelsWriteTheBaselineBytes) {
  using convert::Bgr24Out;
  using convert::Bgra32Out;
  using convert::Rgb24Out;
  using convert::Rgba32Out;
  // Source type, output type and kernel must describe the same conversion. The counted run is
  // built from the two types and the other runs from the kernel, so a mismatched line fails in the
  // comparison of their bytes.
  ExpectPixelPathsAgree<MatrixRgb8In, Bgr24Out>("Rgb8 Bgr24", ColorMatrixRgb8ToBgr24);
  ExpectPixelPathsAgree<MatrixRgb8In, Bgra32Out>("Rgb8 Bgra32", ColorMatrixRgb8ToBgra32);
  ExpectPixelPathsAgree<MatrixRgb8In, Rgb24Out>("Rgb8 Rgb24", ColorMatrixRgb8ToRgb24);
  ExpectPixelPathsAgree<MatrixRgb8In, Rgba32Out>("Rgb8 Rgba32", ColorMatrixRgb8ToRgba32);
  ExpectPixelPathsAgree<MatrixBgr8In, Bgr24Out>("Bgr8 Bgr24", ColorMatrixBgr8ToBgr24);
  ExpectPixelPathsAgree<MatrixBgr8In, Bgra32Out>("Bgr8 Bgra32", ColorMatrixBgr8ToBgra32);
  ExpectPixelPathsAgree<MatrixBgr8In, Rgb24Out>("Bgr8 Rgb24", ColorMatrixBgr8ToRgb24);
  ExpectPixelPathsAgree<MatrixBgr8In, Rgba32Out>("Bgr8 Rgba32", ColorMatrixBgr8ToRgba32);
  ExpectPixelPathsAgree<MatrixRgba8In, Bgr24Out>("Rgba8 Bgr24", ColorMatrixRgba8ToBgr24);
  ExpectPixelPathsAgree<MatrixRgba8In, Bgra32Out>("Rgba8 Bgra32", ColorMatrixRgba8ToBgra32);
  ExpectPixelPathsAgree<MatrixRgba8In, Rgb24Out>("Rgba8 Rgb24", ColorMatrixRgba8ToRgb24);
  ExpectPixelPathsAgree<MatrixRgba8In, Rgba32Out>("Rgba8 Rgba32", ColorMatrixRgba8ToRgba32);
  ExpectPixelPathsAgree<MatrixBgra8In, Bgr24Out>("Bgra8 Bgr24", ColorMatrixBgra8ToBgr24);
  ExpectPixelPathsAgree<MatrixBgra8In, Bgra32Out>("Bgra8 Bgra32", ColorMatrixBgra8ToBgra32);
  ExpectPixelPathsAgree<MatrixBgra8In, Rgb24Out>("Bgra8 Rgb24", ColorMatrixBgra8ToRgb24);
  ExpectPixelPathsAgree<MatrixBgra8In, Rgba32Out>("Bgra8 Rgba32", ColorMatrixBgra8ToRgba32);
}

}  // namespace
}  // namespace ostrel::bayer
