// Resampling, flips, the older format-code queries and de-interlacing,
// through both exported families.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "convert/flip.h"
#include "ostrel/geometry.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

namespace {

using ostrel::test::GuardedBuffer;
using Bytes = std::vector<std::uint8_t>;

constexpr LegacyStatus Param(std::uint32_t n) { return 0x88000001u + n; }
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

Bytes RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 engine(seed);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(engine());
  return bytes;
}

void Fill(GuardedBuffer& buffer, const Bytes& bytes) {
  ASSERT_LE(bytes.size(), buffer.size());
  std::memcpy(buffer.data(), bytes.data(), bytes.size());
}

// A guarded buffer holding a copy of the bytes (for in-place kernels).
GuardedBuffer Guarded(const Bytes& bytes) {
  GuardedBuffer buffer(bytes.size());
  std::memcpy(buffer.data(), bytes.data(), bytes.size());
  return buffer;
}

// ---------------------------------------------------------------------------
// Resampling

// Straight from the definition: position t = i x r with r = a / b divided in
// single precision and widened; nearest pixel k = trunc(t + 0.5) limited to
// the last pixel; fraction in 1/1024, zero at both ends.
Bytes ReferenceResample(const Bytes& source, int sourceLength, int sourcePitch, int length,
                        int pitch, int lines, int bytesPerPixel, int mode, float a, float b,
                        Bytes destination) {
  const float ratioSingle = a / b;
  const double ratio = ratioSingle;
  const int last = sourceLength - 1;
  for (int line = 0; line < lines; ++line) {
    const std::uint8_t* p = source.data() + static_cast<std::size_t>(line) * sourcePitch * bytesPerPixel;
    std::uint8_t* out = destination.data() + static_cast<std::size_t>(line) * pitch * bytesPerPixel;
    for (int i = 0; i < length; ++i) {
      const double t = i * ratio;
      long long k = static_cast<long long>(std::trunc(t + 0.5));
      if (k < 0 || k > last) k = last;  // negative only for a negative ratio
      int f = 0;
      if (mode == 1 && k != 0 && k != last) f = static_cast<int>(std::trunc((t - k) * 1024.0));
      for (int c = 0; c < bytesPerPixel; ++c) {
        const unsigned here = p[k * bytesPerPixel + c];
        unsigned value = here;
        if (f < 0) value = ((1024 + f) * here + (-f) * p[(k - 1) * bytesPerPixel + c]) >> 10;
        if (f > 0) value = ((1024 - f) * here + f * p[(k + 1) * bytesPerPixel + c]) >> 10;
        out[i * bytesPerPixel + c] = static_cast<std::uint8_t>(value);
      }
    }
  }
  return destination;
}

struct ResampleCase {
  const char* name;
  Bytes source;
  float a, b;
  std::uint32_t mode;
  Bytes expected;
};

TEST(Resample, WorkedLinesInBothModesAndFamilies) {
  const Bytes line = {0, 100, 200, 40, 80, 160};
  const ResampleCase cases[] = {
      {"nearest 3/4", line, 3, 4, 0, {0, 100, 200, 200, 40, 80, 160, 160}},
      {"linear 3/4", line, 3, 4, 1, {0, 75, 150, 160, 40, 70, 160, 160}},
      {"nearest doubles", {10, 20, 30, 40}, 1, 2, 0, {10, 20, 20, 30, 30, 40, 40, 40}},
      {"linear doubles", {10, 20, 31, 40}, 1, 2, 1, {10, 15, 20, 25, 31, 40, 40, 40}},
      {"equal scales copy, longer repeats", {7, 8, 9}, 2, 2, 1, {7, 8, 9, 9, 9}},
      {"one source pixel", {42}, 1, 3, 1, {42, 42, 42, 42}},
      // 5/6 in single precision is below 5/6: pixel 3 sits at t = 2.49999994,
      // which selects source pixel 2 (in double precision it would be 3).
      {"single-precision ratio, nearest", {0, 10, 20, 30, 40, 50}, 5, 6, 0, {0, 10, 20, 20, 30, 40}},
      {"single-precision ratio, linear", {0, 10, 20, 30, 40, 50}, 5, 6, 1, {0, 8, 16, 24, 33, 41}},
  };
  for (const ResampleCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto length = static_cast<std::uint32_t>(c.expected.size());
    const auto sourceLength = static_cast<std::uint32_t>(c.source.size());
    GuardedBuffer main(length), legacy(length);
    EXPECT_EQ(OslResampleScanlines(main.data(), c.source.data(), length, sourceLength, 1, c.a,
                                   c.b, 1, c.mode),
              0);
    EXPECT_EQ(HTX_ResampleScanlinesEx(legacy.data(), c.source.data(), length, length,
                                      sourceLength, sourceLength, 1, c.a, c.b, 1, c.mode),
              0u);
    EXPECT_EQ(main.Contents(), c.expected);
    EXPECT_EQ(legacy.Contents(), c.expected);
    EXPECT_TRUE(main.GuardsIntact());
    EXPECT_TRUE(legacy.GuardsIntact());
    EXPECT_EQ(ReferenceResample(c.source, sourceLength, sourceLength, length, length, 1, 1,
                                c.mode, c.a, c.b, Bytes(length)),
              c.expected);
  }
}

TEST(Resample, TwoBytePixelsBlendEachByteOnItsOwn) {
  // 16-bit samples 0x00FF and 0x0100: a blend of the bytes, not of the words.
  const Bytes source = {0xFF, 0x00, 0x00, 0x01, 0x00, 0x01};
  GuardedBuffer out(6 * 2);
  ASSERT_EQ(OslResampleScanlines(out.data(), source.data(), 6, 3, 1, 1, 2, 2, 1), 0);
  const Bytes expected = {0xFF, 0x00, 0x7F, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01};
  EXPECT_EQ(out.Contents(), expected);
}

TEST(Resample, MatchesTheDefinitionForEverySizeModeAndPitch) {
  struct Geometry {
    int sourceLength, sourcePitch, length, pitch, lines;
    float a, b;
  };
  const Geometry geometries[] = {
      {37, 41, 53, 57, 5, 37.0f, 53.0f},  {101, 101, 29, 31, 3, 7.0f, 2.0f},
      {13, 13, 61, 61, 4, 0.3f, 1.45f},   {64, 70, 64, 64, 2, 1.0f, 1.0f},
      {9, 9, 40, 40, 3, 5.0f, 6.0f},      {17, 19, 23, 23, 1, -1.0f, 3.0f},
  };
  std::uint32_t seed = 1;
  for (const Geometry& g : geometries) {
    for (int bytesPerPixel = 1; bytesPerPixel <= 6; ++bytesPerPixel) {
      for (std::uint32_t mode = 0; mode <= 1; ++mode) {
        SCOPED_TRACE(testing::Message() << "length " << g.length << " bpp " << bytesPerPixel
                                        << " mode " << mode);
        const Bytes source = RandomBytes(
            static_cast<std::size_t>(g.sourcePitch) * g.lines * bytesPerPixel, ++seed);
        GuardedBuffer out(static_cast<std::size_t>(g.pitch) * g.lines * bytesPerPixel);
        ASSERT_EQ(OslResampleScanlinesEx(out.data(), source.data(), g.length, g.pitch,
                                         g.sourceLength, g.sourcePitch, g.lines, g.a, g.b,
                                         bytesPerPixel, mode),
                  0);
        EXPECT_EQ(out.Contents(),
                  ReferenceResample(source, g.sourceLength, g.sourcePitch, g.length, g.pitch,
                                    g.lines, bytesPerPixel, mode, g.a, g.b, out.Contents()));
        EXPECT_TRUE(out.GuardsIntact());
      }
    }
  }
}

TEST(Resample, NegativePitchesWalkBackwards) {
  // Three lines; the pointers name the last line and the pitches step back.
  const Bytes source = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  GuardedBuffer out(3 * 3);
  const std::uint32_t back = static_cast<std::uint32_t>(-3);
  ASSERT_EQ(OslResampleScanlinesEx(out.data() + 6, source.data() + 6, 3, back, 3, back, 3, 1, 1,
                                   1, 0),
            0);
  EXPECT_EQ(out.Contents(), source);
  EXPECT_TRUE(out.GuardsIntact());
}

TEST(Resample, NothingToDoWritesNothing) {
  const Bytes source = {1, 2, 3};
  GuardedBuffer out(8);
  EXPECT_EQ(OslResampleScanlines(out.data(), source.data(), 8, 3, 0, 1, 1, 1, 1), 0);
  EXPECT_EQ(HTX_ResampleScanlines(out.data(), source.data(), 0, 3, 1, 1, 1, 1, 0), 0u);
  EXPECT_EQ(out.Contents(), Bytes(8, 0xA5));
  EXPECT_TRUE(out.GuardsIntact());
}

struct ResampleCall {
  const char* name;
  bool nullDestination, nullSource;
  std::uint32_t destinationLength, sourceLength;
  float a, b;
  std::uint32_t bytesPerPixel, mode;
  OslErrorCode main;
  LegacyStatus legacyEx;  // HTX_ResampleScanlinesEx
  LegacyStatus legacy;    // HTX_ResampleScanlines: the Ex form's status for the
                          // documented checks, its own positions for the others
};

TEST(Resample, StatusesOfBothFamilies) {
  const std::uint32_t big = 0x80000000u;
  const ResampleCall calls[] = {
      {"null destination", true, false, 4, 4, 1, 1, 1, 0, -7, Param(1), Param(1)},
      {"null source", false, true, 4, 4, 1, 1, 1, 0, -7, Param(2), Param(2)},
      {"b zero", false, false, 4, 4, 1, 0.0f, 1, 0, -7, Param(9), Param(7)},
      {"b negative zero", false, false, 4, 4, 1, -0.0f, 1, 0, -7, Param(9), Param(7)},
      {"b infinite", false, false, 4, 4, 1, kInf, 1, 0, -7, Param(9), Param(7)},
      {"a zero", false, false, 4, 4, 0.0f, 1, 1, 0, -7, Param(8), Param(6)},
      {"a not a number", false, false, 4, 4, kNaN, 1, 1, 0, -7, Param(8), Param(6)},
      {"ratio overflows", false, false, 4, 4, 1e30f, 1e-30f, 1, 0, -7, Param(9), Param(7)},
      {"ratio underflows", false, false, 4, 4, 1e-30f, 1e30f, 1, 0, -7, Param(9), Param(7)},
      {"bytes per pixel 0", false, false, 4, 4, 1, 1, 0, 0, -7, Param(10), Param(10)},
      {"bytes per pixel 7", false, false, 4, 4, 1, 1, 7, 1, -7, Param(10), Param(10)},
      {"bytes per pixel 2^32-1", false, false, 4, 4, 1, 1, 0xFFFFFFFFu, 0, -7, Param(10),
       Param(10)},
      {"mode 2", false, false, 4, 4, 1, 1, 1, 2, -7, Param(11), Param(11)},
      {"mode 2^32-1", false, false, 4, 4, 1, 1, 1, 0xFFFFFFFFu, -7, Param(11), Param(11)},
      {"bytes per pixel before mode", false, false, 4, 4, 1, 1, 7, 2, -7, Param(10), Param(10)},
      {"source length 0", false, false, 4, 0, 1, 1, 1, 1, -7, Param(5), Param(4)},
      {"source length 2^31", false, false, 4, big, 1, 1, 1, 1, -7, Param(5), Param(4)},
      {"destination length 2^31", false, false, big, 4, 1, 1, 1, 0, -14, 0x8800001Au,
       0x8800001Au},
      {"accepted", false, false, 4, 4, 1, 1, 6, 1, 0, 0, 0},
  };
  const Bytes source(6 * 4, 9);
  for (const ResampleCall& c : calls) {
    SCOPED_TRACE(c.name);
    GuardedBuffer out(6 * 4);
    std::uint8_t* const destination = c.nullDestination ? nullptr : out.data();
    const std::uint8_t* const from = c.nullSource ? nullptr : source.data();
    EXPECT_EQ(OslResampleScanlinesEx(destination, from, c.destinationLength, 4, c.sourceLength,
                                     4, 1, c.a, c.b, c.bytesPerPixel, c.mode),
              c.main);
    EXPECT_EQ(OslResampleScanlines(destination, from, c.destinationLength, c.sourceLength, 1,
                                   c.a, c.b, c.bytesPerPixel, c.mode),
              c.main);
    EXPECT_EQ(HTX_ResampleScanlinesEx(destination, from, c.destinationLength, 4, c.sourceLength,
                                      4, 1, c.a, c.b, c.bytesPerPixel, c.mode),
              c.legacyEx);
    EXPECT_EQ(HTX_ResampleScanlines(destination, from, c.destinationLength, c.sourceLength, 1,
                                    c.a, c.b, c.bytesPerPixel, c.mode),
              c.legacy);
    if (c.main != 0) {
      EXPECT_EQ(out.Contents(), Bytes(out.size(), 0xA5));
    }
    EXPECT_TRUE(out.GuardsIntact());
  }
}

struct LengthCall {
  const char* name;
  bool nullOut;
  std::uint32_t length;
  float a, b;
  OslErrorCode main;
  LegacyStatus legacy;
  std::uint32_t stored;  // when both succeed
};

TEST(ResampledScanlineLength, ValuesAndStatusesOfBothFamilies) {
  const LengthCall calls[] = {
      {"next multiple of 4", false, 100, 3.0f, 2.0f, 0, 0, 68},
      {"already a multiple", false, 100, 1.0f, 1.0f, 0, 0, 100},
      {"one pixel", false, 1, 1.0f, 1.0f, 0, 0, 4},
      {"length 0", false, 0, 1.0f, 1.0f, 0, 0, 0},
      {"largest", false, 0x7FFFFF80u, 1.0f, 1.0f, 0, 0, 0x7FFFFF80u},
      {"rounds up past 2^31 - 4", false, 0x7FFFFFFCu, 1.0f, 1.0f, -7, Param(2), 0},
      {"null out", true, 100, 1.0f, 1.0f, -7, Param(1), 0},
      {"b zero", false, 100, 1.0f, 0.0f, -7, Param(4), 0},
      {"b infinite", false, 100, 1.0f, kInf, -7, Param(4), 0},
      {"a zero", false, 100, 0.0f, 1.0f, -7, Param(3), 0},
      {"a not a number", false, 100, kNaN, 1.0f, -7, Param(3), 0},
      {"result too large", false, 0x7FFFFFFFu, 1.0f, 2.0f, -7, Param(2), 0},
      {"length read as negative", false, 0x80000000u, 1.0f, 1.0f, -7, Param(2), 0},
      {"negative result", false, 100, -1.0f, 1.0f, -7, Param(2), 0},
  };
  for (const LengthCall& c : calls) {
    SCOPED_TRACE(c.name);
    std::uint32_t main = 0xDEADBEEF, legacy = 0xDEADBEEF;
    EXPECT_EQ(OslGetResampledScanlineLength(c.nullOut ? nullptr : &main, c.length, c.a, c.b),
              c.main);
    EXPECT_EQ(HTX_GetResampledScanlineLength(c.nullOut ? nullptr : &legacy, c.length, c.a, c.b),
              c.legacy);
    const std::uint32_t expected = c.main == 0 ? c.stored : 0xDEADBEEF;
    EXPECT_EQ(main, expected);
    EXPECT_EQ(legacy, expected);
  }
}

// ---------------------------------------------------------------------------
// Flips

// Pixel size of a code as the flips see it; YUV 4:1:1 is handled apart.
unsigned FlipUnit(std::uint32_t code) {
  switch (code) {
    case 2: case 5: case 7: case 10: return 2;
    case 3: case 4: return 3;
    case 6: case 8: return 6;
    default: return 1;
  }
}

std::size_t FlipImageBytes(std::uint32_t code, int width, int height) {
  const auto pixels = static_cast<std::size_t>(width * height);
  return code == 1 ? pixels / 2 * 3 : pixels * FlipUnit(code);
}

// The image as a list of pixels turned by the given direction. YUV 4:1:1 is
// expanded to pixels (luma with its group's chroma) and packed again.
Bytes ReferenceFlip(const Bytes& image, int width, int height, std::uint32_t direction,
                    std::uint32_t code) {
  Bytes out(image.size());
  if (code == 1) {
    const int groups = width / 4;
    const int rowBytes = groups * 6;
    auto luma = [&](int x, int y) {
      const int g = x / 4, k = x % 4;
      static constexpr int kAt[4] = {1, 2, 4, 5};
      return image[y * rowBytes + g * 6 + kAt[k]];
    };
    auto chroma = [&](int x, int y, int which) { return image[y * rowBytes + (x / 4) * 6 + which]; };
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int fromX = direction == 2 ? x : width - 1 - x;
        const int fromY = direction == 1 ? y : height - 1 - y;
        static constexpr int kAt[4] = {1, 2, 4, 5};
        std::uint8_t* group = out.data() + y * rowBytes + (x / 4) * 6;
        group[kAt[x % 4]] = luma(fromX, fromY);
        group[0] = chroma(fromX, fromY, 0);
        group[3] = chroma(fromX, fromY, 3);
      }
    }
    return out;
  }
  const int unit = FlipUnit(code);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int fromX = direction == 2 ? x : width - 1 - x;
      const int fromY = direction == 1 ? y : height - 1 - y;
      std::memcpy(out.data() + (y * width + x) * unit, image.data() + (fromY * width + fromX) * unit,
                  unit);
    }
  }
  return out;
}

TEST(Flip, WorkedRowsAndTurns) {
  {
    GuardedBuffer odd(10), even(8);
    Fill(odd, {1, 2, 3, 4, 5, 1, 2, 3, 4, 5});
    Fill(even, {1, 2, 3, 4, 1, 2, 3, 4});
    EXPECT_EQ(OslFlip(odd.data(), 5, 2, 1, 0), 0);
    EXPECT_EQ(HTX_Flip(even.data(), 4, 2, 1, 9), 0u);
    EXPECT_EQ(odd.Contents(), (Bytes{5, 4, 3, 2, 1, 5, 4, 3, 2, 1}));
    EXPECT_EQ(even.Contents(), (Bytes{4, 3, 2, 1, 4, 3, 2, 1}));
  }
  {
    GuardedBuffer rgb(18);
    Fill(rgb, {1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    EXPECT_EQ(OslFlip(rgb.data(), 3, 2, 1, 4), 0);
    EXPECT_EQ(rgb.Contents(), (Bytes{7, 8, 9, 4, 5, 6, 1, 2, 3, 7, 8, 9, 4, 5, 6, 1, 2, 3}));
  }
  {
    // 2 x 2 image of 3-byte pixels P0 P1 / P2 P3 turned: P3 P2 / P1 P0.
    GuardedBuffer rgb(12);
    Fill(rgb, {0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4});
    EXPECT_EQ(OslFlip(rgb.data(), 2, 2, 3, 4), 0);
    EXPECT_EQ(rgb.Contents(), (Bytes{3, 3, 4, 2, 2, 3, 1, 1, 2, 0, 0, 1}));
  }
  {
    // 2 x 2 image of 6-byte pixels A B / C D turned: D C / B A.
    Bytes image(24);
    for (int i = 0; i < 24; ++i) image[i] = static_cast<std::uint8_t>((i / 6) * 16 + i % 6);
    GuardedBuffer buffer(24);
    Fill(buffer, image);
    EXPECT_EQ(HTX_Flip(buffer.data(), 2, 2, 3, 6), 0u);
    EXPECT_EQ(buffer.Contents(), ReferenceFlip(image, 2, 2, 3, 6));
    EXPECT_EQ(buffer[0], 0x30);
    EXPECT_TRUE(buffer.GuardsIntact());
  }
}

TEST(Flip, YuvGroupsMoveWholeWithTheirLumasReversed) {
  // One row of two groups: U Y0 Y1 V Y2 Y3 | u y0 y1 v y2 y3.
  const Bytes row = {10, 1, 2, 20, 3, 4, 30, 5, 6, 40, 7, 8};
  GuardedBuffer buffer(24);
  Fill(buffer, {10, 1, 2, 20, 3, 4, 30, 5, 6, 40, 7, 8, 10, 1, 2, 20, 3, 4, 30, 5, 6, 40, 7, 8});
  ASSERT_EQ(OslFlip(buffer.data(), 8, 2, 1, 1), 0);
  const Bytes mirrored = {30, 8, 7, 40, 6, 5, 10, 4, 3, 20, 2, 1};
  Bytes twice(2 * mirrored.size());
  std::copy(mirrored.begin(), mirrored.end(), twice.begin());
  std::copy(mirrored.begin(), mirrored.end(), twice.begin() + mirrored.size());
  EXPECT_EQ(buffer.Contents(), twice);
  EXPECT_TRUE(buffer.GuardsIntact());
  // A single group (the middle unit of the reversal) is still mirrored.
  GuardedBuffer single(12);
  Fill(single, {10, 1, 2, 20, 3, 4, 30, 5, 6, 40, 7, 8});
  ASSERT_EQ(HTX_Flip(single.data(), 4, 2, 1, 1), 0u);
  EXPECT_EQ(single.Contents(), (Bytes{10, 4, 3, 20, 2, 1, 30, 8, 7, 40, 6, 5}));
}

TEST(Flip, EveryCodeAndDirectionMatchesTheDefinition) {
  const std::uint32_t codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 128, 129, 130};
  const int sizes[][2] = {{1, 2}, {4, 3}, {3, 7}, {8, 5}, {67, 3}, {132, 2}, {20, 33}};
  std::uint32_t seed = 7;
  for (const std::uint32_t code : codes) {
    for (const auto& size : sizes) {
      const int width = size[0], height = size[1];
      if (code == 1 && width % 4 != 0) continue;
      const std::size_t bytes = FlipImageBytes(code, size[0], size[1]);
      for (std::uint32_t direction = 1; direction <= 3; ++direction) {
        SCOPED_TRACE(testing::Message() << "code " << code << " " << width << "x" << height
                                        << " direction " << direction);
        const Bytes image = RandomBytes(bytes, ++seed);
        GuardedBuffer main(image.size()), legacy(image.size());
        Fill(main, image);
        Fill(legacy, image);
        ASSERT_EQ(OslFlip(main.data(), width, height, direction, code), 0);
        ASSERT_EQ(HTX_Flip(legacy.data(), width, height, direction, code), 0u);
        const Bytes expected = ReferenceFlip(image, width, height, direction, code);
        EXPECT_EQ(main.Contents(), expected);
        EXPECT_EQ(legacy.Contents(), expected);
        EXPECT_TRUE(main.GuardsIntact());
        EXPECT_TRUE(legacy.GuardsIntact());
      }
    }
  }
}

TEST(Flip, VerticalTakesAnyCodeAndRowsOfItsSize) {
  // Code 11 is unknown: rows of width bytes. Code 132 has 1-byte rows too.
  for (const std::uint32_t code : {11u, 132u, 0xFFFFFFFFu}) {
    const Bytes image = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    GuardedBuffer buffer(9);
    Fill(buffer, image);
    ASSERT_EQ(OslFlip(buffer.data(), 3, 3, 2, code), 0);
    EXPECT_EQ(buffer.Contents(), (Bytes{7, 8, 9, 4, 5, 6, 1, 2, 3}));
    EXPECT_TRUE(buffer.GuardsIntact());
  }
  GuardedBuffer rows(10);
  Fill(rows, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  ASSERT_EQ(HTX_FlipVertical(rows.data(), 5, 2), 0u);
  EXPECT_EQ(rows.Contents(), (Bytes{6, 7, 8, 9, 10, 1, 2, 3, 4, 5}));
  ASSERT_EQ(OslFlipVertical(rows.data(), 2, 5), 0);
  EXPECT_EQ(rows.Contents(), (Bytes{4, 5, 2, 3, 10, 1, 8, 9, 6, 7}));
  EXPECT_TRUE(rows.GuardsIntact());
}

struct FlipCall {
  const char* name;
  bool nullBuffer;
  std::uint32_t width, height, direction, code;
  OslErrorCode main;
  LegacyStatus legacy;
};

TEST(Flip, StatusesOfBothFamilies) {
  const FlipCall calls[] = {
      {"null buffer", true, 4, 2, 1, 0, -7, Param(1)},
      {"width 0", false, 0, 2, 1, 0, -7, Param(3)},
      {"height 1", false, 4, 1, 1, 0, -7, Param(3)},
      {"direction 0", false, 4, 2, 0, 0, -7, Param(4)},
      {"direction 4", false, 4, 2, 4, 0, -7, Param(4)},
      {"mirror, code 11", false, 4, 2, 1, 11, -7, Param(5)},
      {"mirror, code 131", false, 4, 2, 1, 131, -7, Param(5)},
      {"turn, code 132", false, 4, 2, 3, 132, -7, Param(5)},
      {"mirror, YUV 4:1:1 width 6", false, 6, 2, 1, 1, -7, Param(2)},
      {"vertical, YUV 4:1:1 width 2", false, 2, 2, 2, 1, -7, Param(2)},
      {"turn, YUV 4:1:1 width 5", false, 5, 2, 3, 1, -7, Param(2)},
  };
  for (const FlipCall& c : calls) {
    SCOPED_TRACE(c.name);
    GuardedBuffer buffer(64);
    std::uint8_t* const at = c.nullBuffer ? nullptr : buffer.data();
    EXPECT_EQ(OslFlip(at, c.width, c.height, c.direction, c.code), c.main);
    EXPECT_EQ(HTX_Flip(at, c.width, c.height, c.direction, c.code), c.legacy);
    EXPECT_EQ(buffer.Contents(), Bytes(64, 0xA5));
    EXPECT_TRUE(buffer.GuardsIntact());
  }
  GuardedBuffer rows(8);
  EXPECT_EQ(OslFlipVertical(nullptr, 4, 2), -7);
  EXPECT_EQ(HTX_FlipVertical(nullptr, 4, 2), Param(1));
  EXPECT_EQ(OslFlipVertical(rows.data(), 0, 2), -7);
  EXPECT_EQ(HTX_FlipVertical(rows.data(), 0, 2), Param(2));
  EXPECT_EQ(OslFlipVertical(rows.data(), 4, 1), -7);
  EXPECT_EQ(HTX_FlipVertical(rows.data(), 4, 1), Param(3));
  EXPECT_EQ(rows.Contents(), Bytes(8, 0xA5));
}

// ---------------------------------------------------------------------------
// Bits per pixel and the block copy

std::uint32_t ExpectedBits(std::uint32_t code, bool main) {
  switch (code) {
    case 0: case 9: case 128: case 129: case 130: return 8;
    case 1: case 132: case 134: case 136: return 12;
    case 2: case 5: case 7: case 10: return 16;
    case 3: case 4: return 24;
    case 6: case 8: return 48;
    case 133: case 135: return 36;
    case 141: return 32;
    case 144: case 145: case 148: case 149: return main ? 12 : 0;
    default: return 0;
  }
}

TEST(BitsPerPixel, EveryCodeInBothFamilies) {
  for (std::uint32_t code = 0; code < 300; ++code) {
    SCOPED_TRACE(code);
    std::uint32_t main = 77, legacy = 77;
    const std::uint32_t mainBits = ExpectedBits(code, true), legacyBits = ExpectedBits(code, false);
    EXPECT_EQ(OslGetBitsPerPixel(code, &main), mainBits ? 0 : -7);
    EXPECT_EQ(HTX_GetBitsPerPixel(code, &legacy), legacyBits ? 0u : Param(1));
    EXPECT_EQ(main, mainBits ? mainBits : 77u);
    EXPECT_EQ(legacy, legacyBits ? legacyBits : 77u);
  }
  EXPECT_EQ(OslGetBitsPerPixel(0, nullptr), -7);
  EXPECT_EQ(HTX_GetBitsPerPixel(0, nullptr), Param(2));
  EXPECT_EQ(HTX_GetBitsPerPixel(999, nullptr), Param(2));
}

struct QtsCall {
  const char* name;
  bool nullDestination, nullImage;
  std::uint32_t width, height, code;
  std::int32_t line;
  std::uint32_t kind;
  OslErrorCode main;
  LegacyStatus legacy;
  std::size_t from;  // first image byte copied, when accepted
};

TEST(GetQTS, BlocksAndStatusesOfBothFamilies) {
  const QtsCall calls[] = {
      {"line 0, 12 bytes", false, false, 4, 4, 0, 0, 1, 0, 0, 0},
      {"ends at the last byte", false, false, 4, 4, 0, 1, 1, -1, 0x88000001u, 0},
      {"from the end", false, false, 4, 4, 0, -16, 1, 0, 0, 0},
      {"from the end, later", false, false, 8, 4, 0, -24, 1, 0, 0, 8},
      {"52 bytes", false, false, 16, 4, 0, 0, 2, 0, 0, 0},
      {"52 bytes too many", false, false, 13, 4, 0, 0, 2, -1, 0x88000001u, 0},
      {"16-bit line", false, false, 4, 4, 5, 1, 1, 0, 0, 8},
      {"kind 3", false, false, 4, 4, 0, 0, 3, -7, Param(7), 0},
      {"kind 0", false, false, 4, 4, 0, 0, 0, -7, Param(7), 0},
      {"12 bits, odd bit offset", false, false, 3, 4, 1, 1, 1, -7, Param(2), 0},
      {"12 bits, even width", false, false, 4, 8, 1, 1, 1, 0, 0, 6},
      {"before the image", false, false, 4, 4, 0, -17, 1, -1, 0x88000001u, 0},
      // 2^16 x 2^16 at line 2^16 starts at pixel 2^32: outside the image,
      // however 32-bit arithmetic would have wrapped it.
      {"far outside", false, false, 65536, 65536, 0, 65536, 1, -1, 0x88000001u, 0},
      // Inside a 6-byte-per-pixel image of (2^32 - 1)^2 pixels, but past what
      // an address can reach.
      {"beyond any address", false, false, 0xFFFFFFFFu, 0xFFFFFFFFu, 6, 0x7FFFFFFF, 1, -1,
       0x88000001u, 0},
      {"code 144", false, false, 4, 4, 144, 0, 1, 0, Param(5), 0},
      {"code 11", false, false, 4, 4, 11, 0, 1, -7, Param(5), 0},
      {"null destination", true, false, 4, 4, 0, 0, 1, -7, Param(1), 0},
      {"null image", false, true, 4, 4, 0, 0, 1, -7, Param(2), 0},
      {"width 0", false, false, 0, 4, 0, 0, 1, -7, Param(3), 0},
      {"height 0", false, false, 4, 0, 0, 0, 1, -7, Param(4), 0},
  };
  Bytes image(256);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i + 1);
  for (const QtsCall& c : calls) {
    SCOPED_TRACE(c.name);
    const std::size_t block = c.kind == 2 ? 52 : 12;
    for (int family = 0; family < 2; ++family) {
      GuardedBuffer out(block);
      std::uint8_t* const to = c.nullDestination ? nullptr : out.data();
      const std::uint8_t* const from = c.nullImage ? nullptr : image.data();
      const bool accepted = family == 0 ? c.main == 0 : c.legacy == 0;
      if (family == 0) {
        EXPECT_EQ(OslGetQTS(to, from, c.width, c.height, c.code, c.line, c.kind), c.main);
      } else {
        EXPECT_EQ(HTX_GetQTS(to, from, c.width, c.height, c.code, c.line, c.kind), c.legacy);
      }
      const Bytes expected = accepted ? Bytes(image.begin() + c.from, image.begin() + c.from + block)
                                      : Bytes(block, 0xA5);
      EXPECT_EQ(out.Contents(), expected);
      EXPECT_TRUE(out.GuardsIntact());
    }
  }
}

// ---------------------------------------------------------------------------
// De-interlacing

TEST(Deinterlace, WeavesTheSecondFieldIntoEvenRows) {
  // Rows A B (first field) C D (second field), width 3: C A D B.
  const Bytes fields = {'A', 'a', '1', 'B', 'b', '2', 'C', 'c', '3', 'D', 'd', '4'};
  const Bytes woven = {'C', 'c', '3', 'A', 'a', '1', 'D', 'd', '4', 'B', 'b', '2'};
  GuardedBuffer main(12), legacy(12), inPlace(12), legacyInPlace(12);
  EXPECT_EQ(OslInterlacedToProgressive(main.data(), fields.data(), 3, 4), 0);
  EXPECT_EQ(HTX_InterlacedToProgressive(legacy.data(), fields.data(), 3, 4), 0u);
  Fill(inPlace, fields);
  Fill(legacyInPlace, fields);
  EXPECT_EQ(OslInterlacedToProgressive(inPlace.data(), inPlace.data(), 3, 4), 0);
  EXPECT_EQ(HTX_InterlacedToProgressive(legacyInPlace.data(), legacyInPlace.data(), 3, 4), 0u);
  for (const GuardedBuffer* b : {&main, &legacy, &inPlace, &legacyInPlace}) {
    EXPECT_EQ(b->Contents(), woven);
    EXPECT_TRUE(b->GuardsIntact());
  }
  GuardedBuffer pair(4);
  Fill(pair, {1, 2, 3, 4});
  EXPECT_EQ(OslInterlacedToProgressive(pair.data(), pair.data(), 2, 2), 0);
  EXPECT_EQ(pair.Contents(), (Bytes{3, 4, 1, 2}));
}

TEST(Deinterlace, OddHeightInTheOlderFamilyLeavesTheLastRow) {
  // Height 5, width 2: fields of two rows each, the second right after the
  // first; the fifth row belongs to neither and is not written.
  const Bytes fields = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
  GuardedBuffer out(10), inPlace(10);
  ASSERT_EQ(HTX_InterlacedToProgressive(out.data(), fields.data(), 2, 5), 0u);
  EXPECT_EQ(out.Contents(), (Bytes{3, 3, 1, 1, 4, 4, 2, 2, 0xA5, 0xA5}));
  Fill(inPlace, fields);
  ASSERT_EQ(HTX_InterlacedToProgressive(inPlace.data(), inPlace.data(), 2, 5), 0u);
  EXPECT_EQ(inPlace.Contents(), (Bytes{3, 3, 1, 1, 4, 4, 2, 2, 5, 5}));
  GuardedBuffer one(3);
  ASSERT_EQ(HTX_InterlacedToProgressive(one.data(), fields.data(), 3, 1), 0u);
  EXPECT_EQ(one.Contents(), Bytes(3, 0xA5));
  EXPECT_TRUE(out.GuardsIntact() && inPlace.GuardsIntact() && one.GuardsIntact());
}

TEST(Deinterlace, StatusesOfBothFamilies) {
  const Bytes fields(20, 1);
  GuardedBuffer out(20);
  EXPECT_EQ(OslInterlacedToProgressive(nullptr, fields.data(), 4, 4), -7);
  EXPECT_EQ(HTX_InterlacedToProgressive(nullptr, fields.data(), 4, 4), Param(1));
  EXPECT_EQ(OslInterlacedToProgressive(out.data(), nullptr, 4, 4), -7);
  EXPECT_EQ(HTX_InterlacedToProgressive(out.data(), nullptr, 4, 4), Param(2));
  EXPECT_EQ(OslInterlacedToProgressive(out.data(), fields.data(), 4, 5), -7);
  EXPECT_EQ(out.Contents(), Bytes(20, 0xA5));
  EXPECT_EQ(OslInterlacedToProgressive(out.data(), fields.data(), 0, 4), 0);
  EXPECT_EQ(out.Contents(), Bytes(20, 0xA5));
}

TEST(Deinterlace, TeamSizeNeverChangesTheBytes) {
  const std::uint32_t width = 37, height = 102;
  const Bytes fields = RandomBytes(width * height, 99);
  Bytes expected(fields.size());
  for (std::uint32_t i = 0; i < height / 2; ++i) {
    std::memcpy(&expected[(2 * i) * width], &fields[(height / 2 + i) * width], width);
    std::memcpy(&expected[(2 * i + 1) * width], &fields[i * width], width);
  }
  for (const int threads : {1, 2, 3, 7}) {
    ostrel::test::ScopedThreads team(threads);
    GuardedBuffer out(fields.size()), inPlace(fields.size());
    ASSERT_EQ(OslInterlacedToProgressive(out.data(), fields.data(), width, height), 0);
    Fill(inPlace, fields);
    ASSERT_EQ(HTX_InterlacedToProgressive(inPlace.data(), inPlace.data(), width, height), 0u);
    EXPECT_EQ(out.Contents(), expected) << threads;
    EXPECT_EQ(inPlace.Contents(), expected) << threads;
    EXPECT_TRUE(out.GuardsIntact() && inPlace.GuardsIntact());
  }
}

}  // namespace

namespace {

// The shuffle and the portable reversal agree for every unit and length.
template <class Unit>
void ExpectBothReversalsAgree() {
  for (std::size_t count : {1u, 2u, 7u, 15u, 16u, 17u, 31u, 32u, 33u, 95u, 96u, 97u, 200u}) {
    const Bytes data = RandomBytes(count * Unit::kBytes, static_cast<std::uint32_t>(count));
    GuardedBuffer shuffled = Guarded(data), portable = Guarded(data);
    ostrel::convert::ReverseUnits<Unit, true>(shuffled.data(), count);
    ostrel::convert::ReverseUnits<Unit, false>(portable.data(), count);
    EXPECT_EQ(shuffled.Contents(), portable.Contents()) << Unit::kBytes << " x " << count;
    Bytes expected(data.size());
    for (std::size_t i = 0; i < count; ++i) {
      for (std::size_t k = 0; k < Unit::kBytes; ++k) {
        expected[i * Unit::kBytes + k] = data[(count - 1 - i) * Unit::kBytes + Unit::Inner(k)];
      }
    }
    EXPECT_EQ(portable.Contents(), expected) << Unit::kBytes << " x " << count;
    EXPECT_TRUE(shuffled.GuardsIntact() && portable.GuardsIntact());
  }
}

TEST(Flip, ShuffledAndPortableReversalsAgree) {
  using ostrel::convert::OpaqueUnit;
  ExpectBothReversalsAgree<OpaqueUnit<1>>();
  ExpectBothReversalsAgree<OpaqueUnit<2>>();
  ExpectBothReversalsAgree<OpaqueUnit<3>>();
  ExpectBothReversalsAgree<OpaqueUnit<6>>();
  ExpectBothReversalsAgree<ostrel::convert::Yuv411Group>();
}

}  // namespace
