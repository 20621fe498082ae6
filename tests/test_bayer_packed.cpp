// 2x2 kernels of the packed Bayer sources and the word outputs, against a
// reference written from the value rules; worked values; the transforms'
// support matrices and statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "bayer/demosaic2x2.h"
#include "bayer/demosaic2x2_kernels.h"
#include "bayer/demosaic2x2_packed_kernels.h"
#include "pixel/packed_readers.h"
#include "ostrel/legacy_transform.h"
#include "ostrel/transform_bayer.h"
#include "platform/cpu.h"
#include "support/any_parity_bayer_sizes.h"
#include "support/end_guarded_source.h"
#include "support/engine_paths.h"
#include "support/guarded_buffer.h"
#include "support/isa.h"
#include "support/packed_streams.h"
#include "support/threads.h"

// GCC 12 reports an impossible memset bound when GuardedBuffer is inlined
// into loops over sizes; the sizes here are tiny.
#pragma GCC diagnostic ignored "-Wstringop-overflow"

namespace {

using ostrel::test::GuardedBuffer;
using ostrel::test::ScopedThreads;
namespace b = ostrel::bayer;

// kRaw12Top and kRaw12 share one byte packing and differ in the value rule: the first drops the
// low four bits of a sample before any averaging, the second keeps all twelve.
enum class Family {
  kRaw12Top,  // 12Packed read as top bytes (8-bit outputs)
  kRaw12,     // 12Packed at 16-bit scale
  kRaw12p,
  kRaw10p,
  kRaw16,
};

// Both 12Packed families and 12p fall to the default. A new family of another depth needs its own
// case, or its samples are made and scaled as 12-bit ones.
unsigned DepthOf(Family f) {
  switch (f) {
    case Family::kRaw10p: return 10;
    case Family::kRaw16: return 16;
    default: return 12;
  }
}

// Samples are plain numbers at the source depth, one per pixel in row order with no padding
// between rows, so a 10p or 12p row can begin inside a byte.
std::vector<std::uint8_t> Pack(Family f, const std::vector<std::uint32_t>& samples) {
  switch (f) {
    case Family::kRaw12Top:
    case Family::kRaw12: return ostrel::test::Pack12Packed(samples);
    case Family::kRaw12p: return ostrel::test::PackBitStream(samples, 12);
    case Family::kRaw10p: return ostrel::test::PackBitStream(samples, 10);
    case Family::kRaw16: return ostrel::test::PackWordsLe(samples);
  }
  // Reached only by a value outside the enumerators; each named family returns above.
  return {};
}

// Gives channel order and luma weights only. The width of a channel is wordBytes in Case, so kBgr
// serves 24-bit and 48-bit pixels alike.
enum class Kind { kMono601, kMono709, kBgr, kRgb, kBgra, kRgba };

// Output: kind, bytes per channel word (1 or 2), the final shift applied
// after a 16-bit-scale computation (8 for 8-bit outputs of 16-bit-scale
// sources), and for mono words whether the luma is cut by >> 8 first.
struct Case {
  // This is a lookup key as well as a label: Find compares it, and other tests build it from a
  // prefix and a suffix, such as Raw10p + To + Mono8. A renamed row breaks those lookups.
  const char* name;
  b::Demosaic2x2Kernel kernel;
  Family family;
  Kind kind;
  unsigned wordBytes;  // 1: 8-bit channels, 2: 16-bit words
  // Brings the 16-bit scale down to the output depth: 8 for bytes, 6 for 10-bit words, 4 for
  // 12-bit words, 0 for full words. The top-byte rows also have 0, because their samples are bytes
  // from the start.
  unsigned shift;      // final right shift of the 16-bit-scale value
};

// Mono has one channel, the three-colour kinds three, and the rest four. Reference and the
// fourth-channel test use the 4 to find pixels with a channel no kernel computes.
unsigned Channels(Kind k) {
  return k == Kind::kMono601 || k == Kind::kMono709 ? 1 : (k == Kind::kBgr || k == Kind::kRgb ? 3 : 4);
}

// Each row must describe its kernel fully, since Reference knows nothing but these fields: a wrong
// family, kind, word size or shift makes a correct kernel fail.
const Case kCases[] = {
    {"Raw12ToMono8", b::Demosaic2x2Raw12ToMono8, Family::kRaw12Top, Kind::kMono601, 1, 0},
    {"Raw12ToMono8Rec709", b::Demosaic2x2Raw12ToMono8Rec709, Family::kRaw12Top, Kind::kMono709, 1, 0},
    {"Raw12ToBgr24", b::Demosaic2x2Raw12ToBgr24, Family::kRaw12Top, Kind::kBgr, 1, 0},
    {"Raw12ToRgb24", b::Demosaic2x2Raw12ToRgb24, Family::kRaw12Top, Kind::kRgb, 1, 0},
    {"Raw12ToBgra32", b::Demosaic2x2Raw12ToBgra32, Family::kRaw12Top, Kind::kBgra, 1, 0},
    {"Raw12ToRgba32", b::Demosaic2x2Raw12ToRgba32, Family::kRaw12Top, Kind::kRgba, 1, 0},
    {"Raw10pToMono8", b::Demosaic2x2Raw10pToMono8, Family::kRaw10p, Kind::kMono601, 1, 8},
    {"Raw10pToMono8Rec709", b::Demosaic2x2Raw10pToMono8Rec709, Family::kRaw10p, Kind::kMono709, 1, 8},
    {"Raw10pToBgr24", b::Demosaic2x2Raw10pToBgr24, Family::kRaw10p, Kind::kBgr, 1, 8},
    {"Raw10pToRgb24", b::Demosaic2x2Raw10pToRgb24, Family::kRaw10p, Kind::kRgb, 1, 8},
    {"Raw10pToBgra32", b::Demosaic2x2Raw10pToBgra32, Family::kRaw10p, Kind::kBgra, 1, 8},
    {"Raw10pToRgba32", b::Demosaic2x2Raw10pToRgba32, Family::kRaw10p, Kind::kRgba, 1, 8},
    {"Raw10pToMono16", b::Demosaic2x2Raw10pToMono16, Family::kRaw10p, Kind::kMono601, 2, 0},
    {"Raw10pToMono16Rec709", b::Demosaic2x2Raw10pToMono16Rec709, Family::kRaw10p, Kind::kMono709, 2, 0},
    {"Raw12pToMono8", b::Demosaic2x2Raw12pToMono8, Family::kRaw12p, Kind::kMono601, 1, 8},
    {"Raw12pToMono8Rec709", b::Demosaic2x2Raw12pToMono8Rec709, Family::kRaw12p, Kind::kMono709, 1, 8},
    {"Raw12pToBgr24", b::Demosaic2x2Raw12pToBgr24, Family::kRaw12p, Kind::kBgr, 1, 8},
    {"Raw12pToRgb24", b::Demosaic2x2Raw12pToRgb24, Family::kRaw12p, Kind::kRgb, 1, 8},
    {"Raw12pToBgra32", b::Demosaic2x2Raw12pToBgra32, Family::kRaw12p, Kind::kBgra, 1, 8},
    {"Raw12pToRgba32", b::Demosaic2x2Raw12pToRgba32, Family::kRaw12p, Kind::kRgba, 1, 8},
    {"Raw12pToMono16", b::Demosaic2x2Raw12pToMono16, Family::kRaw12p, Kind::kMono601, 2, 0},
    {"Raw12pToMono16Rec709", b::Demosaic2x2Raw12pToMono16Rec709, Family::kRaw12p, Kind::kMono709, 2, 0},
    {"Raw16ToMono16_Le", b::Demosaic2x2Raw16ToMono16_Le, Family::kRaw16, Kind::kMono601, 2, 0},
    {"Raw16ToMono16Rec709_Le", b::Demosaic2x2Raw16ToMono16Rec709_Le, Family::kRaw16, Kind::kMono709, 2, 0},
    {"Raw16ToBgr48_Le", b::Demosaic2x2Raw16ToBgr48_Le, Family::kRaw16, Kind::kBgr, 2, 0},
    {"Raw16ToRgb48_Le", b::Demosaic2x2Raw16ToRgb48_Le, Family::kRaw16, Kind::kRgb, 2, 0},
    {"Raw16ToBgra16_Le", b::Demosaic2x2Raw16ToBgra16_Le, Family::kRaw16, Kind::kBgra, 2, 0},
    {"Raw16ToRgba16_Le", b::Demosaic2x2Raw16ToRgba16_Le, Family::kRaw16, Kind::kRgba, 2, 0},
    {"Raw12ToMono12Rec601", b::Demosaic2x2Raw12ToMono12Rec601, Family::kRaw12, Kind::kMono601, 2, 4},
    {"Raw12ToMono12Rec709", b::Demosaic2x2Raw12ToMono12Rec709, Family::kRaw12, Kind::kMono709, 2, 4},
    {"Raw12ToBgr12", b::Demosaic2x2Raw12ToBgr12, Family::kRaw12, Kind::kBgr, 2, 4},
    {"Raw12ToRgb12", b::Demosaic2x2Raw12ToRgb12, Family::kRaw12, Kind::kRgb, 2, 4},
    {"Raw12ToBgra12", b::Demosaic2x2Raw12ToBgra12, Family::kRaw12, Kind::kBgra, 2, 4},
    {"Raw12ToRgba12", b::Demosaic2x2Raw12ToRgba12, Family::kRaw12, Kind::kRgba, 2, 4},
    {"Raw12pToMono12Rec601", b::Demosaic2x2Raw12pToMono12Rec601, Family::kRaw12p, Kind::kMono601, 2, 4},
    {"Raw12pToMono12Rec709", b::Demosaic2x2Raw12pToMono12Rec709, Family::kRaw12p, Kind::kMono709, 2, 4},
    {"Raw12pToBgr12", b::Demosaic2x2Raw12pToBgr12, Family::kRaw12p, Kind::kBgr, 2, 4},
    {"Raw12pToRgb12", b::Demosaic2x2Raw12pToRgb12, Family::kRaw12p, Kind::kRgb, 2, 4},
    {"Raw12pToBgra12", b::Demosaic2x2Raw12pToBgra12, Family::kRaw12p, Kind::kBgra, 2, 4},
    {"Raw12pToRgba12", b::Demosaic2x2Raw12pToRgba12, Family::kRaw12p, Kind::kRgba, 2, 4},
    {"Raw10pToMono10Rec601", b::Demosaic2x2Raw10pToMono10Rec601, Family::kRaw10p, Kind::kMono601, 2, 6},
    {"Raw10pToMono10Rec709", b::Demosaic2x2Raw10pToMono10Rec709, Family::kRaw10p, Kind::kMono709, 2, 6},
    {"Raw10pToBgr10", b::Demosaic2x2Raw10pToBgr10, Family::kRaw10p, Kind::kBgr, 2, 6},
    {"Raw10pToRgb10", b::Demosaic2x2Raw10pToRgb10, Family::kRaw10p, Kind::kRgb, 2, 6},
    {"Raw10pToBgra10", b::Demosaic2x2Raw10pToBgra10, Family::kRaw10p, Kind::kBgra, 2, 6},
    {"Raw10pToRgba10", b::Demosaic2x2Raw10pToRgba10, Family::kRaw10p, Kind::kRgba, 2, 6},
};

// Ranges from 1 for Mono8 to 8 for four 16-bit channels, which is why the transform tests size
// their buffers with a factor of 8.
std::size_t BytesPerPixel(const Case& c) { return Channels(c.kind) * c.wordBytes; }

// Expected destination from plain sample values (at the source depth),
// written from the value rules, given the destination's prior bytes.
std::vector<std::uint8_t> Reference(const Case& c, const std::vector<std::uint32_t>& v, std::size_t w,
                                    std::size_t h, std::uint32_t code, std::vector<std::uint8_t> dst) {
  const unsigned depth = DepthOf(c.family);
  const std::size_t bpp = BytesPerPixel(c);
  const bool top = c.family == Family::kRaw12Top;
  // The scaling comes before any mean, and that decides the result. Greens 0x01F and 0x001 become
  // 1 and 0 as top bytes, with mean 0; at 16-bit scale they become 0x1F0 and 0x010, with mean
  // 0x100, which the shift by 8 turns into 1.
  auto value = [&](std::size_t x, std::size_t y) -> std::uint64_t {
    const std::uint32_t s = v[y * w + x];
    return top ? (s >> 4) : (std::uint64_t{s} << (16 - depth));  // top byte, or 16-bit scale
  };
  // Words are stored low byte first whatever the host's byte order. The channel counts words, not
  // bytes, so channel 2 of a word pixel starts at byte 4.
  auto put = [&](std::uint8_t* p, unsigned channel, std::uint64_t word) {
    if (c.wordBytes == 1) {
      p[channel] = static_cast<std::uint8_t>(word);
    } else {
      p[2 * channel] = static_cast<std::uint8_t>(word);
      p[2 * channel + 1] = static_cast<std::uint8_t>(word >> 8);
    }
  };
  // Bit 0 of the code is the column parity of red and bit 1 its row parity. Masking them makes the
  // all-ones code behave as 3.
  const unsigned c0 = code & 1, r0 = (code >> 1) & 1;
  // Pixel (x, y) is computed from the 2x2 window that has it at its upper left, so the last row
  // and column have no window and are filled by copies. Both sizes must be at least 2.
  for (std::size_t y = 0; y + 1 < h; ++y) {
    for (std::size_t x = 0; x + 1 < w; ++x) {
      // Offsets of the red sample inside the window. For code 0 at pixel (1, 0) they are 1 and 0:
      // red comes from (2, 0), blue from (1, 1), and the greens from (1, 0) and (2, 1).
      const std::size_t cr = (x + c0) & 1, rr = (y + r0) & 1;
      const std::uint64_t R = value(x + cr, y + rr);
      const std::uint64_t B = value(x + 1 - cr, y + 1 - rr);
      // The mean of the two greens is cut down. Each window holds two green samples on a diagonal,
      // whatever its phase.
      const std::uint64_t G = (value(x + 1 - cr, y + rr) + value(x + cr, y + 1 - rr)) / 2;
      std::uint8_t* p = dst.data() + (y * w + x) * bpp;
      // Mono: the weighted sum divided by 256 at the source's scale, then
      // the final shift (for 8-bit from 16-bit scale: by 8 more).
      const std::uint64_t y601 = (77 * R + 150 * G + 29 * B) / 256;
      // The 128 rounds the division by 256 only; the later shift still cuts. A lone red of 4095 at
      // 12 bits is 65520, gives 13821 here and 13821 >> 4 = 863.
      const std::uint64_t y709 = (54 * R + 184 * G + 18 * B + 128) / 256;
      const unsigned s = c.shift;
      switch (c.kind) {
        case Kind::kMono601: put(p, 0, y601 >> s); break;
        case Kind::kMono709: put(p, 0, y709 >> s); break;
        // The fourth channel is not written, so computed pixels keep the bytes the destination had
        // there.
        case Kind::kBgr: case Kind::kBgra: put(p, 0, B >> s), put(p, 1, G >> s), put(p, 2, R >> s); break;
        case Kind::kRgb: case Kind::kRgba: put(p, 0, R >> s), put(p, 1, G >> s), put(p, 2, B >> s); break;
      }
    }
    std::uint8_t* row = dst.data() + y * w * bpp;
    if (top) {
      // The last pixel is computed like its neighbour: colour bytes only.
      for (std::size_t i = 0; i < bpp; ++i) {
        // Byte 3 of a four-channel pixel is skipped, so the last column keeps its own prior fourth
        // byte. The index can be a plain byte count because these outputs have one byte per
        // channel.
        if (!(Channels(c.kind) == 4 && i == 3)) row[(w - 1) * bpp + i] = row[(w - 2) * bpp + i];
      }
    } else {
      // Here the whole pixel is copied, so the last column's fourth channel becomes its left
      // neighbour's.
      std::copy(row + (w - 2) * bpp, row + (w - 1) * bpp, row + (w - 1) * bpp);
    }
  }
  // Runs after the loop because the source row must already have its last column filled. The copy
  // includes fourth channels for every family.
  std::copy(dst.begin() + (h - 2) * w * bpp, dst.begin() + (h - 1) * w * bpp, dst.begin() + (h - 1) * w * bpp);
  return dst;
}

// Takes the top bits of each 32-bit draw, so values cover 0 to 2^depth - 1. The depth must be 1 to
// 32, as a depth of 0 would shift by the full word width.
std::vector<std::uint32_t> RandomSamples(std::size_t n, unsigned depth, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint32_t> v(n);
  for (auto& s : v) s = rng() >> (32 - depth);
  return v;
}

// The index counts words from the start of the buffer, low byte first, matching how Reference
// stores them.
std::uint32_t Word(const GuardedBuffer& d, std::size_t i) { return d[2 * i] | (d[2 * i + 1] << 8); }

// An unknown name records a failure and still returns a valid row, so callers can use the
// reference without a check; the test is then already marked as failed.
const Case& Find(const std::string& name) {
  for (const Case& c : kCases) {
    if (name == c.name) return c;
  }
  ADD_FAILURE() << "no case " << name;
  return kCases[0];
}

TEST(Demosaic2x2Packed, EveryKernelMatchesTheReference) {
  ScopedThreads team(2);
  // Widths are all even here, with some odd heights, because a window needs only the next row. Odd
  // widths come in the vector test and the older family's test.
  const std::vector<std::pair<std::size_t, std::size_t>> sizes = {{2, 2}, {2, 6}, {4, 4}, {6, 4}, {10, 6}, {18, 5}, {20, 3}, {36, 4}, {70, 3}};
  for (const Case& c : kCases) {
    for (const auto& [w, h] : sizes) {
      for (std::uint32_t code = 0; code < 4; ++code) {
        const auto samples = RandomSamples(w * h, DepthOf(c.family), static_cast<unsigned>(w * 97 + h + code));
        auto src = Pack(c.family, samples);
        src.shrink_to_fit();  // exact size: an over-read shows under ASan
        GuardedBuffer dst(w * h * BytesPerPixel(c));
        // Computed before the kernel call, as the reference has to start from the bytes the kernel
        // will find in fourth channels.
        const auto want = Reference(c, samples, w, h, code, dst.Contents());
        c.kernel(dst.data(), src.data(), static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h), code);
        ASSERT_EQ(dst.Contents(), want) << c.name << " " << w << "x" << h << " code " << code;
        ASSERT_TRUE(dst.GuardsIntact()) << c.name;
      }
    }
  }
}

TEST(Demosaic2x2Packed, AllOnesPatternActsAsCodeThree) {
  ScopedThreads team(2);
  for (const Case& c : kCases) {
    const auto samples = RandomSamples(6 * 4, DepthOf(c.family), 9);
    const auto src = Pack(c.family, samples);
    GuardedBuffer a(6 * 4 * BytesPerPixel(c)), z(6 * 4 * BytesPerPixel(c));
    c.kernel(a.data(), src.data(), 6, 4, 3);
    // Only the two low bits can select a phase, and both are set here, as in code 3. Equality for
    // four-channel kernels also relies on both buffers starting alike.
    c.kernel(z.data(), src.data(), 6, 4, 0xFFFFFFFFu);
    EXPECT_EQ(a.Contents(), z.Contents()) << c.name;
  }
}

// The row split is the engine's, so one kernel per family and kind of
// output stands for the rest.
TEST(Demosaic2x2Packed, SameBytesAtEveryTeamSize) {
  // At width 22 a 10p row takes 220 bits, or 27.5 bytes, so every second row starts in the middle
  // of a byte. A worker whose share begins at such a row must find its first sample by bit
  // position.
  const std::size_t w = 22, h = 18;
  // The six names cover all five families, with both a byte and a word output for 10p. Each must
  // be a name in kCases.
  for (const char* name : {"Raw12ToBgra32", "Raw10pToMono8", "Raw12pToMono16", "Raw16ToRgba16_Le",
                           "Raw12ToMono12Rec709", "Raw10pToBgr10"}) {
    const Case& c = Find(name);
    const auto src = Pack(c.family, RandomSamples(w * h, DepthOf(c.family), 5));
    GuardedBuffer one(w * h * BytesPerPixel(c));
    {
      // One thread gives the bytes that the larger teams must repeat; the setting ends with the
      // inner braces.
      ScopedThreads t(1);
      c.kernel(one.data(), src.data(), w, h, 1);
    }
    for (int n : ostrel::test::kTeamSizes) {
      ScopedThreads t(n);
      GuardedBuffer many(w * h * BytesPerPixel(c));
      c.kernel(many.data(), src.data(), w, h, 1);
      EXPECT_EQ(one.Contents(), many.Contents()) << c.name << " threads " << n;
    }
  }
}

// --- Worked values ------------------------------------------------------------

// A 4x4 code-0 (RGGB) mosaic from per-site values.
std::vector<std::uint32_t> Mosaic(std::uint32_t r, std::uint32_t g1, std::uint32_t g2, std::uint32_t bl) {
  // Any 2x2 window holds each of the four site values once, so the result at pixel (0, 0) can be
  // worked out by hand from r, g1, g2 and bl alone.
  std::vector<std::uint32_t> v(16);
  for (std::size_t y = 0; y < 4; ++y) {
    for (std::size_t x = 0; x < 4; ++x) v[y * 4 + x] = y % 2 == 0 ? (x % 2 == 0 ? r : g1) : (x % 2 == 0 ? g2 : bl);
  }
  return v;
}

// First channel word or byte of pixel (0, 0), for named kernels.
std::uint32_t FirstValue(const std::string& name, const std::vector<std::uint32_t>& samples, unsigned channel = 0) {
  // Always runs a 4x4 image with code 0, to match the layout Mosaic builds; samples in another
  // phase or size would give meaningless values.
  const Case& c = Find(name);
  const auto src = Pack(c.family, samples);
  GuardedBuffer dst(16 * BytesPerPixel(c));
  c.kernel(dst.data(), src.data(), 4, 4, 0);
  // The channel is a word index for word outputs and a byte index for byte outputs, so the same
  // number names the same channel in both.
  return c.wordBytes == 2 ? Word(dst, channel) : dst[channel];
}

TEST(Demosaic2x2Packed, WorkedValues) {
  ScopedThreads team(2);
  struct Worked {
    const char* kernel;
    // Given at the source's own depth, so full scale is 0x3FF, 0xFFF or 65535 depending on the
    // kernel.
    std::vector<std::uint32_t> samples;
    unsigned channel;
    std::uint32_t want;
  };
  // Greens 4095 and 4094 show the scale of the luma step. At 16-bit scale they are 65520 and
  // 65504, with mean 65512; 150 * 65512 / 256 = 38385, and >> 4 gives 2399. Worked directly on
  // 12-bit values it would be 150 * 4094 / 256 = 2398.
  const Worked table[] = {
      {"Raw10pToMono16", Mosaic(0x3FF, 0x3FF, 0x3FF, 0x3FF), 0, 0xFFC0},
      {"Raw10pToMono16Rec709", Mosaic(0x3FF, 0x3FF, 0x3FF, 0x3FF), 0, 0xFFC0},
      {"Raw10pToMono8", Mosaic(0x3FF, 0x3FF, 0x3FF, 0x3FF), 0, 0xFF},
      {"Raw10pToBgr24", Mosaic(0x3FF, 0x3FF, 0x3FF, 0x3FF), 1, 0xFF},
      {"Raw12pToMono16", Mosaic(0x800, 0x800, 0x800, 0x800), 0, 0x8000},
      {"Raw12pToMono8", Mosaic(0x800, 0x800, 0x800, 0x800), 0, 0x80},
      // Green of 0x01F and 0x001: truncate-then-average versus average-first.
      {"Raw12ToBgr24", Mosaic(0, 0x01F, 0x001, 0), 1, 0},
      {"Raw12pToBgr24", Mosaic(0, 0x01F, 0x001, 0), 1, 1},
      // Maximal red only.
      {"Raw12ToMono8", Mosaic(0xFFF, 0, 0, 0), 0, 76},
      {"Raw10pToMono8", Mosaic(0x3FF, 0, 0, 0), 0, 76},
      {"Raw12pToMono8", Mosaic(0xFFF, 0, 0, 0), 0, 76},
      {"Raw12pToBgr24", Mosaic(0xFFF, 0, 0, 0), 2, 0xFF},
      {"Raw16ToMono16Rec709_Le", Mosaic(65535, 0, 0, 0), 0, 13824},
      {"Raw16ToMono16_Le", Mosaic(65535, 0, 0, 0), 0, 19711},
      {"Raw16ToMono16_Le", Mosaic(65535, 65535, 65535, 65535), 0, 65535},
      {"Raw16ToMono16Rec709_Le", Mosaic(65535, 65535, 65535, 65535), 0, 65535},
      {"Raw16ToRgba16_Le", Mosaic(65535, 65535, 65535, 65535), 1, 65535},
      // Luma at 16-bit scale, then shifted.
      {"Raw12ToMono12Rec601", Mosaic(0, 4095, 4094, 0), 0, 2399},
      {"Raw12pToMono12Rec601", Mosaic(0, 4095, 4094, 0), 0, 2399},
      {"Raw12ToBgr12", Mosaic(0, 4095, 4094, 0), 1, 4094},
      {"Raw12ToMono12Rec709", Mosaic(4095, 0, 0, 0), 0, 863},
      {"Raw12pToMono12Rec709", Mosaic(4095, 0, 0, 0), 0, 863},
      {"Raw10pToMono10Rec709", Mosaic(1023, 0, 0, 0), 0, 215},
      {"Raw10pToMono10Rec601", Mosaic(0, 1023, 1022, 0), 0, 599},
      {"Raw12ToMono12Rec709", Mosaic(4095, 4095, 4095, 4095), 0, 4095},
      {"Raw12pToRgba12", Mosaic(4095, 4095, 4095, 4095), 2, 4095},
      {"Raw10pToMono10Rec601", Mosaic(1023, 1023, 1023, 1023), 0, 1023},
      {"Raw10pToBgra10", Mosaic(1023, 1023, 1023, 1023), 0, 1023},
  };
  for (const Worked& t : table) {
    EXPECT_EQ(FirstValue(t.kernel, t.samples, t.channel), t.want) << t.kernel;
  }
}

TEST(Demosaic2x2Packed, TwelvePackedEightBitOutputsIgnoreTheNibbleByte) {
  ScopedThreads team(2);
  const auto samples = RandomSamples(8 * 4, 12, 31);
  auto src = ostrel::test::Pack12Packed(samples);
  auto changed = src;
  // In 12Packed three bytes hold two samples, and the middle one carries both low nibbles.
  // Inverting bytes 1, 4, 7 and so on changes every sample but leaves all top bytes alone.
  for (std::size_t i = 1; i < changed.size(); i += 3) changed[i] = static_cast<std::uint8_t>(~changed[i]);
  for (const Case& c : kCases) {
    // Kernels that work at 16-bit scale use the low nibbles, so the claim does not hold for
    // kRaw12.
    if (c.family != Family::kRaw12Top) continue;
    GuardedBuffer a(8 * 4 * BytesPerPixel(c)), z(8 * 4 * BytesPerPixel(c));
    c.kernel(a.data(), src.data(), 8, 4, 2);
    c.kernel(z.data(), changed.data(), 8, 4, 2);
    EXPECT_EQ(a.Contents(), z.Contents()) << c.name;
  }
}

TEST(Demosaic2x2Packed, FourthChannelRules) {
  ScopedThreads team(2);
  // 12Packed: fourth byte kept in every column of rows 0..h-2; 10p/12p and
  // word outputs: kept in columns 0..w-2, column w-1 gets column w-2's.
  for (const Case& c : kCases) {
    if (Channels(c.kind) != 4) continue;
    const std::size_t w = 6, h = 4, bpp = BytesPerPixel(c), word = c.wordBytes;
    const auto src = Pack(c.family, RandomSamples(w * h, DepthOf(c.family), 41));
    GuardedBuffer dst(w * h * bpp);
    // Steps of 7 give no repeat within 256 bytes, and the largest buffer here is 6 * 4 * 8 = 192,
    // so every byte is unique and a fourth channel from the wrong pixel is seen.
    for (std::size_t i = 0; i < dst.size(); ++i) dst.data()[i] = static_cast<std::uint8_t>(i * 7);
    const auto before = dst.Contents();
    c.kernel(dst.data(), src.data(), w, h, 0);
    auto fourth = [&](const std::vector<std::uint8_t>& d, std::size_t x, std::size_t y) {
      // Skips the three computed channels and returns the whole fourth one, one byte or two, so
      // word outputs are checked in both halves.
      const std::size_t at = (y * w + x) * bpp + 3 * word;
      return std::vector<std::uint8_t>(d.begin() + at, d.begin() + at + word);
    };
    const auto after = dst.Contents();
    const bool keepsLast = c.family == Family::kRaw12Top;
    for (std::size_t y = 0; y + 1 < h; ++y) {
      for (std::size_t x = 0; x + 1 < w; ++x) EXPECT_EQ(fourth(after, x, y), fourth(before, x, y)) << c.name;
      // This is the one column where the families differ: the top-byte kernels compute the last
      // pixel and spare its fourth byte, the others copy the pixel before it whole.
      EXPECT_EQ(fourth(after, w - 1, y), fourth(before, keepsLast ? w - 1 : w - 2, y)) << c.name;
    }
    // Compared within the result, not with the prior bytes, because the last row is a copy of the
    // row above for every family.
    for (std::size_t x = 0; x < w; ++x) EXPECT_EQ(fourth(after, x, h - 1), fourth(after, x, h - 2)) << c.name;
  }
}

// --- Vector paths ---------------------------------------------------------------

// The vector paths of the packed kernels (the 16-bit lanes of 10p and 12p,
// the top bytes of 12Packed in 32- and 16-pixel blocks) write exactly what
// the per-pixel path writes: the kernels against themselves with the
// instruction set capped, on random frames read from a source that ends at
// a page no read may touch. Widths end mid-block in every way (10p widths of 2 mod 4
// start every other row mid-byte; the odd widths the older family passes to
// 10p and 12p start rows on every even bit); heights reach the stream's end
// from short and odd frames.

// The per-pixel path (the baseline instruction set) on the calling thread alone.
template <class Source, class Output, class Edge>
void PerPixelKernel(std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h,
                    std::uint32_t code) noexcept {
  // The cap is tied to this object and must be in place before the kernel call. The kernel run
  // next for comparison then chooses its path freely again.
  const ostrel::test::ScopedIsa baseline(ostrel::platform::Isa::kBaseline);
  b::Demosaic2x2<Source, Output, Edge, false>(d, s, w, h, code);
}
// The 16-pixel path (SSSE3 at the most).
template <class Source, class Output, class Edge>
void Vector16Kernel(std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h,
                    std::uint32_t code) noexcept {
  const ostrel::test::ScopedIsa ssse3(ostrel::platform::Isa::kSsse3);
  b::Demosaic2x2<Source, Output, Edge>(d, s, w, h, code);
}

// Pairs two ways to compute one output. The name finds the row in kCases that supplies the family
// and pixel size for the test's buffers.
struct VectorCase {
  std::string name;  // of the kernel in kCases
  b::Demosaic2x2Kernel fast;
  b::Demosaic2x2Kernel perPixel;
};

template <class Source, class Output, class Edge>
VectorCase Paths(const std::string& name, bool only16) {
  // On a processor with AVX2 the public kernel takes the wider blocks, so the 16-pixel path is
  // reached only through its capped wrapper. The template arguments must describe the kernel of
  // that name, since the per-pixel side is built from them.
  return {name, only16 ? &Vector16Kernel<Source, Output, Edge> : Find(name).kernel,
          &PerPixelKernel<Source, Output, Edge>};
}

// The family prefix plus each suffix must be a name in kCases, and the Edge argument must be the
// last-column rule of that family.
template <class Source, class Edge>
std::vector<VectorCase> EightBitOutputs(const std::string& family, bool only16 = false) {
  return {Paths<Source, b::Mono8Out<b::Rec601>, Edge>(family + "ToMono8", only16),
          Paths<Source, b::Mono8Out<b::Rec709>, Edge>(family + "ToMono8Rec709", only16),
          Paths<Source, b::Bgr24Out, Edge>(family + "ToBgr24", only16),
          Paths<Source, b::Rgb24Out, Edge>(family + "ToRgb24", only16),
          Paths<Source, b::Bgra32Out, Edge>(family + "ToBgra32", only16),
          Paths<Source, b::Rgba32Out, Edge>(family + "ToRgba32", only16)};
}

TEST(Demosaic2x2Packed, VectorPathsWriteThePerPixelBytes) {
  std::vector<VectorCase> cases;
  // 12Packed is listed twice, once with its public kernel and once capped to 16-pixel blocks. It
  // takes LastPairFromCell, which computes the last pixel, while 10p and 12p copy it.
  for (const auto& more : {EightBitOutputs<b::Packed12TopByteSource, b::LastPairFromCell>("Raw12"),
                           EightBitOutputs<b::Packed12TopByteSource, b::LastPairFromCell>("Raw12", true),
                           EightBitOutputs<b::Packed10pSource, b::CopyLastPixel>("Raw10p"),
                           EightBitOutputs<b::Packed12pSource, b::CopyLastPixel>("Raw12p")}) {
    cases.insert(cases.end(), more.begin(), more.end());
  }
  cases.push_back(Paths<b::Packed10pSource, b::Mono16Out<b::Rec601>, b::CopyLastPixel>("Raw10pToMono16", false));
  cases.push_back(Paths<b::Packed10pSource, b::Mono16Out<b::Rec709>, b::CopyLastPixel>("Raw10pToMono16Rec709", false));
  cases.push_back(Paths<b::Packed12pSource, b::Mono16Out<b::Rec601>, b::CopyLastPixel>("Raw12pToMono16", false));
  cases.push_back(Paths<b::Packed12pSource, b::Mono16Out<b::Rec709>, b::CopyLastPixel>("Raw12pToMono16Rec709", false));
  const std::vector<std::size_t> evenWidths = {2, 34, 36, 38, 62, 64, 66, 90, 98, 126, 130, 162, 194, 258, 514, 1002};
  std::vector<std::size_t> anyWidths = evenWidths;
  // The odd widths go only to 10p and 12p, which locate samples by bit position. The 12Packed
  // cases below stay on evenWidths, where a row is a whole number of three-byte pairs.
  anyWidths.insert(anyWidths.end(), {3, 35, 37, 39, 67, 99, 131, 1001});
  const std::size_t heights[] = {2, 3, 4, 7};
  const std::uint32_t codes[] = {0, 1, 2, 3, 0xFFFFFFFFu};
  for (const VectorCase& v : cases) {
    const Case& c = Find(v.name);
    // Counts frames within one case to step through the codes. Four heights against five codes
    // shift the code by one place from width to width, so a given height does not stay with one
    // code.
    std::size_t frame = 0;
    for (const std::size_t w : c.family == Family::kRaw12Top ? evenWidths : anyWidths) {
      for (const std::size_t h : heights) {
        // Every code comes round at every width over the heights and cases.
        const std::uint32_t code = codes[(frame++ + v.name.size()) % std::size(codes)];
        const auto samples = RandomSamples(w * h, DepthOf(c.family), static_cast<unsigned>(w * 31 + h));
        // The stream ends exactly at the unreadable page, so a vector load that runs past the last
        // sample faults even when its extra lanes are thrown away.
        const ostrel::test::EndGuardedSource src(Pack(c.family, samples));
        const auto width = static_cast<std::uint32_t>(w), height = static_cast<std::uint32_t>(h);
        GuardedBuffer want(w * h * BytesPerPixel(c));
        v.perPixel(want.data(), src.data(), width, height, code);
        // One worker and several on the largest frames, a team of three on the rest.
        const bool everyTeam = w >= 1001;
        // At most 7 rows means at most 6 computed ones, so a team of 7 has more workers than rows
        // and some get nothing to do.
        for (const int team : everyTeam ? std::vector<int>{1, 2, 3, 7} : std::vector<int>{3}) {
          ScopedThreads t(team);
          GuardedBuffer got(want.size());
          v.fast(got.data(), src.data(), width, height, code);
          ASSERT_TRUE(got.GuardsIntact()) << v.name;
          // The message tells the two 12Packed entries apart by comparing function pointers, since
          // they share a name.
          ASSERT_EQ(got.Contents(), want.Contents())
              << v.name << (v.fast == c.kernel ? " " : " (16-pixel blocks) ") << w << "x" << h
              << " code " << code << " threads " << team;
        }
      }
    }
  }
}

// The luma blocks weigh the sites in 32-bit sums: samples at full scale,
// zero and alternating between them reach the largest sums, the rounding
// and the clamp of the pack, in every column and row phase.
TEST(Demosaic2x2Packed, LumaBlocksAtExtremeSamples) {
  const std::vector<VectorCase> cases = {
      Paths<b::Packed10pSource, b::Mono8Out<b::Rec601>, b::CopyLastPixel>("Raw10pToMono8", false),
      Paths<b::Packed10pSource, b::Mono8Out<b::Rec709>, b::CopyLastPixel>("Raw10pToMono8Rec709", false),
      Paths<b::Packed10pSource, b::Mono16Out<b::Rec601>, b::CopyLastPixel>("Raw10pToMono16", false),
      Paths<b::Packed10pSource, b::Mono16Out<b::Rec709>, b::CopyLastPixel>("Raw10pToMono16Rec709", false),
      Paths<b::Packed12pSource, b::Mono8Out<b::Rec601>, b::CopyLastPixel>("Raw12pToMono8", false),
      Paths<b::Packed12pSource, b::Mono8Out<b::Rec709>, b::CopyLastPixel>("Raw12pToMono8Rec709", false),
      Paths<b::Packed12pSource, b::Mono16Out<b::Rec601>, b::CopyLastPixel>("Raw12pToMono16", false),
      Paths<b::Packed12pSource, b::Mono16Out<b::Rec709>, b::CopyLastPixel>("Raw12pToMono16Rec709", false)};
  const std::size_t w = 98, h = 5;
  for (const VectorCase& v : cases) {
    const Case& c = Find(v.name);
    // The largest sample of the source: 1023 for 10p and 4095 for 12p.
    const std::uint32_t full = (1u << DepthOf(c.family)) - 1u;
    // Every site full, none, then full on one of the four sites of a cell.
    for (int fill = 0; fill < 6; ++fill) {
      std::vector<std::uint32_t> samples(w * h);
      for (std::size_t i = 0; i < samples.size(); ++i) {
        // Numbers the four sites of a cell by row parity times 2 plus column parity. Sample 99 at
        // width 98 is row 1, column 1, so site 3.
        const std::size_t site = (i / w % 2) * 2 + i % w % 2;
        // Fill 0 is all full and fill 1 all zero; fills 2 to 5 put full scale on sites 0 to 3
        // alone.
        samples[i] = fill == 0 ? full : fill == 1 ? 0 : (site == static_cast<std::size_t>(fill - 2) ? full : 0);
      }
      const ostrel::test::EndGuardedSource src(Pack(c.family, samples));
      // The code decides what the lone full site is. Site 0 is red under code 0, blue under code 3
      // and green under 1 and 2, so each luma weight meets full scale by itself.
      for (const std::uint32_t code : {0u, 1u, 2u, 3u}) {
        GuardedBuffer want(w * h * BytesPerPixel(c)), got(want.size());
        v.perPixel(want.data(), src.data(), w, h, code);
        v.fast(got.data(), src.data(), w, h, code);
        ASSERT_TRUE(got.GuardsIntact()) << v.name;
        ASSERT_EQ(got.Contents(), want.Contents()) << v.name << " fill " << fill << " code " << code;
      }
    }
  }
}

// The vector paths really run on frames wide enough for them: 10p and 12p
// through 16-bit lanes, 12Packed in 32-pixel blocks (where the processor has
// AVX2; the 16-pixel blocks where it has SSSE3 only).
TEST(Demosaic2x2Packed, WideFramesTakeTheVectorPaths) {
  const std::uint32_t w = 258, h = 4;
  // Runs the kernel template with its output wrapped in a counter and returns how often each block
  // writer was used, in the order 16-pixel, 32-pixel, 32-pixel from words. The pixels themselves
  // are not looked at here.
  const auto counted = [&](auto source, auto output, Family family) {
    using Source = decltype(source);
    using Counting = ostrel::test::CountingOut<decltype(output)>;
    const auto bytes = Pack(family, RandomSamples(std::size_t{w} * h, DepthOf(family), 7));
    ostrel::test::BlockCounts counts;
    // The wrapper holds a pointer to counts, so counts has to live until the kernel returns.
    // Several workers may add to it at once, which is why the totals are read with load().
    const Counting out{decltype(output){}, &counts};
    GuardedBuffer dst(std::size_t{w} * h * Counting::kBytesPerPixel);
    // One edge rule serves all families here, 12Packed included, because the last column has no
    // bearing on the counts.
    b::Demosaic2x2<Source, Counting, b::CopyLastPixel>(dst.data(), bytes.data(), w, h, 0, source, out);
    return std::array<long, 3>{counts.of16.load(), counts.of32.load(), counts.words32.load()};
  };
  const bool avx2 = ostrel::platform::IsaAvailable(ostrel::platform::Isa::kAvx2),
             ssse3 = ostrel::platform::IsaAvailable(ostrel::platform::Isa::kSsse3);
  for (const auto& n : {counted(b::Packed10pSource{}, b::Bgr24Out{}, Family::kRaw10p),
                        counted(b::Packed12pSource{}, b::Mono8Out<b::Rec601>{}, Family::kRaw12p),
                        counted(b::Packed12pSource{}, b::Mono16Out<b::Rec709>{}, Family::kRaw12p)}) {
    // An equality, not an implication: with AVX2 the word blocks must have run, and without it
    // they must not have.
    EXPECT_EQ(n[2] > 0, avx2);
    // 10p and 12p go through words, so the two writers for byte sources must stay at zero on any
    // processor.
    EXPECT_EQ(n[0] + n[1], 0);
  }
  const auto top = counted(b::Packed12TopByteSource{}, b::Rgba32Out{}, Family::kRaw12Top);
  EXPECT_EQ(top[1] > 0, avx2);
  // The 16-pixel writer is for processors without AVX2. Where AVX2 exists its count must be zero,
  // even for the pixels left over after the 32-pixel blocks.
  EXPECT_EQ(top[0] > 0, ssse3 && !avx2);
  EXPECT_EQ(top[2], 0);
}

// --- Transforms ---------------------------------------------------------------

using PackedTransform = OslErrorCode (*)(void*, const void*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t);

// The Raw16 transform takes no bits-used argument, so this drops the seventh one and gives it the
// signature the table needs.
OslErrorCode Raw16Adapter(void* d, const void* s, uint32_t w, uint32_t h, uint32_t code, uint32_t pattern, uint32_t) {
  return OslRaw16ImageTransform(d, s, w, h, code, pattern);
}

struct TransformCase {
  const char* name;
  PackedTransform transform;
  Family family;  // of the 16-bit-scale kernels; 8-bit 12Packed rows use kRaw12Top
  // Used twice: as the depth of the random samples and as the bits-used argument the transform
  // should accept.
  std::uint32_t depth;
  // (output code, kernel, checks bits used)
  std::vector<std::tuple<std::uint32_t, b::Demosaic2x2Kernel, bool>> rows;
};

// Kernels are listed directly, not by name, since the Raw16 byte outputs have no row in kCases.
// The flag is true for the 10-bit and 12-bit colour words alone; the mono words of the same depth
// do not check bits used.
std::vector<TransformCase> TransformCases() {
  return {
      {"Raw16", Raw16Adapter, Family::kRaw16, 16,
       {{MONO8, b::Demosaic2x2Raw16ToMono8_Le, false}, {BGR24, b::Demosaic2x2Raw16ToBgr24_Le, false},
        {BGRA32, b::Demosaic2x2Raw16ToBgra32_Le, false}, {RGB24, b::Demosaic2x2Raw16ToRgb24_Le, false},
        {RGBA32, b::Demosaic2x2Raw16ToRgba32_Le, false}, {MONO8_REC709, b::Demosaic2x2Raw16ToMono8Rec709_Le, false},
        {MONO16, b::Demosaic2x2Raw16ToMono16_Le, false}, {MONO16_REC709, b::Demosaic2x2Raw16ToMono16Rec709_Le, false},
        {BGR48, b::Demosaic2x2Raw16ToBgr48_Le, false}, {RGB48, b::Demosaic2x2Raw16ToRgb48_Le, false},
        {BGRA16, b::Demosaic2x2Raw16ToBgra16_Le, false}, {RGBA16, b::Demosaic2x2Raw16ToRgba16_Le, false}}},
      {"Raw12", OslRaw12ImageTransform, Family::kRaw12, 12,
       {{MONO8, b::Demosaic2x2Raw12ToMono8, false}, {BGR24, b::Demosaic2x2Raw12ToBgr24, false},
        {BGRA32, b::Demosaic2x2Raw12ToBgra32, false}, {RGB24, b::Demosaic2x2Raw12ToRgb24, false},
        {RGBA32, b::Demosaic2x2Raw12ToRgba32, false}, {MONO8_REC709, b::Demosaic2x2Raw12ToMono8Rec709, false},
        {MONO12_REC601, b::Demosaic2x2Raw12ToMono12Rec601, false}, {MONO12_REC709, b::Demosaic2x2Raw12ToMono12Rec709, false},
        {BGR12, b::Demosaic2x2Raw12ToBgr12, true}, {BGRA12, b::Demosaic2x2Raw12ToBgra12, true},
        {RGB12, b::Demosaic2x2Raw12ToRgb12, true}, {RGBA12, b::Demosaic2x2Raw12ToRgba12, true}}},
      {"Raw12p", OslRaw12pImageTransform, Family::kRaw12p, 12,
       {{MONO8, b::Demosaic2x2Raw12pToMono8, false}, {BGR24, b::Demosaic2x2Raw12pToBgr24, false},
        {BGRA32, b::Demosaic2x2Raw12pToBgra32, false}, {RGB24, b::Demosaic2x2Raw12pToRgb24, false},
        {RGBA32, b::Demosaic2x2Raw12pToRgba32, false}, {MONO8_REC709, b::Demosaic2x2Raw12pToMono8Rec709, false},
        {MONO12_REC601, b::Demosaic2x2Raw12pToMono12Rec601, false}, {MONO12_REC709, b::Demosaic2x2Raw12pToMono12Rec709, false},
        {BGR12, b::Demosaic2x2Raw12pToBgr12, true}, {BGRA12, b::Demosaic2x2Raw12pToBgra12, true},
        {RGB12, b::Demosaic2x2Raw12pToRgb12, true}, {RGBA12, b::Demosaic2x2Raw12pToRgba12, true}}},
      {"Raw10p", OslRaw10pImageTransform, Family::kRaw10p, 10,
       {{MONO8, b::Demosaic2x2Raw10pToMono8, false}, {BGR24, b::Demosaic2x2Raw10pToBgr24, false},
        {BGRA32, b::Demosaic2x2Raw10pToBgra32, false}, {RGB24, b::Demosaic2x2Raw10pToRgb24, false},
        {RGBA32, b::Demosaic2x2Raw10pToRgba32, false}, {MONO8_REC709, b::Demosaic2x2Raw10pToMono8Rec709, false},
        {MONO10_REC601, b::Demosaic2x2Raw10pToMono10Rec601, false}, {MONO10_REC709, b::Demosaic2x2Raw10pToMono10Rec709, false},
        {BGR10, b::Demosaic2x2Raw10pToBgr10, true}, {BGRA10, b::Demosaic2x2Raw10pToBgra10, true},
        {RGB10, b::Demosaic2x2Raw10pToRgb10, true}, {RGBA10, b::Demosaic2x2Raw10pToRgba10, true}}},
  };
}

// Every output code 0..31: listed rows convert exactly as their kernel with
// the swapped pattern (and need bits used = depth where marked); all other
// codes give -17 and leave the destination alone.
TEST(PackedBayerTransforms, SupportMatrices) {
  ScopedThreads team(2);
  // Eight bytes per pixel fits the largest output, four 16-bit channels. For smaller outputs the
  // spare bytes are compared too, so writing past the image shows.
  const std::size_t w = 6, h = 4, maxBytes = w * h * 8;
  const std::uint32_t patterns[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}, {OSL_BAYER_ANY, 3}};
  for (const TransformCase& t : TransformCases()) {
    const auto src = Pack(t.family, RandomSamples(w * h, t.depth, 3));
    for (std::uint32_t code = 0; code <= 31; ++code) {
      // Stays null when the transform does not list this output code, which makes the refusal the
      // expected result.
      const std::tuple<std::uint32_t, b::Demosaic2x2Kernel, bool>* row = nullptr;
      for (const auto& r : t.rows) {
        if (std::get<0>(r) == code) row = &r;
      }
      for (const auto& p : patterns) {
        GuardedBuffer got(maxBytes);
        const auto before = got.Contents();
        const OslErrorCode status = t.transform(got.data(), src.data(), w, h, code, p[0], t.depth);
        if (row == nullptr) {
          EXPECT_EQ(status, OSL_ERR_NOT_IMPLEMENTED) << t.name << " code " << code;
          // A refused call must not touch a single byte, so the check comes before anything else
          // uses the buffer.
          EXPECT_EQ(got.Contents(), before);
          continue;
        }
        EXPECT_EQ(status, OSL_ERR_SUCCESS) << t.name << " code " << code;
        GuardedBuffer want(maxBytes);
        // The same source goes straight to the kernel with the code the pattern should turn into,
        // so a wrong table entry or an unswapped pattern gives other bytes.
        std::get<1>(*row)(want.data(), src.data(), w, h, p[1]);
        EXPECT_EQ(got.Contents(), want.Contents()) << t.name << " code " << code << " pattern " << p[0];
        EXPECT_TRUE(got.GuardsIntact());
      }
      if (row != nullptr) {
        GuardedBuffer dst(maxBytes);
        const auto before = dst.Contents();
        // Two bits too many: 12 for 10p, 14 for both 12-bit sources and 18 for Raw16. Marked rows
        // must refuse this and leave the destination alone, the rest must convert as usual.
        const OslErrorCode status = t.transform(dst.data(), src.data(), w, h, code, 0, t.depth + 2);
        if (std::get<2>(*row)) {
          EXPECT_EQ(status, OSL_ERR_NOT_IMPLEMENTED) << t.name << " code " << code << " wrong bits used";
          EXPECT_EQ(dst.Contents(), before);
        } else {
          EXPECT_EQ(status, OSL_ERR_SUCCESS) << t.name << " code " << code << " ignores bits used";
        }
      }
    }
  }
}

TEST(PackedBayerTransforms, ChecksInOrder) {
  ScopedThreads team(2);
  // A 4x4 image needs at most 32 bytes in any of these packings, so 64 covers all four transforms.
  const std::vector<std::uint8_t> src(64, 0);
  struct Bad {
    bool nullDst, nullSrc;
    std::uint32_t w, h, code, pattern;
    OslErrorCode want;
  };
  // Odd widths and heights are refused here although the kernels accept odd heights: the parity
  // rule belongs to the transform. The rows with several faults show that sizes come before the
  // pattern and the pattern before the code.
  const Bad cases[] = {
      {true, false, 4, 4, 0, 0, OSL_ERR_BAD_PARAMETER},
      {false, true, 4, 4, 0, 0, OSL_ERR_BAD_PARAMETER},
      {false, false, 0, 4, 0, 0, OSL_ERR_BAD_PARAMETER},
      {false, false, 4, 0, 0, 0, OSL_ERR_BAD_PARAMETER},
      {false, false, 5, 4, 0, 0, OSL_ERR_BAD_PARAMETER},
      {false, false, 4, 3, 0, 0, OSL_ERR_BAD_PARAMETER},
      {false, false, 4, 4, 0, 4, OSL_ERR_BAD_PARAMETER},
      {false, false, 4, 4, 99, 7, OSL_ERR_BAD_PARAMETER},  // pattern before the code
      {false, false, 2, 3, 99, 7, OSL_ERR_BAD_PARAMETER},  // sizes before the pattern
      {false, false, 4, 4, 6, 0, OSL_ERR_NOT_IMPLEMENTED},
      {false, false, 4, 4, 0xFFFFFFFFu, 0, OSL_ERR_NOT_IMPLEMENTED},
  };
  for (const TransformCase& t : TransformCases()) {
    for (const Bad& c : cases) {
      GuardedBuffer dst(4 * 4 * 8);
      const auto before = dst.Contents();
      EXPECT_EQ(t.transform(c.nullDst ? nullptr : dst.data(), c.nullSrc ? nullptr : src.data(), c.w, c.h, c.code,
                            c.pattern, t.depth),
                c.want)
          << t.name << " " << c.w << "x" << c.h << " code " << c.code << " pattern " << c.pattern;
      // Holds for the null-destination row too, where the buffer is not passed at all and so
      // trivially keeps its bytes.
      EXPECT_EQ(dst.Contents(), before);
    }
  }
}

// The older family's 10p and 12p transforms test no size beyond the 2x2
// cell: the kernels find every sample by its stream index, so every width
// and height of at least 2, odd ones included, converts with the kernel's
// bytes at any team size. A smaller size is refused (width 0x88000004,
// height 0x88000005, the width first) and nothing is written.
TEST(PackedBayerTransforms, OlderFamilyServesEverySizeOfAtLeastTwo) {
  using LegacyTransform = LegacyStatus (*)(void*, const void*, uint32_t, uint32_t, uint32_t,
                                           uint32_t);
  // The prefix is the first part of a name in kCases, and the family must be the one those rows
  // have, because it decides how the samples are packed.
  struct Source {
    const char* prefix;
    LegacyTransform transform;
    Family family;
  };
  const Source sources[] = {{"Raw10p", HTX_Raw10pImageTransform, Family::kRaw10p},
                            {"Raw12p", HTX_Raw12pImageTransform, Family::kRaw12p}};
  // Pairs each output code with the suffix that completes the kernel's name, so MONO16 under
  // Raw12p leads to the row Raw12pToMono16.
  const std::pair<std::uint32_t, const char*> outputs[] = {
      {MONO8, "Mono8"},   {BGR24, "Bgr24"},   {BGRA32, "Bgra32"},          {RGB24, "Rgb24"},
      {RGBA32, "Rgba32"}, {MONO8_REC709, "Mono8Rec709"}, {MONO16, "Mono16"},
      {MONO16_REC709, "Mono16Rec709"}};
  // Descriptor patterns and the kernel codes they name.
  const std::uint32_t patterns[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}};
  for (const Source& source : sources) {
    for (const auto& s : ostrel::test::kAnyParityBayerSizes) {
      const auto samples = RandomSamples(std::size_t{s.w} * s.h, DepthOf(source.family),
                                         static_cast<unsigned>(s.w * 31 + s.h));
      // Ends flush against an unreadable page: any read past the stream faults.
      const ostrel::test::EndGuardedSource stream(Pack(source.family, samples));
      for (const auto& [code, output] : outputs) {
        // The row is needed only for its description: the expected bytes come from Reference, not
        // from a second run of the kernel.
        const Case& kernel = Find(std::string(source.prefix) + "To" + output);
        for (const auto& p : patterns) {
          SCOPED_TRACE(testing::Message() << kernel.name << " " << s.w << "x" << s.h
                                          << " pattern " << p[0]);
          GuardedBuffer initial(std::size_t{s.w} * s.h * BytesPerPixel(kernel));
          // Reference subtracts 2 from both sizes and would wrap around on 0 or 1, so it is called
          // only where success is expected. For a refused size the initial bytes themselves are
          // the expectation.
          const auto want = s.status == 0
                                ? Reference(kernel, samples, s.w, s.h, p[1], initial.Contents())
                                : initial.Contents();
          // One thread and more threads than a small image has rows; both must give the same bytes
          // and the same status.
          for (int threads : {1, 7}) {
            ScopedThreads team(threads);
            // Must begin with the same bytes as initial, or the fourth channels and the refused
            // sizes could not match.
            GuardedBuffer got(initial.size());
            EXPECT_EQ(source.transform(got.data(), stream.data(), s.w, s.h, code, p[0]), s.status);
            EXPECT_EQ(got.Contents(), want) << "threads " << threads;
            EXPECT_TRUE(got.GuardsIntact());
          }
        }
      }
    }
  }
  // A uniform 3x3 10p image of 0x3FF: Mono16 words 0xFFC0 in both standards.
  const ostrel::test::EndGuardedSource flat(
      Pack(Family::kRaw10p, std::vector<std::uint32_t>(9, 0x3FF)));
  for (std::uint32_t code : {MONO16, MONO16_REC709}) {
    GuardedBuffer words(9 * 2);
    // A failed call stops the test here, before the words are read.
    ASSERT_EQ(HTX_Raw10pImageTransform(words.data(), flat.data(), 3, 3, code, 0), 0u);
    // 0x3FF << 6 is 0xFFC0, and weights that sum to 256 return it unchanged; the 128 of the second
    // standard is lost in the division. All nine words are checked, so the copied last row and
    // column count too.
    for (std::size_t i = 0; i < 9; ++i) EXPECT_EQ(Word(words, i), 0xFFC0u) << "code " << code;
  }
}

TEST(PackedBayerTransforms, PartWorkedStatuses) {
  ScopedThreads team(2);
  std::vector<std::uint8_t> src(64, 0), dst(4 * 4 * 8, 0);
  // The colour words demand a bits-used value equal to the depth, 12, so 10 is refused; the mono
  // word on the next line ignores the same 10.
  EXPECT_EQ(OslRaw12ImageTransform(dst.data(), src.data(), 4, 4, BGR12, 0, 10), OSL_ERR_NOT_IMPLEMENTED);
  EXPECT_EQ(OslRaw12ImageTransform(dst.data(), src.data(), 4, 4, MONO12_REC601, 0, 10), OSL_ERR_SUCCESS);
  EXPECT_EQ(OslRaw12ImageTransform(dst.data(), src.data(), 4, 4, RGBA14, 0, 12), OSL_ERR_NOT_IMPLEMENTED);
  // The bits used are right for 10p, but the output is a 12-bit one that its matrix does not list,
  // so the code alone causes the refusal.
  EXPECT_EQ(OslRaw10pImageTransform(dst.data(), src.data(), 4, 4, RGBA12, 0, 10), OSL_ERR_NOT_IMPLEMENTED);
  EXPECT_EQ(OslRaw16ImageTransform(dst.data(), src.data(), 4, 4, YUV422, 0), OSL_ERR_NOT_IMPLEMENTED);
  EXPECT_EQ(OslRaw16ImageTransform(dst.data(), src.data(), 4, 4, MONO16, 0), OSL_ERR_SUCCESS);
}

}  // namespace
