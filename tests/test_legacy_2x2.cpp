// Record-applying 2x2 kernels and their kind dispatchers: a scalar
// reference written from the rules (cell, shift, correction, edges) against
// every family, kind, pattern and a spread of sizes; worked values; the
// dispatch table; team-size invariance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "bayer/color_correction.h"
#include "bayer/demosaic2x2_legacy.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

namespace ostrel::bayer {
namespace {

using test::GuardedBuffer;
using test::ScopedThreads;

enum class Family { kRaw8Mono8, kRaw8Bgr24, kRaw12Bgr24, kRaw12Bgr48, kRaw16Mono16, kRaw16Bgr48 };

constexpr bool IsPacked(Family f) { return f == Family::kRaw12Bgr24 || f == Family::kRaw12Bgr48; }
constexpr bool IsRaw16(Family f) { return f == Family::kRaw16Mono16 || f == Family::kRaw16Bgr48; }
// True where an output channel takes 16 bits. This selects the upper clamp (65535 or 255) and the
// integer matrix kind (3 or 2). kRaw12Bgr24 is false, since its output is bytes although its input
// is 12-bit.
constexpr bool WordChannels(Family f) {
  return f == Family::kRaw12Bgr48 || IsRaw16(f);
}
constexpr std::size_t OutBytes(Family f) {
  switch (f) {
    case Family::kRaw8Mono8: return 1;
    case Family::kRaw8Bgr24:
    case Family::kRaw12Bgr24: return 3;
    case Family::kRaw16Mono16: return 2;
    default: return 6;
  }
}
// In the packed families two samples share three bytes, so the width has to be even: 40 samples
// take 60 bytes. Rows follow each other without padding in every family.
std::size_t SourceBytes(Family f, std::size_t w, std::size_t h) {
  if (IsPacked(f)) return w / 2 * 3 * h;
  return IsRaw16(f) ? 2 * w * h : w * h;
}

// A record as the caller lays it out: integer or float layout.
struct RecordBytes {
  // The integer layout has the kind at byte 0 and nine coefficients at bytes 4 to 39. The float
  // layout has them at 8 to 43, then gamma at 44 and the maximum at 48. They overlap, so the kind
  // decides how the bytes are read. The alignment is needed because get() views the array as a
  // record, and that pointer is valid only as long as this object lives.
  alignas(4) std::uint8_t bytes[52] = {};
  const ColorCorrectionRecord* get() const {
    return reinterpret_cast<const ColorCorrectionRecord*>(bytes);
  }
  std::int32_t kind() const { return get()->kind; }
};

// Coefficients are fixed point with 1024 standing for 1.0, stored row by row: three per output
// channel in the order R, G, B.
RecordBytes IntRecord(std::int32_t kind, const std::int32_t (&q)[9]) {
  RecordBytes r;
  std::memcpy(r.bytes, &kind, 4);
  std::memcpy(r.bytes + 4, q, 36);
  return r;
}
RecordBytes FloatRecord(std::int32_t kind, const float (&m)[9], float gamma, float maximum) {
  RecordBytes r;
  std::memcpy(r.bytes, &kind, 4);
  std::memcpy(r.bytes + 8, m, 36);
  std::memcpy(r.bytes + 44, &gamma, 4);
  std::memcpy(r.bytes + 48, &maximum, 4);
  return r;
}
// Takes a coefficient index, whereas FloatAt below takes a byte offset into the record.
std::int32_t IntAt(const RecordBytes& r, int i) {
  std::int32_t v;
  std::memcpy(&v, r.bytes + 4 + 4 * i, 4);
  return v;
}
float FloatAt(const RecordBytes& r, std::size_t offset) {
  float v;
  std::memcpy(&v, r.bytes + offset, 4);
  return v;
}

// --- Reference ----------------------------------------------------------------

std::uint32_t Sample(Family f, const std::vector<std::uint8_t>& src, std::size_t w,
                     std::size_t x, std::size_t y) {
  // Samples are numbered through the whole image, not per row. For packed data this gives the
  // right three-byte group only because an even width makes each row start on a group boundary.
  const std::size_t n = y * w + x;
  if (IsPacked(f)) {
    const std::uint8_t* g = &src[n / 2 * 3];
    // The outer bytes of a group hold the upper eight bits of its two samples, and the middle byte
    // holds both low nibbles, the even sample's in the lower half. Bytes 0xFF 0xFF 0x0F thus give
    // 0xFFF and 0x0FF.
    const std::uint32_t top = g[(n & 1) ? 2 : 0];
    // The 8-bit output of packed input drops the nibble before any averaging, so greens are
    // averaged from their top bytes alone.
    if (f == Family::kRaw12Bgr24) return top;
    const std::uint32_t nibble = (n & 1) ? (g[1] >> 4) : (g[1] & 0x0F);
    return (top << 4) | nibble;
  }
  // 16-bit input has its high byte first, while PutWord writes output words low byte first.
  if (IsRaw16(f)) return (std::uint32_t{src[2 * n]} << 8) | src[2 * n + 1];
  return src[n];
}

std::uint32_t Clamp(std::int64_t v, std::uint32_t top) {
  return v < 0 ? 0u : v > top ? top : static_cast<std::uint32_t>(v);
}

void Correct(const RecordBytes* record, bool words, std::uint32_t (&c)[3]) {
  if (record == nullptr) return;
  const std::uint32_t top = words ? 65535u : 255u;
  const std::uint32_t in[3] = {c[0], c[1], c[2]};
  auto floatMatrix = [&](const std::uint32_t (&v)[3]) {
    for (int o = 0; o < 3; ++o) {
      float s = FloatAt(*record, 8 + 12 * o) * static_cast<float>(v[0]);
      s = s + FloatAt(*record, 12 + 12 * o) * static_cast<float>(v[1]);
      s = s + FloatAt(*record, 16 + 12 * o) * static_cast<float>(v[2]);
      c[o] = std::isnan(s) ? 0u : s >= static_cast<float>(top) ? top : s < 0 ? 0u : static_cast<std::uint32_t>(s);
    }
  };
  auto gamma = [&](std::uint32_t v) {
    const float g = FloatAt(*record, 44), m = FloatAt(*record, 48);
    const float d = powf(static_cast<float>(v) / m, g) * m;
    return Clamp(static_cast<std::int64_t>(static_cast<double>(d) + 0.5), top);
  };
  switch (record->kind()) {
    case 1: floatMatrix(in); break;
    case 2:
    case 3:
      for (int o = 0; o < 3; ++o) {
        std::int64_t s = 0;
        for (int i = 0; i < 3; ++i) s += std::int64_t{IntAt(*record, 3 * o + i)} * in[i];
        // Floor division by 1024, then saturation to the channel.
        const std::int64_t shifted = s >= 0 ? s / 1024 : -((-s + 1023) / 1024);
        c[o] = Clamp(shifted, top);
      }
      break;
    case 4:
      for (int o = 0; o < 3; ++o) c[o] = gamma(in[o]);
      break;
    case 5: {
      const std::uint32_t curved[3] = {gamma(in[0]), gamma(in[1]), gamma(in[2])};
      floatMatrix(curved);
      break;
    }
    default: break;
  }
}

void PutWord(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}

std::vector<std::uint8_t> Reference(Family f, const std::vector<std::uint8_t>& src, std::size_t w,
                                    std::size_t h, std::uint32_t pattern, std::uint32_t shift,
                                    const RecordBytes* record, std::vector<std::uint8_t> dst) {
  // Needs a width and height of at least 2: below that the unsigned subtractions further down
  // would wrap. dst comes in by value, so the caller's buffer stays unchanged and the result is
  // returned.
  const std::size_t bpp = OutBytes(f);
  // Bit 1 of the pattern is the row of red within the 2x2 cell and bit 0 its column, so pattern 2
  // puts red at row 1, column 0.
  const std::uint32_t r0 = (pattern >> 1) & 1, c0 = pattern & 1;
  // A shift of 16 already clears any 16-bit sample, so larger values are capped there. This keeps
  // the shift by k + 1 below the 32 bits of the type, where it would otherwise be undefined for a
  // shift such as 40.
  const std::uint32_t k = IsRaw16(f) ? std::min(shift, 16u) : 0;
  // The 16-bit families stop two columns before the end, the others one. At width 5 that is three
  // computed columns against four. Width 2 still computes one column, so there is always a pixel
  // to repeat.
  const std::size_t computed = IsRaw16(f) ? (w >= 3 ? w - 2 : 1) : w - 1;
  for (std::size_t y = 0; y + 1 < h; ++y) {
    std::uint8_t* row = &dst[y * w * bpp];
    for (std::size_t x = 0; x < computed; ++x) {
      // The window moves by one pixel at a time, so the place of red inside it alternates. For
      // pattern 0 at x = 1, y = 0, cr is 1: red comes from column 2, and blue from column 1 of the
      // next row.
      const std::uint32_t rr = (r0 + y) & 1, cr = (c0 + x) & 1;
      const std::uint32_t red = Sample(f, src, w, x + cr, y + rr);
      const std::uint32_t blue = Sample(f, src, w, x + 1 - cr, y + 1 - rr);
      const std::uint32_t g1 = Sample(f, src, w, x + 1 - cr, y + rr);
      const std::uint32_t g2 = Sample(f, src, w, x + cr, y + 1 - rr);
      // The greens are summed at full precision and shifted once by k + 1. Shifting each one first
      // would lose bits: greens 1 and 3 with k = 1 give 1 here but 0 that way.
      std::uint32_t c[3] = {red >> k, (g1 + g2) >> (k + 1), blue >> k};
      Correct(record, WordChannels(f), c);
      std::uint8_t* p = row + x * bpp;
      switch (f) {
        // The weights add up to 256, so a grey triple keeps its value. They act on the corrected
        // channels, and the result is truncated, not rounded.
        case Family::kRaw8Mono8: p[0] = static_cast<std::uint8_t>((77 * c[0] + 150 * c[1] + 29 * c[2]) >> 8); break;
        case Family::kRaw16Mono16: PutWord(p, (77 * c[0] + 150 * c[1] + 29 * c[2]) >> 8); break;
        case Family::kRaw8Bgr24:
        case Family::kRaw12Bgr24:
          p[0] = static_cast<std::uint8_t>(c[2]);
          p[1] = static_cast<std::uint8_t>(c[1]);
          p[2] = static_cast<std::uint8_t>(c[0]);
          break;
        default:
          PutWord(p, c[2]);
          PutWord(p + 2, c[1]);
          PutWord(p + 4, c[0]);
      }
    }
    // Columns beyond the computed ones repeat the last computed pixel, already corrected and
    // converted.
    for (std::size_t x = computed; x < w; ++x) {
      std::memcpy(row + x * bpp, row + (computed - 1) * bpp, bpp);
    }
  }
  // The last row has no row below it to form cells with, so it copies the finished row above,
  // including its repeated edge pixels.
  std::memcpy(&dst[(h - 1) * w * bpp], &dst[(h - 2) * w * bpp], w * bpp);
  return dst;
}

// --- Kernel entry ---------------------------------------------------------------

std::int32_t Dispatch(Family f, std::uint8_t* d, const std::uint8_t* s, std::uint32_t w,
                      std::uint32_t h, std::uint32_t p, std::uint32_t shift,
                      const ColorCorrectionRecord* record) {
  // Only the 16-bit families receive the shift. The others ignore it, so callers may pass any
  // value for them.
  switch (f) {
    case Family::kRaw8Mono8: return DispatchDemosaic2x2Raw8ToMono8_ColorCorrection(d, s, w, h, p, record);
    case Family::kRaw8Bgr24: return DispatchDemosaic2x2Raw8ToBgr24_ColorCorrection(d, s, w, h, p, record);
    case Family::kRaw12Bgr24: return DispatchDemosaic2x2Raw12ToBgr24_ColorCorrection(d, s, w, h, p, record);
    case Family::kRaw12Bgr48: return DispatchDemosaic2x2Raw12ToBgr48_ColorCorrection(d, s, w, h, p, record);
    case Family::kRaw16Mono16:
      return DispatchDemosaic2x2Raw16ToMono16_Be_ColorCorrection(d, s, w, h, p, shift, record);
    case Family::kRaw16Bgr48:
      return DispatchDemosaic2x2Raw16ToBgr48_Be_ColorCorrection(d, s, w, h, p, shift, record);
  }
  return 1;
}

// A fixed seed makes mt19937 produce the same bytes on every run, so a mismatch can be reproduced.
std::vector<std::uint8_t> RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> v(n);
  for (auto& b : v) b = static_cast<std::uint8_t>(rng());
  return v;
}

// Records of every kind the families apply, with coefficients that reach
// both clamps. Int kind 2 or 3 by the family's output.
std::vector<RecordBytes> RecordsFor(Family f) {
  const float m[9] = {1.25f, -0.125f, -0.1f, -0.3f, 1.5f, -0.2f, 0.05f, -0.45f, 1.6f};
  const std::int32_t q[9] = {1400, -200, -100, -300, 1500, -150, 60, -500, 2100};
  const float top = f == Family::kRaw12Bgr48 ? 4095.0f : WordChannels(f) ? 65535.0f : 255.0f;
  // Coefficients at the ends of 16 bits (the fast 8-bit path's range),
  // beyond it, where the shifted sum leaves 16 bits, and at the ends of 32
  // bits, where a 32-bit sum of one bright sample would wrap.
  const std::int32_t edge[9] = {32767, -32768, 1024, -32768, 32767, 0, 5, -7, 32767};
  const std::int32_t wide[9] = {200000, -1024, 0, 0, 140000, -90000, -300000, 0, 1024};
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  const std::int32_t extreme[9] = {kMax, kMin, 1024, 71680000, 0, 0, kMin, 1024, kMax};
  const std::int32_t intKind = WordChannels(f) ? 3 : 2;
  return {FloatRecord(1, m, 0, 0),        IntRecord(intKind, q),
          IntRecord(intKind, edge),       IntRecord(intKind, wide),
          IntRecord(intKind, extreme),
          FloatRecord(4, m, 0.45f, top),  FloatRecord(5, m, 1.8f, top)};
}

struct Size {
  std::uint32_t w, h;
};

TEST(Legacy2x2Test, EveryFamilyKindPatternAndSizeMatchesTheReference) {
  ScopedThreads one(1);
  const Family families[] = {Family::kRaw8Mono8, Family::kRaw8Bgr24, Family::kRaw12Bgr24,
                             Family::kRaw12Bgr48, Family::kRaw16Mono16, Family::kRaw16Bgr48};
  const Size evenSizes[] = {{2, 2}, {4, 3}, {6, 5}, {10, 2}, {40, 7}};
  const Size oddSizes[] = {{3, 2}, {5, 4}, {37, 3}};
  std::uint32_t seed = 1;
  for (Family f : families) {
    std::vector<Size> sizes(std::begin(evenSizes), std::end(evenSizes));
    // Odd widths are left out for packed input, where a row must consist of whole three-byte
    // pairs.
    if (!IsPacked(f)) sizes.insert(sizes.end(), std::begin(oddSizes), std::end(oddSizes));
    // Shifts 16 and 40 must give the same image, since the reference caps the shift at 16. The
    // other families have no shift, so one pass is enough.
    const std::vector<std::uint32_t> shifts =
        IsRaw16(f) ? std::vector<std::uint32_t>{0, 1, 4, 9, 16, 40} : std::vector<std::uint32_t>{0};
    std::vector<RecordBytes> records = RecordsFor(f);
    for (const Size& s : sizes) {
      const auto src = RandomBytes(SourceBytes(f, s.w, s.h), seed++);
      for (std::uint32_t pattern = 0; pattern < 4; ++pattern) {
        for (std::uint32_t shift : shifts) {
          // Index -1 stands for a null record, so the uncorrected path goes through the same
          // comparison.
          for (int r = -1; r < static_cast<int>(records.size()); ++r) {
            const RecordBytes* record = r < 0 ? nullptr : &records[r];
            GuardedBuffer dst(s.w * s.h * OutBytes(f));
            const auto expected =
                Reference(f, src, s.w, s.h, pattern, shift, record, dst.Contents());
            // ASSERT ends the whole test at the first difference. With this many combinations,
            // continuing would bury the first failing case under repeats of it.
            ASSERT_EQ(Dispatch(f, dst.data(), src.data(), s.w, s.h, pattern, shift,
                               record ? record->get() : nullptr),
                      0);
            ASSERT_TRUE(dst.GuardsIntact());
            ASSERT_EQ(dst.Contents(), expected)
                << "family " << static_cast<int>(f) << " size " << s.w << "x" << s.h
                << " pattern " << pattern << " shift " << shift << " kind "
                << (record ? record->kind() : 0);
          }
        }
      }
    }
  }
}

// The single-thread image is the yardstick here, not the reference, so the test fails only when
// the way rows are shared out affects the bytes.
TEST(Legacy2x2Test, TeamSizeNeverChangesTheBytes) {
  const std::uint32_t w = 66, h = 41;
  for (Family f : {Family::kRaw8Bgr24, Family::kRaw12Bgr48, Family::kRaw16Mono16, Family::kRaw16Bgr48}) {
    const auto src = RandomBytes(SourceBytes(f, w, h), 99);
    const RecordBytes record = RecordsFor(f)[5];
    for (std::uint32_t shift : {0u, 3u}) {
      std::vector<std::uint8_t> single(w * h * OutBytes(f));
      {
        // The inner block ends the one-thread setting before the team sizes are tried.
        ScopedThreads one(1);
        Dispatch(f, single.data(), src.data(), w, h, 1, shift, record.get());
      }
      for (int team : test::kTeamSizes) {
        ScopedThreads threads(team);
        std::vector<std::uint8_t> many(single.size());
        Dispatch(f, many.data(), src.data(), w, h, 1, shift, record.get());
        EXPECT_EQ(many, single) << static_cast<int>(f) << " team " << team;
      }
    }
  }
}

// --- Worked values --------------------------------------------------------------

TEST(Legacy2x2Test, WorkedValuesOfTheEightBitFamilies) {
  ScopedThreads one(1);
  // Flat 100.
  std::vector<std::uint8_t> flat(6 * 4, 100);
  std::vector<std::uint8_t> mono(6 * 4), bgr(6 * 4 * 3);
  Demosaic2x2Raw8ToMono8_NoCorrection(mono.data(), flat.data(), 6, 4, 0, nullptr);
  Demosaic2x2Raw8ToBgr24_NoCorrection(bgr.data(), flat.data(), 6, 4, 0, nullptr);
  EXPECT_EQ(mono, std::vector<std::uint8_t>(mono.size(), 100));
  EXPECT_EQ(bgr, std::vector<std::uint8_t>(bgr.size(), 100));
  // Pattern 0, red 255, all else 0: luma 76, BGR (0, 0, 255).
  std::vector<std::uint8_t> red(6 * 4, 0);
  for (std::size_t y = 0; y < 4; y += 2)
    for (std::size_t x = 0; x < 6; x += 2) red[y * 6 + x] = 255;
  // Any 2x2 window holds exactly one red site, so every output pixel, edges included, sees red
  // 255. The luma is 77 * 255 = 19635, shifted right by 8 to 76.
  Demosaic2x2Raw8ToMono8_NoCorrection(mono.data(), red.data(), 6, 4, 0, nullptr);
  Demosaic2x2Raw8ToBgr24_NoCorrection(bgr.data(), red.data(), 6, 4, 0, nullptr);
  for (std::size_t i = 0; i < 24; ++i) {
    EXPECT_EQ(mono[i], 76);
    EXPECT_EQ(bgr[3 * i], 0);
    EXPECT_EQ(bgr[3 * i + 1], 0);
    EXPECT_EQ(bgr[3 * i + 2], 255);
  }
  // Greens 255 and 254 average to 254 (pattern 0: greens at (1,0) and (0,1)).
  std::vector<std::uint8_t> greens = {0, 255, 0, 255, 254, 0, 254, 0};
  std::vector<std::uint8_t> two(4 * 2 * 3);
  Demosaic2x2Raw8ToBgr24_NoCorrection(two.data(), greens.data(), 4, 2, 0, nullptr);
  EXPECT_EQ(two[1], 254);
}

TEST(Legacy2x2Test, WorkedValuesOfThe12PackedFamilies) {
  ScopedThreads one(1);
  // One 2x2 cell, pattern 0: R at (0,0), G at (1,0) and (0,1), B at (1,1).
  // Row 0: R 0xFFF, G 0x0FF; row 1: G 0x10F, B 0xABC.
  const std::uint8_t src[6] = {0xFF, 0xFF, 0x0F, 0x10, 0xCF, 0xAB};
  std::uint8_t bgr[2 * 2 * 3];
  Demosaic2x2Raw12ToBgr24_NoCorrection(bgr, src, 2, 2, 0, nullptr);
  EXPECT_EQ(bgr[2], 255);  // 0xFFF
  // Averaging the full 12-bit greens, 255 and 271, and then dropping four bits would give 16. The
  // expected 15 fixes the order: cut to the top byte first, then average.
  EXPECT_EQ(bgr[1], 15);   // top bytes 15 and 16
  EXPECT_EQ(bgr[0], 0xAB);
  std::uint8_t words[2 * 2 * 6];
  Demosaic2x2Raw12ToBgr48_NoCorrection(words, src, 2, 2, 0, nullptr);
  EXPECT_EQ(words[0] | (words[1] << 8), 2748);            // 0xABC
  EXPECT_EQ(words[2] | (words[3] << 8), (0x0FF + 0x10F) / 2);
  EXPECT_EQ(words[4] | (words[5] << 8), 4095);
}

TEST(Legacy2x2Test, WorkedValuesOfThe16BitFamilies) {
  ScopedThreads one(1);
  // Uniform 0x1234, k = 4: every Mono16 word 0x0123, written 0x23, 0x01.
  std::vector<std::uint8_t> src(4 * 2 * 2);
  for (std::size_t i = 0; i < src.size(); i += 2) {
    src[i] = 0x12;
    src[i + 1] = 0x34;
  }
  std::vector<std::uint8_t> mono(4 * 2 * 2), bgr(4 * 2 * 6);
  Demosaic2x2Raw16ToMono16_Be_Direct(mono.data(), src.data(), 4, 2, 2, 4);
  Demosaic2x2Raw16ToBgr48_Be_Direct(bgr.data(), src.data(), 4, 2, 2, 4);
  for (std::size_t i = 0; i < mono.size(); i += 2) {
    EXPECT_EQ(mono[i], 0x23);
    EXPECT_EQ(mono[i + 1], 0x01);
  }
  for (std::size_t i = 0; i < bgr.size(); i += 2) EXPECT_EQ(bgr[i] | (bgr[i + 1] << 8), 0x0123);
  // Full scale: 0xFFFF at k = 0, 0x7FFF at k = 1.
  std::fill(src.begin(), src.end(), 0xFF);
  for (std::uint32_t k : {0u, 1u}) {
    Demosaic2x2Raw16ToBgr48_Be_Direct(bgr.data(), src.data(), 4, 2, 0, k);
    Demosaic2x2Raw16ToMono16_Be_Direct(mono.data(), src.data(), 4, 2, 0, k);
    // With k = 1 the two full-scale greens sum to 0x1FFFE, which needs 17 bits, and the shift by 2
    // brings them to 0x7FFF. A sum held in 16 bits would fail here.
    const std::uint32_t expected = k == 0 ? 0xFFFF : 0x7FFF;
    for (std::size_t i = 0; i < bgr.size(); i += 2) EXPECT_EQ(bgr[i] | (bgr[i + 1] << 8), expected);
    for (std::size_t i = 0; i < mono.size(); i += 2) EXPECT_EQ(mono[i] | (mono[i + 1] << 8), expected);
  }
  // k = 1, greens 1 and 3: G = (1 + 3) >> 2 = 1 (pattern 0, greens at (1,0), (0,1)).
  const std::uint8_t cell[8] = {0, 0, 0, 1, 0, 3, 0, 0};
  std::uint8_t out[2 * 2 * 6];
  Demosaic2x2Raw16ToBgr48_Be_Direct(out, cell, 2, 2, 0, 1);
  EXPECT_EQ(out[2] | (out[3] << 8), 1);
}

TEST(Legacy2x2Test, IdentityRecordsReproduceTheUncorrectedOutput) {
  ScopedThreads one(1);
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const std::int32_t q[9] = {1024, 0, 0, 0, 1024, 0, 0, 0, 1024};
  const std::uint32_t w = 8, h = 4;
  for (Family f : {Family::kRaw8Mono8, Family::kRaw8Bgr24, Family::kRaw12Bgr24,
                   Family::kRaw12Bgr48, Family::kRaw16Mono16, Family::kRaw16Bgr48}) {
    // With gamma 1 the curve only divides by the maximum and multiplies back. Rounding by a half
    // absorbs the small float error, so each sample returns to its own value.
    const float top = f == Family::kRaw12Bgr48 ? 4095.0f : WordChannels(f) ? 65535.0f : 255.0f;
    const auto src = RandomBytes(SourceBytes(f, w, h), 5);
    std::vector<std::uint8_t> plain(w * h * OutBytes(f));
    // The image made with a null record is the yardstick. Pattern 3 and shift 2 make the 16-bit
    // families shift before they correct.
    ASSERT_EQ(Dispatch(f, plain.data(), src.data(), w, h, 3, 2, nullptr), 0);
    for (const RecordBytes& record :
         {FloatRecord(1, identity, 0, 0), IntRecord(WordChannels(f) ? 3 : 2, q),
          FloatRecord(4, identity, 1.0f, top), FloatRecord(5, identity, 1.0f, top)}) {
      std::vector<std::uint8_t> corrected(plain.size());
      ASSERT_EQ(Dispatch(f, corrected.data(), src.data(), w, h, 3, 2, record.get()), 0);
      EXPECT_EQ(corrected, plain) << static_cast<int>(f) << " kind " << record.kind();
    }
  }
}

// This form weights 54, 184 and 18, which also add up to 256, and adds 128 to round to nearest.
// The greens average to 100, so the sum is 30228 and the result 118. The 77, 150, 29 weights of
// the other mono outputs would give 124.
TEST(Legacy2x2Test, Rec709IntMatrixFormUsesTheRec709Luma) {
  ScopedThreads one(1);
  const std::int32_t q[9] = {1024, 0, 0, 0, 1024, 0, 0, 0, 1024};
  const RecordBytes record = IntRecord(2, q);
  // Pattern 0, one cell: R 200, greens 100 and 101, B 50.
  const std::uint8_t src[4] = {200, 100, 101, 50};
  std::uint8_t out[4];
  Demosaic2x2Raw8ToMono8Rec709_IntMatrix(out, src, 2, 2, 0, record.get());
  const std::uint32_t expected = (54 * 200 + 184 * 100 + 18 * 50 + 128) >> 8;
  for (std::uint8_t v : out) EXPECT_EQ(v, expected);
}

// --- Dispatch table ---------------------------------------------------------------

TEST(Legacy2x2Test, DispatchersAnswerEveryKindAsTheTableSays) {
  // Expected answers per kind 0..10 and -1; 'W' writes, else the status.
  // Kinds 8 and 9 define no correction and are refused like unknown kinds.
  struct Row {
    Family family;
    const char* answers;  // kinds 0..10 then -1
  };
  // Kinds:                           0    1    2    3    4    5    6    7    8    9   10   -1
  const Row rows[] = {
      {Family::kRaw8Mono8, "\x03" "W" "W" "\x04" "W" "W" "\x04" "\x04" "\x03" "\x03" "\x03" "\x03"},
      {Family::kRaw8Bgr24, "\x03" "W" "W" "\x04" "W" "W" "\x04" "\x04" "\x03" "\x03" "\x03" "\x03"},
      {Family::kRaw12Bgr24, "\x03" "W" "W" "\x04" "W" "W" "\x04" "\x04" "\x03" "\x03" "\x03" "\x03"},
      {Family::kRaw12Bgr48, "\x03" "W" "\x04" "W" "W" "W" "\x04" "\x04" "\x03" "\x03" "\x03" "\x03"},
      {Family::kRaw16Mono16, "\x03" "W" "\x04" "W" "W" "W" "\x04" "\x04" "\x03" "\x03" "\x03" "\x03"},
      {Family::kRaw16Bgr48, "\x03" "W" "\x04" "W" "W" "W" "\x04" "\x04" "\x03" "\x03" "\x03" "\x03"},
  };
  ScopedThreads one(1);
  const std::int32_t kinds[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, -1};
  const float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const std::uint32_t w = 4, h = 2;
  for (const Row& row : rows) {
    const auto src = RandomBytes(SourceBytes(row.family, w, h), 3);
    for (int i = 0; i < 12; ++i) {
      const RecordBytes record = FloatRecord(kinds[i], m, 1.0f, 255.0f);
      GuardedBuffer dst(w * h * OutBytes(row.family));
      const std::int32_t result =
          Dispatch(row.family, dst.data(), src.data(), w, h, 0, 0, record.get());
      const char answer = row.answers[i];
      const auto bytes = dst.Contents();
      const bool untouched =
          std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t v) { return v == 0xA5; });
      if (answer == 'W') {
        EXPECT_EQ(result, 0) << "kind " << kinds[i];
        EXPECT_FALSE(untouched) << "kind " << kinds[i];
      } else {
        EXPECT_EQ(result, -answer) << static_cast<int>(row.family) << " kind " << kinds[i];
        EXPECT_TRUE(untouched) << "kind " << kinds[i];
      }
      EXPECT_TRUE(dst.GuardsIntact());
    }
  }
}

}  // namespace
}  // namespace ostrel::bayer
