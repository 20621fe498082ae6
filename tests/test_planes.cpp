// Plane splitters through both exported families.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "ostrel/geometry.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

namespace {

using ostrel::test::GuardedBuffer;
using Bytes = std::vector<std::uint8_t>;

// Status of the older family for a null argument, counted from one: Param(1) is 0x88000002, for
// the red plane.
constexpr LegacyStatus Param(std::uint32_t n) { return 0x88000001u + n; }

// The YUV sources are stored as U Y V, as U Y0 V Y1 and as U Y0 Y1 V Y2 Y3; the chroma of an
// element is shared by all its pixels.
enum class Source { kYuv444, kYuv422, kYuv411, kRgb8 };

// An element is the smallest group that converts on its own: two pixels in four bytes for 4:2:2,
// four in six for 4:1:1, otherwise one in three.
int ElementPixels(Source s) { return s == Source::kYuv422 ? 2 : s == Source::kYuv411 ? 4 : 1; }
int ElementBytes(Source s) { return s == Source::kYuv422 ? 4 : s == Source::kYuv411 ? 6 : 3; }

struct Rgb {
  int r, g, b;
};

double Clamp(double x, double lo, double hi) { return x < lo ? lo : x > hi ? hi : x; }
int ClampInt(int x) { return x < 0 ? 0 : x > 255 ? 255 : x; }

// Finished channel values, truncated after Y is added; green chroma clamped.
Rgb ByteTableDecode(int y, int u, int v) {
  // Y is added before truncation, so y 200 and v 0 give 200 - 179.48 = 20.52, hence 20. The clamp
  // comes first, so the cast sees no negative value.
  const int red = static_cast<int>(Clamp(y + (v - 128) * 1.4022, 0, 255));
  const int blue = static_cast<int>(Clamp(y + (u - 128) * 1.771, 0, 255));
  const double uTerm = (u - 128) * -0.3457;
  const double vTerm = (v - 128) * 0.7144;
  // The two terms are joined before a single truncation and limited before Y is added. With y 100
  // and u and v both 0 the sum is 135.69, held to 127, so green is 227 and not 235.
  const int chroma = static_cast<int>(Clamp(uTerm - vTerm, -128, 127));
  return {red, ClampInt(y + chroma), blue};
}

// Truncated chroma offsets added to Y, then clamped.
Rgb PackedTableDecode(int y, int u, int v) {
  const double du = u - 128, dv = v - 128;
  // The offset is truncated toward zero on its own: v 0 gives -179.48, cut to -179, so y 200 gives
  // 21 where the byte tables give 20.
  const int red = static_cast<int>(dv * 1.4022), blue = static_cast<int>(du * 1.771);
  // Here each green term is truncated separately and the sum has no limit of its own: with u and v
  // both 0 it is 44 + 91 = 135, so y 100 gives 235.
  const int green = static_cast<int>(du * -0.3457) + static_cast<int>(dv * -0.7144);
  return {ClampInt(y + red), ClampInt(y + green), ClampInt(y + blue)};
}

struct Planes {
  Bytes red, green, blue, luma;
};

// Planes from the definition, for every whole element of the source.
Planes ReferenceSplit(Source s, const Bytes& source, std::size_t pixels) {
  // The same value that untouched GuardedBuffer bytes hold, so pixels outside a whole element
  // compare equal to output nobody wrote.
  Planes p{Bytes(pixels, 0xA5), Bytes(pixels, 0xA5), Bytes(pixels, 0xA5), Bytes(pixels, 0xA5)};
  const std::size_t n = ElementPixels(s);
  for (std::size_t e = 0; e < pixels / n; ++e) {
    const std::uint8_t* x = &source[e * ElementBytes(s)];
    for (std::size_t k = 0; k < n; ++k) {
      Rgb rgb{};
      int y = 0;
      switch (s) {
        case Source::kYuv444: y = x[1]; rgb = ByteTableDecode(y, x[0], x[2]); break;
        // Only 4:2:2 uses the packed tables; the pair takes its Y from bytes 1 and 3 and shares U
        // and V.
        case Source::kYuv422: y = x[k == 0 ? 1 : 3]; rgb = PackedTableDecode(y, x[0], x[2]); break;
        case Source::kYuv411: {
          // Byte 3 is V, so the Y positions skip it.
          static constexpr int kAt[4] = {1, 2, 4, 5};
          y = x[kAt[k]];
          rgb = ByteTableDecode(y, x[0], x[3]);
          break;
        }
        case Source::kRgb8:
          rgb = {x[0], x[1], x[2]};
          // Keep the order of the additions: the result is truncated, so rounding in the last bit
          // shows. Grey 128 comes out as 127 although the weights add up to one, while 255 stays
          // 255.
          y = static_cast<int>((x[1] * 0.587 + x[0] * 0.299) + x[2] * 0.114);
          break;
      }
      // Planes are filled as one unbroken run of pixels, with no row padding, so an element may
      // straddle the end of a row.
      const std::size_t i = e * n + k;
      p.red[i] = static_cast<std::uint8_t>(rgb.r);
      p.green[i] = static_cast<std::uint8_t>(rgb.g);
      p.blue[i] = static_cast<std::uint8_t>(rgb.b);
      p.luma[i] = static_cast<std::uint8_t>(y);
    }
  }
  return p;
}

// Luma is allocated even for variants without it, which lets the tests show that it stays
// untouched.
struct Split {
  GuardedBuffer red, green, blue, luma;
  explicit Split(std::size_t pixels) : red(pixels), green(pixels), blue(pixels), luma(pixels) {}
  bool GuardsIntact() const {
    return red.GuardsIntact() && green.GuardsIntact() && blue.GuardsIntact() && luma.GuardsIntact();
  }
};

// Calls the export of the source, family and luma variant.
std::int64_t Call(Source s, bool legacy, bool withLuma, std::uint8_t* r, std::uint8_t* g,
                  std::uint8_t* b, std::uint8_t* y, const std::uint8_t* src, std::uint32_t w,
                  std::uint32_t h) {
  // The luma pointer is ignored on this branch. Statuses of both families are widened to 64 bits,
  // so the negative codes of one and the large unsigned codes of the other compare as plain
  // numbers.
  if (!withLuma) {
    switch (s) {
      case Source::kYuv444:
        return legacy ? std::int64_t{HTX_YUV444ToRGBPlanes(r, g, b, src, w, h)} : std::int64_t{OslYUV444ToRGBPlanes(r, g, b, src, w, h)};
      case Source::kYuv422:
        return legacy ? std::int64_t{HTX_YUV422ToRGBPlanes(r, g, b, src, w, h)} : std::int64_t{OslYUV422ToRGBPlanes(r, g, b, src, w, h)};
      case Source::kYuv411:
        return legacy ? std::int64_t{HTX_YUV411ToRGBPlanes(r, g, b, src, w, h)} : std::int64_t{OslYUV411ToRGBPlanes(r, g, b, src, w, h)};
      case Source::kRgb8:
        break;
    }
    ADD_FAILURE() << "RGB8 has no variant without luma";
    // Equals no status that the tests expect, so the caller's own check fails as well.
    return -1000;
  }
  switch (s) {
    case Source::kYuv444:
      return legacy ? std::int64_t{HTX_YUV444ToRGBYPlanes(r, g, b, y, src, w, h)} : std::int64_t{OslYUV444ToRGBYPlanes(r, g, b, y, src, w, h)};
    case Source::kYuv422:
      return legacy ? std::int64_t{HTX_YUV422ToRGBYPlanes(r, g, b, y, src, w, h)} : std::int64_t{OslYUV422ToRGBYPlanes(r, g, b, y, src, w, h)};
    case Source::kYuv411:
      return legacy ? std::int64_t{HTX_YUV411ToRGBYPlanes(r, g, b, y, src, w, h)} : std::int64_t{OslYUV411ToRGBYPlanes(r, g, b, y, src, w, h)};
    case Source::kRgb8:
      return legacy ? std::int64_t{HTX_RGB8ToRGBYPlanes(r, g, b, y, src, w, h)} : std::int64_t{OslRGB8ToRGBYPlanes(r, g, b, y, src, w, h)};
  }
  return -1000;
}

struct Variant {
  Source source;
  bool withLuma;
  const char* name;
};

// RGB8 appears only with luma, because Call has no export for it without.
constexpr Variant kVariants[] = {
    {Source::kYuv444, false, "YUV444ToRGBPlanes"}, {Source::kYuv422, false, "YUV422ToRGBPlanes"},
    {Source::kYuv411, false, "YUV411ToRGBPlanes"}, {Source::kYuv444, true, "YUV444ToRGBYPlanes"},
    {Source::kYuv422, true, "YUV422ToRGBYPlanes"}, {Source::kYuv411, true, "YUV411ToRGBYPlanes"},
    {Source::kRgb8, true, "RGB8ToRGBYPlanes"},
};

Bytes Pixel(std::initializer_list<int> values) { return Bytes(values.begin(), values.end()); }

TEST(Planes, WorkedPixels) {
  struct Worked {
    Source source;
    Bytes element;
    Bytes red, green, blue, luma;
  };
  const Worked cases[] = {
      {Source::kYuv444, Pixel({128, 77, 128}), {77}, {77}, {77}, {77}},
      // Byte tables truncate 200 - 179.48 to 20, the packed tables give 21.
      {Source::kYuv444, Pixel({128, 200, 0}), {20}, {255}, {200}, {200}},
      {Source::kYuv422, Pixel({128, 200, 0, 200}), {21, 21}, {255, 255}, {200, 200}, {200, 200}},
      // Green chroma 135.69 clamps to 127 before Y is added.
      {Source::kYuv444, Pixel({0, 128, 0}), {0}, {255}, {0}, {128}},
      {Source::kRgb8, Pixel({255, 255, 255}), {255}, {255}, {255}, {255}},
      {Source::kRgb8, Pixel({128, 128, 128}), {128}, {128}, {128}, {127}},
      {Source::kRgb8, Pixel({1, 1, 1}), {1}, {1}, {1}, {0}},
      {Source::kRgb8, Pixel({255, 0, 0}), {255}, {0}, {0}, {76}},
      {Source::kRgb8, Pixel({0, 255, 0}), {0}, {255}, {0}, {149}},
      {Source::kRgb8, Pixel({0, 0, 255}), {0}, {0}, {255}, {29}},
  };
  for (const Worked& c : cases) {
    const auto pixels = static_cast<std::uint32_t>(c.red.size());
    Split out(pixels);
    // Uses the luma variants, which accept a height of 1 for 4:2:2; the one without luma refuses
    // 2x1, as the status table below shows.
    ASSERT_EQ(Call(c.source, false, true, out.red.data(), out.green.data(), out.blue.data(),
                   out.luma.data(), c.element.data(), pixels, 1),
              0);
    EXPECT_EQ(out.red.Contents(), c.red);
    EXPECT_EQ(out.green.Contents(), c.green);
    EXPECT_EQ(out.blue.Contents(), c.blue);
    EXPECT_EQ(out.luma.Contents(), c.luma);
    EXPECT_TRUE(out.GuardsIntact());
  }
}

TEST(Planes, EveryVariantMatchesTheDefinitionAtEveryTeamSize) {
  // Widths are multiples of four, so 4:1:1 and 4:2:2 rows hold whole groups and the main family
  // accepts every size.
  const std::uint32_t sizes[][2] = {{4, 2}, {12, 7}, {132, 9}};
  std::uint32_t seed = 3;
  for (const Variant& v : kVariants) {
    for (const auto& size : sizes) {
      const std::uint32_t w = size[0], h = size[1];
      const std::size_t pixels = static_cast<std::size_t>(w) * h;
      // Every variant and size gets its own seed, so the data differ between cases but repeat from
      // run to run.
      std::mt19937 engine(++seed);
      Bytes source(pixels / ElementPixels(v.source) * ElementBytes(v.source));
      for (auto& b : source) b = static_cast<std::uint8_t>(engine());
      const Planes expected = ReferenceSplit(v.source, source, pixels);
      for (const int threads : {1, 3, 7}) {
        SCOPED_TRACE(testing::Message() << v.name << " " << w << "x" << h << " team " << threads);
        ostrel::test::ScopedThreads team(threads);
        for (const bool legacy : {false, true}) {
          // New buffers for each family and team size, so bytes left by an earlier call can't hide
          // pixels that this one failed to write.
          Split out(pixels);
          ASSERT_EQ(Call(v.source, legacy, v.withLuma, out.red.data(), out.green.data(),
                         out.blue.data(), out.luma.data(), source.data(), w, h),
                    0);
          EXPECT_EQ(out.red.Contents(), expected.red);
          EXPECT_EQ(out.green.Contents(), expected.green);
          EXPECT_EQ(out.blue.Contents(), expected.blue);
          // Without luma the export isn't given this plane, so it must still hold the prefill.
          EXPECT_EQ(out.luma.Contents(), v.withLuma ? expected.luma : Bytes(pixels, 0xA5));
          EXPECT_TRUE(out.GuardsIntact());
        }
      }
    }
  }
}

TEST(Planes, NullLumaWritesTheColourPlanesOnly) {
  const Bytes source = {10, 20, 30, 40, 50, 60};
  // 4:1:1 is left out because two pixels don't fill its group of four and the main family would
  // refuse the width. 4:2:2 uses only the first four of the six bytes.
  for (const Source s : {Source::kYuv444, Source::kYuv422, Source::kRgb8}) {
    Split out(2);
    ASSERT_EQ(Call(s, false, true, out.red.data(), out.green.data(), out.blue.data(), nullptr,
                   source.data(), 2, 1),
              0);
    const Planes expected = ReferenceSplit(s, source, 2);
    EXPECT_EQ(out.red.Contents(), expected.red);
    EXPECT_EQ(out.blue.Contents(), expected.blue);
    EXPECT_EQ(out.luma.Contents(), Bytes(2, 0xA5));
  }
}

TEST(Planes, OlderFamilyPassesPartialGroupsThrough) {
  // Width 3: one YUV 4:2:2 pair converts, the third pixel stays untouched.
  const Bytes source = {128, 50, 128, 60, 128, 70};
  Split out(3);
  ASSERT_EQ(HTX_YUV422ToRGBPlanes(out.red.data(), out.green.data(), out.blue.data(),
                                  source.data(), 3, 1),
            0u);
  EXPECT_EQ(out.red.Contents(), (Bytes{50, 60, 0xA5}));
  EXPECT_EQ(out.green.Contents(), (Bytes{50, 60, 0xA5}));
  EXPECT_EQ(out.blue.Contents(), (Bytes{50, 60, 0xA5}));
  // 4:1:1 with width 0 passes the main family's check and writes nothing.
  EXPECT_EQ(OslYUV411ToRGBPlanes(out.red.data(), out.green.data(), out.blue.data(),
                                 source.data(), 0, 5),
            0);
  EXPECT_TRUE(out.GuardsIntact());
}

TEST(Planes, StatusesOfBothFamilies) {
  // mainAccepts concerns the main family only; the older one is expected to return 0 for every
  // size listed, odd widths and zeros included.
  struct SizeCase {
    Source source;
    bool withLuma;
    std::uint32_t width, height;
    bool mainAccepts;
  };
  // The variants of one format differ: 4:2:2 refuses 2x1 without luma but takes it with luma, and
  // 0x0 passes only in luma variants here.
  const SizeCase sizes[] = {
      {Source::kYuv444, false, 0, 2, false}, {Source::kYuv444, false, 2, 0, false},
      {Source::kYuv444, false, 1, 1, true},  {Source::kYuv444, true, 0, 0, true},
      {Source::kYuv422, false, 3, 2, false}, {Source::kYuv422, false, 2, 1, false},
      {Source::kYuv422, false, 0, 2, false}, {Source::kYuv422, false, 2, 2, true},
      {Source::kYuv422, true, 3, 2, false},  {Source::kYuv422, true, 2, 1, true},
      {Source::kYuv422, true, 0, 0, true},   {Source::kYuv411, false, 6, 1, false},
      {Source::kYuv411, false, 8, 1, true},  {Source::kYuv411, true, 2, 1, false},
      {Source::kYuv411, true, 4, 1, true},   {Source::kRgb8, true, 0, 0, true},
  };
  const Bytes source(64, 128);
  for (const SizeCase& c : sizes) {
    SCOPED_TRACE(testing::Message() << int(c.source) << " luma " << c.withLuma << " " << c.width
                                    << "x" << c.height);
    // The older family converts even the sizes the main one refuses, so the buffers must hold the
    // largest listed, 8 pixels.
    Split out(16);
    EXPECT_EQ(Call(c.source, false, c.withLuma, out.red.data(), out.green.data(), out.blue.data(),
                   out.luma.data(), source.data(), c.width, c.height),
              c.mainAccepts ? 0 : -7);
    EXPECT_EQ(Call(c.source, true, c.withLuma, out.red.data(), out.green.data(), out.blue.data(),
                   out.luma.data(), source.data(), c.width, c.height),
              0);
    EXPECT_TRUE(out.GuardsIntact());
  }
  for (const Variant& v : kVariants) {
    SCOPED_TRACE(v.name);
    Split out(4);
    std::uint8_t* planes[3] = {out.red.data(), out.green.data(), out.blue.data()};
    // Rounds 0 to 2 null one colour plane each, round 3 nulls the source.
    for (int missing = 0; missing < 4; ++missing) {
      std::uint8_t* p[3] = {planes[0], planes[1], planes[2]};
      const std::uint8_t* src = source.data();
      if (missing < 3) p[missing] = nullptr; else src = nullptr;
      // The source is the fourth argument without luma and the fifth with it, since the luma plane
      // comes before it: Param(5) is 0x88000006.
      const LegacyStatus legacy =
          missing < 3 ? Param(missing + 1) : Param(v.withLuma ? 5 : 4);
      // The main family reports a null pointer with the same -7 as a bad size, without saying
      // which argument it was.
      EXPECT_EQ(Call(v.source, false, v.withLuma, p[0], p[1], p[2], out.luma.data(), src, 4, 2),
                -7);
      EXPECT_EQ(Call(v.source, true, v.withLuma, p[0], p[1], p[2], out.luma.data(), src, 4, 2),
                static_cast<std::int64_t>(legacy));
    }
    // The calls must be refused before a pixel is written: 4x2 asks for 8 pixels while these
    // planes hold 4.
    EXPECT_EQ(out.red.Contents(), Bytes(4, 0xA5));
    EXPECT_EQ(out.luma.Contents(), Bytes(4, 0xA5));
  }
}

}  // namespace
