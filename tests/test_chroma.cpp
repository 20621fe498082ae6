// The three chroma-filtered transforms: bytes against the scalar reference
// for every mode, output code, pattern and small size; statuses and their
// order; worked values; scratch failure; thread invariance; the halves.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bayer/chroma_plane_output.h"
#include "bayer/chroma_planes.h"
#include "bayer/demosaic_chroma_kernels.h"
#include "bayer/scratch_memory.h"
#include "bayer/yuv444_pixels.h"
#include "bayer/uyvy_mono16.h"
#include "chroma_reference.h"
#include "ostrel/bare_buffer.h"
#include "ostrel/legacy_transform.h"
#include "ostrel/transform_chroma.h"
#include "support/end_guarded_source.h"
#include "support/guarded_buffer.h"
#include "support/isa.h"
#include "support/threads.h"

namespace {

using namespace ostrel::test::chroma;
using ostrel::test::GuardedBuffer;
using ostrel::test::ScopedThreads;

using Transform = OslErrorCode (*)(void*, const void*, uint32_t, uint32_t, uint32_t, uint32_t);

// Ties a public transform to the mode that makes the reference compute the same filter. badPattern
// is kept per entry because the transforms disagree on an unsupported pattern: IntYUV422 answers
// NOT_IMPLEMENTED, the two LCAA ones BAD_PARAMETER.
struct ModeCase {
  const char* name;
  Mode mode;
  Transform transform;
  OslErrorCode badPattern;
};
const ModeCase kModes[] = {
    {"IntYUV422", Mode::kYuv422, &OslRaw8ImageTransform_IntYUV422, OSL_ERR_NOT_IMPLEMENTED},
    {"IntLCAA", Mode::kLcaa, &OslRaw8ImageTransform_IntLCAA, OSL_ERR_BAD_PARAMETER},
    {"IntLCAAV", Mode::kLcaav, &OslRaw8ImageTransform_IntLCAAV, OSL_ERR_BAD_PARAMETER},
};
// Output codes that every mode must accept. The refused ones, such as YUV422 and BGR48, are
// checked in StatusesInCheckOrder, so a code added here must also be known to BytesPerPixel and
// ReferenceTransform.
const std::uint32_t kCodes[] = {0, 1, 2, 3, 4, 5, 7, 8};

// Descriptor pattern -> the kernel code the reference computes with.
struct PatternCase {
  std::uint32_t descriptor;
  std::uint32_t kernel;
};
// Descriptors 1 and 2 swap on the way to the kernel code, so passing a descriptor straight to the
// reference would compare the wrong mosaics. 0xFFFFFFFF is accepted and behaves as 3, while its
// neighbour 0xFFFFFFFE is refused.
const PatternCase kPatterns[] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {0xFFFFFFFFu, 3}};

// The table-driven tests make thousands of tiny calls; a small team keeps
// them fast on a loaded machine (team sizes are compared on their own below).
constexpr int kFixtureTeam = 3;

// One worker runs the staged arrangement of the drivers, a team the blocked one.
class ChromaTransformsAtTeam : public ::testing::TestWithParam<int> {};

TEST_P(ChromaTransformsAtTeam, MatchReferenceForEveryModeCodePatternAndSize) {
  ScopedThreads team(GetParam());
  // Includes the halves too small for the LCAAV windows (height 2, height 4,
  // width 2); the source is exactly w x h bytes so ASan sees any over-read.
  const std::uint32_t sizes[][2] = {{2, 2}, {4, 2}, {16, 2}, {2, 4},  {4, 4},  {10, 4},
                                    {2, 10}, {6, 6}, {8, 6}, {12, 10}, {6, 14}, {40, 6}};
  for (const auto& s : sizes) {
    const std::uint32_t w = s[0], h = s[1];
    // The seed depends only on the size, for example 2 * 131 + 2 = 264 for 2x2, so the same bytes
    // can be generated again after the loops to prove that the source was not modified.
    const Bytes mosaic = RandomBytes(std::size_t{w} * h, w * 131u + h);
    for (const ModeCase& m : kModes) {
      for (std::uint32_t code : kCodes) {
        for (const PatternCase& p : kPatterns) {
          GuardedBuffer out(std::size_t{w} * h * BytesPerPixel(code));
          ASSERT_EQ(m.transform(out.data(), mosaic.data(), w, h, code, p.descriptor),
                    OSL_ERR_SUCCESS);
          // The reference starts from the same 0xA5 fill as the guarded buffer. Bytes that a
          // format leaves alone, such as the fourth byte of a 4-byte pixel, therefore have to
          // match as untouched rather than being ignored.
          EXPECT_EQ(out.Contents(),
                    ReferenceTransform(m.mode, code, mosaic, w, h, p.kernel,
                                       Bytes(out.size(), 0xA5)))
              << m.name << " " << w << "x" << h << " code " << code << " pattern "
              << p.descriptor;
          EXPECT_TRUE(out.GuardsIntact());
        }
      }
    }
    EXPECT_EQ(mosaic, RandomBytes(std::size_t{w} * h, w * 131u + h)) << "source written";
  }
}

INSTANTIATE_TEST_SUITE_P(Teams, ChromaTransformsAtTeam, ::testing::Values(1, kFixtureTeam));

// A mosaic whose red, green and blue sites hold r, g and b.
Bytes UniformMosaic(std::uint32_t w, std::uint32_t h, std::uint32_t kernelCode, int r, int g,
                    int b) {
  Bytes mosaic(std::size_t{w} * h);
  for (std::uint32_t y = 0; y < h; ++y) {
    for (std::uint32_t x = 0; x < w; ++x) {
      // SiteColour answers 0 for red and 1 for green; anything else is taken as blue. It expects
      // the kernel code, so callers pass PatternCase::kernel here and the descriptor to the
      // transform.
      const int colour = SiteColour(kernelCode, x, y);
      mosaic[std::size_t{y} * w + x] = static_cast<std::uint8_t>(colour == 0 ? r : colour == 1 ? g : b);
    }
  }
  return mosaic;
}

TEST(ChromaTransforms, UniformGreyKeepsItsValueInEveryChannel) {
  ScopedThreads team(kFixtureTeam);
  const std::uint32_t w = 8, h = 6;
  // Both ends of the byte range, the value next to black, and the middle. Equal red, green and
  // blue carry no colour, so neither the filter nor the conversion may shift them.
  for (int v : {0, 1, 128, 255}) {
    for (const ModeCase& m : kModes) {
      for (std::uint32_t code : kCodes) {
        const Bytes mosaic(std::size_t{w} * h, static_cast<std::uint8_t>(v));
        const std::size_t bpp = BytesPerPixel(code);
        GuardedBuffer out(w * h * bpp);
        ASSERT_EQ(m.transform(out.data(), mosaic.data(), w, h, code, 0), OSL_ERR_SUCCESS);
        for (std::size_t i = 0; i < std::size_t{w} * h; ++i) {
          const std::uint8_t* px = out.data() + i * bpp;
          if (code == 7 || code == 8) {
            // Codes 7 and 8 write 16-bit words, low byte first, holding the 8-bit value unscaled:
            // 255 must come out as FF 00, not as FF FF.
            EXPECT_EQ(px[0] | (px[1] << 8), v);
          } else {
            // Compares colour channels only: three for 3-byte and 4-byte pixels, otherwise every
            // byte of the pixel.
            for (std::size_t c = 0; c < (bpp == 4 ? 3 : bpp); ++c) {
              EXPECT_EQ(px[c], v);
            }
            if (bpp == 4) {
              EXPECT_EQ(px[3], 0xA5);  // fourth byte left alone
            }
          }
        }
      }
    }
  }
}

// An image of one colour has the same chroma everywhere, so each window, borders and the seam
// between the halves included, must give the same pixel. That lets one expected triple serve all
// modes and patterns.
TEST(ChromaTransforms, UniformPrimariesPassEveryWindow) {
  ScopedThreads team(kFixtureTeam);
  struct Primary {
    int r, g, b;
    std::uint8_t bgr[3];
  };
  // Expected bytes are in blue, green, red order. They fall short of 255 (254 for red and green,
  // 252 for blue) because the trip through integer Y, Cb and Cr is not lossless; expecting a full
  // 255 would be wrong.
  const Primary primaries[] = {{255, 0, 0, {0, 0, 254}}, {0, 255, 0, {0, 254, 0}},
                               {0, 0, 255, {252, 0, 0}}};
  const std::uint32_t w = 10, h = 8;
  for (const Primary& c : primaries) {
    for (const PatternCase& p : kPatterns) {
      const Bytes mosaic = UniformMosaic(w, h, p.kernel, c.r, c.g, c.b);
      for (const ModeCase& m : kModes) {
        GuardedBuffer out(w * h * 3);
        ASSERT_EQ(m.transform(out.data(), mosaic.data(), w, h, BGR24, p.descriptor),
                  OSL_ERR_SUCCESS);
        for (std::size_t i = 0; i < std::size_t{w} * h; ++i) {
          // ASSERT rather than EXPECT, so a broken filter stops at its first wrong pixel instead
          // of reporting all 80 pixels for each combination.
          ASSERT_EQ(Bytes(out.data() + 3 * i, out.data() + 3 * i + 3),
                    Bytes(c.bgr, c.bgr + 3))
              << m.name << " pattern " << p.descriptor << " pixel " << i;
        }
      }
    }
  }
}

TEST(ChromaTransforms, StatusesInCheckOrder) {
  const Bytes mosaic(16, 100);
  for (const ModeCase& m : kModes) {
    struct Case {
      void* dst;
      const void* src;
      std::uint32_t w, h, code, pattern;
      OslErrorCode expected;
    };
    // Room for 4x4 pixels at four bytes each, which is what the one accepted case, BGRA32, needs.
    GuardedBuffer out(4 * 16);
    void* d = out.data();
    const void* s = mosaic.data();
    // A row with several bad arguments reveals the order only where their statuses differ. Size
    // 3x4 with pattern 7 separates size from pattern for IntYUV422, whose pattern status is
    // NOT_IMPLEMENTED; pattern 4 with code 99 separates pattern from code for the LCAA modes,
    // whose pattern status is BAD_PARAMETER.
    const Case cases[] = {
        {nullptr, s, 4, 4, 1, 0, OSL_ERR_BAD_PARAMETER},
        {d, nullptr, 4, 4, 1, 0, OSL_ERR_BAD_PARAMETER},
        {nullptr, s, 3, 4, 99, 7, OSL_ERR_BAD_PARAMETER},  // pointers first
        {d, s, 0, 4, 1, 0, OSL_ERR_BAD_PARAMETER},
        {d, s, 4, 0, 1, 0, OSL_ERR_BAD_PARAMETER},
        {d, s, 3, 4, 1, 0, OSL_ERR_BAD_PARAMETER},
        {d, s, 4, 3, 1, 0, OSL_ERR_BAD_PARAMETER},
        {d, s, 3, 4, 99, 7, OSL_ERR_BAD_PARAMETER},  // sizes before pattern and code
        {d, s, 4, 4, 1, 4, m.badPattern},
        {d, s, 4, 4, 1, 5, m.badPattern},
        {d, s, 4, 4, 1, 0xFFFFFFFEu, m.badPattern},
        {d, s, 4, 4, 99, 4, m.badPattern},  // pattern before code
        {d, s, 4, 4, YUV422, 0, OSL_ERR_NOT_IMPLEMENTED},
        {d, s, 4, 4, BGR48, 0, OSL_ERR_NOT_IMPLEMENTED},
        {d, s, 4, 4, RGBA16, 0, OSL_ERR_NOT_IMPLEMENTED},
        {d, s, 4, 4, 0xFFFFFFFFu, 0, OSL_ERR_NOT_IMPLEMENTED},
        {d, s, 4, 4, BGRA32, 0xFFFFFFFFu, OSL_ERR_SUCCESS},
    };
    for (const Case& c : cases) {
      // The buffer is shared by all cases of a mode, so each refusal is compared with the contents
      // just before its own call, not with the initial fill. This keeps the check valid even if a
      // successful case is placed earlier in the table.
      const Bytes before = out.Contents();
      EXPECT_EQ(m.transform(c.dst, c.src, c.w, c.h, c.code, c.pattern), c.expected)
          << m.name << " " << c.w << "x" << c.h << " code " << c.code << " pattern " << c.pattern;
      if (c.expected != OSL_ERR_SUCCESS) {
        EXPECT_EQ(out.Contents(), before) << "written on refusal";
      }
      EXPECT_TRUE(out.GuardsIntact());
    }
  }
}

// The older family serves exactly the sizes the drivers do: both even and
// at least 2 (two halves of whole row pairs). Inside them its transforms
// and bare-buffer exports write the driver's bytes at any team size;
// outside them they refuse the dimension that is out and write nothing.
TEST(ChromaTransforms, OlderFamilyServesTheDriversSizes) {
  namespace b = ostrel::bayer;
  using Call = std::function<LegacyStatus(std::uint8_t*, const std::uint8_t*, std::uint32_t,
                                          std::uint32_t)>;
  struct Export {
    std::string name;
    Call call;
    b::Raw8ChromaDriver driver;
    std::size_t bytesPerPixel;
  };
  // Descriptor pattern 2 (GR) is kernel code 1.
  const std::uint32_t pattern = 2, kernelPattern = 1;
  using LegacyTransform = LegacyStatus (*)(void*, const void*, uint32_t, uint32_t, uint32_t,
                                           uint32_t);
  using LegacyBgr24 = LegacyStatus (*)(uint8_t*, const uint8_t*, uint32_t, uint32_t, uint32_t);
  struct ModeExports {
    const char* name;
    LegacyTransform transform;
    LegacyBgr24 bgr24;
    const b::ChromaDriverTable& drivers;
    b::Raw8ChromaDriver bgr24Driver;
  };
  const ModeExports modes[] = {
      {"IntYUV422", HTX_Raw8ImageTransform_IntYUV422, HTX_Raw8ToBGR_IntYUV422,
       b::kIntYuv422Drivers, b::DemosaicIntYuv422Raw8ToBgr24_Direct},
      {"IntLCAA", HTX_Raw8ImageTransform_IntLCAA, HTX_Raw8ToBGR_IntLCAA, b::kIntLcaaDrivers,
       b::DemosaicIntLcaaRaw8ToBgr24_Direct},
      {"IntLCAAV", HTX_Raw8ImageTransform_IntLCAAV, HTX_Raw8ToBGR_IntLCAAV, b::kIntLcaavDrivers,
       b::DemosaicIntLcaavRaw8ToBgr24_Direct},
  };
  std::vector<Export> exports;
  for (const ModeExports& m : modes) {
    for (std::uint32_t code : kCodes) {
      const LegacyTransform transform = m.transform;
      exports.push_back({std::string(m.name) + " code " + std::to_string(code),
                         [=](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w,
                             std::uint32_t h) { return transform(d, s, w, h, code, pattern); },
                         m.drivers[code], BytesPerPixel(code)});
    }
    const LegacyBgr24 bgr24 = m.bgr24;
    exports.push_back({std::string("HTX_Raw8ToBGR_") + m.name,
                       [=](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w,
                           std::uint32_t h) { return bgr24(d, s, w, h, pattern); },
                       m.bgr24Driver, 3});
  }
  struct Size {
    std::uint32_t w, h;
    LegacyStatus status;
  };
  const Size sizes[] = {
      {2, 2, 0},           {4, 4, 0},           {6, 2, 0},           {2, 6, 0},
      {38, 6, 0},          {10, 8, 0},          {2, 3, 0x88000005u}, {4, 5, 0x88000005u},
      {38, 7, 0x88000005u}, {4, 1, 0x88000005u}, {4, 0, 0x88000005u}, {5, 4, 0x88000004u},
      {3, 3, 0x88000004u}, {1, 2, 0x88000004u}, {0, 4, 0x88000004u},
  };
  for (const Size& size : sizes) {
    const std::size_t pixels = std::size_t{size.w} * size.h;
    // Ends flush against an unreadable page, and is never null.
    const ostrel::test::EndGuardedSource mosaic(RandomBytes(pixels, size.w * 37u + size.h));
    for (const Export& e : exports) {
      SCOPED_TRACE(e.name + " " + std::to_string(size.w) + "x" + std::to_string(size.h));
      GuardedBuffer expected(pixels * e.bytesPerPixel);
      if (size.status == 0) {
        ScopedThreads one(1);
        ASSERT_TRUE(e.driver(expected.data(), mosaic.data(), size.w, size.h, kernelPattern));
      }
      for (int threads : {1, 7}) {
        ScopedThreads team(threads);
        GuardedBuffer out(pixels * e.bytesPerPixel);
        EXPECT_EQ(e.call(out.data(), mosaic.data(), size.w, size.h), size.status);
        EXPECT_EQ(out.Contents(), expected.Contents()) << "threads " << threads;
        EXPECT_TRUE(out.GuardsIntact());
      }
    }
  }
}

// An allocation strategy that always fails, installed for one scope.
class FailingScratch {
 public:
  // SetScratchAllocator hands back the strategy it replaces. The destructor reinstalls it, also
  // when a failed ASSERT leaves the test early, so later tests do not inherit the failing one.
  FailingScratch() : previous_(ostrel::bayer::SetScratchAllocator(&kFailing)) {}
  ~FailingScratch() { ostrel::bayer::SetScratchAllocator(previous_); }

 private:
  static void* Allocate(std::size_t) noexcept { return nullptr; }
  // Nothing to free, since Allocate never hands out a block.
  static void Release(void*) noexcept {}
  // Static storage keeps the address valid for as long as the strategy is installed; only the
  // pointer is passed to SetScratchAllocator.
  static constexpr ostrel::bayer::ScratchAllocator kFailing{&Allocate, &Release};
  const ostrel::bayer::ScratchAllocator* previous_;
};

TEST(ChromaTransforms, ScratchFailureAnswersOutOfMemoryAndWritesNothing) {
  const std::uint32_t w = 6, h = 4;
  const Bytes mosaic = RandomBytes(w * h, 5);
  // Stays installed until the end of the test, so it covers the direct drivers in the last loop as
  // well as the public transforms.
  FailingScratch failing;
  for (int teamSize : {1, kFixtureTeam}) {  // both arrangements of the drivers
    ScopedThreads team(teamSize);
    for (const ModeCase& m : kModes) {
      for (std::uint32_t code : kCodes) {
        GuardedBuffer out(w * h * BytesPerPixel(code));
        EXPECT_EQ(m.transform(out.data(), mosaic.data(), w, h, code, 2), OSL_ERR_RESOURCES)
            << m.name << " code " << code << " team " << teamSize;
        // An intact fill means that scratch has to be obtained before the first output byte is
        // written; a driver that allocated halfway through would fail here.
        EXPECT_EQ(out.Contents(), Bytes(out.size(), 0xA5));
        EXPECT_TRUE(out.GuardsIntact());
      }
    }
  }
  // These drivers report failure as false instead of a status. They need scratch too, even though
  // they keep their intermediate image in the destination.
  for (auto driver : {ostrel::bayer::DemosaicIntYuv422Raw8ToBgr24_Direct,
                      ostrel::bayer::DemosaicIntLcaaRaw8ToBgr24_Direct,
                      ostrel::bayer::DemosaicIntLcaavRaw8ToBgr24_Direct}) {
    GuardedBuffer out(w * h * 3);
    EXPECT_FALSE(driver(out.data(), mosaic.data(), w, h, 0));
    EXPECT_EQ(out.Contents(), Bytes(out.size(), 0xA5));
  }
}

TEST(ChromaTransforms, ThreadCountNeverChangesBytes) {
  // Each half has 23 rows, an odd number that cannot be shared out evenly among two or more
  // workers.
  const std::uint32_t w = 62, h = 46;
  const Bytes mosaic = RandomBytes(w * h, 77);
  for (const ModeCase& m : kModes) {
    for (std::uint32_t code : {BGR24, MONO16}) {
      // The single-worker result is the yardstick. Since one worker and a team take different
      // arrangements of the drivers, the comparison covers that switch as well as the splitting of
      // rows.
      Bytes one(w * h * BytesPerPixel(code));
      {
        ScopedThreads t(1);
        ASSERT_EQ(m.transform(one.data(), mosaic.data(), w, h, code, 1), OSL_ERR_SUCCESS);
      }
      for (int n : ostrel::test::kTeamSizes) {
        ScopedThreads t(n);
        Bytes many(one.size());
        ASSERT_EQ(m.transform(many.data(), mosaic.data(), w, h, code, 1), OSL_ERR_SUCCESS);
        EXPECT_EQ(many, one) << m.name << " code " << code << " threads " << n;
      }
    }
  }
}

// The bottom half is filtered as an image of its own: changing the top rows
// of the source leaves the bottom rows of the output as they were.
TEST(ChromaTransforms, BottomHalfNeverReadsTheTopHalf) {
  ScopedThreads team(kFixtureTeam);
  // Halves of two and four rows.
  for (std::uint32_t h : {4u, 8u}) {
    const std::uint32_t w = 10;
    const Bytes a = RandomBytes(w * h, 1);
    Bytes b = a;
    const Bytes noise = RandomBytes(w * h / 2, 2);
    // Overwrites exactly the first h / 2 rows. With w = 10 and h = 4 that is 20 bytes, rows 0 and
    // 1, and rows 2 and 3 stay equal in both sources.
    std::copy(noise.begin(), noise.end(), b.begin());
    for (const ModeCase& m : kModes) {
      Bytes outA(w * h * 3), outB(w * h * 3);
      ASSERT_EQ(m.transform(outA.data(), a.data(), w, h, BGR24, 0), OSL_ERR_SUCCESS);
      ASSERT_EQ(m.transform(outB.data(), b.data(), w, h, BGR24, 0), OSL_ERR_SUCCESS);
      // Byte offset of the first output row of the bottom half: 10 * 2 * 3 = 60 of 120 bytes for
      // height 4. Only the bytes from there on are compared, as the top half is expected to
      // differ.
      const std::size_t bottom = std::size_t{w} * (h / 2) * 3;
      EXPECT_EQ(Bytes(outA.begin() + bottom, outA.end()), Bytes(outB.begin() + bottom, outB.end()))
          << m.name << " height " << h;
    }
  }
}

// The BGR24 drivers of the bare-buffer exports keep the Y,Cb,Cr image in
// the destination and write the bytes of the per-source-format drivers.
TEST(ChromaDrivers, DirectBgr24MatchesTheScratchDriver) {
  ScopedThreads team(kFixtureTeam);
  struct Pair {
    ostrel::bayer::Raw8ChromaDriver direct, plain;
  };
  const Pair pairs[] = {
      {ostrel::bayer::DemosaicIntYuv422Raw8ToBgr24_Direct, ostrel::bayer::DemosaicIntYuv422Raw8ToBgr24},
      {ostrel::bayer::DemosaicIntLcaaRaw8ToBgr24_Direct, ostrel::bayer::DemosaicIntLcaaRaw8ToBgr24},
      {ostrel::bayer::DemosaicIntLcaavRaw8ToBgr24_Direct, ostrel::bayer::DemosaicIntLcaavRaw8ToBgr24},
  };
  const std::uint32_t sizes[][2] = {{2, 2}, {16, 2}, {6, 4}, {14, 12}, {40, 6}};
  for (const auto& s : sizes) {
    const Bytes mosaic = RandomBytes(s[0] * s[1], 9);
    for (const Pair& p : pairs) {
      GuardedBuffer direct(s[0] * s[1] * 3), plain(s[0] * s[1] * 3);
      // The drivers are called without the public entry point, so 3 is passed to them directly,
      // and success is a bool.
      ASSERT_TRUE(p.direct(direct.data(), mosaic.data(), s[0], s[1], 3));
      ASSERT_TRUE(p.plain(plain.data(), mosaic.data(), s[0], s[1], 3));
      EXPECT_EQ(direct.Contents(), plain.Contents()) << s[0] << "x" << s[1];
      // The destination also serves as working space here, so intermediate writes must stay within
      // its w * h * 3 bytes, not just the final pixels.
      EXPECT_TRUE(direct.GuardsIntact());
    }
  }
}

// The drivers work through each half in blocks of rows; every block size,
// down to single rows, gives the bytes of the whole-image reference.
TEST(ChromaDrivers, EveryBlockSizeWritesTheSameBytes) {
  using ostrel::bayer::ChromaWindow;
  using ostrel::bayer::DemosaicIntRaw8InBlocks;
  // The drivers' own outputs (rows straight into the destination where
  // the processor allows) and plain pair outputs (rows through the pairs).
  using ostrel::bayer::ConvertUyvyTo;
  using Bgr24 = ostrel::bayer::Yuv422RowOutput<ostrel::convert::Bgr24Out, ostrel::bayer::Bgr24Out>;
  using Rgba32 = ostrel::bayer::PairOutput<&ConvertUyvyTo<ostrel::convert::Rgba32Out>, 4>;
  struct Window {
    Mode mode;
    bool (*bgr24)(std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t,
                  std::uint32_t, std::uint32_t) noexcept;
    bool (*rgba32)(std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t,
                   std::uint32_t, std::uint32_t) noexcept;
  };
  const Window windows[] = {
      {Mode::kYuv422, &DemosaicIntRaw8InBlocks<ChromaWindow::kPairs, Bgr24>,
       &DemosaicIntRaw8InBlocks<ChromaWindow::kPairs, Rgba32>},
      {Mode::kLcaa, &DemosaicIntRaw8InBlocks<ChromaWindow::kLcaa, Bgr24>,
       &DemosaicIntRaw8InBlocks<ChromaWindow::kLcaa, Rgba32>},
      {Mode::kLcaav, &DemosaicIntRaw8InBlocks<ChromaWindow::kLcaav, Bgr24>,
       &DemosaicIntRaw8InBlocks<ChromaWindow::kLcaav, Rgba32>},
  };
  const std::uint32_t sizes[][2] = {{6, 2}, {4, 4}, {2, 12}, {8, 10}, {10, 14}, {40, 22}, {70, 12}};
  // Each block a task of its own on a small team (every run starts afresh),
  // and the pool's own split, where these small frames run as one run of
  // blocks whose rows carry from block to block.
  for (bool split : {true, false}) {
  std::unique_ptr<ScopedThreads> team;
  if (split) team = std::make_unique<ScopedThreads>(kFixtureTeam);
  for (const auto& s : sizes) {
    const std::uint32_t w = s[0], h = s[1];
    const Bytes mosaic = RandomBytes(std::size_t{w} * h, w + 7 * h);
    for (const Window& win : windows) {
      for (std::uint32_t code : {0u, 1u, 2u, 3u}) {
        for (std::uint32_t blockRows = 1; blockRows <= 6; ++blockRows) {
          GuardedBuffer bgr(std::size_t{w} * h * 3), rgba(std::size_t{w} * h * 4);
          ASSERT_TRUE(win.bgr24(bgr.data(), mosaic.data(), w, h, code, blockRows));
          ASSERT_TRUE(win.rgba32(rgba.data(), mosaic.data(), w, h, code, blockRows));
          EXPECT_EQ(bgr.Contents(),
                    ReferenceTransform(win.mode, BGR24, mosaic, w, h, code, Bytes(bgr.size(), 0xA5)))
              << w << "x" << h << " code " << code << " blocks of " << blockRows;
          EXPECT_EQ(rgba.Contents(), ReferenceTransform(win.mode, RGBA32, mosaic, w, h, code,
                                                        Bytes(rgba.size(), 0xA5)));
          EXPECT_TRUE(bgr.GuardsIntact());
          EXPECT_TRUE(rgba.GuardsIntact());
        }
      }
    }
  }
  }
}

// The rows written straight into the destination (16-pair blocks through
// the fixed-point decode, the pairs at the ends of the half through the
// converter's policies), the rows through the pair buffer and the block
// converter, and the engine's stage-1 paths, against the reference: widths
// with blocks and tails of every kind, every mode, output code and
// pattern, one worker and a team, the source ending at an inaccessible page.
TEST(ChromaDrivers, EveryRowPathMatchesTheReference) {
  using ostrel::platform::Isa;
  struct Path {
    const char* name;
    bool pixelRows;
    Isa widest;
  };
  const Path paths[] = {{"pixel rows", true, Isa::kAvx2},
                        {"pair rows", false, Isa::kAvx2},
                        {"SSSE3 pair rows", false, Isa::kSsse3},
                        {"scalar pair rows", false, Isa::kBaseline}};
  const std::uint32_t sizes[][2] = {{34, 2}, {36, 4}, {40, 6}, {64, 4}, {66, 10},
                                    {98, 6}, {130, 8}, {36, 2}, {200, 4}};
  for (int team : {1, 4}) {
    ScopedThreads threads(team);
    for (const auto& s : sizes) {
      const std::uint32_t w = s[0], h = s[1];
      const Bytes mosaic = RandomBytes(std::size_t{w} * h, w * 17u + h + 1000u * team);
      const ostrel::test::EndGuardedSource source(mosaic);
      for (const ModeCase& m : kModes) {
        for (std::uint32_t code : kCodes) {
          for (const PatternCase& p : kPatterns) {
            const Bytes want = ReferenceTransform(m.mode, code, mosaic, w, h, p.kernel,
                                                  Bytes(std::size_t{w} * h * BytesPerPixel(code), 0xA5));
            for (const Path& path : paths) {
              GuardedBuffer out(want.size());
              OslErrorCode status;
              {
                const ostrel::test::ScopedIsa cap(path.widest);
                ostrel::bayer::chromaPixelRowsAllowed = path.pixelRows;
                status = m.transform(out.data(), source.data(), w, h, code, p.descriptor);
                ostrel::bayer::chromaPixelRowsAllowed = true;
              }
              ASSERT_EQ(status, OSL_ERR_SUCCESS);
              EXPECT_EQ(out.Contents(), want) << m.name << " " << path.name << " " << w << "x" << h
                                              << " code " << code << " pattern " << p.descriptor
                                              << " team " << team;
              EXPECT_TRUE(out.GuardsIntact());
            }
          }
        }
      }
    }
  }
}

TEST(ChromaOutputStage, UyvyToMono16WorkedValues) {
  using ostrel::bayer::ConvertUyvyToMono16;
  using ostrel::bayer::ConvertUyvyToMono16Rec709;
  // Neutral chroma: the words are the luma bytes, zero-extended.
  const Bytes grey = {128, 200, 128, 50};
  for (auto convert : {&ConvertUyvyToMono16, &ConvertUyvyToMono16Rec709}) {
    GuardedBuffer out(4);
    EXPECT_TRUE(convert(out.data(), grey.data(), 2));
    EXPECT_EQ(out.Contents(), (Bytes{0xC8, 0x00, 0x32, 0x00}));
  }
  // Clamping, not wrapping: Y0 = 255 with V = 255 gives R = 255 (255 + 178),
  // G = 165, B = 255; Y1 = 0 gives R = 178, G = 0 (0 - 90), B = 0.
  const Bytes clamped = {128, 255, 255, 0};
  {
    GuardedBuffer out(4);
    EXPECT_TRUE(ConvertUyvyToMono16(out.data(), clamped.data(), 2));
    EXPECT_EQ(out.Contents(), (Bytes{202, 0, 53, 0}));
    // Reuses the buffer, as two pixels overwrite all four bytes. Rec. 709 gives red less weight,
    // so the second pixel, pure red 178, drops from 53 to 38.
    EXPECT_TRUE(ConvertUyvyToMono16Rec709(out.data(), clamped.data(), 2));
    EXPECT_EQ(out.Contents(), (Bytes{190, 0, 38, 0}));
  }
  // Coloured pairs go through the clamped decode, then the luma of each
  // standard; the two pixels share U and V but keep their own Y.
  const Bytes pairs = RandomBytes(4 * 37, 3);
  for (int rec709 = 0; rec709 < 2; ++rec709) {
    GuardedBuffer out(2 * 74);
    EXPECT_TRUE((rec709 ? ConvertUyvyToMono16Rec709 : ConvertUyvyToMono16)(out.data(), pairs.data(), 74));
    Bytes expected(2 * 74);
    for (std::size_t i = 0; i < 74; ++i) {
      // Pixel i lies in group i / 2, and its own luma is at byte 1 or 3. For i = 5 that is the
      // group at byte 8 and its g[3], with U from g[0] and V from g[2].
      const std::uint8_t* g = &pairs[4 * (i / 2)];
      PutOutputPixel(rec709 ? 8 : 7, &expected[2 * i], DecodeYuv(g[1 + 2 * (i & 1)], g[0], g[2]));
    }
    EXPECT_EQ(out.Contents(), expected);
  }
  // Counts 0 and 1 convert nothing; an odd count leaves the last pixel alone.
  for (std::size_t count : {0u, 1u, 3u}) {
    GuardedBuffer out(2 * count);
    EXPECT_TRUE(ConvertUyvyToMono16(out.data(), pairs.data(), count));
    // Starts at the first byte after the last whole pair. Count 3 converts one pair, so bytes 4
    // and 5 must keep the fill; count 1 keeps both its bytes, and count 0 has nothing to check
    // except the guards.
    for (std::size_t i = (count / 2) * 4; i < 2 * count; ++i) EXPECT_EQ(out[i], 0xA5);
    EXPECT_TRUE(out.GuardsIntact());
  }
}

}  // namespace
