// Pixel-format queries, record setters and destination output-format
// selection, checked against tables written out from the format list.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "model/output_format_select.h"
#include "model/output_formats.h"
#include "ostrel/image_model.h"

namespace {

// Equals four 0xA5 bytes, the same fill SentinelRecord and the memset calls use, so a 32-bit field
// nobody wrote compares equal to it.
constexpr std::uint32_t kSentinel = 0xA5A5A5A5u;
// Being negative, this status can sit in the same table column as a flag answer of 0 or 1, or as a
// 64-bit expected code, without being mistaken for either.
constexpr int kRejected = -7;

// One known code and what every query says of it. bayer/colour are the flag
// answers, or kRejected when the flag queries refuse the code. readsBack is
// the code a record of it maps back to, or kRejected.
struct FormatCase {
  // Bits 16 to 23 of a code repeat its storage size: 0x010C0006 has 0x0C there, and its row says
  // 12 bits per pixel.
  std::uint32_t code;
  std::uint32_t bitsPerPixel;
  // Counts the significant bits of the whole pixel, not of one channel: 0x0230001A stores 48 bits
  // and uses 36, which is three channels of 12.
  std::uint32_t bitsUsed;
  // Layouts 2, 3 and 13 are the Bayer rows, and 8 to 10 the YUV rows, which also get a different
  // colour standard in their records.
  std::uint32_t layout;
  // Runs from 0 to 3 on the Bayer rows and is 255 on the others, where OslGetBayerPattern still
  // succeeds and hands back 255.
  std::uint32_t pattern;
  // Only the four rows with 42 or 56 bits used hold kRejected here; the flag queries refuse those
  // codes although the size and pattern queries answer them.
  int bayer;
  int colour;
  // Differs from the code where two codes share one record. 0x020C003C and 0x020C001E both
  // describe 12 bits in layout 8, so the record can lead back to only one of them, 0x020C001E. The
  // 64-bit type leaves room for negative markers beside a full 32-bit code.
  std::int64_t readsBack;
};

// Must stay different from kRejected, because the round-trip test tells the two markers apart by
// value.
constexpr std::int64_t kSame = -1;  // readsBack: the code itself

// clang-format off
constexpr FormatCase kFormats[] = {
    {0x01080001, 8, 8, 0, 255, 0, 0, kSame},     // Mono8
    {0x01100003, 16, 10, 0, 255, 0, 0, kSame},   // Mono10
    {0x01100005, 16, 12, 0, 255, 0, 0, kSame},   // Mono12
    {0x01100025, 16, 14, 0, 255, 0, 0, kSame},   // Mono14
    {0x01100007, 16, 16, 0, 255, 0, 0, kSame},   // Mono16
    {0x010C0006, 12, 12, 1, 255, 0, 0, kSame},   // Mono12Packed
    {0x010A0046, 10, 10, 11, 255, 0, 0, kSame},  // Mono10p
    {0x010C0047, 12, 12, 11, 255, 0, 0, kSame},  // Mono12p
    {0x01080008, 8, 8, 2, 2, 1, 0, kSame}, {0x01080009, 8, 8, 2, 0, 1, 0, kSame},
    {0x0108000A, 8, 8, 2, 1, 1, 0, kSame}, {0x0108000B, 8, 8, 2, 3, 1, 0, kSame},
    {0x0110000C, 16, 10, 2, 2, 1, 0, kSame}, {0x0110000D, 16, 10, 2, 0, 1, 0, kSame},
    {0x0110000E, 16, 10, 2, 1, 1, 0, kSame}, {0x0110000F, 16, 10, 2, 3, 1, 0, kSame},
    {0x01100010, 16, 12, 2, 2, 1, 0, kSame}, {0x01100011, 16, 12, 2, 0, 1, 0, kSame},
    {0x01100012, 16, 12, 2, 1, 1, 0, kSame}, {0x01100013, 16, 12, 2, 3, 1, 0, kSame},
    {0x0110002E, 16, 16, 2, 2, 1, 0, kSame}, {0x0110002F, 16, 16, 2, 0, 1, 0, kSame},
    {0x01100030, 16, 16, 2, 1, 1, 0, kSame}, {0x01100031, 16, 16, 2, 3, 1, 0, kSame},
    {0x010C002A, 12, 12, 3, 2, 1, 0, kSame}, {0x010C002B, 12, 12, 3, 0, 1, 0, kSame},
    {0x010C002C, 12, 12, 3, 1, 1, 0, kSame}, {0x010C002D, 12, 12, 3, 3, 1, 0, kSame},
    {0x010A0056, 10, 10, 13, 2, 1, 0, kSame}, {0x010A0058, 10, 10, 13, 0, 1, 0, kSame},
    {0x010A0054, 10, 10, 13, 1, 1, 0, kSame}, {0x010A0052, 10, 10, 13, 3, 1, 0, kSame},
    {0x010C0057, 12, 12, 13, 2, 1, 0, kSame}, {0x010C0059, 12, 12, 13, 0, 1, 0, kSame},
    {0x010C0055, 12, 12, 13, 1, 1, 0, kSame}, {0x010C0053, 12, 12, 13, 3, 1, 0, kSame},
    {0x020C001E, 12, 12, 8, 255, 0, 1, kSame},        // Yuv411
    {0x020C003C, 12, 12, 8, 255, 0, 1, 0x020C001E},   // YCbCr411_8_CbYYCrYY
    {0x0210001F, 16, 16, 9, 255, 0, 1, kSame},        // Yuv422
    {0x02100043, 16, 16, 9, 255, 0, 1, 0x0210001F},   // YCbCr422_8_CbYCrY
    {0x02180020, 24, 24, 10, 255, 0, 1, kSame},       // Yuv444
    {0x0218003A, 24, 24, 10, 255, 0, 1, 0x02180020},  // YCbCr8_CbYCr
    {0x02180014, 24, 24, 4, 255, 0, 1, kSame},  // Rgb8
    {0x02180015, 24, 24, 5, 255, 0, 1, kSame},  // Bgr8
    {0x02200016, 32, 32, 6, 255, 0, 1, kSame},  // Rgba8
    {0x02200017, 32, 32, 7, 255, 0, 1, kSame},  // Bgra8
    {0x02300018, 48, 30, 4, 255, 0, 1, kSame}, {0x02300019, 48, 30, 5, 255, 0, 1, kSame},
    {0x0230001A, 48, 36, 4, 255, 0, 1, kSame}, {0x0230001B, 48, 36, 5, 255, 0, 1, kSame},
    {0x02300033, 48, 48, 4, 255, 0, 1, kSame}, {0x0230004B, 48, 48, 5, 255, 0, 1, kSame},
    {0x0230005E, 48, 42, 4, 255, kRejected, kRejected, kRejected},
    {0x0230004A, 48, 42, 5, 255, kRejected, kRejected, kRejected},
    {0x0240005F, 64, 40, 6, 255, 0, 1, kSame}, {0x0240004C, 64, 40, 7, 255, 0, 1, kSame},
    {0x02400061, 64, 48, 6, 255, 0, 1, kSame}, {0x0240004E, 64, 48, 7, 255, 0, 1, kSame},
    {0x02400063, 64, 56, 6, 255, kRejected, kRejected, kRejected},
    {0x02400050, 64, 56, 7, 255, kRejected, kRejected, kRejected},
    {0x02400064, 64, 64, 6, 255, 0, 1, kSame}, {0x02400051, 64, 64, 7, 255, 0, 1, kSame},
};
// clang-format on
static_assert(sizeof kFormats / sizeof kFormats[0] == 62, "every known code");

// Only the address matters: the tests compare the data pointer and never look at pixels. The
// records claim sizes up to 640 by 480, so a function under test that read through this pointer
// would run past the single byte.
unsigned char gPixels[1];

// Builds a record the setters accept, with a valid size and a data pointer, while the other fields
// keep the 0xA5 fill. A test can then tell which fields a call wrote and how far it got before
// failing.
OslImage SentinelRecord() {
  OslImage image;
  std::memset(&image, 0xA5, sizeof image);
  image.size = OSL_IMAGE_RECORD_SIZE;
  image.data = gPixels;
  return image;
}

// Alignment 1 and byte order 0 are fixed here rather than passed in, since the record setters are
// expected to write these two values whatever the format.
void ExpectPixelInfo(const OslPixelInfo& info, std::uint32_t bitsPerPixel, std::uint32_t bitsUsed,
                     std::uint32_t layout, std::uint32_t pattern, std::uint32_t colorStandard) {
  EXPECT_EQ(info.bitsPerPixel, bitsPerPixel);
  EXPECT_EQ(info.bitsUsed, bitsUsed);
  EXPECT_EQ(info.alignment, 1u);
  EXPECT_EQ(info.byteOrder, 0u);
  EXPECT_EQ(info.pixelLayout, layout);
  EXPECT_EQ(info.bayerPattern, pattern);
  EXPECT_EQ(info.colorStandard, colorStandard);
}

// Compares raw bytes, so a write to any one field shows up. It is meaningful only for a record
// that started as SentinelRecord.
void ExpectUntouchedPixelInfo(const OslPixelInfo& info) {
  OslPixelInfo sentinel;
  std::memset(&sentinel, 0xA5, sizeof sentinel);
  EXPECT_EQ(std::memcmp(&info, &sentinel, sizeof info), 0);
}

// The three value queries share one variable, so after the first query it holds an old answer.
// ASSERT on the status ends the test before such a leftover could be compared as if it were new.
TEST(PixelFormatTable, EveryCodeAnswersItsRow) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    std::uint32_t value = kSentinel;
    ASSERT_EQ(OslBitsPerPixel(&value, c.code), 0);
    EXPECT_EQ(value, c.bitsPerPixel);
    ASSERT_EQ(OslBitsPerPixelUsed(&value, c.code), 0);
    EXPECT_EQ(value, c.bitsUsed);
    ASSERT_EQ(OslGetBayerPattern(&value, c.code), 0);
    EXPECT_EQ(value, c.pattern);

    // 0xA5 is neither 0 nor 1, so a refused query that still wrote an answer would be noticed.
    std::uint8_t flag = 0xA5;
    EXPECT_EQ(OslHasBayerPattern(&flag, c.code), c.bayer == kRejected ? kRejected : 0);
    EXPECT_EQ(flag, c.bayer == kRejected ? 0xA5 : c.bayer);
    // Set again so that the colour query is not judged by what the Bayer query left behind.
    flag = 0xA5;
    EXPECT_EQ(OslIsColor(&flag, c.code), c.colour == kRejected ? kRejected : 0);
    EXPECT_EQ(flag, c.colour == kRejected ? 0xA5 : c.colour);
  }
}

// Goes from code to record and back to code. The forward step must succeed on all 62 rows,
// including the 14-bit colour ones, which only the way back refuses.
TEST(PixelFormatTable, SourceRecordOfEveryCodeMapsBackToIt) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    OslImage image = SentinelRecord();
    ASSERT_EQ(OslSetImageInfoFromPixelFormat(c.code, 7, 5, &image), 0);
    EXPECT_EQ(image.size, OSL_IMAGE_RECORD_SIZE);
    EXPECT_EQ(image.data, gPixels);
    EXPECT_EQ(image.imageInfo.width, 7u);
    EXPECT_EQ(image.imageInfo.height, 5u);
    // The stride equals the width for 8-bit and 64-bit rows alike, so the setter does not count it
    // in bytes.
    EXPECT_EQ(image.imageInfo.stride, 7u);
    // Layouts 8 to 10 must come out with colour standard 2, the other layouts with 0.
    const bool yuv = c.layout >= 8 && c.layout <= 10;
    ExpectPixelInfo(image.imageInfo.pixelInfo, c.bitsPerPixel, c.bitsUsed, c.layout, c.pattern,
                    yuv ? 2u : 0u);

    OslPixelFormat back = kSentinel;
    const OslErrorCode status = OslGetPixelFormatFromPixelInfo(&image.imageInfo.pixelInfo, &back);
    if (c.readsBack == kRejected) {
      EXPECT_EQ(status, kRejected);
      // A refused lookup must leave the caller's variable alone, not clear it.
      EXPECT_EQ(back, kSentinel);
    } else {
      EXPECT_EQ(status, 0);
      // For 0x02100043 the table holds 0x0210001F, so that is the code expected back; rows marked
      // kSame expect their own code.
      EXPECT_EQ(back, c.readsBack == kSame ? c.code : static_cast<std::uint32_t>(c.readsBack));
    }
  }
}

// Tries all 256 values of the storage byte. With bits at 12 the code is 0x7F0C00FF and the answer
// is 12; with 13 the call is refused and value keeps the sentinel.
TEST(PixelFormatTable, BitsPerPixelDecodesTheCodeForAnyCode) {
  for (std::uint32_t bits = 0; bits < 256; ++bits) {
    // 14 is accepted as a storage size although no row of kFormats stores 14 bits; the query looks
    // at the byte alone, not at the known formats.
    const bool storage = bits == 8 || bits == 10 || bits == 12 || bits == 14 || bits == 16 ||
                         bits == 24 || bits == 32 || bits == 48 || bits == 64;
    std::uint32_t value = kSentinel;
    // A code outside the table, with only bits 16..23 meaningful.
    EXPECT_EQ(OslBitsPerPixel(&value, 0x7F0000FFu | (bits << 16)), storage ? 0 : kRejected);
    EXPECT_EQ(value, storage ? bits : kSentinel) << bits;
  }
}

TEST(PixelFormatTable, UnknownCodesAndNullPointersAreRejected) {
  // Some of these carry a valid storage byte, such as 0x08 in 0x01080002. OslBitsPerPixel would
  // answer that one with 8, which is why the loop leaves that query out.
  const std::uint32_t unknown[] = {0x01080002u, 0u, 0xFFFFFFFFu, 0x0230004Du, 0x01100004u};
  for (std::uint32_t code : unknown) {
    std::uint32_t value = kSentinel;
    std::uint8_t flag = 0xA5;
    EXPECT_EQ(OslBitsPerPixelUsed(&value, code), kRejected);
    EXPECT_EQ(OslGetBayerPattern(&value, code), kRejected);
    EXPECT_EQ(OslHasBayerPattern(&flag, code), kRejected);
    EXPECT_EQ(OslIsColor(&flag, code), kRejected);
    EXPECT_EQ(value, kSentinel);
    EXPECT_EQ(flag, 0xA5);
  }
  EXPECT_EQ(OslBitsPerPixel(nullptr, 0x01080001u), kRejected);
  EXPECT_EQ(OslBitsPerPixelUsed(nullptr, 0x01080001u), kRejected);
  EXPECT_EQ(OslGetBayerPattern(nullptr, 0x01080001u), kRejected);
  EXPECT_EQ(OslHasBayerPattern(nullptr, 0x01080001u), kRejected);
  EXPECT_EQ(OslIsColor(nullptr, 0x01080001u), kRejected);
  // A valid 8-bit mono description, so the refusal below can only come from the null output
  // pointer.
  OslPixelInfo info{8, 8, 1, 0, 0, 255, 0};
  OslPixelFormat code = 0;
  EXPECT_EQ(OslGetPixelFormatFromPixelInfo(nullptr, &code), kRejected);
  EXPECT_EQ(OslGetPixelFormatFromPixelInfo(&info, nullptr), kRejected);
  EXPECT_EQ(OslGetCompatiblePixelFormat(nullptr, 0x01080001u, 0, 8), kRejected);
}

// The braces follow the field order of OslPixelInfo: bits per pixel, bits used, alignment, byte
// order, layout, Bayer pattern, colour standard.
struct InfoCase {
  OslPixelInfo info;
  std::int64_t expected;  // a code, or a negative status
};

TEST(PixelFormatTable, PixelInfoToCode) {
  // Values such as 99 or 0 in a column show that the lookup does not consult it for that layout.
  // {99, 12, 1, 0, 1, 255, 0} still gives 0x010C0006, because layout 1 is decided by the 12 bits
  // used. Alignment and byte order are refused only at 0 and 1 respectively.
  const InfoCase cases[] = {
      {{16, 10, 1, 0, 2, 3, 0}, 0x0110000F},  // BayerBG10
      {{8, 8, 1, 0, 2, 7, 0}, kRejected},     // pattern outside 0..3
      {{8, 8, 1, 0, 2, 0xFFFFFFFFu, 0}, kRejected},
      {{48, 42, 1, 0, 4, 255, 0}, kRejected},  // 14-bit RGB has no descriptor of its own
      {{64, 56, 1, 0, 7, 255, 0}, kRejected},
      {{8, 8, 0, 0, 0, 255, 0}, kRejected},    // MSB-aligned
      {{8, 8, 1, 1, 0, 255, 0}, kRejected},    // big-endian
      {{8, 8, 7, 2, 0, 255, 9}, 0x01080001},   // other alignment and byte-order values pass
      {{8, 3, 1, 0, 0, 255, 0}, 0x01080001},   // 8-bit mono: bits used not consulted
      {{16, 8, 1, 0, 0, 255, 0}, kRejected},
      {{16, 14, 1, 0, 0, 255, 0}, 0x01100025},
      {{12, 10, 1, 0, 0, 255, 0}, kRejected},  // mono: only 8 or 16 storage bits
      {{99, 12, 1, 0, 1, 255, 0}, 0x010C0006}, // packed mono: bits used alone
      {{99, 16, 1, 0, 2, 1, 0}, 0x01100030},   // BayerGB16
      {{8, 12, 1, 0, 3, 2, 0}, 0x010C002A},    // BayerGR12Packed
      {{8, 10, 1, 0, 3, 2, 0}, kRejected},
      {{0, 36, 1, 0, 5, 255, 0}, 0x0230001B},  // Bgr12
      {{0, 40, 1, 0, 6, 255, 0}, 0x0240005F},  // Rgba10
      {{0, 64, 1, 0, 7, 255, 0}, 0x02400051},  // Bgra16
      {{0, 33, 1, 0, 7, 255, 0}, kRejected},
      {{0, 0, 1, 0, 8, 0, 0}, 0x020C001E},     // YUV layouts: no further test
      {{0, 0, 1, 0, 9, 0, 0}, 0x0210001F},
      {{0, 0, 1, 0, 10, 0, 0}, 0x02180020},
      {{10, 10, 1, 0, 11, 255, 0}, 0x010A0046},
      {{12, 12, 1, 0, 11, 255, 0}, 0x010C0047},
      {{12, 14, 1, 0, 11, 255, 0}, kRejected},
      {{10, 10, 1, 0, 13, 1, 0}, 0x010A0054},  // BayerGB10p
      {{12, 12, 1, 0, 13, 0, 0}, 0x010C0059},  // BayerRG12p
      {{12, 12, 1, 0, 12, 255, 0}, kRejected}, // layout 12 is not assigned
      {{12, 12, 1, 0, 14, 255, 0}, kRejected},
  };
  for (const InfoCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "layout " << c.info.pixelLayout << " used "
                                    << c.info.bitsUsed);
    OslPixelFormat code = kSentinel;
    const OslErrorCode status = OslGetPixelFormatFromPixelInfo(&c.info, &code);
    // No format code is negative in this 64-bit column, so the sign alone tells a status from a
    // code.
    if (c.expected < 0) {
      EXPECT_EQ(status, c.expected);
      EXPECT_EQ(code, kSentinel);
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(code, static_cast<std::uint32_t>(c.expected));
    }
  }
}

// One request: a source code, the wanted layout and the wanted depth. Depth means bits per
// channel, so 8 with layout 4 asks for 24-bit RGB.
struct CompatibleCase {
  std::uint32_t input;
  std::uint32_t layout;
  std::uint32_t depth;
  std::int64_t expected;
};

// Depth 16 keeps the source's significant bits per channel instead of widening them to 16:
// 0x010C0006 has 12, so layout 4 gives 0x0230001A, with 36 bits used. Depth 8 gives the 8-bit code
// of the layout. Layout 9 ignores the depth and looks only at the source.
TEST(PixelFormatTable, CompatibleDestinationCode) {
  // A separate status from kRejected: -17 answers a pair that has no destination, while a null
  // output pointer gives -7.
  constexpr int kNo = -17;
  const CompatibleCase cases[] = {
      {0x01100025, 5, 16, 0x0230004A},  // Mono14 -> 14-bit BGR
      {0x01100025, 4, 16, 0x0230005E},
      {0x01100025, 6, 16, 0x02400063},
      {0x01100025, 7, 16, 0x02400050},
      {0x01100025, 0, 16, 0x01100025},
      {0x02300018, 4, 8, kNo},          // Rgb10 cannot go down to 8 bits
      {0x0240004E, 0, 8, kNo},          // nor Bgra12
      {0x0230005E, 6, 8, 0x02200016},   // the 14-bit colour codes pass
      {0x12345678, 0, 8, 0x01080001},   // so does a code outside the table
      {0x12345678, 7, 8, 0x02200017},
      {0x01080001, 4, 8, 0x02180014},
      {0x0110002F, 5, 8, 0x02180015},   // 16-bit Bayer to Bgr8
      {0x02180014, 6, 8, 0x02200016},
      {0x0210001F, 0, 8, 0x01080001},
      {0x01080001, 2, 8, kNo},          // no Bayer destination
      {0x0108000B, 9, 16, 0x0210001F},
      {0x01080009, 9, 0, 0x0210001F},   // BayerRG8 to YUV 4:2:2, depth not consulted
      {0x01080001, 9, 77, 0x0210001F},
      {0x0110000D, 9, 8, kNo},          // only 8-bit sources
      {0x02180014, 9, 8, kNo},
      {0x01080001, 8, 8, kNo},          // YUV 4:1:1 and 4:4:4: never
      {0x01080001, 10, 8, kNo},
      {0x01080001, 0, 16, kNo},         // 8-bit sources have no 16-bit destination
      {0x01080008, 4, 16, kNo},
      {0x0210001F, 0, 16, kNo},
      {0x02300033, 4, 16, kNo},         // nor colour sources
      {0x010A0046, 0, 16, 0x01100003},  // Mono10p -> Mono10
      {0x010C0006, 4, 16, 0x0230001A},  // Mono12Packed -> Rgb12
      {0x010C002A, 7, 16, 0x0240004E},  // BayerGR12Packed -> Bgra12
      {0x010C0053, 5, 16, 0x0230001B},  // BayerBG12p -> Bgr12
      {0x010A0056, 6, 16, 0x0240005F},  // BayerGR10p -> Rgba10
      {0x01100031, 6, 16, 0x02400064},  // BayerBG16 -> Rgba16
      {0x01100007, 5, 16, 0x0230004B},  // Mono16 -> Bgr16
      {0x01100007, 1, 16, kNo},
      {0x01100007, 0, 12, kNo},         // other depths
      {0x01080001, 0, 0, kNo},
  };
  for (const CompatibleCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.input << std::dec << " layout " << c.layout
                                    << " depth " << c.depth);
    OslPixelFormat code = kSentinel;
    const OslErrorCode status = OslGetCompatiblePixelFormat(&code, c.input, c.layout, c.depth);
    if (c.expected < 0) {
      EXPECT_EQ(status, c.expected);
      // As with the other lookups, a refusal leaves the output variable as it was.
      EXPECT_EQ(code, kSentinel);
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(code, static_cast<std::uint32_t>(c.expected));
    }
  }
}

// Pins the order of the setter: null test, size test, width, height and stride, bits per pixel,
// then bits used. Only the first two failures leave the record unchanged; a later one returns with
// part of it already written, so a caller must not go on using the record after an error.
TEST(ImageRecord, SourceSetterChecksThenWritesStepByStep) {
  OslImage image = SentinelRecord();
  EXPECT_EQ(OslSetImageInfoFromPixelFormat(0x01080001u, 4, 4, nullptr), kRejected);

  // Any size other than OSL_IMAGE_RECORD_SIZE will do here; the answer is -8, distinct from the -7
  // given for a null record.
  image.size = 55;
  EXPECT_EQ(OslSetImageInfoFromPixelFormat(0x01080001u, 4, 4, &image), -8);
  EXPECT_EQ(image.imageInfo.width, kSentinel);
  EXPECT_EQ(image.imageInfo.height, kSentinel);
  EXPECT_EQ(image.imageInfo.stride, kSentinel);
  ExpectUntouchedPixelInfo(image.imageInfo.pixelInfo);

  // Code outside the table with 8 storage bits: bits per pixel are written
  // before the bits-used step fails.
  image = SentinelRecord();
  // The storage byte 0x08 yields 8 bits per pixel, then the lookup of bits used does not know the
  // code and the call stops there.
  EXPECT_EQ(OslSetImageInfoFromPixelFormat(0x01080002u, 6, 3, &image), kRejected);
  EXPECT_EQ(image.imageInfo.width, 6u);
  EXPECT_EQ(image.imageInfo.height, 3u);
  EXPECT_EQ(image.imageInfo.stride, 6u);
  EXPECT_EQ(image.imageInfo.pixelInfo.bitsPerPixel, 8u);
  EXPECT_EQ(image.imageInfo.pixelInfo.bitsUsed, kSentinel);
  EXPECT_EQ(image.imageInfo.pixelInfo.pixelLayout, kSentinel);

  // Storage bits that are no storage size: only the sizes are written.
  image = SentinelRecord();
  // The storage byte is 0x07, which is no storage size, so the call fails one step earlier than in
  // the case above.
  EXPECT_EQ(OslSetImageInfoFromPixelFormat(0x01070001u, 6, 3, &image), kRejected);
  EXPECT_EQ(image.imageInfo.width, 6u);
  EXPECT_EQ(image.imageInfo.stride, 6u);
  ExpectUntouchedPixelInfo(image.imageInfo.pixelInfo);
  EXPECT_EQ(image.size, OSL_IMAGE_RECORD_SIZE);
  EXPECT_EQ(image.data, gPixels);
}

// The columns not listed are the same for all output records: pattern 255, alignment 1 and byte
// order 0.
struct OutputRecordCase {
  std::uint32_t bitsPerPixel, bitsUsed, layout, colorStandard;
};

TEST(ImageRecord, OutputRecordsSelectTheirOwnCode) {
  // The position of a row is its output code, so rows must not be reordered. Colour standard is
  // what separates otherwise equal mono rows: codes 0 and 5 are both 8-bit mono and differ only in
  // 2 against 1.
  const OutputRecordCase rows[] = {
      {8, 8, 0, 2},   {24, 24, 5, 0}, {32, 32, 7, 0}, {24, 24, 4, 0}, {32, 32, 6, 0},
      {8, 8, 0, 1},   {16, 16, 9, 2}, {16, 16, 0, 2}, {16, 16, 0, 1}, {48, 48, 5, 0},
      {48, 48, 4, 0}, {16, 10, 0, 2}, {16, 10, 0, 1}, {16, 12, 0, 2}, {16, 12, 0, 1},
      {16, 14, 0, 2}, {16, 14, 0, 1},
  };
  // The bound has to match the 17 rows, since rows is indexed by code.
  for (std::uint32_t code = 0; code <= 16; ++code) {
    SCOPED_TRACE(code);
    OslImage image = SentinelRecord();
    ASSERT_EQ(OslSetImageInfoOutput(code, 9, 2, &image), 0);
    EXPECT_EQ(image.imageInfo.width, 9u);
    EXPECT_EQ(image.imageInfo.height, 2u);
    EXPECT_EQ(image.imageInfo.stride, 9u);
    const OutputRecordCase& r = rows[code];
    ExpectPixelInfo(image.imageInfo.pixelInfo, r.bitsPerPixel, r.bitsUsed, r.layout, 255,
                    r.colorStandard);
    std::uint32_t selected = kSentinel;
    // Closes the circle: the record written for a code must be selected as that same code, so the
    // setter and SelectOutputFormat have to change together.
    EXPECT_EQ(ostrel::model::SelectOutputFormat(&selected, image), 0);
    EXPECT_EQ(selected, code);
  }
}

TEST(ImageRecord, OutputSetterRefusals) {
  OslImage image = SentinelRecord();
  EXPECT_EQ(OslSetImageInfoOutput(0, 4, 4, nullptr), kRejected);
  image.size = 57;
  EXPECT_EQ(OslSetImageInfoOutput(0, 4, 4, &image), -8);
  EXPECT_EQ(image.imageInfo.width, kSentinel);
  // 17 is the first code past the setter's rows. Those rows hold no 10-, 12- or 14-bit colour
  // record, although SelectOutputFormat accepts such records when they are built another way.
  for (std::uint32_t code : {17u, 30u, 0xFFFFFFFFu}) {
    image = SentinelRecord();
    EXPECT_EQ(OslSetImageInfoOutput(code, 4, 6, &image), kRejected);
    // The sizes are written before the code is looked up, so they change even though the call
    // fails.
    EXPECT_EQ(image.imageInfo.width, 4u);
    EXPECT_EQ(image.imageInfo.height, 6u);
    EXPECT_EQ(image.imageInfo.stride, 4u);
    ExpectUntouchedPixelInfo(image.imageInfo.pixelInfo);
  }
}

// The call chains three steps: source record to code, code to compatible destination code, and
// that code into the destination record. The failures below come from each step in turn.
TEST(ImageRecord, DestinationFromSourceImage) {
  OslImage source = SentinelRecord();
  ASSERT_EQ(OslSetImageInfoFromPixelFormat(0x010C002Bu, 640, 480, &source), 0);  // BayerRG12Packed
  source.size = 0;  // not consulted for the source
  OslImage destination = SentinelRecord();
  // The 12-bit Bayer source asked for layout 7 at depth 16 gives four channels of 12 bits, hence
  // 48 bits used in 64 stored.
  ASSERT_EQ(OslSetImageInfoFromInputImage(&source, 7, 16, &destination), 0);
  EXPECT_EQ(destination.imageInfo.width, 640u);
  EXPECT_EQ(destination.imageInfo.height, 480u);
  EXPECT_EQ(destination.imageInfo.stride, 640u);
  ExpectPixelInfo(destination.imageInfo.pixelInfo, 64, 48, 7, 255, 0);  // Bgra12

  // The destination may be the source record itself.
  OslImage both = source;
  // The copy brought along the size of 0 set on the source, which is ignored for a source but
  // would fail the size test for a destination.
  both.size = OSL_IMAGE_RECORD_SIZE;
  // Works only because the call takes what it needs from the source before it writes the
  // destination; writing earlier would destroy the input when both are one record.
  ASSERT_EQ(OslSetImageInfoFromInputImage(&both, 0, 8, &both), 0);
  ExpectPixelInfo(both.imageInfo.pixelInfo, 8, 8, 0, 255, 0);
  EXPECT_EQ(both.imageInfo.width, 640u);

  EXPECT_EQ(OslSetImageInfoFromInputImage(nullptr, 0, 8, &destination), kRejected);
  EXPECT_EQ(OslSetImageInfoFromInputImage(&source, 0, 8, nullptr), kRejected);

  // Each step's failure comes back, and nothing is written before the record step.
  OslImage bigEndian = source;
  // Fails in the first step, where the big-endian description has no code, so the status is -7.
  bigEndian.imageInfo.pixelInfo.byteOrder = 1;
  destination = SentinelRecord();
  EXPECT_EQ(OslSetImageInfoFromInputImage(&bigEndian, 0, 16, &destination), kRejected);
  // Fails in the second step: layout 9 takes only 8-bit sources and this one has 12 bits.
  EXPECT_EQ(OslSetImageInfoFromInputImage(&source, 9, 16, &destination), -17);
  EXPECT_EQ(destination.imageInfo.width, kSentinel);
  // A wrong destination size is reported with the -8 of the record setter, and the source's own
  // size plays no part in it.
  destination.size = 48;
  EXPECT_EQ(OslSetImageInfoFromInputImage(&source, 0, 16, &destination), -8);
}

// Same path as from a source image, but it starts from a code and sizes given directly, so no
// record has to be turned back into a code first.
TEST(ImageRecord, DestinationFromInputParameters) {
  OslImage image = SentinelRecord();
  // Depth 0 is accepted because layout 9 does not consult it.
  ASSERT_EQ(OslSetImageInfoFromInputParameters(0x01080009u, 8, 6, 9, 0, &image), 0);
  ExpectPixelInfo(image.imageInfo.pixelInfo, 16, 16, 9, 255, 2);  // Yuv422
  EXPECT_EQ(image.imageInfo.width, 8u);
  EXPECT_EQ(image.imageInfo.height, 6u);

  image = SentinelRecord();
  // An 8-bit source has no 16-bit destination. The compatibility step finds that out before the
  // record is touched, so the width keeps the sentinel.
  EXPECT_EQ(OslSetImageInfoFromInputParameters(0x01080001u, 8, 6, 0, 16, &image), -17);
  EXPECT_EQ(image.imageInfo.width, kSentinel);
  EXPECT_EQ(OslSetImageInfoFromInputParameters(0x01080001u, 8, 6, 0, 8, nullptr), kRejected);
}

// Record rows for selection checks, built by hand.
OslImage Destination(std::uint32_t bitsPerPixel, std::uint32_t bitsUsed, std::uint32_t layout,
                     std::uint32_t colorStandard = 0, std::uint32_t alignment = 1,
                     std::uint32_t byteOrder = 0) {
  OslImage image = SentinelRecord();
  // Aggregate initialisation goes by position, so this list must follow the field order of
  // OslPixelInfo.
  image.imageInfo.pixelInfo = {bitsPerPixel, bitsUsed, alignment, byteOrder, layout, 255,
                               colorStandard};
  return image;
}

struct SelectCase {
  OslImage destination;
  std::int64_t expected;  // OutputFormat, or a negative status
};

TEST(OutputFormatSelection, DecidesByLayoutThenBitsThenBitsUsed) {
  const SelectCase cases[] = {
      {Destination(16, 16, 0, 0, 1, 1), -17},          // big-endian word output
      {Destination(16, 16, 0, 0, 1, 2), MONO16},       // other byte-order values pass
      {Destination(16, 12, 0, 1, 0, 0), -17},          // MSB-aligned word output
      {Destination(16, 12, 0, 1, 3, 0), MONO12_REC709},
      {Destination(8, 99, 0, 0, 0, 1), MONO8},         // 8-bit: neither field, nor bits used
      {Destination(8, 8, 0, 1, 0, 1), MONO8_REC709},
      {Destination(16, 8, 0, 2), -17},                 // mono: unsuitable bits used
      {Destination(16, 10, 0, 2), MONO10_REC601},
      {Destination(16, 14, 0, 0), MONO14_REC601},
      {Destination(16, 16, 0, 1), MONO16_REC709},
      {Destination(12, 12, 0, 0), -7},
      {Destination(8, 8, 0, 3), -7},                   // colour standard 3 at every depth
      {Destination(16, 16, 0, 3), -7},
      {Destination(16, 8, 0, 3, 0, 1), -7},
      {Destination(48, 40, 5), -7},                    // colour: unsuitable bits used
      {Destination(48, 40, 5, 0, 1, 1), -17},          // ...but the word test comes first
      {Destination(48, 30, 5), BGR10},
      {Destination(48, 42, 5), BGR14},
      {Destination(48, 48, 5), BGR48},
      {Destination(48, 36, 4), RGB12},
      {Destination(48, 48, 4, 0, 0, 0), -17},
      {Destination(24, 0, 4, 7, 0, 1), RGB24},         // 8-bit colour tests nothing else
      {Destination(24, 0, 5), BGR24},
      {Destination(32, 0, 6), RGBA32},
      {Destination(32, 0, 7), BGRA32},
      {Destination(48, 48, 6), -7},                    // RGBA needs 32 or 64 bits
      {Destination(32, 32, 4), -7},
      {Destination(64, 40, 6), RGBA10},
      {Destination(64, 56, 6), RGBA14},
      {Destination(64, 64, 7), BGRA16},
      {Destination(64, 48, 7), BGRA12},
      {Destination(64, 60, 7), -7},
      {Destination(64, 64, 7, 0, 1, 1), -17},
      {Destination(16, 0, 9, 9, 0, 1), YUV422},        // 4:2:2: 16 bits per pixel, nothing else
      {Destination(0, 0, 9), -7},                      // ...any other depth is refused
      {Destination(9, 9, 9), -7},
      {Destination(24, 24, 9), -7},
      {Destination(32, 16, 9), -7},
      {Destination(8, 8, 2), -7},                      // no Bayer destination
      {Destination(12, 12, 8), -7},                    // nor YUV 4:1:1
      {Destination(12, 12, 1), -7},
      {Destination(12, 12, 3), -7},
      {Destination(24, 24, 10), -7},
      {Destination(10, 10, 11), -7},
      {Destination(12, 12, 12), -7},
      {Destination(12, 12, 13), -7},
      {Destination(8, 8, 14), -7},
  };
  for (const SelectCase& c : cases) {
    const OslPixelInfo& info = c.destination.imageInfo.pixelInfo;
    SCOPED_TRACE(testing::Message() << "layout " << info.pixelLayout << " bpp " << info.bitsPerPixel
                                    << " used " << info.bitsUsed << " std " << info.colorStandard);
    std::uint32_t code = kSentinel;
    const OslErrorCode status = ostrel::model::SelectOutputFormat(&code, c.destination);
    if (c.expected < 0) {
      EXPECT_EQ(status, c.expected);
      EXPECT_EQ(code, kSentinel);
    } else {
      EXPECT_EQ(status, 0);
      EXPECT_EQ(code, static_cast<std::uint32_t>(c.expected));
    }
  }
}

// Checks that records written by the source setter can serve as destinations. Mono sources carry
// colour standard 0 and so land on the REC601 output, as 0x01100025 does.
TEST(OutputFormatSelection, SourceRecordsAsDestinations) {
  struct {
    std::uint32_t code;
    // A negative entry stands for the status; the Bayer, YUV 4:1:1 and packed mono rows have no
    // output of their own.
    std::int64_t expected;
  } const cases[] = {
      {0x0230001B, BGR12},  {0x02400064, RGBA16}, {0x01100025, MONO14_REC601},
      {0x0210001F, YUV422}, {0x02300019, BGR10},  {0x0230005E, RGB14},
      {0x0230004A, BGR14},  {0x02400063, RGBA14}, {0x02400050, BGRA14},
      {0x0240004C, BGRA10}, {0x02300033, RGB48},  {0x01080001, MONO8},
      {0x02180014, RGB24},  {0x02200017, BGRA32}, {0x02100043, YUV422},
      {0x01080009, -7},     {0x020C001E, -7},     {0x010C0006, -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code);
    OslImage image = SentinelRecord();
    ASSERT_EQ(OslSetImageInfoFromPixelFormat(c.code, 4, 4, &image), 0);
    std::uint32_t selected = kSentinel;
    const OslErrorCode status = ostrel::model::SelectOutputFormat(&selected, image);
    EXPECT_EQ(status, c.expected < 0 ? c.expected : 0);
    if (c.expected >= 0) {
      EXPECT_EQ(selected, static_cast<std::uint32_t>(c.expected));
    }
  }
}

// The record a selection accepts describes the format the kernels write.
TEST(OutputFormatSelection, SelectedFormatFitsTheRecord) {
  for (const FormatCase& c : kFormats) {
    OslImage image = SentinelRecord();
    ASSERT_EQ(OslSetImageInfoFromPixelFormat(c.code, 4, 4, &image), 0);
    std::uint32_t selected = kSentinel;
    // Source formats without an output are passed over here; the tests above fix which ones are
    // refused.
    if (ostrel::model::SelectOutputFormat(&selected, image) != 0) continue;
    // Stops the test before an out-of-range code is used to look up the traits.
    ASSERT_LT(selected, ostrel::model::kOutputFormatCount);
    const ostrel::model::OutputFormatInfo& traits = ostrel::model::OutputFormatTraits(selected);
    EXPECT_EQ(traits.bytesPerPixel * 8u, c.bitsPerPixel) << std::hex << c.code;
    // Ties the traits to the record: for 0x0230001B they must give 6 bytes per pixel and a product
    // of 36, as three channels of 12 bits do.
    EXPECT_EQ(traits.channels * traits.significantBits, c.bitsUsed) << std::hex << c.code;
  }
}

// Each successful setter writes the type and only the payload words it needs. Leftover words keep
// their old content, so a reader of an entry must go by its type.
TEST(TransformParameters, SettersWriteTheirWordsOnly) {
  OslTransformParameter entry;
  std::memset(&entry, 0xA5, sizeof entry);
  // The setter stores the mode as given and reports success even for 99.
  EXPECT_EQ(OslSetDebayerMode(99, &entry), 0);  // range-tested by the transform, not here
  EXPECT_EQ(entry.type, 1u);
  EXPECT_EQ(entry.payload.words[0], 99u);
  for (int i = 1; i < 9; ++i) EXPECT_EQ(entry.payload.words[i], kSentinel);

  std::memset(&entry, 0xA5, sizeof entry);
  const float gamma = 2.2f;
  EXPECT_EQ(OslSetGammaCorrection(gamma, &entry), 0);
  EXPECT_EQ(entry.type, 3u);
  // Compares the bit pattern, since the gamma is a float kept in a 32-bit integer word.
  EXPECT_EQ(std::memcmp(&entry.payload.words[0], &gamma, 4), 0);
  for (int i = 1; i < 9; ++i) EXPECT_EQ(entry.payload.words[i], kSentinel);

  // The nine values fill all nine payload words. The -0.f is there for the byte comparison: as
  // floats, -0 and 0 are equal, so only the bytes would reveal a lost sign.
  const float matrix[9] = {1.5f, -0.25f, 0.f, 0.125f, 1.f, -0.f, 3.f, 2.f, -1.75f};
  std::memset(&entry, 0xA5, sizeof entry);
  EXPECT_EQ(OslSetColorCorrectionMatrix3x3(matrix, &entry), 0);
  EXPECT_EQ(entry.type, 2u);
  EXPECT_EQ(std::memcmp(entry.payload.words, matrix, sizeof matrix), 0);

  std::memset(&entry, 0xA5, sizeof entry);
  EXPECT_EQ(OslSetColorCorrectionMatrix3x3(nullptr, &entry), kRejected);
  // The null matrix must be noticed before the type is written; otherwise the entry would claim to
  // hold a matrix it never received.
  EXPECT_EQ(entry.type, kSentinel);
  EXPECT_EQ(OslSetColorCorrectionMatrix3x3(matrix, nullptr), kRejected);
  EXPECT_EQ(OslSetDebayerMode(0, nullptr), kRejected);
  EXPECT_EQ(OslSetGammaCorrection(1.f, nullptr), kRejected);
}

}  // namespace
