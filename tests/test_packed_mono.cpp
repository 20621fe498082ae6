// Packed mono converters (10p, 12p, 12Packed) and the 12Packed unpackers:
// a distinct value in every pixel, every count up to ten groups so that
// counts end inside a group, the source ending flush against an inaccessible
// page so no read past its last byte goes unnoticed.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <type_traits>
#include <vector>

#include "pixel/byte_outputs.h"
#include "convert/packed_mono.h"
#include "convert/word_outputs.h"
#include "support/end_guarded_source.h"
#include "support/grey_outputs.h"
#include "support/guarded_buffer.h"
#include "support/isa.h"
#include "support/packed_streams.h"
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

// The two 12-bit layouts take the same number of bytes but order them differently. The pair 0xABC,
// 0x123 is BC 3A 12 as k12p, a stream filled from the low bits up, and AB 3C 12 as k12Packed,
// where bytes 0 and 2 hold the top eight bits of each sample and byte 1 holds both low nibbles.
enum class Layout { k10p, k12p, k12Packed };

unsigned Bits(Layout layout) { return layout == Layout::k10p ? 10 : 12; }

// k12Packed needs its own packer because its nibble order is not that of a plain bit stream; the
// other two differ only in the bit count passed on.
Bytes Pack(Layout layout, const std::vector<std::uint32_t>& samples) {
  return layout == Layout::k12Packed ? ostrel::test::Pack12Packed(samples)
                                     : ostrel::test::PackBitStream(samples, Bits(layout));
}

// Bytes a stream of n samples occupies, worked out from the layout.
std::size_t StreamBytes(Layout layout, std::size_t n) {
  // An unpaired last sample still needs its top byte and the nibble byte, hence two bytes: n = 3
  // gives 1 * 3 + 2 = 5.
  if (layout == Layout::k12Packed) return n / 2 * 3 + (n % 2) * 2;
  // Rounds up to whole bytes: three 10p samples are 30 bits, and (30 + 7) / 8 = 4.
  return (n * Bits(layout) + 7) / 8;
}

// One table row. The layout decides how samples are packed and the kind decides the destination
// size and the expected bytes, so both must agree with what the kernel reads and writes.
struct PackedCase {
  const char* name;
  PackedMonoConverter kernel;
  Layout layout;
  GreyKind kind;
};

// A converter listed here is run by both the every-count test and the random test. The _Legacy
// rows share the layout and expectations of their namesakes, so the two families are held to the
// same bytes.
const PackedCase kPackedCases[] = {
    {"Y10pToMono8", ConvertY10pToMono8, Layout::k10p, GreyKind::kByte1},
    {"Y10pToMono8Rec709", ConvertY10pToMono8Rec709, Layout::k10p, GreyKind::kByte1},
    {"Y10pToBgr24", ConvertY10pToBgr24, Layout::k10p, GreyKind::kByte3},
    {"Y10pToRgb24", ConvertY10pToRgb24, Layout::k10p, GreyKind::kByte3},
    {"Y10pToBgra32", ConvertY10pToBgra32, Layout::k10p, GreyKind::kByte4},
    {"Y10pToRgba32", ConvertY10pToRgba32, Layout::k10p, GreyKind::kByte4},
    {"Y10pToMono10Rec601", ConvertY10pToMono10Rec601, Layout::k10p, GreyKind::kWord1},
    {"Y10pToMono10Rec709", ConvertY10pToMono10Rec709, Layout::k10p, GreyKind::kWord1},
    {"Y10pToBgr10", ConvertY10pToBgr10, Layout::k10p, GreyKind::kWord3},
    {"Y10pToRgb10", ConvertY10pToRgb10, Layout::k10p, GreyKind::kWord3},
    {"Y10pToBgra10", ConvertY10pToBgra10, Layout::k10p, GreyKind::kWord4},
    {"Y10pToRgba10", ConvertY10pToRgba10, Layout::k10p, GreyKind::kWord4},
    {"Y12pToMono8", ConvertY12pToMono8, Layout::k12p, GreyKind::kByte1},
    {"Y12pToMono8Rec709", ConvertY12pToMono8Rec709, Layout::k12p, GreyKind::kByte1},
    {"Y12pToBgr24", ConvertY12pToBgr24, Layout::k12p, GreyKind::kByte3},
    {"Y12pToRgb24", ConvertY12pToRgb24, Layout::k12p, GreyKind::kByte3},
    {"Y12pToBgra32", ConvertY12pToBgra32, Layout::k12p, GreyKind::kByte4},
    {"Y12pToRgba32", ConvertY12pToRgba32, Layout::k12p, GreyKind::kByte4},
    {"Y12pToMono12Rec601", ConvertY12pToMono12Rec601, Layout::k12p, GreyKind::kWord1},
    {"Y12pToMono12Rec709", ConvertY12pToMono12Rec709, Layout::k12p, GreyKind::kWord1},
    {"Y12pToBgr12", ConvertY12pToBgr12, Layout::k12p, GreyKind::kWord3},
    {"Y12pToRgb12", ConvertY12pToRgb12, Layout::k12p, GreyKind::kWord3},
    {"Y12pToBgra12", ConvertY12pToBgra12, Layout::k12p, GreyKind::kWord4},
    {"Y12pToRgba12", ConvertY12pToRgba12, Layout::k12p, GreyKind::kWord4},
    {"Y12PackedToMono8", ConvertY12PackedToMono8, Layout::k12Packed, GreyKind::kByte1},
    {"Y12PackedToMono8Rec709", ConvertY12PackedToMono8Rec709, Layout::k12Packed, GreyKind::kByte1},
    {"Y12PackedToBgr24", ConvertY12PackedToBgr24, Layout::k12Packed, GreyKind::kByte3},
    {"Y12PackedToRgb24", ConvertY12PackedToRgb24, Layout::k12Packed, GreyKind::kByte3},
    {"Y12PackedToBgra32", ConvertY12PackedToBgra32, Layout::k12Packed, GreyKind::kByte4},
    {"Y12PackedToRgba32", ConvertY12PackedToRgba32, Layout::k12Packed, GreyKind::kByte4},
    {"Y12PackedToMono12Rec601", ConvertY12PackedToMono12Rec601, Layout::k12Packed, GreyKind::kWord1},
    {"Y12PackedToMono12Rec709", ConvertY12PackedToMono12Rec709, Layout::k12Packed, GreyKind::kWord1},
    {"Y12PackedToBgr12", ConvertY12PackedToBgr12, Layout::k12Packed, GreyKind::kWord3},
    {"Y12PackedToRgb12", ConvertY12PackedToRgb12, Layout::k12Packed, GreyKind::kWord3},
    {"Y12PackedToBgra12", ConvertY12PackedToBgra12, Layout::k12Packed, GreyKind::kWord4},
    {"Y12PackedToRgba12", ConvertY12PackedToRgba12, Layout::k12Packed, GreyKind::kWord4},
    {"Y12PackedToMono8_Legacy", ConvertY12PackedToMono8_Legacy, Layout::k12Packed, GreyKind::kByte1},
    {"Y12PackedToMono8Rec709_Legacy", ConvertY12PackedToMono8Rec709_Legacy, Layout::k12Packed, GreyKind::kByte1},
    {"Y12PackedToBgr24_Legacy", ConvertY12PackedToBgr24_Legacy, Layout::k12Packed, GreyKind::kByte3},
    {"Y12PackedToRgb24_Legacy", ConvertY12PackedToRgb24_Legacy, Layout::k12Packed, GreyKind::kByte3},
    {"Y12PackedToMono12Rec601_Legacy", ConvertY12PackedToMono12Rec601_Legacy, Layout::k12Packed, GreyKind::kWord1},
    {"Y12PackedToMono12Rec709_Legacy", ConvertY12PackedToMono12Rec709_Legacy, Layout::k12Packed, GreyKind::kWord1},
    {"Y12PackedToBgra12_Legacy", ConvertY12PackedToBgra12_Legacy, Layout::k12Packed, GreyKind::kWord4},
    {"Y12PackedToRgba12_Legacy", ConvertY12PackedToRgba12_Legacy, Layout::k12Packed, GreyKind::kWord4},
};

// Distinct samples whose top bytes are distinct too (an odd step of 0x47).
std::vector<std::uint32_t> DistinctSamples(std::size_t count, unsigned bits) {
  // The bit count must be at least 10, since the shift is bits - 10. Samples 0 and 1 are 0x155 and
  // 0x19C at 10 bits, and 0x554 and 0x670 at 12 bits. The odd step means that values repeat only
  // after 1024 samples.
  std::vector<std::uint32_t> samples(count);
  for (std::size_t n = 0; n < count; ++n) {
    samples[n] = static_cast<std::uint32_t>((0x155 + 0x47 * n) << (bits - 10)) & ((1u << bits) - 1u);
  }
  return samples;
}

// Packs the samples, converts them once and compares the whole destination, including bytes that
// the converter is meant to leave alone. It returns void because the ASSERT below leaves the
// function with a plain return.
void CheckCase(const PackedCase& c, const std::vector<std::uint32_t>& samples) {
  const std::size_t n = samples.size();
  const Bytes packed = Pack(c.layout, samples);
  // Checks the packer against the independently computed length first. If the stream were longer
  // than the layout needs, a read past the real end would land in the surplus and go unnoticed.
  ASSERT_EQ(packed.size(), StreamBytes(c.layout, n));
  const EndGuardedSource source(packed);
  GuardedBuffer dst(n * GreyBytesPerPixel(c.kind));
  std::vector<std::uint32_t> values;
  // Word outputs carry the full sample value, while byte outputs carry its top eight bits, cut and
  // not rounded: 0xABC >> 4 is 0xAB, and 0x3FF >> 2 is 0xFF.
  for (std::uint32_t v : samples) values.push_back(GreyKindIsWord(c.kind) ? v : v >> (Bits(c.layout) - 8));
  // Has to run before the kernel: it takes the destination's bytes as they are now, which is how a
  // fourth channel that the converter skips is expected to keep its fill.
  const Bytes want = ExpectedGrey(c.kind, values, dst.Contents());
  c.kernel(dst.data(), source.data(), n);
  EXPECT_EQ(dst.Contents(), want) << c.name << " n=" << n;
  EXPECT_TRUE(dst.GuardsIntact()) << c.name << " n=" << n;
}

TEST(PackedMonoConverters, EveryCountUpToTenGroupsReadsOnlyItsBytes) {
  ostrel::test::ScopedThreads team(3);  // many small calls; team sizes are compared below
  for (const PackedCase& c : kPackedCases) {
    // Forty pixels are ten 10p groups of four, or twenty 12-bit pairs. The range starts at 0 so
    // that an empty stream is covered as well.
    for (std::size_t n = 0; n <= 40; ++n) CheckCase(c, DistinctSamples(n, Bits(c.layout)));
  }
}

TEST(PackedMonoConverters, RandomSamplesAtOddCounts) {
  ostrel::test::ScopedThreads team(3);
  // One generator with a fixed seed feeds all rows in turn, so a failure can be repeated, but
  // adding or moving a table row changes the samples of the rows after it.
  std::mt19937 rng(7);
  for (const PackedCase& c : kPackedCases) {
    // Both counts are odd, so they end inside a 12-bit pair, and they also end inside a 10p group:
    // 1001 leaves one pixel over and 4099 leaves three.
    for (std::size_t n : {std::size_t{1001}, std::size_t{4099}}) {
      std::vector<std::uint32_t> samples(n);
      // The mask keeps a sample within its layout. Unlike DistinctSamples, whose 12-bit values end
      // in two zero bits, this also exercises the lowest bits.
      for (auto& s : samples) s = rng() & ((1u << Bits(c.layout)) - 1u);
      CheckCase(c, samples);
    }
  }
}

TEST(PackedMonoConverters, WorkedValues) {
  struct Worked {
    PackedMonoConverter kernel;
    Bytes source;
    Bytes want;
  };
  // Literal bytes on both sides, so these rows do not depend on the packers or on ExpectedGrey. In
  // the first row byte 3 is 0x95: the upper six bits of 0x155, which are 0x15, below the lowest
  // two bits of 0x2AA, which are 2 and land at 0x80.
  const Worked cases[] = {
      // 10p: 0x3FF, 0x000, 0x155, 0x2AA.
      {ConvertY10pToMono8, {0xFF, 0x03, 0x50, 0x95, 0xAA}, {0xFF, 0x00, 0x55, 0xAA}},
      {ConvertY10pToMono10Rec601, {0xFF, 0x03, 0x50, 0x95, 0xAA}, {0xFF, 0x03, 0x00, 0x00, 0x55, 0x01, 0xAA, 0x02}},
      // 10p: 0x3FF, 0x001, 0x200, 0x155; 8-bit samples FF 00 80 55.
      {ConvertY10pToMono8Rec709, {0xFF, 0x07, 0x00, 0x60, 0x55}, {0xFF, 0x00, 0x80, 0x55}},
      // 12p: 0xABC, 0x123.
      {ConvertY12pToMono8, {0xBC, 0x3A, 0x12}, {0xAB, 0x12}},
      {ConvertY12pToMono12Rec601, {0xBC, 0x3A, 0x12}, {0xBC, 0x0A, 0x23, 0x01}},
      // 12Packed: 0xABC, 0x123, in both families.
      {ConvertY12PackedToMono8, {0xAB, 0x3C, 0x12}, {0xAB, 0x12}},
      {ConvertY12PackedToMono8_Legacy, {0xAB, 0x3C, 0x12}, {0xAB, 0x12}},
      {ConvertY12PackedToMono12Rec601, {0xAB, 0x3C, 0x12}, {0xBC, 0x0A, 0x23, 0x01}},
      {ConvertY12PackedToBgra12, {0xAB, 0x3C, 0x12},
       {0xBC, 0x0A, 0xBC, 0x0A, 0xBC, 0x0A, 0xA5, 0xA5, 0x23, 0x01, 0x23, 0x01, 0x23, 0x01, 0xA5, 0xA5}},
  };
  for (const Worked& w : cases) {
    // Relies on each row holding exactly one group: five source bytes mean four 10p pixels, three
    // bytes mean two 12-bit pixels. For the Bgra12 row this gives 16 / 2 = 8 bytes per pixel, and
    // the call below gets 16 / 8 = 2 pixels back. A row of another length would need its own
    // count.
    const std::size_t bpp = w.want.size() / (w.source.size() == 5 ? 4 : 2);
    GuardedBuffer dst(w.want.size());
    w.kernel(dst.data(), w.source.data(), w.want.size() / bpp);
    EXPECT_EQ(dst.Contents(), w.want);
  }
}

TEST(PackedMonoConverters, OddTwelvePackedCountsConvertEveryPixel) {
  // The older family passes any count: the last, half group is read from its
  // two bytes only and its pixel is written.
  const Bytes source = {0xAB, 0x3C, 0x12, 0x45, 0x06};  // 0xABC, 0x123, 0x456
  // The fifth byte is the last readable one, so a converter that fetched the final group as three
  // bytes would fault here.
  const EndGuardedSource guarded(source);
  GuardedBuffer mono8(3), words(6);
  ConvertY12PackedToMono8_Legacy(mono8.data(), guarded.data(), 3);
  ConvertY12PackedToMono12Rec709_Legacy(words.data(), guarded.data(), 3);
  // The third pixel, 0x456, comes from bytes 45 06: its top eight bits are 0x45, and as a
  // little-endian word it is 56 04.
  EXPECT_EQ(mono8.Contents(), (Bytes{0xAB, 0x12, 0x45}));
  EXPECT_EQ(words.Contents(), (Bytes{0xBC, 0x0A, 0x23, 0x01, 0x56, 0x04}));
}

// The baseline path (what processors without SSSE3 run) against the SSSE3
// and the AVX2 paths, at counts where the wide paths do most of the work.
template <class Layout, class Output, unsigned kDropBits = 8>
void CheckBaselineMatches(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint32_t> samples(n);
  for (auto& s : samples) s = rng() & ((1u << Layout::kBits) - 1u);
  // The bit count cannot pick the packer, since 12p and 12Packed both have 12 bits, so the type is
  // compared instead.
  const bool is12Packed = std::is_same_v<Layout, ostrel::bayer::Packed12Source>;
  const EndGuardedSource source(is12Packed ? ostrel::test::Pack12Packed(samples)
                                           : ostrel::test::PackBitStream(samples, Layout::kBits));
  GuardedBuffer baseline(n * Output::kBytesPerPixel), ssse3(n * Output::kBytesPerPixel),
      avx2(n * Output::kBytesPerPixel);
  {
    // Holds only to the end of this block. The AVX2 run has to stay outside it, or it would repeat
    // the SSSE3 path.
    const ostrel::test::ScopedIsa noAvx2(ostrel::platform::Isa::kSsse3);
    RunPackedMonoScalar<Layout, kDropBits, Output>(baseline.data(), source.data(), n);
    RunPackedMono<Layout, kDropBits, Output>(ssse3.data(), source.data(), n);
  }
  RunPackedMono<Layout, kDropBits, Output>(avx2.data(), source.data(), n);
  EXPECT_EQ(ssse3.Contents(), baseline.Contents()) << Layout::kBits << " n=" << n;
  EXPECT_EQ(avx2.Contents(), baseline.Contents()) << Layout::kBits << " n=" << n;
  EXPECT_TRUE(ssse3.GuardsIntact());
  EXPECT_TRUE(avx2.GuardsIntact());
  // Ties the baseline to the input, as three paths that agree on a wrong value would pass the
  // comparisons above. For 0xABC the left-aligned sample is 0xABC0: dropping 8 bits gives 0xAB,
  // and dropping 4 gives 0xABC, whose low byte 0xBC comes first in memory.
  EXPECT_EQ(baseline[0], (samples[0] << (16 - Layout::kBits) >> kDropBits) & 0xFFu);
}

TEST(PackedMonoConverters, BaselineAndWidePathsWriteTheSameBytes) {
  using namespace ostrel::bayer;
  ostrel::test::ScopedThreads team(3);
  // None of the counts is a multiple of four, so the 10p runs end inside a group; 33 and 2053 also
  // split a 12-bit pair.
  for (std::size_t n : {std::size_t{33}, std::size_t{50}, std::size_t{70}, std::size_t{2053}}) {
    CheckBaselineMatches<Packed10pSource, Mono8Out>(n, 1);
    CheckBaselineMatches<Packed10pSource, Rgb24Out>(n, 2);
    CheckBaselineMatches<Packed10pSource, Bgra32Out>(n, 3);
    CheckBaselineMatches<Packed12pSource, Mono8Rec709Out>(n, 4);
    CheckBaselineMatches<Packed12pSource, Bgr24Out>(n, 5);
    CheckBaselineMatches<Packed12pSource, Rgba32Out>(n, 6);
    CheckBaselineMatches<Packed12Source, Mono8Out>(n, 7);
    CheckBaselineMatches<Packed12Source, Bgr24Out>(n, 8);
    CheckBaselineMatches<Packed12Source, Bgra32Out>(n, 9);
    // Word outputs have to name their shift, because the default of 8 would cut a sample to one
    // byte: 6 keeps ten of the 16 bits, and 4 keeps twelve.
    CheckBaselineMatches<Packed10pSource, MonoWordOut, 6>(n, 10);
    CheckBaselineMatches<Packed10pSource, GreyColourWordsOut, 6>(n, 11);
    CheckBaselineMatches<Packed10pSource, GreyColourAlphaWordsOut, 6>(n, 12);
    CheckBaselineMatches<Packed12pSource, MonoWordOut, 4>(n, 13);
    CheckBaselineMatches<Packed12pSource, GreyColourWordsOut, 4>(n, 14);
    CheckBaselineMatches<Packed12pSource, GreyColourAlphaWordsOut, 4>(n, 15);
    CheckBaselineMatches<Packed12Source, GreyColourAlphaWordsOut, 4>(n, 16);
  }
}

TEST(PackedMonoConverters, GroupsAreTheFewestPixelsInWholeBytes) {
  using ostrel::bayer::Packed10pSource;
  using ostrel::bayer::Packed12pSource;
  using ostrel::bayer::Packed12Source;
  // Checked while compiling, so the test has nothing to do at run time. Four 10-bit samples are 40
  // bits, the first multiple of 10 that fills whole bytes; two 12-bit samples are 24.
  static_assert(PackedMonoSource<Packed10pSource, 8>::kPixelsPerElement == 4);
  static_assert(PackedMonoSource<Packed10pSource, 8>::kElementBytes == 5);
  static_assert(PackedMonoSource<Packed12pSource, 4>::kPixelsPerElement == 2);
  static_assert(PackedMonoSource<Packed12pSource, 4>::kElementBytes == 3);
  static_assert(PackedMonoSource<Packed12Source, 0>::kPixelsPerElement == 2);
  static_assert(PackedMonoSource<Packed12Source, 0>::kElementBytes == 3);
}

TEST(Unpackers, TwelvePackedWorkedGroupAndOddCount) {
  const Bytes source = {0xAB, 0x3C, 0x12, 0x45, 0x06};
  const EndGuardedSource guarded(source);
  GuardedBuffer mono8(3), mono16(6);
  UnpackY12PackedToMono8(mono8.data(), guarded.data(), 3);
  UnpackY12PackedToMono16_Be(mono16.data(), guarded.data(), 3);
  // Whole groups only: the third pixel is left as it was.
  EXPECT_EQ(mono8.Contents(), (Bytes{0xAB, 0x12, 0xA5}));
  // The 16-bit form is left-aligned with the high byte first: 0xABC becomes 0xABC0, stored as AB
  // C0. The last two bytes are the buffer's fill.
  EXPECT_EQ(mono16.Contents(), (Bytes{0xAB, 0xC0, 0x12, 0x30, 0xA5, 0xA5}));
  EXPECT_TRUE(mono8.GuardsIntact());
  EXPECT_TRUE(mono16.GuardsIntact());
}

TEST(Unpackers, MatchTheLayoutOnRandomGroups) {
  std::mt19937 rng(3);
  // An even count, because these unpackers leave an unpaired last pixel unwritten and the loop
  // below checks every pixel.
  const std::size_t n = 2 * 333;
  std::vector<std::uint32_t> samples(n);
  for (auto& s : samples) s = rng() & 0xFFFu;
  const EndGuardedSource source(ostrel::test::Pack12Packed(samples));
  GuardedBuffer mono8(n), mono16(2 * n);
  UnpackY12PackedToMono8(mono8.data(), source.data(), n);
  UnpackY12PackedToMono16_Be(mono16.data(), source.data(), n);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_EQ(mono8[i], samples[i] >> 4) << i;
    EXPECT_EQ(mono16[2 * i], samples[i] >> 4) << i;
    EXPECT_EQ(mono16[2 * i + 1], (samples[i] << 4) & 0xF0u) << i;
  }
}

TEST(PackedMonoConverters, TeamSizeDoesNotChangeTheBytes) {
  const std::size_t n = 40003;  // ends inside a 10p group
  std::mt19937 rng(11);
  // Two bytes per pixel is more than the layouts need, the 12-bit ones taking one and a half, and
  // any byte pattern is a valid packed stream.
  Bytes source(n * 2);
  for (auto& b : source) b = static_cast<std::uint8_t>(rng());
  for (PackedMonoConverter kernel :
       {ConvertY10pToMono8, ConvertY12pToBgra12, ConvertY12PackedToRgb24_Legacy, ConvertY12pToBgra32}) {
    // Eight bytes per pixel is what the widest output here needs: Bgra12 has four 16-bit channels.
    ostrel::test::ExpectSameBytesAtEveryTeamSize(kernel, source, n, n * 8);
  }
}

}  // namespace
