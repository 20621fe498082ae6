// The YUV lookup tables: worked entries, ranges, and values that only an
// uncontracted double-precision build gets right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "pixel/yuv_tables.h"

namespace {

using ostrel::convert::DecodeYuvBytes;
using ostrel::convert::DecodeYuvPacked;
using ostrel::convert::LookUpYuvChroma;
using ostrel::convert::yuvByteTables;
using ostrel::convert::YuvEntryGreenTerm;
using ostrel::convert::YuvEntryOffset;
using ostrel::convert::yuvLookupTables;

std::pair<int, int> UEntry(int u) {
  const std::uint32_t e = yuvLookupTables.uTerms[u];
  return {YuvEntryOffset(e), YuvEntryGreenTerm(e)};
}
std::pair<int, int> VEntry(int v) {
  const std::uint32_t e = yuvLookupTables.vTerms[v];
  return {YuvEntryOffset(e), YuvEntryGreenTerm(e)};
}
using Entry = std::pair<int, int>;

TEST(YuvLookupTables, WorkedEntries) {
  EXPECT_EQ(UEntry(128), Entry(0, 0));
  EXPECT_EQ(VEntry(128), Entry(0, 0));
  EXPECT_EQ(UEntry(0), Entry(-226, 44));
  EXPECT_EQ(UEntry(127), Entry(-1, 0));
  EXPECT_EQ(UEntry(255), Entry(224, -43));
  EXPECT_EQ(VEntry(0), Entry(-179, 91));
  EXPECT_EQ(VEntry(64), Entry(-89, 45));
  EXPECT_EQ(VEntry(255), Entry(178, -90));
  // Offset in the high half, green term in the low half, two's complement.
  EXPECT_EQ(yuvLookupTables.uTerms[0], (0xFF1Eu << 16) | 44u);
}

TEST(YuvLookupTables, RangesAndTruncationTowardZero) {
  int uMin = 0, uMax = 0, vMin = 0, vMax = 0, ugMin = 0, ugMax = 0, vgMin = 0, vgMax = 0;
  for (int i = 0; i < 256; ++i) {
    uMin = std::min(uMin, UEntry(i).first);
    uMax = std::max(uMax, UEntry(i).first);
    ugMin = std::min(ugMin, UEntry(i).second);
    ugMax = std::max(ugMax, UEntry(i).second);
    vMin = std::min(vMin, VEntry(i).first);
    vMax = std::max(vMax, VEntry(i).first);
    vgMin = std::min(vgMin, VEntry(i).second);
    vgMax = std::max(vgMax, VEntry(i).second);
  }
  EXPECT_EQ(uMin, -226);
  EXPECT_EQ(uMax, 224);
  EXPECT_EQ(ugMin, -43);
  EXPECT_EQ(ugMax, 44);
  EXPECT_EQ(vMin, -179);
  EXPECT_EQ(vMax, 178);
  EXPECT_EQ(vgMin, -90);
  EXPECT_EQ(vgMax, 91);
  // -1.771 truncates to -1, not -2; 1.4022 to 1.
  EXPECT_EQ(UEntry(127).first, -1);
  EXPECT_EQ(VEntry(129).first, 1);
}

TEST(YuvByteTables, WorkedEntries) {
  const auto& t = yuvByteTables;
  EXPECT_EQ(t.red[(200 << 8) | 0], 20);              // trunc(200 - 179.48)
  EXPECT_EQ(t.greenChroma[(0 << 8) | 0], 127);       // 135.69 clamped
  EXPECT_EQ(t.greenChroma[(255 << 8) | 255], -128);  // clamped
  EXPECT_EQ(t.greenChroma[(0 << 8) | 255], -46);
  EXPECT_EQ(t.blue[(255 << 8) | 255], 255);
  EXPECT_EQ(t.blue[(0 << 8) | 0], 0);
  EXPECT_EQ(t.addClamped[(10 << 8) | 0xF0], 0);     // 10 - 16 clamps to 0
  EXPECT_EQ(t.addClamped[(250 << 8) | 0x10], 255);  // 250 + 16 clamps to 255
  EXPECT_EQ(t.addClamped[(200 << 8) | 0x85], 77);   // 0x85 reads as -123
}

// A fused multiply-add of the green-chroma formula rounds these two entries
// to the other side of an integer.
TEST(YuvByteTables, GreenChromaIsNotContracted) {
  EXPECT_EQ(yuvByteTables.greenChroma[(16 << 8) | 164], 13);
  EXPECT_EQ(yuvByteTables.greenChroma[(240 << 8) | 92], -13);
}

TEST(YuvDecodes, NeutralChromaGivesGrey) {
  for (int y : {0, 1, 77, 128, 254, 255}) {
    const auto packed = DecodeYuvPacked(y, LookUpYuvChroma(yuvLookupTables, 128, 128));
    EXPECT_EQ(packed.r, y);
    EXPECT_EQ(packed.g, y);
    EXPECT_EQ(packed.b, y);
    const auto bytes = DecodeYuvBytes(yuvByteTables, static_cast<std::uint8_t>(y), 128, 128);
    EXPECT_EQ(bytes.r, y);
    EXPECT_EQ(bytes.g, y);
    EXPECT_EQ(bytes.b, y);
  }
}

TEST(YuvDecodes, PackedAndByteDecodesDiffer) {
  // Y 200, V 0: 200 - 179 in the packed decode, trunc(200 - 179.48) in bytes.
  EXPECT_EQ(DecodeYuvPacked(200, LookUpYuvChroma(yuvLookupTables, 128, 0)).r, 21);
  EXPECT_EQ(DecodeYuvBytes(yuvByteTables, 200, 128, 0).r, 20);
  // Green chroma for U = V = 0 is 135.69: the byte decode clamps it to 127 first.
  EXPECT_EQ(DecodeYuvPacked(100, LookUpYuvChroma(yuvLookupTables, 0, 0)).g, 235);
  EXPECT_EQ(DecodeYuvBytes(yuvByteTables, 100, 0, 0).g, 227);
}

TEST(YuvDecodes, BlueSaturatesAtBothEnds) {
  EXPECT_EQ(DecodeYuvPacked(255, LookUpYuvChroma(yuvLookupTables, 255, 128)).b, 255);
  EXPECT_EQ(DecodeYuvBytes(yuvByteTables, 255, 255, 128).b, 255);
  EXPECT_EQ(DecodeYuvPacked(0, LookUpYuvChroma(yuvLookupTables, 0, 128)).b, 0);
  EXPECT_EQ(DecodeYuvBytes(yuvByteTables, 0, 0, 128).b, 0);
}

// Calling the builder again changes nothing.
TEST(YuvLookupTables, BuildIsIdempotent) {
  const std::uint32_t before = yuvLookupTables.vTerms[0];
  ostrel::convert::BuildYuvLookupTables();
  EXPECT_EQ(yuvLookupTables.vTerms[0], before);
}

}  // namespace
