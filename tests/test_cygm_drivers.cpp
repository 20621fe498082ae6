// CYGM drivers and transforms against a scalar reference written from the
// formulas, plus statuses, edge rows, sizes and thread counts.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <type_traits>
#include <vector>

#include "convert/cygm_driver_impl.h"
#include "convert/cygm_drivers.h"
#include "interface/cygm_routing.h"
#include "ostrel/bare_buffer.h"
#include "ostrel/transform_cygm.h"
#include "support/end_guarded_source.h"
#include "support/guarded_buffer.h"
#include "support/isa.h"
#include "support/threads.h"

namespace {

using ostrel::test::GuardedBuffer;
using ostrel::test::ScopedThreads;
namespace cv = ostrel::convert;

// Tests that build a GuardedBuffer without a fill argument compare against the literal 0xA5, so
// that default fill and this value have to stay equal.
constexpr std::uint8_t kSentinel = 0xA5;

// ---------------------------------------------------------------------------
// Reference

enum class Recon { kBinned, k2x2, k3x3 };
enum class Colour { Cy, Ye, G, Mg };

// Yellow and magenta carry red and count as plus; cyan and green count as minus. BlueSign does the
// same for blue with cyan and magenta. Ref3x3 sums its window with these signs, while Ref2x2 has
// the same signs written out by hand in its four cases.
int RedSign(Colour c) { return (c == Colour::Ye || c == Colour::Mg) ? 1 : -1; }
int BlueSign(Colour c) { return (c == Colour::Cy || c == Colour::Mg) ? 1 : -1; }

// The two fields lie one after the other in bytes, the first field's h / 2 rows in front. P turns
// an interleaved image row into an offset, so the reference formulas can think in image rows only.
struct Frame {
  std::size_t w, h;
  std::vector<std::uint8_t> bytes;  // exactly w x h: reads past it show under ASan

  // Image row r: even rows from the second field, odd rows from the first.
  int P(std::size_t r, std::size_t c) const {
    // For a 6x8 frame the second field starts at byte 24: image row 0 is at 24, row 1 at 0, row 2
    // at 30 and row 3 at 6. With an odd h the division rounds down, which leaves the extra row to
    // the second field.
    const std::size_t field = (r % 2 == 0) ? (h / 2) * w : 0;
    // at() throws on an index past the frame, so a wrong row in the reference stops the test
    // instead of comparing against stray memory.
    return bytes.at(field + (r / 2) * w + c);
  }
};

Frame RandomFrame(std::size_t w, std::size_t h, unsigned seed) {
  std::mt19937 rng(seed);
  Frame f{w, h, std::vector<std::uint8_t>(w * h)};
  // The standard fixes the output sequence of mt19937, so a seed gives the same frame on every
  // platform and a failure can be repeated from its seed.
  for (auto& b : f.bytes) b = static_cast<std::uint8_t>(rng());
  return f;
}

// Luma and two signed colour differences, the common form that the Ref functions return and ToRgb
// consumes. c1 pushes red up and c2 pushes blue up.
struct Tri {
  int y, c1, c2;
};

// The caller must keep r + 2 below h and x + 1 below w.
Tri RefBinned(const Frame& f, std::size_t r, std::size_t x) {
  // Upper: field row r/2 of the field of r's parity; lower: the next row of
  // that field, which is image row r + 2.
  const int u0 = f.P(r, x), u1 = f.P(r, x + 1), l0 = f.P(r + 2, x), l1 = f.P(r + 2, x + 1);
  // Windows slide by one column, so an odd x starts on an odd column. At x = 3 the left sample is
  // column 3 and the right one column 4, so ue takes u1 and uo takes u0. After this swap one
  // formula serves both parities.
  const bool even = x % 2 == 0;
  const int ue = even ? u0 : u1, uo = even ? u1 : u0, le = even ? l0 : l1, lo = even ? l1 : l0;
  const int y = (u0 + u1 + l0 + l1) >> 2;
  // Which row feeds c1 and which feeds c2 swaps with the row phase. The division truncates toward
  // zero, so a difference of -3 gives -1 where an arithmetic shift would give -2; the drivers have
  // to round the same way.
  if (r % 4 == 0 || r % 4 == 3) return {y, (lo - le) / 2, (ue - uo) / 2};
  return {y, (uo - ue) / 2, (le - lo) / 2};
}

// Unlike RefBinned this pairs neighbouring image rows, which come from different fields, and so
// needs only r + 1 below h.
Tri Ref2x2(const Frame& f, std::size_t r, std::size_t x) {
  const int u0 = f.P(r, x), u1 = f.P(r, x + 1), l0 = f.P(r + 1, x), l1 = f.P(r + 1, x + 1);
  const bool even = x % 2 == 0;
  const int ue = even ? u0 : u1, uo = even ? u1 : u0, le = even ? l0 : l1, lo = even ? l1 : l0;
  const int y = (u0 + u1 + l0 + l1) >> 2;
  // The mosaic repeats every four image rows, and each case adds the red or blue carriers and
  // subtracts the other two. In phase 0 the columns hold cyan and yellow above green and magenta,
  // so c1 is yellow + magenta - cyan - green, that is uo + lo - ue - le.
  switch (r % 4) {
    case 0: return {y, (uo + lo - ue - le) / 4, (ue + lo - uo - le) / 4};
    case 1: return {y, (uo + lo - ue - le) / 4, (uo + le - ue - lo) / 4};
    case 2: return {y, (uo + le - ue - lo) / 4, (ue + le - uo - lo) / 4};
    default: return {y, (ue + lo - uo - le) / 4, (ue + le - uo - lo) / 4};
  }
}

// Window colours by phase and centre-column parity: above, middle, below,
// each left, centre, right.
using C = Colour;
// Indexed by r % 4, x % 2, then window row and column. Under the 1-2-1 weights each colour totals
// 4 of the 16 in every window, so the plus and minus signs cancel on a flat mosaic. An edit that
// breaks this balance would tint grey input.
const Colour kWindows[4][2][3][3] = {
    {{{C::G, C::Mg, C::G}, {C::Ye, C::Cy, C::Ye}, {C::Mg, C::G, C::Mg}},
     {{C::Mg, C::G, C::Mg}, {C::Cy, C::Ye, C::Cy}, {C::G, C::Mg, C::G}}},
    {{{C::Ye, C::Cy, C::Ye}, {C::Mg, C::G, C::Mg}, {C::Ye, C::Cy, C::Ye}},
     {{C::Cy, C::Ye, C::Cy}, {C::G, C::Mg, C::G}, {C::Cy, C::Ye, C::Cy}}},
    {{{C::Mg, C::G, C::Mg}, {C::Ye, C::Cy, C::Ye}, {C::G, C::Mg, C::G}},
     {{C::G, C::Mg, C::G}, {C::Cy, C::Ye, C::Cy}, {C::Mg, C::G, C::Mg}}},
    {{{C::Ye, C::Cy, C::Ye}, {C::G, C::Mg, C::G}, {C::Ye, C::Cy, C::Ye}},
     {{C::Cy, C::Ye, C::Cy}, {C::Mg, C::G, C::Mg}, {C::Cy, C::Ye, C::Cy}}}};

Tri Ref3x3(const Frame& f, std::size_t r, std::size_t x) {
  // The weights add up to 16, which is why the luma is shifted by 4 and the differences are
  // divided by 16.
  static const int kWeight[3][3] = {{1, 2, 1}, {2, 4, 2}, {1, 2, 1}};
  // Example for w = 2, where last is 1: x = 0 asks for column -1 and gets 1, and x = 1 asks for
  // column 2 and gets 2 * 1 - 2 = 0. Signed long is needed because the index can go below zero.
  const auto column = [&](long c) {  // mirrored at the row ends (only w = 2 needs it)
    const long last = static_cast<long>(f.w) - 1;
    return static_cast<std::size_t>(c < 0 ? -c : c > last ? 2 * last - c : c);
  };
  int t = 0, s1 = 0, s2 = 0;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // The row index is unsigned, so r must be at least 1; Reference starts this reconstruction
      // at row 1 and ends at h - 2, which keeps both neighbours inside the frame.
      const int v = kWeight[i][j] * f.P(r + i - 1, column(static_cast<long>(x) + j - 1));
      const Colour c = kWindows[r % 4][x % 2][i][j];
      t += v;
      s1 += RedSign(c) * v;
      s2 += BlueSign(c) * v;
    }
  }
  // t is never negative, so the shift is a plain division. s1 and s2 can be negative and must
  // truncate toward zero: -17 / 16 is -1, while a shift would give -2.
  return {t >> 4, s1 / 16, s2 / 16};
}

struct Rgb {
  int r, g, b;
};

// Values are fixed point with 10 fraction bits, and 261120 is 255 * 1024. The bounds are tested
// before the division, and the fraction is dropped without rounding: 261119 gives 254.
int Clamp(int v) {
  if (v < 0) return 0;
  if (v >= 261120) return 255;
  return v / 1024;
}

// The 2x2 and 3x3 reconstructions share one coefficient set and the binned one has its own. Binned
// example with y = 100, c1 = 10, c2 = 0: yq is 102400, red is (102400 + 48110) / 1024 = 146, green
// is (102400 - 22060) / 1024 = 78 and blue is (102400 - 12610) / 1024 = 87.
Rgb ToRgb(Recon recon, const Tri& t) {
  static const int kBinned[6] = {4811, 2113, 2206, 2161, 1261, 5586};
  static const int kInterp[6] = {2165, 344, 917, 1078, 959, 4645};
  const int* k = recon == Recon::kBinned ? kBinned : kInterp;
  const int yq = t.y * 1024;
  return {Clamp(yq + k[0] * t.c1 + k[1] * t.c2), Clamp(yq - k[2] * t.c1 - k[3] * t.c2),
          Clamp(yq + k[5] * t.c2 - k[4] * t.c1)};
}

// Indexed by output code, in the same order as the driver tables. The grey case of
// VectorWalksWriteTheBaselineBytes uses 7 as a private marker, which lies past the end, so that
// test supplies its own size.
constexpr std::size_t kBytesPerPixel[7] = {1, 3, 4, 3, 4, 1, 2};

// Stores one pixel of a non-YUV code at p.
void StorePixel(std::uint32_t code, const Rgb& c, std::uint8_t* p) {
  // Both luma weight sets add up to 256, so equal red, green and blue come back unchanged. Only
  // code 5 adds 128 to round to nearest; code 0 rounds down.
  switch (code) {
    case 0: p[0] = static_cast<std::uint8_t>((77 * c.r + 150 * c.g + 29 * c.b) >> 8); break;
    case 5: p[0] = static_cast<std::uint8_t>((54 * c.r + 184 * c.g + 18 * c.b + 128) >> 8); break;
    // The four-byte codes share these branches with the three-byte ones and p[3] is never written.
    // The reference therefore keeps whatever fourth byte the destination started with.
    case 1: case 2: p[0] = c.b; p[1] = c.g; p[2] = c.r; break;
    default: p[0] = c.r; p[1] = c.g; p[2] = c.b; break;
  }
}

// YUV 4:2:2 pair: the even pixel sets U, Y0, V; the odd one sets Y1 and
// averages its chroma with the even pixel's.
void StoreYuvPair(const Rgb& a, const Rgb& b, std::uint8_t* g) {
  // The luma weights add up to 220 and each chroma set adds up to 0. A grey of 77 therefore gives
  // ((16940 + 128) >> 8) + 16 = 82 for Y and exactly 128 for both chroma values.
  const auto y = [](const Rgb& c) { return ((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16; };
  const auto cb = [](const Rgb& c) { return ((112 * c.b - 38 * c.r - 74 * c.g + 128) >> 8) + 128; };
  const auto cr = [](const Rgb& c) { return ((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8) + 128; };
  g[1] = static_cast<std::uint8_t>(y(a));
  g[3] = static_cast<std::uint8_t>(y(b));
  // The average is taken on the two finished 8-bit-scale chroma values and rounds down. Averaging
  // the colours first and converting once could differ by one.
  g[0] = static_cast<std::uint8_t>((cb(b) + cb(a)) >> 1);
  g[2] = static_cast<std::uint8_t>((cr(b) + cr(a)) >> 1);
}

// Selects how the bottom rows of a 2x2 conversion are filled. kPerRow computes each row whose
// window fits; kDirect2x2 describes the bare-buffer driver, whose last four rows copy row h - 5.
enum class Tail { kPerRow, kDirect2x2 };

// The whole conversion, starting from `initial` destination bytes.
std::vector<std::uint8_t> Reference(Recon recon, std::uint32_t code, const Frame& f,
                                    std::vector<std::uint8_t> out, Tail tail = Tail::kPerRow) {
  const std::size_t w = f.w, h = f.h, bpp = kBytesPerPixel[code], rowBytes = w * bpp;
  std::size_t first = 0, last = 0;
  // Finds the rows that can be computed; the rest become copies. Binned windows reach r + 2, so
  // the last row is h - 3. 2x2 windows reach r + 1, so it is h - 2. 3x3 windows also need r - 1,
  // so they start at row 1.
  switch (recon) {
    case Recon::kBinned: last = h - 3; break;
    // Below a height of 8 the direct rule falls back to the ordinary one. At h = 4 the unsigned h
    // - 5 would wrap round to a huge row number.
    case Recon::k2x2: last = (tail == Tail::kDirect2x2 && h >= 8) ? h - 5 : h - 2; break;
    case Recon::k3x3: first = 1; last = h - 2; break;
  }
  for (std::size_t r = first; r <= last; ++r) {
    std::vector<Rgb> px(w);
    std::uint8_t* row = out.data() + r * rowBytes;
    if (recon == Recon::k3x3) {
      // At width 2 no column has both neighbours, so both are computed with mirrored columns. From
      // width 4 on, columns 1 to w - 2 are computed and the two outer ones are copied.
      const std::size_t x0 = w == 2 ? 0 : 1, x1 = w == 2 ? 1 : w - 2;
      for (std::size_t x = x0; x <= x1; ++x) StorePixel(code, ToRgb(recon, Ref3x3(f, r, x)), row + x * bpp);
      if (w > 2) {
        // The copy takes the whole stored pixel, so for four-byte outputs the edge also receives
        // the fourth byte of its neighbour. That differs from the path below, which repeats only
        // the colour.
        std::memcpy(row, row + bpp, bpp);
        std::memcpy(row + (w - 1) * bpp, row + (w - 2) * bpp, bpp);
      }
      continue;
    }
    // A row of w pixels has w - 1 two-column windows, so the last pixel has none of its own.
    for (std::size_t x = 0; x + 1 < w; ++x) {
      px[x] = ToRgb(recon, recon == Recon::kBinned ? RefBinned(f, r, x) : Ref2x2(f, r, x));
    }
    // The repeat is made before storing, so the last pixel keeps its own fourth byte and, for YUV
    // 4:2:2, takes part in the chroma average like any other. It needs w to be at least 2.
    px[w - 1] = px[w - 2];
    if (code == 6) {
      // Pixels are taken in pairs, so w must be even; an odd width would read one entry past px.
      for (std::size_t x = 0; x < w; x += 2) StoreYuvPair(px[x], px[x + 1], row + 2 * x);
    } else {
      for (std::size_t x = 0; x < w; ++x) StorePixel(code, px[x], row + x * bpp);
    }
  }
  // Row copies come after the main loop because their source rows must be finished. They move full
  // rows, fourth bytes included, which FourByteOutputsKeepTheCallersFourthByte checks.
  for (std::size_t r = 0; r < first; ++r) std::memcpy(out.data() + r * rowBytes, out.data() + first * rowBytes, rowBytes);
  for (std::size_t r = last + 1; r < h; ++r) std::memcpy(out.data() + r * rowBytes, out.data() + last * rowBytes, rowBytes);
  return out;
}

// ---------------------------------------------------------------------------
// Drivers under test

// The many tiny frames below run on a small team, which keeps the suite fast
// on a busy machine; ThreadCountNeverChangesTheBytes covers other team sizes.
class CygmDrivers : public testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so the setting covers exactly one test body.
  // Tests that need another team size put their own ScopedThreads on top.
  ScopedThreads team_{2};
};
// Inherits the small team and only gives the transform tests a suite name of their own.
class CygmTransforms : public CygmDrivers {};

using Driver = void (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
using FallibleDriver = bool (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t,
                                std::uint32_t) noexcept;

// The position in each table is the output code, so the order has to match kBytesPerPixel and the
// cases of StorePixel. noexcept is part of the pointer type, so a driver that loses it no longer
// compiles here.
const Driver kBinned[7] = {cv::CygmBinnedToMono8,  cv::CygmBinnedToBgr24,  cv::CygmBinnedToBgra32,
                           cv::CygmBinnedToRgb24,  cv::CygmBinnedToRgba32, cv::CygmBinnedToMono8Rec709,
                           cv::CygmBinnedToYuv422};
const Driver k2x2[7] = {cv::Cygm2x2ToMono8,  cv::Cygm2x2ToBgr24,  cv::Cygm2x2ToBgra32,
                        cv::Cygm2x2ToRgb24,  cv::Cygm2x2ToRgba32, cv::Cygm2x2ToMono8Rec709,
                        cv::Cygm2x2ToYuv422};
// These return bool because they need a table of row pointers, and allocating it can fail. There
// is no YUV 4:2:2 entry, so index 6 is out of bounds and callers limit the code with CodeCount.
const FallibleDriver k3x3[6] = {cv::Cygm3x3ToMono8, cv::Cygm3x3ToBgr24,  cv::Cygm3x3ToBgra32,
                                cv::Cygm3x3ToRgb24, cv::Cygm3x3ToRgba32, cv::Cygm3x3ToMono8Rec709};

// Runs the driver of (recon, code) into a sentinel-filled guarded buffer.
GuardedBuffer RunDriver(Recon recon, std::uint32_t code, const Frame& f) {
  // The buffer has exactly the size of the image, so a write of one byte too many lands in a
  // guard, and bytes the driver skips still show the sentinel.
  GuardedBuffer out(f.w * f.h * kBytesPerPixel[code], kSentinel);
  const auto w = static_cast<std::uint32_t>(f.w), h = static_cast<std::uint32_t>(f.h);
  switch (recon) {
    case Recon::kBinned: kBinned[code](out.data(), f.bytes.data(), w, h); break;
    case Recon::k2x2: k2x2[code](out.data(), f.bytes.data(), w, h); break;
    // EXPECT is used because the ASSERT macros return without a value and cannot be used in a
    // function that returns one.
    case Recon::k3x3: EXPECT_TRUE(k3x3[code](out.data(), f.bytes.data(), w, h)); break;
  }
  return out;
}

std::uint32_t CodeCount(Recon recon) { return recon == Recon::k3x3 ? 6 : 7; }

struct SizeCase {
  std::size_t w, h;
};

// Regular sizes, plus those the transforms accept where only the per-row
// rule keeps every row inside the buffers (binned at h = 2 mod 4, 3x3 at
// w = 2).
const SizeCase kSizes[] = {{4, 4}, {6, 8}, {10, 12}, {16, 20}, {4, 6}, {8, 10}, {12, 14}, {2, 4}, {2, 8}};

TEST_F(CygmDrivers, EveryDriverMatchesTheReference) {
  unsigned seed = 1;
  for (Recon recon : {Recon::kBinned, Recon::k2x2, Recon::k3x3}) {
    for (std::uint32_t code = 0; code < CodeCount(recon); ++code) {
      for (const SizeCase& s : kSizes) {
        // The 2x2 and 3x3 transforms accept only heights that are multiples of 4, so for them 4x6,
        // 8x10 and 12x14 are left out and run for the binned one only.
        if (recon != Recon::kBinned && s.h % 4 != 0) continue;
        SCOPED_TRACE(testing::Message() << "recon " << static_cast<int>(recon) << " code " << code
                                        << " " << s.w << "x" << s.h);
        // The seed moves on with each case, so no two combinations share a frame.
        const Frame f = RandomFrame(s.w, s.h, seed++);
        const GuardedBuffer got = RunDriver(recon, code, f);
        // Guards are checked first and stop the test, since a content comparison means little once
        // the driver has written outside its buffer.
        ASSERT_TRUE(got.GuardsIntact());
        // The reference starts from the same fill as RunDriver. Without that, the untouched fourth
        // bytes of the four-byte outputs would never match.
        const std::vector<std::uint8_t> initial(got.size(), kSentinel);
        EXPECT_EQ(got.Contents(), Reference(recon, code, f, initial));
      }
    }
  }
}

// Compares the output with itself and not with Reference, so an edge rule that was wrong in both
// the reference and the drivers would still be noticed.
TEST_F(CygmDrivers, EdgeRowsAndColumnsRepeatTheirNeighbours) {
  for (std::size_t h : {4u, 8u, 6u}) {
    const std::size_t w = 6, rowBytes = w * 3;
    const Frame f = RandomFrame(w, h, static_cast<unsigned>(h));
    for (Recon recon : {Recon::kBinned, Recon::k2x2, Recon::k3x3}) {
      if (recon != Recon::kBinned && h % 4 != 0) continue;
      SCOPED_TRACE(testing::Message() << "recon " << static_cast<int>(recon) << " h " << h);
      const GuardedBuffer out = RunDriver(recon, 1, f);
      const auto row = [&](std::size_t r) {
        return std::vector<std::uint8_t>(out.data() + r * rowBytes, out.data() + (r + 1) * rowBytes);
      };
      const auto pixel = [&](std::size_t r, std::size_t x) {
        return std::vector<std::uint8_t>(out.data() + r * rowBytes + x * 3,
                                         out.data() + r * rowBytes + x * 3 + 3);
      };
      // Example at h = 8: binned computes rows 0 to 5 and repeats row 5 in rows 6 and 7, 2x2
      // repeats row 6 in row 7, and 3x3 repeats row 1 in row 0 and row 6 in row 7.
      std::size_t first = 0, last = h - 2;
      if (recon == Recon::kBinned) last = h - 3;
      if (recon == Recon::k3x3) first = 1;
      for (std::size_t r = 0; r < first; ++r) EXPECT_EQ(row(r), row(first));
      for (std::size_t r = last + 1; r < h; ++r) EXPECT_EQ(row(r), row(last)) << "row " << r;
      for (std::size_t r = first; r <= last; ++r) {
        EXPECT_EQ(pixel(r, w - 1), pixel(r, w - 2)) << "row " << r;
        if (recon == Recon::k3x3) {
          EXPECT_EQ(pixel(r, 0), pixel(r, 1)) << "row " << r;
        }
        // An untouched buffer would pass all the repeat checks, because its rows are all alike.
        // This makes sure each computed row was really written.
        EXPECT_NE(row(r), std::vector<std::uint8_t>(rowBytes, kSentinel)) << "row " << r;
      }
    }
  }
}

// Each compiled form of the row walks, forced, against the reference. The
// source ends at an inaccessible page, so a read past it faults.
using ostrel::platform::Isa;

template <class ReconType, class Out, cv::CygmLastRows kTail = cv::CygmLastRows::kPerRowRule>
std::vector<std::uint8_t> RunWithIsa(Isa isa, const Frame& f, std::size_t bpp) {
  GuardedBuffer out(f.w * f.h * bpp, kSentinel);
  const ostrel::test::EndGuardedSource source(f.bytes);
  // The cap must be alive while the driver runs, because it limits which row walk may be picked.
  // It ends when the function returns, so the next run starts uncapped.
  const ostrel::test::ScopedIsa cap(isa);
  // The second pair of parentheses keeps the preprocessor from splitting the template arguments at
  // their commas.
  EXPECT_TRUE((cv::RunCygmDriver<ReconType, Out, kTail, cv::CygmHeapRowTable>(
      out.data(), source.data(), static_cast<std::uint32_t>(f.w), static_cast<std::uint32_t>(f.h))));
  EXPECT_TRUE(out.GuardsIntact());
  return out.Contents();
}

template <class ReconType>
using IsaRunner = std::vector<std::uint8_t> (*)(Isa, const Frame&, std::size_t);

// Codes 0..6 in order; the 3x3 reconstruction has no YUV 4:2:2 runner.
template <class ReconType, class Out>
constexpr IsaRunner<ReconType> RunnerFor() {
  // With if constexpr the 3x3 and YUV 4:2:2 combination is never instantiated. An ordinary if
  // would still compile the driver for it. The null entry keeps the table aligned with the codes,
  // so callers must skip code 6 for 3x3.
  if constexpr (std::is_same_v<ReconType, cv::Cygm3x3Reconstruction> && Out::kYuv422) {
    return nullptr;
  } else {
    return RunWithIsa<ReconType, Out>;
  }
}
template <class ReconType>
constexpr IsaRunner<ReconType> kIsaRunners[7] = {
    RunnerFor<ReconType, cv::CygmMono8Out>(),  RunnerFor<ReconType, cv::CygmBgr24Out>(),
    RunnerFor<ReconType, cv::CygmBgra32Out>(), RunnerFor<ReconType, cv::CygmRgb24Out>(),
    RunnerFor<ReconType, cv::CygmRgba32Out>(), RunnerFor<ReconType, cv::CygmMono8Rec709Out>(),
    RunnerFor<ReconType, cv::CygmYuv422Out>()};

TEST_F(CygmDrivers, EveryInstructionSetMatchesTheReference) {
  const std::vector<Isa> isas = ostrel::test::IsasToCompare();
  for (const SizeCase& s : {SizeCase{8, 8}, SizeCase{34, 12}, SizeCase{2, 4}, SizeCase{600, 4}}) {
    // One frame is made per size, outside the instruction-set loop, so every set converts the same
    // bytes.
    const Frame f = RandomFrame(s.w, s.h, static_cast<unsigned>(s.w));
    for (Isa isa : isas) {
      for (std::uint32_t code = 0; code < 7; ++code) {
        SCOPED_TRACE(testing::Message() << "isa " << static_cast<int>(isa) << " code " << code
                                        << " " << s.w << "x" << s.h);
        const std::vector<std::uint8_t> initial(s.w * s.h * kBytesPerPixel[code], kSentinel);
        EXPECT_EQ(kIsaRunners<cv::CygmBinnedReconstruction>[code](isa, f, kBytesPerPixel[code]),
                  Reference(Recon::kBinned, code, f, initial));
        EXPECT_EQ(kIsaRunners<cv::Cygm2x2Reconstruction>[code](isa, f, kBytesPerPixel[code]),
                  Reference(Recon::k2x2, code, f, initial));
        // Entry 6 of the 3x3 table is null and calling it would crash.
        if (code < 6) {
          EXPECT_EQ(kIsaRunners<cv::Cygm3x3Reconstruction>[code](isa, f, kBytesPerPixel[code]),
                    Reference(Recon::k3x3, code, f, initial));
        }
      }
    }
  }
}

// The AVX2 walks run blocks of 32 windows and finish each row with the
// scalar walk: widths around one and a few blocks (tails of every length,
// the overlapping last block, odd widths), every output of every
// reconstruction and the bare-buffer ones, all row phases, one worker and a
// team, against the baseline walk and the reference.
TEST_F(CygmDrivers, VectorWalksWriteTheBaselineBytes) {
  // A cap cannot widen the choice, so on a lesser processor the kAvx2 run would quietly use a
  // narrower walk and the test would pass without having run any AVX2 code.
  if (!ostrel::platform::IsaAvailable(Isa::kAvx2)) GTEST_SKIP() << "the processor has no AVX2";
  using Run = std::vector<std::uint8_t> (*)(Isa, const Frame&, std::size_t);
  struct Case {
    Recon recon;
    std::uint32_t code;  // of the reference: 1 for the BGR24 ones, 7 for grey
    Run run;
    Tail tail;
  };
  using cv::Cygm2x2Reconstruction;
  using cv::Cygm3x3Reconstruction;
  using cv::CygmBinnedReconstruction;
  std::vector<Case> cases;
  for (std::uint32_t code = 0; code < 7; ++code) {
    cases.push_back({Recon::kBinned, code, kIsaRunners<CygmBinnedReconstruction>[code], Tail::kPerRow});
    cases.push_back({Recon::k2x2, code, kIsaRunners<Cygm2x2Reconstruction>[code], Tail::kPerRow});
    if (code < 6) {
      cases.push_back({Recon::k3x3, code, kIsaRunners<Cygm3x3Reconstruction>[code], Tail::kPerRow});
    }
  }
  cases.push_back({Recon::kBinned, 1, RunWithIsa<CygmBinnedReconstruction, cv::CygmDirectBgr24Out>,
                   Tail::kPerRow});
  // The template argument that selects the driver's tail and the Tail given to the reference
  // describe the same rule and must be changed together.
  cases.push_back({Recon::k2x2, 1,
                   RunWithIsa<Cygm2x2Reconstruction, cv::CygmDirectBgr24Out,
                              cv::CygmLastRows::kCopyOfRowHMinus5>,
                   Tail::kDirect2x2});
  cases.push_back({Recon::k3x3, 1, RunWithIsa<Cygm3x3Reconstruction, cv::CygmDirectBgr24Out>,
                   Tail::kPerRow});
  // Code 7 is no output code of the transforms. It sends the case to the grey formula below and
  // keeps it away from kBytesPerPixel and Reference.
  cases.push_back({Recon::k2x2, 7, RunWithIsa<Cygm2x2Reconstruction, cv::CygmGreyBgr24Out>,
                   Tail::kPerRow});
  // Two-column windows number w - 1, so 33 gives exactly one block of 32 and 34 leaves one over.
  // The 3x3 walk has w - 2 inner columns and meets the same two situations at 34 and 35.
  const std::size_t widths[] = {33, 34, 35, 36, 37, 50, 63, 64, 65, 66, 67, 97, 130, 259};
  unsigned seed = 500;
  for (int team : {1, 3}) {
    ScopedThreads threads(team);
    for (std::size_t w : widths) {
      // Height 14 is no multiple of 4. It can be used for all reconstructions because RunWithIsa
      // calls the driver directly, without the size rules of the transforms, and it makes the
      // computed rows end on another phase than height 8 does.
      for (std::size_t h : {std::size_t{8}, std::size_t{14}}) {
        const Frame f = RandomFrame(w, h, seed++);
        for (const Case& c : cases) {
          SCOPED_TRACE(testing::Message() << "recon " << static_cast<int>(c.recon) << " code "
                                          << c.code << " " << w << "x" << h << " team " << team);
          const std::size_t bpp = c.code == 7 ? 3 : kBytesPerPixel[c.code];
          const std::vector<std::uint8_t> wide = c.run(Isa::kAvx2, f, bpp);
          // This comparison holds for every case, including odd widths of YUV 4:2:2, for which it
          // is the only check.
          EXPECT_EQ(wide, c.run(Isa::kBaseline, f, bpp));
          if (c.code == 7) {
            // Grey: the window's luma, the binned rows' rule for the edges.
            std::vector<std::uint8_t> expected(w * h * 3);
            for (std::size_t y = 0; y < h; ++y) {
              // The edge is repeated by moving the window back. At h = 8, row 7 uses r = 6 and so
              // equals row 6; the last column does the same with cx.
              const std::size_t r = y < h - 1 ? y : h - 2;
              for (std::size_t x = 0; x < w; ++x) {
                const std::size_t cx = x < w - 1 ? x : w - 2;
                const int v = (f.P(r, cx) + f.P(r, cx + 1) + f.P(r + 1, cx) + f.P(r + 1, cx + 1)) >> 2;
                for (int k = 0; k < 3; ++k) expected[(y * w + x) * 3 + k] = static_cast<std::uint8_t>(v);
              }
            }
            EXPECT_EQ(wide, expected);
          } else if (c.code != 6 || w % 2 == 0) {
            // Reference stores YUV 4:2:2 in pairs and cannot handle an odd width, so those cases
            // stop at the baseline comparison above.
            EXPECT_EQ(wide, Reference(c.recon, c.code, f, std::vector<std::uint8_t>(wide.size(), kSentinel),
                                      c.tail));
          }
        }
      }
    }
  }
}

TEST_F(CygmDrivers, BareBufferDriversMatchTheReference) {
  for (const SizeCase& s : {SizeCase{4, 4}, SizeCase{6, 8}, SizeCase{10, 12}, SizeCase{2, 8}}) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    const Frame f = RandomFrame(s.w, s.h, 77);
    const auto w = static_cast<std::uint32_t>(s.w), h = static_cast<std::uint32_t>(s.h);
    const std::vector<std::uint8_t> initial(s.w * s.h * 3, kSentinel);
    GuardedBuffer binned(initial.size()), twoByTwo(initial.size()), threeByThree(initial.size());
    cv::CygmBinnedToBgr24_Direct(binned.data(), f.bytes.data(), w, h);
    cv::Cygm2x2ToBgr24_Direct(twoByTwo.data(), f.bytes.data(), w, h);
    EXPECT_TRUE(cv::Cygm3x3ToBgr24_Direct(threeByThree.data(), f.bytes.data(), w, h));
    EXPECT_TRUE(binned.GuardsIntact() && twoByTwo.GuardsIntact() && threeByThree.GuardsIntact());
    EXPECT_EQ(binned.Contents(), Reference(Recon::kBinned, 1, f, initial));
    // At 4x4 the direct tail falls back to the ordinary row rule. At 6x8 the last computed row is
    // 3 and rows 4 to 7 repeat it.
    EXPECT_EQ(twoByTwo.Contents(), Reference(Recon::k2x2, 1, f, initial, Tail::kDirect2x2));
    EXPECT_EQ(threeByThree.Contents(), Reference(Recon::k3x3, 1, f, initial));
  }
}

TEST_F(CygmDrivers, BareBuffer2x2CopiesRowHMinus5IntoTheLastFourRows) {
  const Frame f = RandomFrame(6, 12, 5);
  GuardedBuffer out(6 * 12 * 3);
  cv::Cygm2x2ToBgr24_Direct(out.data(), f.bytes.data(), 6, 12);
  const std::size_t rowBytes = 18;
  // With h = 12 the source row h - 5 is 7, so rows 8 to 11 must all equal row 7.
  for (std::size_t r = 8; r < 12; ++r) {
    EXPECT_TRUE(std::equal(out.data() + r * rowBytes, out.data() + (r + 1) * rowBytes,
                           out.data() + 7 * rowBytes))
        << "row " << r;
  }
  // The per-output 2x2 transform agrees on rows 0 .. h-5 only.
  GuardedBuffer viaTransform(out.size());
  cv::Cygm2x2ToBgr24(viaTransform.data(), f.bytes.data(), 6, 12);
  // Eight rows, 0 to 7, are computed alike by both drivers.
  EXPECT_TRUE(std::equal(out.data(), out.data() + 8 * rowBytes, viaTransform.data()));
  // The whole images must differ, because the transform's driver computes rows 8 to 10 from their
  // own samples. If the two tail rules were ever merged, this line would fail.
  EXPECT_FALSE(std::equal(out.data(), out.data() + 12 * rowBytes, viaTransform.data()));
}

// Grey driver: the mean of each sliding 2x2 window of the interleaved
// image in all three bytes; the last row and column repeat their neighbours.
std::vector<std::uint8_t> GreyReference(const Frame& f) {
  std::vector<std::uint8_t> out(f.w * f.h * 3);
  for (std::size_t y = 0; y < f.h; ++y) {
    // Comparing y + 1 with h avoids an unsigned subtraction in the test. At h = 2 both rows use
    // the window at row 0.
    const std::size_t r = y + 1 < f.h ? y : f.h - 2;
    for (std::size_t x = 0; x < f.w; ++x) {
      const std::size_t c = x + 1 < f.w ? x : f.w - 2;
      const int v = (f.P(r, c) + f.P(r, c + 1) + f.P(r + 1, c) + f.P(r + 1, c + 1)) >> 2;
      for (int k = 0; k < 3; ++k) out[(y * f.w + x) * 3 + k] = static_cast<std::uint8_t>(v);
    }
  }
  return out;
}

TEST_F(CygmDrivers, GreyDriverAveragesSlidingWindowsForEveryMode) {
  const Frame f = RandomFrame(6, 8, 9);
  // The expected image is built once, outside the loop, because the mode must have no influence on
  // the bytes.
  const std::vector<std::uint8_t> expected = GreyReference(f);
  for (std::uint32_t mode : {128u, 131u}) {
    GuardedBuffer out(expected.size());
    cv::Cygm2x2ToBgr24_Mono_Direct(out.data(), f.bytes.data(), 6, 8, mode);
    EXPECT_TRUE(out.GuardsIntact());
    EXPECT_EQ(out.Contents(), expected) << "mode " << mode;
  }
}

// In a flat mosaic all colour differences cancel, so c1 and c2 are 0 and ToRgb yields v * 1024 /
// 1024 = v in each channel. This gives expected values that do not depend on the phase tables.
TEST_F(CygmDrivers, ConstantMosaicGivesItsValueEverywhere) {
  for (int v : {0, 77, 200, 255}) {
    const Frame f{8, 8, std::vector<std::uint8_t>(64, static_cast<std::uint8_t>(v))};
    const auto u8 = static_cast<std::uint8_t>(v);
    // 220 is the sum of the three luma weights. For v = 255 this gives ((56100 + 128) >> 8) + 16 =
    // 235.
    const auto yuvY = static_cast<std::uint8_t>(((220 * v + 128) >> 8) + 16);
    for (Recon recon : {Recon::kBinned, Recon::k2x2, Recon::k3x3}) {
      for (std::uint32_t code = 0; code < CodeCount(recon); ++code) {
        const GuardedBuffer out = RunDriver(recon, code, f);
        // The frame is flat, so edges and copied rows obey the same rule and no pixel needs
        // special treatment.
        for (std::size_t p = 0; p < 64; ++p) {
          const std::uint8_t* px = out.data() + p * kBytesPerPixel[code];
          if (code == 6) {
            ASSERT_EQ(px[0], 128) << "pixel " << p;  // U or V, then that pixel's Y
            ASSERT_EQ(px[1], yuvY) << "pixel " << p;
          } else {
            const std::size_t colours = kBytesPerPixel[code] == 1 ? 1 : 3;
            for (std::size_t k = 0; k < colours; ++k) ASSERT_EQ(px[k], u8) << "pixel " << p;
            if (kBytesPerPixel[code] == 4) {
              // Copies can only carry the sentinel here, since the whole buffer began with it.
              // Which fourth byte a copy takes is tested in
              // FourByteOutputsKeepTheCallersFourthByte.
              ASSERT_EQ(px[3], kSentinel) << "pixel " << p;
            }
          }
        }
      }
    }
  }
}

TEST_F(CygmDrivers, FourByteOutputsKeepTheCallersFourthByte) {
  // Computed pixels leave it alone; whole-row and whole-pixel copies carry
  // the fourth byte of what they copy (here the caller's, since computed
  // pixels never change it): so every fourth byte stays the sentinel except
  // the 3x3 first and last columns, which copy columns 1 and w-2.
  const Frame f = RandomFrame(6, 8, 3);
  for (Recon recon : {Recon::kBinned, Recon::k2x2, Recon::k3x3}) {
    GuardedBuffer out(6 * 8 * 4);
    // Each fourth byte holds its pixel's own number, 0 to 47, so after the conversion it tells
    // which pixel a copy came from.
    for (std::size_t p = 0; p < 48; ++p) out.data()[p * 4 + 3] = static_cast<std::uint8_t>(p);
    const auto w = 6u, h = 8u;
    if (recon == Recon::kBinned) cv::CygmBinnedToBgra32(out.data(), f.bytes.data(), w, h);
    if (recon == Recon::k2x2) cv::Cygm2x2ToRgba32(out.data(), f.bytes.data(), w, h);
    if (recon == Recon::k3x3) {
      ASSERT_TRUE(cv::Cygm3x3ToBgra32(out.data(), f.bytes.data(), w, h));
    }
    std::size_t first = 0, last = 0;
    switch (recon) {
      case Recon::kBinned: last = h - 3; break;
      case Recon::k2x2: last = h - 2; break;
      case Recon::k3x3: first = 1; last = h - 2; break;
    }
    for (std::size_t y = 0; y < h; ++y) {
      // Traces a copied pixel back to its source. Binned at x = 2, y = 7 has last = 5 and expects
      // 5 * 6 + 2 = 32, not its own 44.
      const std::size_t source = y < first ? first : y > last ? last : y;
      for (std::size_t x = 0; x < w; ++x) {
        std::size_t column = x;
        // Only the 3x3 edge columns copy whole pixels. Its corner at 0,0 takes row 1 and column 1
        // and so expects 7; the other two leave the last column's fourth byte as it was.
        if (recon == Recon::k3x3) column = x == 0 ? 1 : x == w - 1 ? w - 2 : x;
        EXPECT_EQ(out[(y * w + x) * 4 + 3], source * w + column)
            << "recon " << static_cast<int>(recon) << " pixel " << x << "," << y;
      }
    }
  }
}

TEST_F(CygmDrivers, ThreadCountNeverChangesTheBytes) {
  const Frame f = RandomFrame(34, 40, 11);
  for (Recon recon : {Recon::kBinned, Recon::k2x2, Recon::k3x3}) {
    for (std::uint32_t code : {1u, 5u}) {
      std::vector<std::uint8_t> single;
      {
        // The inner block ends the one-worker setting before the team sizes are tried, so the
        // first result is a real single-threaded baseline.
        ScopedThreads one(1);
        single = RunDriver(recon, code, f).Contents();
      }
      for (int team : ostrel::test::kTeamSizes) {
        ScopedThreads threads(team);
        EXPECT_EQ(RunDriver(recon, code, f).Contents(), single)
            << "recon " << static_cast<int>(recon) << " threads " << team;
      }
    }
  }
  std::vector<std::uint8_t> single(34 * 40 * 3);
  {
    // The direct 2x2 driver is run separately because its last rows follow another rule and
    // RunDriver does not reach it.
    ScopedThreads one(1);
    cv::Cygm2x2ToBgr24_Direct(single.data(), f.bytes.data(), 34, 40);
  }
  for (int team : ostrel::test::kTeamSizes) {
    ScopedThreads threads(team);
    std::vector<std::uint8_t> out(single.size());
    cv::Cygm2x2ToBgr24_Direct(out.data(), f.bytes.data(), 34, 40);
    EXPECT_EQ(out, single) << "threads " << team;
  }
}

TEST_F(CygmDrivers, SizesOutsideTheLimitsStayInsideTheBuffers) {
  // Only the older family reaches the drivers unchecked; whatever they
  // write, they read only w x h source bytes and write only h rows.
  const SizeCase sizes[] = {{0, 8}, {1, 8}, {3, 8}, {5, 7}, {4, 2}, {4, 3},
                            {2, 2}, {7, 9}, {4, 0}, {3, 5}, {1, 1}, {9, 4}};
  for (const SizeCase& s : sizes) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    // The frame holds exactly w * h bytes, and none at all for 0x8 or 4x0, so a read beyond it
    // shows under ASan.
    const Frame f = RandomFrame(s.w, s.h, 13);
    const auto w = static_cast<std::uint32_t>(s.w), h = static_cast<std::uint32_t>(s.h);
    for (Recon recon : {Recon::kBinned, Recon::k2x2, Recon::k3x3}) {
      for (std::uint32_t code = 0; code < CodeCount(recon); ++code) {
        // Only the guards are checked. Reference cannot supply the contents, because its row
        // limits are unsigned and h - 3 wraps for heights below 3.
        EXPECT_TRUE(RunDriver(recon, code, f).GuardsIntact());
      }
    }
    // One buffer serves all four drivers in turn, since the contents are not compared and only the
    // final state of the guards counts.
    GuardedBuffer out(s.w * s.h * 3);
    cv::CygmBinnedToBgr24_Direct(out.data(), f.bytes.data(), w, h);
    cv::Cygm2x2ToBgr24_Direct(out.data(), f.bytes.data(), w, h);
    EXPECT_TRUE(cv::Cygm3x3ToBgr24_Direct(out.data(), f.bytes.data(), w, h));
    cv::Cygm2x2ToBgr24_Mono_Direct(out.data(), f.bytes.data(), w, h, 128);
    EXPECT_TRUE(out.GuardsIntact());
  }
}

// ---------------------------------------------------------------------------
// Bare-buffer exports

// Each family's size rule of the four bare-buffer exports, around every
// limit. The main family keeps its own checks; the older family converts
// every size its export's driver serves and refuses the dimension that is
// out (the width first). Accepted sizes give the driver's bytes, which are
// the reference's, at one and at seven workers; refused ones write nothing.
TEST_F(CygmDrivers, BareBufferSizeRulesOfBothFamilies) {
  using Main = std::function<OslErrorCode(std::uint8_t*, const std::uint8_t*, std::uint32_t,
                                          std::uint32_t)>;
  using Legacy = std::function<LegacyStatus(std::uint8_t*, const std::uint8_t*, std::uint32_t,
                                            std::uint32_t)>;
  using Expected = std::function<std::vector<std::uint8_t>(const Frame&)>;
  using Driver = std::function<void(std::uint8_t*, const std::uint8_t*, std::uint32_t,
                                    std::uint32_t)>;
  const auto reference = [](Recon recon, Tail tail = Tail::kPerRow) -> Expected {
    // Captures by value because the returned function outlives this call; references to recon and
    // tail would dangle.
    return [=](const Frame& f) {
      return Reference(recon, 1, f, std::vector<std::uint8_t>(f.w * f.h * 3, kSentinel), tail);
    };
  };
  constexpr std::uint32_t kMode = 130;
  constexpr OslErrorCode kBad = -7;
  // The older family names the dimension that is out, while the main family answers with the
  // single code kBad for either.
  constexpr LegacyStatus kWidth = 0x88000004u, kHeight = 0x88000005u;
  // One size with the status expected from each family, where 0 means that the conversion has to
  // take place.
  struct Size {
    std::uint32_t w, h;
    OslErrorCode main;
    LegacyStatus legacy;
  };
  struct Export {
    const char* name;
    Main main;
    Legacy legacy;
    Driver driver;
    Expected expected;
    std::vector<Size> sizes;
  };
  // Neither family's rule contains the other. The main family accepts 8x4 for 2x2 and 2x8 for 3x3,
  // which the older one refuses, and the older one accepts 4x4 for 3x3 and 2x2 for grey, which the
  // main one refuses. In the 1x1 grey case both dimensions are out and the width is reported.
  const Export exports[] = {
      {"binned", OslIRaw8CYGMToBGR_Bin, HTX_IRaw8CYGMToBGR_Bin,
       [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h) {
         cv::CygmBinnedToBgr24_Direct(d, s, w, h);
       },
       reference(Recon::kBinned),
       {{4, 4, 0, 0}, {6, 8, 0, 0}, {10, 12, 0, 0}, {2, 4, kBad, kWidth}, {5, 4, kBad, kWidth},
        {0, 4, kBad, kWidth}, {4, 2, kBad, kHeight}, {4, 6, kBad, kHeight},
        {8, 3, kBad, kHeight}, {4, 0, kBad, kHeight}}},
      {"2x2", OslIRaw8CYGMToBGR, HTX_IRaw8CYGMToBGR,
       [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h) {
         cv::Cygm2x2ToBgr24_Direct(d, s, w, h);
       },
       reference(Recon::k2x2, Tail::kDirect2x2),
       {{2, 8, 0, 0}, {6, 8, 0, 0}, {10, 12, 0, 0}, {8, 4, 0, kHeight}, {3, 8, kBad, kWidth},
        {0, 8, kBad, kWidth}, {8, 6, kBad, kHeight}, {8, 2, kBad, kHeight},
        {8, 0, kBad, kHeight}}},
      {"3x3", OslIRaw8CYGMToBGR_3x3, HTX_IRaw8CYGMToBGR_3x3,
       [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h) {
         // The driver signature here returns nothing, so a failed row table has to be reported
         // inside the wrapper.
         EXPECT_TRUE(cv::Cygm3x3ToBgr24_Direct(d, s, w, h));
       },
       reference(Recon::k3x3),
       {{4, 4, kBad, 0}, {6, 4, kBad, 0}, {8, 4, kBad, 0}, {10, 4, kBad, 0}, {4, 8, 0, 0},
        {10, 12, 0, 0}, {2, 8, 0, kWidth}, {2, 4, kBad, kWidth}, {5, 8, kBad, kWidth},
        {3, 4, kBad, kWidth}, {4, 6, kBad, kHeight}, {4, 2, kBad, kHeight},
        {4, 0, kBad, kHeight}}},
      {"grey", [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w,
                  std::uint32_t h) { return OslIRaw8CYGMToMono(d, s, w, h, kMode); },
       [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h) {
         return HTX_IRaw8CYGMToMono(d, s, w, h, kMode);
       },
       [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h) {
         cv::Cygm2x2ToBgr24_Mono_Direct(d, s, w, h, kMode);
       },
       GreyReference,
       {{3, 8, 0, 0}, {5, 12, 0, 0}, {7, 8, 0, 0}, {2, 8, 0, 0}, {2, 2, kBad, 0}, {4, 4, kBad, 0},
        {10, 6, kBad, 0}, {3, 10, kBad, 0}, {3, 2, kBad, 0}, {3, 0, kBad, kHeight},
        {3, 1, kBad, kHeight}, {5, 11, kBad, kHeight}, {1, 8, kBad, kWidth},
        {0, 8, kBad, kWidth}, {1, 1, kBad, kWidth}}},
  };
  for (const Export& e : exports) {
    for (const Size& s : e.sizes) {
      SCOPED_TRACE(testing::Message() << e.name << " " << s.w << "x" << s.h);
      const Frame f = RandomFrame(s.w, s.h, s.w * 7 + s.h);
      const ostrel::test::EndGuardedSource source(f.bytes);  // a read past the end faults
      const std::vector<std::uint8_t> untouched(f.w * f.h * 3, kSentinel);
      std::vector<std::uint8_t> expected = untouched;
      // The driver runs only when at least one family accepts the size, as the expected bytes are
      // needed only then. Its output is also checked against the reference, so the exports are not
      // merely compared with themselves.
      if (s.main == 0 || s.legacy == 0) {
        GuardedBuffer driver(untouched.size(), kSentinel);
        e.driver(driver.data(), source.data(), s.w, s.h);
        expected = driver.Contents();
        EXPECT_EQ(expected, e.expected(f));
      }
      for (int threads : {1, 7}) {
        ScopedThreads team(threads);
        GuardedBuffer main(untouched.size(), kSentinel), legacy(untouched.size(), kSentinel);
        EXPECT_EQ(e.main(main.data(), source.data(), s.w, s.h), s.main);
        EXPECT_EQ(e.legacy(legacy.data(), source.data(), s.w, s.h), s.legacy);
        // Each family is judged by its own status, so for a size they disagree on, one buffer must
        // hold the image and the other must still be all sentinel.
        EXPECT_EQ(main.Contents(), s.main == 0 ? expected : untouched) << "threads " << threads;
        EXPECT_EQ(legacy.Contents(), s.legacy == 0 ? expected : untouched)
            << "threads " << threads;
        EXPECT_TRUE(main.GuardsIntact() && legacy.GuardsIntact());
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Transforms

using Transform = OslErrorCode (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t,
                                   std::uint32_t, std::uint32_t);

struct StatusCase {
  Transform transform;
  std::uint32_t w, h, code;
  OslErrorCode expected;
};

// The huge sizes satisfy the parity and multiple-of-4 rules, so only a check of the total can
// refuse them: their product times three bytes is close to three times what 64 bits can hold.
const StatusCase kStatusCases[] = {
    // Binned: width and height even and at least 4.
    {OslIRaw8CYGMImageTransform_Bin, 4, 4, 0, 0},
    {OslIRaw8CYGMImageTransform_Bin, 8, 6, 1, 0},
    {OslIRaw8CYGMImageTransform_Bin, 2, 4, 1, -7},
    {OslIRaw8CYGMImageTransform_Bin, 4, 2, 1, -7},
    {OslIRaw8CYGMImageTransform_Bin, 5, 4, 1, -7},
    {OslIRaw8CYGMImageTransform_Bin, 4, 5, 1, -7},
    {OslIRaw8CYGMImageTransform_Bin, 0, 4, 1, -7},
    {OslIRaw8CYGMImageTransform_Bin, 4, 0, 1, -7},
    // 2x2 and 3x3: width non-zero and even, height a non-zero multiple of 4.
    {OslIRaw8CYGMImageTransform, 2, 4, 0, 0},
    {OslIRaw8CYGMImageTransform, 4, 6, 0, -7},
    {OslIRaw8CYGMImageTransform, 3, 4, 0, -7},
    {OslIRaw8CYGMImageTransform, 0, 4, 0, -7},
    {OslIRaw8CYGMImageTransform, 4, 0, 0, -7},
    {OslIRaw8CYGMImageTransform_3x3, 2, 4, 0, 0},
    {OslIRaw8CYGMImageTransform_3x3, 4, 6, 0, -7},
    {OslIRaw8CYGMImageTransform_3x3, 5, 8, 0, -7},
    {OslIRaw8CYGMImageTransform_3x3, 0, 8, 0, -7},
    {OslIRaw8CYGMImageTransform_3x3, 4, 0, 0, -7},
    // Sizes checked before the output code.
    {OslIRaw8CYGMImageTransform_Bin, 2, 4, 99, -7},
    {OslIRaw8CYGMImageTransform, 4, 6, 99, -7},
    {OslIRaw8CYGMImageTransform_3x3, 4, 6, 6, -7},
    // A destination no address range could hold.
    {OslIRaw8CYGMImageTransform_Bin, 0xFFFFFFFEu, 0xFFFFFFFCu, 1, -7},
    {OslIRaw8CYGMImageTransform, 0xFFFFFFFEu, 0xFFFFFFFCu, 1, -7},
    {OslIRaw8CYGMImageTransform_3x3, 0xFFFFFFFEu, 0xFFFFFFFCu, 1, -7},
};

TEST_F(CygmTransforms, SizeRulesAndStatuses) {
  // The accepted sizes need at most 8 * 6 = 48 source bytes. The huge ones can use this small
  // buffer because they have to be refused before anything is read.
  std::vector<std::uint8_t> source(8 * 8, 50);
  for (const StatusCase& c : kStatusCases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " code " << c.code);
    GuardedBuffer out(8 * 8 * 4);
    EXPECT_EQ(c.transform(out.data(), source.data(), c.w, c.h, c.code), c.expected);
    if (c.expected != 0) {
      // A refused call must leave the destination exactly as it was.
      EXPECT_EQ(out.Contents(), std::vector<std::uint8_t>(out.size(), 0xA5));
    }
    EXPECT_TRUE(out.GuardsIntact());
  }
}

TEST_F(CygmTransforms, NullPointersGiveBadParameter) {
  std::vector<std::uint8_t> buffer(64 * 4);
  for (Transform t : {OslIRaw8CYGMImageTransform_Bin, OslIRaw8CYGMImageTransform,
                      OslIRaw8CYGMImageTransform_3x3}) {
    EXPECT_EQ(t(nullptr, buffer.data(), 8, 8, 1), -7);
    EXPECT_EQ(t(buffer.data(), nullptr, 8, 8, 1), -7);
    // Pointers, sizes and code are all bad here. The answer must still be -7, so the unknown code
    // may not be reported first.
    EXPECT_EQ(t(nullptr, nullptr, 5, 5, 99), -7);
  }
}

TEST_F(CygmTransforms, SupportMatricesRouteEachCodeToItsDriver) {
  const Frame f = RandomFrame(8, 8, 21);
  struct Row {
    Transform transform;
    Recon recon;
  };
  for (const Row& row : {Row{OslIRaw8CYGMImageTransform_Bin, Recon::kBinned},
                         Row{OslIRaw8CYGMImageTransform, Recon::k2x2},
                         Row{OslIRaw8CYGMImageTransform_3x3, Recon::k3x3}}) {
    // Takes in every valid code, the first values past each matrix and the largest 32-bit value,
    // so an unchecked table index would show.
    for (std::uint32_t code : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 17u, 30u, 31u, 0xFFFFFFFFu}) {
      SCOPED_TRACE(testing::Message() << "recon " << static_cast<int>(row.recon) << " code " << code);
      GuardedBuffer out(8 * 8 * 4);
      const OslErrorCode status = row.transform(out.data(), f.bytes.data(), 8, 8, code);
      if (code < CodeCount(row.recon)) {
        ASSERT_EQ(status, 0);
        const GuardedBuffer expected = RunDriver(row.recon, code, f);
        // The destination has room for four bytes per pixel, so only the part that this code's
        // output fills is compared.
        EXPECT_TRUE(std::equal(expected.data(), expected.data() + expected.size(), out.data()));
      } else {
        EXPECT_EQ(status, -17);
        EXPECT_EQ(out.Contents(), std::vector<std::uint8_t>(out.size(), 0xA5));
      }
    }
  }
}

// The 2x2 pair is left out on purpose: its direct driver fills the last four rows by another rule,
// as BareBuffer2x2CopiesRowHMinus5IntoTheLastFourRows shows.
TEST_F(CygmTransforms, BareBufferDriversAgreeWithCode1) {
  const Frame f = RandomFrame(12, 16, 31);
  const std::size_t bytes = 12 * 16 * 3;
  std::vector<std::uint8_t> a(bytes), b(bytes);
  cv::CygmBinnedToBgr24_Direct(a.data(), f.bytes.data(), 12, 16);
  ASSERT_EQ(OslIRaw8CYGMImageTransform_Bin(b.data(), f.bytes.data(), 12, 16, 1), 0);
  EXPECT_EQ(a, b);
  ASSERT_TRUE(cv::Cygm3x3ToBgr24_Direct(a.data(), f.bytes.data(), 12, 16));
  ASSERT_EQ(OslIRaw8CYGMImageTransform_3x3(b.data(), f.bytes.data(), 12, 16, 1), 0);
  EXPECT_EQ(a, b);
}

// A row table that can never be had.
struct NoRowTable {
  // The route takes its allocator as a template argument, so the failure can be forced on each run
  // without using up memory.
  static const std::uint8_t** Allocate(std::size_t) noexcept { return nullptr; }
  static void Release(const std::uint8_t**) noexcept {}
};

// The main family's status of the 3x3 route on that table.
OslErrorCode Route3x3WithoutRowTable(std::uint8_t* d, const std::uint8_t* s, std::uint32_t w,
                                     std::uint32_t h, std::uint32_t code) {
  using ostrel::interface::MainFamily;
  using ostrel::interface::RouteCygm3x3;
  // The route is written once for both families and From turns its result into the main family's
  // status.
  return MainFamily::From(RouteCygm3x3<MainFamily, NoRowTable>(d, s, w, h, code));
}

TEST_F(CygmTransforms, RowTableFailureGivesOutOfMemoryAndWritesNothing) {
  const Frame f = RandomFrame(8, 8, 41);
  for (std::uint32_t code = 0; code < 6; ++code) {
    GuardedBuffer out(8 * 8 * 4);
    // The size and code are valid, so the missing table is the only reason left to fail. The
    // sentinel check that follows proves that the table is obtained before the first pixel is
    // stored.
    EXPECT_EQ(Route3x3WithoutRowTable(out.data(), f.bytes.data(), 8, 8, code), OSL_ERR_RESOURCES);
    EXPECT_EQ(out.Contents(), std::vector<std::uint8_t>(out.size(), 0xA5)) << "code " << code;
  }
  // The code check still comes first.
  GuardedBuffer out(8 * 8 * 4);
  // Both faults are present, an unsupported code and a table that cannot be had. Reporting the
  // code shows that no allocation outcome can hide it.
  EXPECT_EQ(Route3x3WithoutRowTable(out.data(), f.bytes.data(), 8, 8, 6), OSL_ERR_NOT_IMPLEMENTED);
}

}  // namespace
