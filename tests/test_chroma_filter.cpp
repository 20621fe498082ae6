// Stage 1 (2x2 to full-range Y,Cb,Cr) and the three chroma filters, against
// scalar references written from the formulas, plus hand-checked values.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "bayer/chroma_filter.h"
#include "bayer/chroma_planes.h"
#include "bayer/yuv444_pixels.h"
#include "chroma_reference.h"
#include "support/end_guarded_source.h"
#include "support/guarded_buffer.h"
#include "support/isa.h"
#include "support/threads.h"

namespace {

using namespace ostrel::test::chroma;
using ostrel::test::GuardedBuffer;
using ostrel::test::ScopedThreads;

TEST(ChromaStage1, MatchesReferenceForEveryPatternAndSize) {
  ScopedThreads team(3);  // thousands of tiny calls: keep the team small
  // Widths of 18 and more also run the 16-pixel blocks of the engine, with
  // scalar remainders of several lengths.
  const std::size_t sizes[][2] = {{2, 2},  {4, 2},  {2, 6},  {6, 6},
                                  {10, 4}, {14, 8}, {18, 4}, {34, 2}, {52, 6}};
  for (const auto& s : sizes) {
    const std::size_t w = s[0], h = s[1];
    const Bytes mosaic = RandomBytes(w * h, static_cast<std::uint32_t>(w * 31 + h));
    for (std::uint32_t code : {0u, 1u, 2u, 3u}) {
      GuardedBuffer out(3 * w * h);
      ostrel::bayer::Demosaic2x2Raw8ToYuv444Pixels(out.data(), mosaic.data(),
                                                   static_cast<std::uint32_t>(w),
                                                   static_cast<std::uint32_t>(h), code);
      EXPECT_EQ(out.Contents(), ReferenceYcbcr(mosaic, w, h, code))
          << w << "x" << h << " code " << code;
      EXPECT_TRUE(out.GuardsIntact());
    }
    // 0xFFFFFFFF computes the whole image as code 3.
    GuardedBuffer any(3 * w * h);
    ostrel::bayer::Demosaic2x2Raw8ToYuv444Pixels(any.data(), mosaic.data(),
                                                 static_cast<std::uint32_t>(w),
                                                 static_cast<std::uint32_t>(h), 0xFFFFFFFFu);
    EXPECT_EQ(any.Contents(), ReferenceYcbcr(mosaic, w, h, 3));
  }
}

// Every instruction set's path (the engine's 32-pixel, 16-pixel and
// per-pixel paths) against the reference, at widths with
// several 32-pixel blocks and remainders of every parity.
TEST(ChromaStage1, EveryPathMatchesReference) {
  ScopedThreads team(2);
  std::mt19937 random(1008);
  for (std::size_t w : {std::size_t{32}, std::size_t{34}, std::size_t{36}, std::size_t{66},
                        std::size_t{98}, std::size_t{130}, std::size_t{162}}) {
    const std::size_t h = 2 + 2 * (random() % 4);
    const Bytes mosaic = RandomBytes(w * h, static_cast<std::uint32_t>(random()));
    for (std::uint32_t code : {0u, 1u, 2u, 3u, 0xFFFFFFFFu}) {
      const Bytes want = ReferenceYcbcr(mosaic, w, h, code == 0xFFFFFFFFu ? 3 : code);
      for (ostrel::platform::Isa isa : ostrel::test::IsasToCompare()) {
        GuardedBuffer out(3 * w * h);
        {
          const ostrel::test::ScopedIsa cap(isa);
          ostrel::bayer::Demosaic2x2Raw8ToYuv444Pixels(out.data(), mosaic.data(),
                                                       static_cast<std::uint32_t>(w),
                                                       static_cast<std::uint32_t>(h), code);
        }
        EXPECT_EQ(out.Contents(), want)
            << w << "x" << h << " code " << code << " isa " << static_cast<int>(isa);
        EXPECT_TRUE(out.GuardsIntact());
      }
    }
  }
}

// Stage 1 one row at a time into planes, on every path, against the
// reference: planes wider than the row with guard bytes around them, a
// source that ends at an inaccessible page, the last row a repeat.
TEST(ChromaStage1, PlaneRowsMatchReferenceOnEveryPath) {
  const std::size_t widths[] = {2, 4, 16, 18, 30, 32, 34, 36, 48, 64, 66, 98, 130};
  for (std::size_t w : widths) {
    for (std::size_t h : {std::size_t{2}, std::size_t{6}}) {
      const Bytes mosaic = RandomBytes(w * h, static_cast<std::uint32_t>(w * 13 + h));
      const ostrel::test::EndGuardedSource source(mosaic);
      for (std::uint32_t code : {0u, 1u, 2u, 3u, 0xFFFFFFFFu}) {
        const Bytes want = ReferenceYcbcr(mosaic, w, h, code == 0xFFFFFFFFu ? 3 : code);
        for (ostrel::platform::Isa isa : ostrel::test::IsasToCompare()) {
          const std::size_t planeBytes = w + 7;
          const ostrel::test::ScopedIsa cap(isa);  // the rows pick their path when made
          const ostrel::bayer::YcbcrPlaneRows rows(source.data(), static_cast<std::uint32_t>(w),
                                                   static_cast<std::uint32_t>(h), code, planeBytes);
          for (std::size_t y = 0; y < h; ++y) {
            GuardedBuffer planes(3 * planeBytes);
            rows.Row(planes.data(), static_cast<std::uint32_t>(y));
            for (std::size_t x = 0; x < w; ++x) {
              for (std::size_t c = 0; c < 3; ++c) {
                ASSERT_EQ(planes[c * planeBytes + x], want[3 * (y * w + x) + c])
                    << w << "x" << h << " code " << code << " isa " << static_cast<int>(isa)
                    << " row " << y << " pixel " << x << " channel " << c;
              }
              for (std::size_t c = 0; c < 3; ++c) {
                for (std::size_t x2 = w; x2 < planeBytes; ++x2) {
                  ASSERT_EQ(planes[c * planeBytes + x2], 0xA5) << "written between planes";
                }
              }
            }
            ASSERT_TRUE(planes.GuardsIntact());
          }
        }
      }
    }
  }
}

TEST(ChromaStage1, WorkedValues) {
  using ostrel::bayer::RgbToFullRangeYCbCr;
  for (int v : {0, 1, 77, 128, 200, 255}) {
    const auto grey = RgbToFullRangeYCbCr(v, v, v);
    EXPECT_EQ(grey.y, v);
    EXPECT_EQ(grey.cb, 128);
    EXPECT_EQ(grey.cr, 128);
  }
  const auto red = RgbToFullRangeYCbCr(255, 0, 0);  // 19635>>8, -10965>>8, 32640>>8
  EXPECT_EQ(red.y, 76);
  EXPECT_EQ(red.cb, 128 - 43);
  EXPECT_EQ(red.cr, 255);
  const auto blue = RgbToFullRangeYCbCr(0, 0, 255);
  EXPECT_EQ(blue.y, 28);
  EXPECT_EQ(blue.cb, 255);
  EXPECT_EQ(blue.cr, 128 - 21);
}

using FilterFn = void (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
struct FilterCase {
  const char* name;
  FilterFn filter;
  Bytes (*reference)(const HalfRef&);
};
const FilterCase kFilters[] = {
    {"pairs", &ostrel::bayer::FilterChromaPairs, &ReferencePairs},
    {"lcaa", &ostrel::bayer::FilterChromaLcaa, &ReferenceLcaa},
    {"lcaav", &ostrel::bayer::FilterChromaLcaav, &ReferenceLcaav},
};

TEST(ChromaFilters, MatchReferencesAtEverySmallSize) {
  ScopedThreads team(3);  // thousands of tiny calls: keep the team small
  for (const FilterCase& f : kFilters) {
    // Widths of 16 and more also run the blocks of 8 pairs, with remainders.
    for (long w = 2; w <= 52; w += 2) {
      for (long rows = 1; rows <= 5; ++rows) {
        // The Y,Cb,Cr buffer holds exactly the half, so ASan sees any read outside it.
        const Bytes ycbcr = RandomBytes(3 * w * rows, static_cast<std::uint32_t>(w * 7 + rows));
        GuardedBuffer out(2 * w * rows);
        f.filter(out.data(), ycbcr.data(), static_cast<std::uint32_t>(w),
                 static_cast<std::uint32_t>(rows));
        EXPECT_EQ(out.Contents(), f.reference(HalfRef{ycbcr, w, rows}))
            << f.name << " " << w << "x" << rows;
        EXPECT_TRUE(out.GuardsIntact());
      }
    }
  }
}

TEST(ChromaFilters, ThreadCountNeverChangesBytes) {
  const long w = 38, rows = 23;
  const Bytes ycbcr = RandomBytes(3 * w * rows, 99);
  for (const FilterCase& f : kFilters) {
    Bytes one(2 * w * rows);
    {
      ScopedThreads t(1);
      f.filter(one.data(), ycbcr.data(), w, rows);
    }
    EXPECT_EQ(one, f.reference(HalfRef{ycbcr, w, rows})) << f.name;
    for (int n : ostrel::test::kTeamSizes) {
      ScopedThreads t(n);
      Bytes many(2 * w * rows);
      f.filter(many.data(), ycbcr.data(), w, rows);
      EXPECT_EQ(many, one) << f.name << " threads " << n;
    }
  }
}

// A half's Y,Cb,Cr image (3 bytes per pixel) in a ring of plane rows, as
// the blocked drivers hold it: rows row-2 .. row+2 for filtering `row`.
class PlaneRingOfHalf {
 public:
  PlaneRingOfHalf(const Bytes& ycbcr, std::uint32_t width, std::uint32_t rows)
      : ycbcr_(ycbcr),
        width_(width),
        rows_(rows),
        planeBytes_(ostrel::bayer::YcbcrPlaneRing::PlaneBytes(width)),
        slots_(ostrel::bayer::YcbcrPlaneRing::kSlots * 3 * planeBytes_),
        ring_{slots_.data(), planeBytes_} {}

  const ostrel::bayer::YcbcrPlaneRing& For(std::uint32_t row) {
    // Poison the ring so that a read of a row not loaded shows.
    slots_.assign(slots_.size(), 0xEE);
    const std::uint32_t first = row >= 2 ? row - 2 : 0;
    for (std::uint32_t r = first; r < rows_ && r <= row + 2; ++r) {
      for (std::uint32_t x = 0; x < width_; ++x) {
        for (int c = 0; c < 3; ++c) ring_.Plane(r, c)[x] = ycbcr_[3 * (std::size_t{r} * width_ + x) + c];
      }
    }
    return ring_;
  }

 private:
  const Bytes& ycbcr_;
  std::uint32_t width_, rows_;
  std::size_t planeBytes_;
  Bytes slots_;
  ostrel::bayer::YcbcrPlaneRing ring_;
};

// The filters one plane row at a time, on the vector and the scalar path,
// against the whole-half references: widths with and without 16-pair
// blocks and tails of every length, halves of one to six rows (so every
// row kind: first, second-last, last, a single one).
TEST(ChromaFilters, PlaneRowsMatchReferences) {
  using ostrel::bayer::ChromaWindow;
  using RowFilter = void (*)(std::uint8_t*, const ostrel::bayer::YcbcrPlaneRing&, std::uint32_t,
                             std::uint32_t, std::uint32_t) noexcept;
  struct Case {
    const char* name;
    RowFilter filter;
    Bytes (*reference)(const HalfRef&);
  };
  const Case cases[] = {
      {"pairs", &ostrel::bayer::FilterChromaPlaneRow<ChromaWindow::kPairs>, &ReferencePairs},
      {"lcaa", &ostrel::bayer::FilterChromaPlaneRow<ChromaWindow::kLcaa>, &ReferenceLcaa},
      {"lcaav", &ostrel::bayer::FilterChromaPlaneRow<ChromaWindow::kLcaav>, &ReferenceLcaav},
  };
  for (const Case& f : cases) {
    for (long w : {2L, 4L, 6L, 30L, 32L, 34L, 36L, 38L, 40L, 62L, 64L, 66L, 70L, 98L, 136L}) {
      for (long rows = 1; rows <= 6; ++rows) {
        const Bytes ycbcr = RandomBytes(3 * w * rows, static_cast<std::uint32_t>(w * 5 + rows));
        const Bytes want = f.reference(HalfRef{ycbcr, w, rows});
        PlaneRingOfHalf ring(ycbcr, static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(rows));
        for (bool avx2 : {true, false}) {
          const ostrel::test::ScopedIsa cap(avx2 ? ostrel::platform::Isa::kAvx2
                                                 : ostrel::platform::Isa::kBaseline);
          for (long row = 0; row < rows; ++row) {
            GuardedBuffer out(2 * w);
            f.filter(out.data(), ring.For(static_cast<std::uint32_t>(row)),
                     static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(rows),
                     static_cast<std::uint32_t>(row));
            EXPECT_EQ(out.Contents(), Bytes(want.begin() + 2 * w * row, want.begin() + 2 * w * (row + 1)))
                << f.name << " " << w << "x" << rows << " row " << row << " avx2 " << avx2;
            EXPECT_TRUE(out.GuardsIntact());
          }
        }
      }
    }
  }
}

// Hand-checked values on a 4 x 3 half whose Cb is the pixel index x 10 and
// whose Cr is 200 - Cb; Y is the pixel index.
TEST(ChromaFilters, HandCheckedWindows) {
  const long w = 4, rows = 3;
  Bytes ycbcr(3 * w * rows);
  for (long i = 0; i < w * rows; ++i) {
    ycbcr[3 * i] = static_cast<std::uint8_t>(i);
    ycbcr[3 * i + 1] = static_cast<std::uint8_t>(10 * i);
    ycbcr[3 * i + 2] = static_cast<std::uint8_t>(200 - 10 * i);
  }
  Bytes out(2 * w * rows);
  auto group = [&](long k) { return Bytes(out.begin() + 4 * k, out.begin() + 4 * k + 4); };

  ostrel::bayer::FilterChromaPairs(out.data(), ycbcr.data(), w, rows);
  EXPECT_EQ(group(0), (Bytes{5, 0, 195, 1}));
  EXPECT_EQ(group(3), (Bytes{65, 6, 135, 7}));

  ostrel::bayer::FilterChromaLcaa(out.data(), ycbcr.data(), w, rows);
  EXPECT_EQ(group(0), (Bytes{5, 0, 195, 1}));     // own two pixels only
  EXPECT_EQ(group(2), (Bytes{35, 4, 165, 5}));    // (20+30+40+50)/4: row above's last two
  EXPECT_EQ(group(5), (Bytes{95, 10, 105, 11}));

  ostrel::bayer::FilterChromaLcaav(out.data(), ycbcr.data(), w, rows);
  // Pair 0: Cb 0,0,10,20 and 30,40,50,60 below -> (210 + 4) >> 3 = 26.
  EXPECT_EQ(group(0), (Bytes{26, 0, 174, 1}));
  // Pair 1 (last of row 0): Cb 10..40 and 50..80 below -> (360 + 4) >> 3 = 45;
  // its window runs on into the first pixel of the next row.
  EXPECT_EQ(group(1), (Bytes{45, 2, 155, 3}));
  // Pair 3 (last of row 1, the second-last row) looks up: 50..80 and 10..40.
  EXPECT_EQ(group(3), (Bytes{45, 6, 155, 7}));
  // Last two pairs: chroma of their first pixel.
  EXPECT_EQ(group(4), (Bytes{80, 8, 120, 9}));
  EXPECT_EQ(group(5), (Bytes{100, 10, 100, 11}));
}

}  // namespace
