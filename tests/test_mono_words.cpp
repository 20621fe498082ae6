// Mono word converters: little-endian Y10/Y12/Y14/Y16 to the 8-bit and the
// word outputs, big-endian Y16 to the 8-bit outputs, and the 16-bit copy.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "convert/mono_words.h"
#include "support/end_guarded_source.h"
#include "support/grey_outputs.h"
#include "support/guarded_buffer.h"
#include "support/isa.h"
#include "support/team_invariance.h"
#include "support/threads.h"

namespace {

using namespace ostrel::convert;
using ostrel::test::EndGuardedSource;
using ostrel::test::ExpectedGrey;
using ostrel::test::GreyBytesPerPixel;
using ostrel::test::GreyKind;
using ostrel::test::GreyKindIsWord;
using ostrel::test::GuardedBuffer;
using Bytes = std::vector<std::uint8_t>;

// Compares grey converters with a plain scalar model of their output. For little-endian words,
// random samples are serialised, a model value is worked out for each, and the bytes expected are
// built on top of the destination's initial contents, so untouched bytes are checked too.
// Big-endian Y16 has its own model, because its colour channels can differ by one step. Short
// hand-worked cases back up both models. The last tests cover the 16-bit copy and output that must
// not depend on the number of threads.
std::vector<std::uint32_t> RandomWords(std::size_t count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint32_t> words(count);
  for (auto& w : words) w = rng() & 0xFFFFu;  // bits above the depth included
  return words;
}

// Writes the low byte first whatever the host's byte order: 0x0ABC becomes BC 0A. Bits above 15
// are dropped.
Bytes WordsLe(const std::vector<std::uint32_t>& words) {
  Bytes bytes;
  for (std::uint32_t w : words) {
    bytes.push_back(static_cast<std::uint8_t>(w));
    bytes.push_back(static_cast<std::uint8_t>(w >> 8));
  }
  return bytes;
}

// One converter with what the model needs to predict its output: the sample depth and the layout
// of the pixel.
struct WordCase {
  const char* name;
  MonoWordConverter kernel;
  unsigned depth;
  GreyKind kind;
};

// BGR and RGB variants share a kind because a grey pixel holds the same value in every colour
// channel, so channel order cannot show in the bytes.
const WordCase kWordCases[] = {
    {"Y10ToMono8", ConvertY10ToMono8, 10, GreyKind::kByte1},
    {"Y10ToMono8Rec709", ConvertY10ToMono8Rec709, 10, GreyKind::kByte1},
    {"Y10ToBgr24", ConvertY10ToBgr24, 10, GreyKind::kByte3},
    {"Y10ToRgb24", ConvertY10ToRgb24, 10, GreyKind::kByte3},
    {"Y10ToBgra32", ConvertY10ToBgra32, 10, GreyKind::kByte4},
    {"Y10ToRgba32", ConvertY10ToRgba32, 10, GreyKind::kByte4},
    {"Y10ToBgr10", ConvertY10ToBgr10, 10, GreyKind::kWord3},
    {"Y10ToRgb10", ConvertY10ToRgb10, 10, GreyKind::kWord3},
    {"Y10ToBgra10", ConvertY10ToBgra10, 10, GreyKind::kWord4},
    {"Y10ToRgba10", ConvertY10ToRgba10, 10, GreyKind::kWord4},
    {"Y12ToMono8", ConvertY12ToMono8, 12, GreyKind::kByte1},
    {"Y12ToMono8Rec709", ConvertY12ToMono8Rec709, 12, GreyKind::kByte1},
    {"Y12ToBgr24", ConvertY12ToBgr24, 12, GreyKind::kByte3},
    {"Y12ToRgb24", ConvertY12ToRgb24, 12, GreyKind::kByte3},
    {"Y12ToBgra32", ConvertY12ToBgra32, 12, GreyKind::kByte4},
    {"Y12ToRgba32", ConvertY12ToRgba32, 12, GreyKind::kByte4},
    {"Y12ToBgr12", ConvertY12ToBgr12, 12, GreyKind::kWord3},
    {"Y12ToRgb12", ConvertY12ToRgb12, 12, GreyKind::kWord3},
    {"Y12ToBgra12", ConvertY12ToBgra12, 12, GreyKind::kWord4},
    {"Y12ToRgba12", ConvertY12ToRgba12, 12, GreyKind::kWord4},
    {"Y14ToMono8", ConvertY14ToMono8, 14, GreyKind::kByte1},
    {"Y14ToMono8Rec709", ConvertY14ToMono8Rec709, 14, GreyKind::kByte1},
    {"Y14ToBgr24", ConvertY14ToBgr24, 14, GreyKind::kByte3},
    {"Y14ToRgb24", ConvertY14ToRgb24, 14, GreyKind::kByte3},
    {"Y14ToBgra32", ConvertY14ToBgra32, 14, GreyKind::kByte4},
    {"Y14ToRgba32", ConvertY14ToRgba32, 14, GreyKind::kByte4},
    {"Y14ToBgr14", ConvertY14ToBgr14, 14, GreyKind::kWord3},
    {"Y14ToRgb14", ConvertY14ToRgb14, 14, GreyKind::kWord3},
    {"Y14ToBgra14", ConvertY14ToBgra14, 14, GreyKind::kWord4},
    {"Y14ToRgba14", ConvertY14ToRgba14, 14, GreyKind::kWord4},
    {"Y14ToBgra14_Legacy", ConvertY14ToBgra14_Legacy, 14, GreyKind::kWord4},
    {"Y14ToRgba14_Legacy", ConvertY14ToRgba14_Legacy, 14, GreyKind::kWord4},
    {"Y16ToBgr48_Le", ConvertY16ToBgr48_Le, 16, GreyKind::kWord3},
    {"Y16ToRgb48_Le", ConvertY16ToRgb48_Le, 16, GreyKind::kWord3},
    {"Y16ToBgra16_Le", ConvertY16ToBgra16_Le, 16, GreyKind::kWord4},
    {"Y16ToRgba16_Le", ConvertY16ToRgba16_Le, 16, GreyKind::kWord4},
};

// The value a word case writes for sample word v.
std::uint32_t WordCaseValue(const WordCase& c, std::uint32_t v) {
  // Word outputs carry the sample unchanged, including bits above the depth. Byte outputs take the
  // top eight bits of the depth and drop anything higher: at depth 12, 0x1ABC >> 4 is 0x1AB, and
  // the mask leaves 0xAB.
  return GreyKindIsWord(c.kind) ? v : (v >> (c.depth - 8)) & 0xFFu;
}

TEST(MonoWordConverters, MatchTheFormulaOnRandomWords) {
  ostrel::test::ScopedThreads team(3);  // many small calls; team sizes are compared below
  // Both the frame's vector bodies and its baseline ones (what processors
  // without AVX2 run).
  for (bool vectorBodies : {true, false}) {
    // Scoped to one pass of the loop, so the choice is undone before the next pass makes its own.
    const ostrel::test::ScopedIsa build(vectorBodies ? ostrel::platform::Isa::kAvx2
                                                     : ostrel::platform::Isa::kBaseline);
    for (const WordCase& c : kWordCases) {
      // 1 and 2 are tiny inputs; 37 and 301 are odd, so a body that handles an even number of
      // samples at a time leaves a remainder to finish.
      for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{37}, std::size_t{301}}) {
        // The seed depends only on count and depth, so converters of the same depth see the same
        // words: 37 samples at depth 12 use 37 * 31 + 12 = 1159.
        const auto words = RandomWords(n, static_cast<std::uint32_t>(n * 31 + c.depth));
        const EndGuardedSource source(WordsLe(words));
        GuardedBuffer dst(n * GreyBytesPerPixel(c.kind));
        std::vector<std::uint32_t> values;
        for (std::uint32_t v : words) values.push_back(WordCaseValue(c, v));
        // Must be built before the converter runs, since it starts from the destination's initial
        // bytes. The four-channel layouts leave their fourth channel alone, and the expected bytes
        // keep it that way.
        const Bytes want = ExpectedGrey(c.kind, values, dst.Contents());
        c.kernel(dst.data(), source.data(), n);
        EXPECT_EQ(dst.Contents(), want) << c.name << " n=" << n << " vector " << vectorBodies;
        EXPECT_TRUE(dst.GuardsIntact()) << c.name;
      }
    }
  }
}

// Fixed input and output bytes that do not go through the model above, so an error shared by model
// and converter would still show.
TEST(MonoWordConverters, WorkedValues) {
  struct Worked {
    MonoWordConverter kernel;
    std::uint32_t word;
    Bytes want;
  };
  // At depth 14, 0x3FC0 >> 6 is 0xFF, while the word outputs store it as C0 3F. The trailing A5 A5
  // in the four-channel rows is the buffer's initial fill, which the converter leaves in place.
  const Worked cases[] = {
      {ConvertY10ToMono8, 0xFFFF, {0xFF}},  // bits 2..9, nothing clamped
      {ConvertY10ToBgra10, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xA5, 0xA5}},
      {ConvertY12ToMono8, 0x0ABC, {0xAB}},
      {ConvertY12ToRgb12, 0x0ABC, {0xBC, 0x0A, 0xBC, 0x0A, 0xBC, 0x0A}},
      {ConvertY14ToMono8, 0x3FC0, {0xFF}},
      {ConvertY14ToBgra14, 0x3FC0, {0xC0, 0x3F, 0xC0, 0x3F, 0xC0, 0x3F, 0xA5, 0xA5}},  // unshifted
      {ConvertY14ToRgba14_Legacy, 0x3FC0, {0xC0, 0x3F, 0xC0, 0x3F, 0xC0, 0x3F, 0xA5, 0xA5}},
  };
  for (const Worked& w : cases) {
    const Bytes src = WordsLe({w.word});
    // Sized from the expected bytes, so a write beyond one pixel lands outside the buffer.
    GuardedBuffer dst(w.want.size());
    w.kernel(dst.data(), src.data(), 1);
    EXPECT_EQ(dst.Contents(), w.want) << std::hex << w.word;
  }
}

// Big-endian Y16: G = high byte, R and B one step up by bits 7 and 6 of the
// low byte, except at 255.
struct BeColour {
  std::uint32_t r, g, b;
};
BeColour BeY16Colour(std::uint32_t hi, std::uint32_t lo) {
  // Without this case, a set bit 7 or 6 would raise 255 to 256, which becomes 0 when stored as a
  // byte.
  if (hi == 255) return {255, 255, 255};
  // The low byte is below 256, so shifting by 7 leaves just 0 or 1; bit 6 still has bit 7 above it
  // and needs the mask. For 0x12 with low byte 0x40 the result is r 0x12, g 0x12, b 0x13.
  return {hi + (lo >> 7u), hi, hi + ((lo >> 6u) & 1u)};
}

// The order matters: BeBytes uses the value as an index into its table of pixel sizes.
enum class BeKind { kMono601, kMono709, kBgr, kRgb, kBgra, kRgba };
struct BeCase {
  const char* name;
  bool (*kernel)(std::uint8_t*, const std::uint8_t*, std::size_t) noexcept;
  BeKind kind;
};
const BeCase kBeCases[] = {
    {"Mono8_Be", ConvertY16ToMono8_Be, BeKind::kMono601},
    {"Mono8Rec709_Be", ConvertY16ToMono8Rec709_Be, BeKind::kMono709},
    {"Bgr24_Be", ConvertY16ToBgr24_Be, BeKind::kBgr},
    {"Rgb24_Be", ConvertY16ToRgb24_Be, BeKind::kRgb},
    {"Bgra32_Be", ConvertY16ToBgra32_Be, BeKind::kBgra},
    {"Rgba32_Be", ConvertY16ToRgba32_Be, BeKind::kRgba},
};

std::size_t BeBytes(BeKind kind) {
  static const std::size_t kBytes[] = {1, 1, 3, 3, 4, 4};
  // One entry per BeKind in declaration order. A new kind needs its size at the same position.
  return kBytes[static_cast<int>(kind)];
}

// Takes the destination's initial contents by value and overwrites only the bytes a converter
// should write, so the fourth byte of the BGRA and RGBA kinds keeps its old value.
Bytes ExpectedBe(BeKind kind, const Bytes& src, Bytes dst) {
  const std::size_t bpp = BeBytes(kind);
  for (std::size_t i = 0; i < src.size() / 2; ++i) {
    const BeColour c = BeY16Colour(src[2 * i], src[2 * i + 1]);
    std::uint8_t* p = dst.data() + i * bpp;
    switch (kind) {
      // The weights sum to 256 and the result is truncated. A step up in R and B adds at most 77 +
      // 29 = 106, less than 256, so the grey equals the high byte.
      case BeKind::kMono601: p[0] = static_cast<std::uint8_t>((77 * c.r + 150 * c.g + 29 * c.b) >> 8); break;
      // These weights also sum to 256, but 128 is added to round. The largest step, 54 + 18 = 72,
      // gives 200 with it, still short of the next value.
      case BeKind::kMono709: p[0] = static_cast<std::uint8_t>((54 * c.r + 184 * c.g + 18 * c.b + 128) >> 8); break;
      case BeKind::kBgr:
      case BeKind::kBgra:
        p[0] = static_cast<std::uint8_t>(c.b), p[1] = static_cast<std::uint8_t>(c.g), p[2] = static_cast<std::uint8_t>(c.r);
        break;
      case BeKind::kRgb:
      case BeKind::kRgba:
        p[0] = static_cast<std::uint8_t>(c.r), p[1] = static_cast<std::uint8_t>(c.g), p[2] = static_cast<std::uint8_t>(c.b);
        break;
    }
  }
  return dst;
}

TEST(BigEndianY16Converters, MatchTheFormula) {
  // Every high byte with each of the four bit-7/bit-6 combinations, and 0xFF.
  Bytes src;
  for (unsigned hi = 0; hi < 256; ++hi) {
    // 0x3F sets all six low bits but neither bit 7 nor bit 6, so it must give the same colour as
    // 0x00.
    for (unsigned lo : {0x00u, 0x40u, 0x80u, 0xC0u, 0x3Fu}) {
      src.push_back(static_cast<std::uint8_t>(hi));
      src.push_back(static_cast<std::uint8_t>(lo));
    }
  }
  constexpr std::size_t n = 256 * 5;
  ASSERT_EQ(src.size(), 2 * n);
  const EndGuardedSource guarded(src);
  ostrel::test::ScopedThreads team(3);  // many small calls; team sizes are compared below
  for (const BeCase& c : kBeCases) {
    GuardedBuffer dst(n * BeBytes(c.kind));
    // Taken from the buffer before conversion, for the same reason as in the little-endian test.
    const Bytes want = ExpectedBe(c.kind, src, dst.Contents());
    EXPECT_TRUE(c.kernel(dst.data(), guarded.data(), n)) << c.name;
    EXPECT_EQ(dst.Contents(), want) << c.name;
    EXPECT_TRUE(dst.GuardsIntact()) << c.name;
  }
}

TEST(BigEndianY16Converters, WorkedValues) {
  // Three pixels: 0x12 with both bits set, 0x12 with only bit 6 set, and 0xFF, where the set bits
  // must change nothing.
  const Bytes src = {0x12, 0xC0, 0x12, 0x40, 0xFF, 0xFF};
  GuardedBuffer rgb(9);
  ConvertY16ToRgb24_Be(rgb.data(), src.data(), 3);
  EXPECT_EQ(rgb.Contents(), (Bytes{0x13, 0x12, 0x13, 0x12, 0x12, 0x13, 0xFF, 0xFF, 0xFF}));
  GuardedBuffer mono(3), mono709(3);
  ConvertY16ToMono8_Be(mono.data(), src.data(), 3);
  ConvertY16ToMono8Rec709_Be(mono709.data(), src.data(), 3);
  // The second pixel raises only B and the first both R and B, yet neither is enough to move the
  // grey off 0x12.
  EXPECT_EQ(mono.Contents(), (Bytes{0x12, 0x12, 0xFF}));
  EXPECT_EQ(mono709.Contents(), (Bytes{0x12, 0x12, 0xFF}));
}

// Seven bytes hold three whole pixels and one spare byte. The copy stops after six, returns the
// position just past them and leaves the seventh destination byte at its fill.
TEST(CopyPixels16, MovesAnEvenByteCountAndReturnsTheEnd) {
  const Bytes src = {1, 2, 3, 4, 5, 6, 7};
  GuardedBuffer dst(7);
  std::uint8_t* end = CopyPixels16(src.data(), src.data() + 7, dst.data());
  EXPECT_EQ(end, dst.data() + 6);
  EXPECT_EQ(dst.Contents(), (Bytes{1, 2, 3, 4, 5, 6, 0xA5}));
  // Overlapping ranges move like memmove.
  Bytes buffer = {1, 2, 3, 4, 5, 6, 7, 8};
  // The destination starts two bytes into the source. A plain forward copy would read bytes it had
  // already replaced and repeat 1, 2 to the end.
  CopyPixels16(buffer.data(), buffer.data() + 6, buffer.data() + 2);
  EXPECT_EQ(buffer, (Bytes{1, 2, 1, 2, 3, 4, 5, 6}));
}

TEST(MonoWordConverters, TeamSizeDoesNotChangeTheBytes) {
  // An odd count cannot be divided evenly among two or more even-sized shares, so at least one
  // share ends unevenly. Eight bytes per sample is the size of the widest output used here, four
  // words.
  const std::size_t n = 40001;
  const Bytes src = WordsLe(RandomWords(n, 99));
  // Three different output widths: one byte, four words and three bytes per pixel.
  for (MonoWordConverter kernel : {ConvertY12ToMono8, ConvertY10ToBgra10, ConvertY14ToBgr24}) {
    ostrel::test::ExpectSameBytesAtEveryTeamSize(kernel, src, n, n * 8);
  }
}

}  // namespace
