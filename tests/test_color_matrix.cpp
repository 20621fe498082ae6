// Colour-matrix kernels against a reference written from the formulas: the
// 2x2 cell, the Q10 matrix with its clamps, then the output's layout.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "bayer/color_correction.h"
#include "bayer/color_matrix.h"
#include "bayer/demosaic2x2_kernels.h"
#include "bayer/demosaic2x2_legacy.h"
#include "support/bayer2x2_reference.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

namespace ostrel::bayer {
namespace {

using test::Colour;
using test::GuardedBuffer;
using test::Mosaic;

constexpr float kMatrix[9] = {1.5f, -0.3f, -0.2f, -0.25f, 1.4f, -0.15f, 0.1f, -0.6f, 1.7f};
constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Matrix rows in 64 bits, floor-divided by 1024.
std::int64_t Row(const IntMatrixRecord& m, int row, Colour v) {
  const std::int32_t* q = m.coefficients + 3 * row;
  const std::int64_t s = std::int64_t{q[0]} * v.r + std::int64_t{q[1]} * v.g + std::int64_t{q[2]} * v.b;
  return s >= 0 ? s / 1024 : -((-s + 1023) / 1024);
}
std::uint32_t Clamp(std::int64_t s, std::int64_t top) { return s < 0 ? 0 : s > top ? top : s; }
Colour Correct(const IntMatrixRecord& m, Colour v, std::uint32_t (*clamp)(std::int64_t)) {
  return Colour{clamp(Row(m, 0, v)), clamp(Row(m, 1, v)), clamp(Row(m, 2, v))};
}
std::uint32_t Clamp8(std::int64_t s) { return Clamp(s, 255); }
std::uint32_t Clamp16(std::int64_t s) { return Clamp(s, 65535); }

// Coefficients far beyond 16 bits: the sums of bright pixels leave 32 bits
// with 16-bit samples and 16 bits with 8-bit ones, on both sides.
constexpr float kHuge[9] = {40.0f, -3.0f, 0.5f, -0.2f, 35.0f, 0.1f, 0.0f, -60.0f, 1.0f};
constexpr float kStrong[9] = {2.5f, -1.0f, -0.5f, -1.2f, 2.8f, -0.4f, 0.3f, -1.5f, 2.6f};

void PutWord(std::uint8_t* p, std::uint32_t w) {
  p[0] = static_cast<std::uint8_t>(w);
  p[1] = static_cast<std::uint8_t>(w >> 8);
}

std::uint32_t Y601(Colour v) { return (77 * v.r + 150 * v.g + 29 * v.b) >> 8; }
std::uint32_t Y709(Colour v) { return (54 * v.r + 184 * v.g + 18 * v.b + 128) >> 8; }

struct Raw16Case {
  const char* name;
  ColorMatrixRaw16Kernel littleEndian, bigEndian;
  std::size_t bytesPerPixel;
  void (*write)(std::uint8_t*, Colour);  // from the corrected 16-bit colour
};

template <int kOffR, int kOffG, int kOffB, int kShift>
void Words(std::uint8_t* p, Colour v) {
  PutWord(p + 2 * kOffR, v.r >> kShift);
  PutWord(p + 2 * kOffG, v.g >> kShift);
  PutWord(p + 2 * kOffB, v.b >> kShift);
}

#define RAW16(name) name##_Le, name##_Be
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
  std::mt19937 rng(seed);
  Mosaic m{w, h, {}, {}};
  for (std::uint32_t i = 0; i < w * h; ++i) {
    const std::uint32_t word = rng() & 0xFFFFu;
    m.sites.push_back((word << shift) & 0xFFFFu);
    const auto lo = static_cast<std::uint8_t>(word), hi = static_cast<std::uint8_t>(word >> 8);
    m.bytes.push_back(bigEndian ? hi : lo);
    m.bytes.push_back(bigEndian ? lo : hi);
  }
  return m;
}

// Runs kernel(destination) on a guarded buffer of the mosaic's size.
template <class Kernel>
std::vector<std::uint8_t> RunInto(std::size_t bpp, const Mosaic& m, const Kernel& kernel,
                                  bool* guardsIntact = nullptr) {
  GuardedBuffer dst(std::size_t{m.width} * m.height * bpp);
  kernel(dst.data());
  if (guardsIntact != nullptr) *guardsIntact = dst.GuardsIntact();
  return dst.Contents();
}

std::vector<std::uint8_t> RunBayer(ColorMatrixBayerKernel kernel, std::size_t bpp, const Mosaic& m,
                                   const std::uint8_t* source, std::uint32_t code,
                                   const IntMatrixRecord& record, bool* guardsIntact = nullptr) {
  return RunInto(bpp, m, [&](std::uint8_t* d) {
    kernel(d, source, m.width, m.height, code, &record.header);
  }, guardsIntact);
}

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
  test::ScopedThreads oneWorker_{1};
};

TEST_F(ColorMatrixKernelTest, Raw16MatchesReferenceInBothByteOrdersAndAtEveryShift) {
  for (const float* matrix : {kMatrix, kHuge}) {
    const IntMatrixRecord record = MakeIntMatrixRecord(ColorCorrectionKind::kInt16Matrix, matrix);
    for (const auto& c : kRaw16Cases) {
      for (const bool bigEndian : {false, true}) {
        const ColorMatrixRaw16Kernel kernel = bigEndian ? c.bigEndian : c.littleEndian;
        for (const std::uint32_t shift : {0u, 4u, 6u, 8u}) {
          for (std::uint32_t code = 0; code < 4; ++code) {
            for (const auto& size : {std::pair{2u, 2u}, std::pair{6u, 4u}, std::pair{10u, 6u}}) {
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
              ASSERT_EQ(got, want) << c.name << (bigEndian ? " be" : " le") << " shift " << shift
                                   << " code " << code << " " << size.first << "x" << size.second;
            }
          }
        }
      }
    }
  }
}

TEST_F(ColorMatrixKernelTest, Raw16WhiteWithIdentityAndOverflow) {
  const IntMatrixRecord identity = MakeIntMatrixRecord(ColorCorrectionKind::kInt16Matrix, kIdentity);
  const float doubled[9] = {2, 0, 0, 0, 2, 0, 0, 0, 2};
  const IntMatrixRecord twice = MakeIntMatrixRecord(ColorCorrectionKind::kInt16Matrix, doubled);
  // 40 x 1024 x 65535 is beyond 2^31: a wrapping sum would turn white black.
  const float forty[9] = {40, 0, 0, 0, 40, 0, 0, 0, 40};
  const IntMatrixRecord large = MakeIntMatrixRecord(ColorCorrectionKind::kInt16Matrix, forty);
  Mosaic m{4, 4, std::vector<std::uint32_t>(16, 0xFFFF), std::vector<std::uint8_t>(32, 0xFF)};
  struct {
    ColorMatrixRaw16Kernel kernel;
    std::size_t bpp;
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
        const std::size_t channels = c.bpp == 8 ? 3 : c.bpp == 1 ? 1 : c.bpp / 2;
        for (std::size_t ch = 0; ch < channels; ++ch) {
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
  Mosaic tops;
  std::vector<std::uint8_t> bytes;
};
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
  const std::uint8_t packed[6] = {255, 0, 0, 0, 0, 0};
  const std::uint8_t rgb[3] = {255, 0, 0};
  for (const float q0 : {160.0f, 130.0f, 2097151.875f}) {
    const float big[9] = {q0, 0, 0, 0, 1, 0, 0, 0, 1};
    const IntMatrixRecord record = MakeIntMatrixRecord(ColorCorrectionKind::kInt8Matrix, big);
    EXPECT_EQ(RunBayer(ColorMatrixRaw8ToRgb24, 3, m, m.bytes.data(), 0, record)[0], 255) << q0;
    EXPECT_EQ(RunBayer(ColorMatrixRaw8ToBgr24, 3, m, m.bytes.data(), 0, record)[2], 255) << q0;
    EXPECT_EQ(RunBayer(ColorMatrixRaw12ToBgr24, 3, m, packed, 0, record)[2], 255) << q0;
    std::uint8_t out[3] = {};
    ColorMatrixRgb8ToRgb24(out, rgb, 1, 1, &record.header);
    EXPECT_EQ(out[0], 255) << q0;
  }
}

// ---------------------------------------------------------------------------
// Per-pixel kernels

struct PixelCase {
  ColorMatrixPixelKernel kernel;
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

TEST_F(ColorMatrixKernelTest, PerPixelMatchesReference) {
  const IntMatrixRecord record = MakeIntMatrixRecord(ColorCorrectionKind::kInt8Matrix, kStrong);
  const IntMatrixRecord huge = MakeIntMatrixRecord(ColorCorrectionKind::kInt8Matrix, kHuge);
  std::mt19937 rng(5);
  const std::uint32_t w = 7, h = 3;
  for (const auto& c : kPixelCases) {
   for (const IntMatrixRecord* r : {&record, &huge}) {
    std::vector<std::uint8_t> src(w * h * c.inBytes);
    for (auto& b : src) b = static_cast<std::uint8_t>(rng());
    GuardedBuffer dst(w * h * c.outBytes);
    c.kernel(dst.data(), src.data(), w, h, &r->header);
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
  ColorMatrixRgb8ToBgr24(untouched.data(), nullptr, 0, 4, &record.header);
  EXPECT_EQ(untouched.Contents(), std::vector<std::uint8_t>(12, 0xA5));
}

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
    std::vector<std::uint8_t> v(97 * 5 * 4);
    std::mt19937 rng(8);
    for (auto& b : v) b = static_cast<std::uint8_t>(rng());
    return v;
  }();
  auto perPixel = [&] {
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

}  // namespace
}  // namespace ostrel::bayer
