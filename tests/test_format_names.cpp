// Format names: every output and pixel-format name, the optional "OSL"
// prefix, near misses, bounded reading and concurrent first use.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ostrel/image_model.h"

namespace {

// Pairs a name with the code whose setter must give the same record. The code goes to
// OslSetImageInfoOutput or OslSetImageInfoFromPixelFormat depending on which table the row is in,
// so a row carries no mark of its own.
struct NamedCode {
  const char* name;
  std::uint32_t code;
};

// Several names may share one code, as BGR8 and BGR24 share 1. The 23 names cover the codes 0 to
// 16 without a gap.
const NamedCode kOutputNames[] = {
    {"MONO8", 0},          {"MONO8_REC601", 0},   {"MONO8_REC709", 5},   {"BGR8", 1},
    {"BGR24", 1},          {"BGRA32", 2},         {"RGB8", 3},           {"RGB24", 3},
    {"RGBA32", 4},         {"UYVY", 6},           {"YUV422", 6},         {"YCBCR422", 6},
    {"MONO16_REC601", 7},  {"MONO16_REC709", 8},  {"BGR48", 9},          {"RGB48", 10},
    {"MONO10_REC601", 11}, {"MONO10_REC709", 12}, {"MONO12_REC601", 13}, {"MONO12_REC709", 14},
    {"MONO14_REC601", 15}, {"MONO14_REC709", 16}, {"MONO16", 7},
};

// PixelFormatArgb8 and PixelFormatRgba8 carry the same code, so both must give the same record.
const NamedCode kPixelFormatNames[] = {
    {"PixelFormatMono8", 0x01080001},
    {"PixelFormatMono10", 0x01100003},
    {"PixelFormatMono12", 0x01100005},
    {"PixelFormatMono12Packed", 0x010C0006},
    {"PixelFormatMono10p", 0x010A0046},
    {"PixelFormatMono12p", 0x010C0047},
    {"PixelFormatMono14", 0x01100025},
    {"PixelFormatMono16", 0x01100007},
    {"PixelFormatBayerGR8", 0x01080008},
    {"PixelFormatBayerRG8", 0x01080009},
    {"PixelFormatBayerGB8", 0x0108000A},
    {"PixelFormatBayerBG8", 0x0108000B},
    {"PixelFormatBayerGR10", 0x0110000C},
    {"PixelFormatBayerRG10", 0x0110000D},
    {"PixelFormatBayerGB10", 0x0110000E},
    {"PixelFormatBayerBG10", 0x0110000F},
    {"PixelFormatBayerGR12", 0x01100010},
    {"PixelFormatBayerRG12", 0x01100011},
    {"PixelFormatBayerGB12", 0x01100012},
    {"PixelFormatBayerBG12", 0x01100013},
    {"PixelFormatBayerGR12Packed", 0x010C002A},
    {"PixelFormatBayerRG12Packed", 0x010C002B},
    {"PixelFormatBayerGB12Packed", 0x010C002C},
    {"PixelFormatBayerBG12Packed", 0x010C002D},
    {"PixelFormatBayerGR10p", 0x010A0056},
    {"PixelFormatBayerRG10p", 0x010A0058},
    {"PixelFormatBayerGB10p", 0x010A0054},
    {"PixelFormatBayerBG10p", 0x010A0052},
    {"PixelFormatBayerGR12p", 0x010C0057},
    {"PixelFormatBayerRG12p", 0x010C0059},
    {"PixelFormatBayerGB12p", 0x010C0055},
    {"PixelFormatBayerBG12p", 0x010C0053},
    {"PixelFormatBayerGR16", 0x0110002E},
    {"PixelFormatBayerRG16", 0x0110002F},
    {"PixelFormatBayerGB16", 0x01100030},
    {"PixelFormatBayerBG16", 0x01100031},
    {"PixelFormatRgb8", 0x02180014},
    {"PixelFormatBgr8", 0x02180015},
    {"PixelFormatRgb10", 0x02300018},
    {"PixelFormatBgr10", 0x02300019},
    {"PixelFormatRgb12", 0x0230001A},
    {"PixelFormatBgr12", 0x0230001B},
    {"PixelFormatRgb16", 0x02300033},
    {"PixelFormatBgr16", 0x0230004B},
    {"PixelFormatArgb8", 0x02200016},
    {"PixelFormatRgba8", 0x02200016},
    {"PixelFormatBgra8", 0x02200017},
    {"PixelFormatRgba10", 0x0240005F},
    {"PixelFormatBgra10", 0x0240004C},
    {"PixelFormatRgba12", 0x02400061},
    {"PixelFormatBgra12", 0x0240004E},
    {"PixelFormatRgba16", 0x02400064},
    {"PixelFormatBgra16", 0x02400051},
    {"PixelFormatYuv411", 0x020C001E},
    {"PixelFormatYuv422", 0x0210001F},
    {"PixelFormatYuv444", 0x02180020},
    {"PixelFormatYCbCr411_8_CbYYCrYY", 0x020C003C},
    {"PixelFormatYCbCr422_8_CbYCrY", 0x02100043},
    {"PixelFormatYCbCr8_CbYCr", 0x0218003A},
};
// ManyThreadsOnFirstUse indexes the tables modulo the literals 23 and 59. A row added or removed
// stops the build here, and those two literals must then change as well.
static_assert(sizeof kOutputNames / sizeof kOutputNames[0] == 23, "23 output names");
static_assert(sizeof kPixelFormatNames / sizeof kPixelFormatNames[0] == 59, "59 names");

// The 0xA5 fill gives every byte a known value, so a field that a setter leaves alone reads the
// same in two records, and a refused call can be shown to have written nothing. The size is set
// last because the setters check it.
OslImage SentinelRecord() {
  OslImage image;
  std::memset(&image, 0xA5, sizeof image);
  image.size = OSL_IMAGE_RECORD_SIZE;
  image.data = nullptr;
  return image;
}

// Compares imageInfo byte by byte, padding included, so both records must start from
// SentinelRecord. The data member is compared as a pointer, not by what it points to.
bool SameRecord(const OslImage& a, const OslImage& b) {
  return a.size == b.size && a.data == b.data &&
         std::memcmp(&a.imageInfo, &b.imageInfo, sizeof a.imageInfo) == 0;
}

// The 12 and 10 match the arguments in Expected; with other values the two records would differ
// even for a correct name.
OslErrorCode FromString(const std::string& name, OslImage* image) {
  return OslSetImageInfoFromString(name.c_str(), static_cast<std::uint32_t>(name.size()), 12, 10,
                                   image);
}

// The record the name must give, made through the code setter.
OslImage Expected(const NamedCode& entry, bool output) {
  OslImage image = SentinelRecord();
  const OslErrorCode status = output ? OslSetImageInfoOutput(entry.code, 12, 10, &image)
                                     : OslSetImageInfoFromPixelFormat(entry.code, 12, 10, &image);
  // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and cannot stand in
  // a function that returns a record.
  EXPECT_EQ(status, 0) << entry.name;
  return image;
}

TEST(FormatNames, EveryNameWithAndWithoutPrefix) {
  // The prefix matches in any letter case, while the name after it is case-sensitive, as the near
  // misses show. The empty entry tests the bare name.
  const char* const prefixes[] = {"", "OSL", "osl", "OsL", "oSl"};
  for (bool output : {true, false}) {
    // The tables are arrays of different lengths, so the conditional needs a common type; both are
    // copied into a vector that lives as long as the loop.
    for (const NamedCode& entry : output ? std::vector<NamedCode>(std::begin(kOutputNames),
                                                                  std::end(kOutputNames))
                                         : std::vector<NamedCode>(std::begin(kPixelFormatNames),
                                                                  std::end(kPixelFormatNames))) {
      // One reference serves all five prefixes, since a prefix must not change the record.
      const OslImage expected = Expected(entry, output);
      for (const char* prefix : prefixes) {
        OslImage image = SentinelRecord();
        const std::string name = std::string(prefix) + entry.name;
        ASSERT_EQ(FromString(name, &image), 0) << name;
        EXPECT_TRUE(SameRecord(image, expected)) << name;
      }
    }
  }
}

// Checks literal field values instead of comparing with the code setters, so a mistake common to
// both ways of filling a record still shows.
TEST(FormatNames, SpotChecks) {
  OslImage image = SentinelRecord();
  ASSERT_EQ(OslSetImageInfoFromString("MONO8_REC709", 12, 3, 2, &image), 0);
  EXPECT_EQ(image.imageInfo.pixelInfo.bitsPerPixel, 8u);
  EXPECT_EQ(image.imageInfo.pixelInfo.colorStandard, 1u);

  // Starting afresh keeps values from the previous call from satisfying the checks below.
  image = SentinelRecord();
  ASSERT_EQ(OslSetImageInfoFromString("PixelFormatArgb8", 16, 3, 2, &image), 0);
  EXPECT_EQ(image.imageInfo.pixelInfo.bitsPerPixel, 32u);
  EXPECT_EQ(image.imageInfo.pixelInfo.pixelLayout, 6u);

  image = SentinelRecord();
  ASSERT_EQ(OslSetImageInfoFromString("PixelFormatBayerGB12p", 21, 3, 2, &image), 0);
  EXPECT_EQ(image.imageInfo.pixelInfo.bitsPerPixel, 12u);
  EXPECT_EQ(image.imageInfo.pixelInfo.pixelLayout, 13u);
  EXPECT_EQ(image.imageInfo.pixelInfo.bayerPattern, 1u);

  // The length gates only the prefix: 0 still reads the whole name.
  image = SentinelRecord();
  ASSERT_EQ(OslSetImageInfoFromString("PixelFormatMono8", 0, 3, 2, &image), 0);
  EXPECT_EQ(image.imageInfo.pixelInfo.bitsPerPixel, 8u);
  image = SentinelRecord();
  // The length is far beyond the literal's six bytes; the name still ends at its zero.
  ASSERT_EQ(OslSetImageInfoFromString("BGR24", 1000, 3, 2, &image), 0);
  EXPECT_EQ(image.imageInfo.pixelInfo.pixelLayout, 5u);
}

TEST(FormatNames, NearMissesAreRefusedWithoutWriting) {
  struct Miss {
    const char* name;
    // Kept apart from the name so that the two can disagree. The prefix is stripped only for a
    // length above 3: OSLBGR24 passes with 8 but is looked up whole, and refused, with 3.
    std::uint32_t length;
  } const misses[] = {
      {"mono8", 5},
      {"Mono8", 5},
      {"pixelformatmono8", 16},
      {"PixelFormatmono8", 16},
      {"PIXELFORMATMONO8", 16},
      {"OSLBGR24", 3},      // length 3: no prefix is stripped
      {"OSLBGR24", 0},
      {"OSL", 3},
      {"OSL", 4},            // prefix stripped, nothing left
      {"OSLOSLBGR24", 11},   // the prefix is stripped once
      {"BGR24 ", 6},
      {"BGR24x", 6},
      {" BGR24", 6},
      {"BGR2", 4},
      {"", 0},
      {"", 10},
      {"PixelFormat", 11},
      {"Mono8", 5},          // a row name needs its "PixelFormat"
      {"PixelFormatMono8\n", 17},
      {"PixelFormatYCbCr411_8_CbYYCrYYY", 31},
      {"PixelFormatMono14Packed", 23},
      {"MONO10", 6},
      {"BGR10", 5},          // no name for the wide colour outputs
      {"Ycbcr422", 8},
      {"OS", 10},
  };
  for (const Miss& m : misses) {
    OslImage image = SentinelRecord();
    // Taken before the call, so the check below covers the whole imageInfo and not just one field.
    const OslImage before = image;
    EXPECT_EQ(OslSetImageInfoFromString(m.name, m.length, 3, 2, &image), -7) << m.name;
    EXPECT_TRUE(SameRecord(image, before)) << m.name;
  }
}

TEST(FormatNames, ArgumentChecks) {
  OslImage image = SentinelRecord();
  EXPECT_EQ(OslSetImageInfoFromString(nullptr, 5, 3, 2, &image), -7);
  EXPECT_EQ(OslSetImageInfoFromString("BGR24", 5, 3, 2, nullptr), -7);
  // The wrong size stays in place for both calls below.
  image.size = 48;
  EXPECT_EQ(OslSetImageInfoFromString("BGR24", 5, 3, 2, &image), -8);
  EXPECT_EQ(OslSetImageInfoFromString("nonsense", 8, 3, 2, &image), -8);  // size first
  // Still the sentinel fill, so none of the refused calls wrote the width.
  EXPECT_EQ(image.imageInfo.width, 0xA5A5A5A5u);
}

// A name without a terminating zero is read no further than the longest
// known name (30 characters) after the optional prefix, plus the one byte
// that shows the name goes on. Under the address sanitizer a longer read
// would fault on these exact-size heap buffers.
TEST(FormatNames, UnterminatedNamesAreReadWithABound) {
  for (std::size_t prefix : {0u, 3u}) {
    // 30 characters plus the one that shows the name goes on: 31 bytes bare, 34 with the prefix,
    // none of them zero.
    const std::size_t size = prefix + 31;
    std::unique_ptr<char[]> buffer(new char[size]);
    std::memset(buffer.get(), 'Y', size);
    if (prefix != 0) std::memcpy(buffer.get(), "Osl", 3);
    OslImage image = SentinelRecord();
    EXPECT_EQ(OslSetImageInfoFromString(buffer.get(), static_cast<std::uint32_t>(size), 3, 2,
                                        &image),
              -7);
  }
  // The longest name itself, with its zero at the very end of the buffer.
  const char longest[] = "OSLPixelFormatYCbCr411_8_CbYYCrYY";
  // 34 bytes: 3 of prefix, 30 of name and the zero. The length passed below is 33, without the
  // zero.
  std::unique_ptr<char[]> buffer(new char[sizeof longest]);
  std::memcpy(buffer.get(), longest, sizeof longest);
  OslImage image = SentinelRecord();
  EXPECT_EQ(OslSetImageInfoFromString(buffer.get(), sizeof longest - 1, 3, 2, &image), 0);
  EXPECT_EQ(image.imageInfo.pixelInfo.pixelLayout, 8u);
}

// These lookups are the first in the process only when the test runs by itself, as the earlier
// tests already look names up.
TEST(FormatNames, ManyThreadsOnFirstUse) {
  constexpr int kThreads = 8;
  std::atomic<int> ready{0};
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop changes it; the rest is captured by reference and outlives the
    // threads through the join below.
    threads.emplace_back([&, t] {
      ready.fetch_add(1);
      // Spins until all eight threads have counted in, so that their first lookups overlap.
      while (ready.load() < kThreads) {
      }
      for (int round = 0; round < 20; ++round) {
        // Parity picks the table, so neighbouring threads use different ones in the same round. In
        // round 1, thread 0 takes pixel format 13, PixelFormatBayerRG10, and thread 1 takes output
        // (7 + 1) % 23 = 8, RGBA32.
        const NamedCode& entry = (round + t) % 2 == 0
                                     ? kOutputNames[(round * 7 + t) % 23]
                                     : kPixelFormatNames[(round * 13 + t) % 59];
        // Must repeat the condition above, or the code would go to the wrong setter.
        const bool output = (round + t) % 2 == 0;
        OslImage image = SentinelRecord();
        OslImage expected = SentinelRecord();
        const OslErrorCode status = FromString(entry.name, &image);
        const OslErrorCode reference =
            output ? OslSetImageInfoOutput(entry.code, 12, 10, &expected)
                   : OslSetImageInfoFromPixelFormat(entry.code, 12, 10, &expected);
        if (status != 0 || reference != 0 || !SameRecord(image, expected)) failures.fetch_add(1);
      }
    });
  }
  // Joining first makes the failure count final before it is read.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
}

}  // namespace
