// Bit-level layouts of the packed sample readers.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pixel/packed_readers.h"
#include "support/packed_streams.h"

namespace {

using ostrel::bayer::Packed10pSource;
using ostrel::bayer::Packed12pSource;
using ostrel::bayer::Packed12Source;
using ostrel::bayer::PackedPixelCursor;

using ostrel::test::Pack12Packed;
using ostrel::test::PackBitStream;

TEST(PackedReaders, TenPackedWorkedGroup) {
  const std::uint8_t bytes[] = {0xFF, 0x07, 0x00, 0x60, 0x55};
  const std::uint16_t words[] = {0xFFC0, 0x0040, 0x8000, 0x5540};
  const std::uint8_t msb[] = {0xFF, 0x00, 0x80, 0x55};
  for (std::uint64_t n = 0; n < 4; ++n) {
    EXPECT_EQ(ostrel::bayer::ReadSample10p(PackedPixelCursor{bytes, n, 4}), words[n]) << n;
    EXPECT_EQ(Packed10pSource::ReadMsb(bytes, n), msb[n]) << n;
  }
}

TEST(PackedReaders, TwelvePAndTwelvePackedWorkedPair) {
  const std::uint8_t p12[] = {0xBC, 0x3A, 0x12};
  const std::uint8_t packed[] = {0xAB, 0x3C, 0x12};
  EXPECT_EQ(ostrel::bayer::ReadSample12p(PackedPixelCursor{p12, 0, 2}), 0xABC0);
  EXPECT_EQ(ostrel::bayer::ReadSample12p(PackedPixelCursor{p12, 1, 2}), 0x1230);
  EXPECT_EQ(ostrel::bayer::ReadSample12Packed(PackedPixelCursor{packed, 0, 2}), 0xABC0);
  EXPECT_EQ(ostrel::bayer::ReadSample12Packed(PackedPixelCursor{packed, 1, 2}), 0x1230);
  EXPECT_EQ(Packed12pSource::ReadMsb(p12, 0), 0xAB);
  EXPECT_EQ(Packed12pSource::ReadMsb(p12, 1), 0x12);
  // The nibble byte changes the 16-bit samples but never the 8-bit ones.
  const std::uint8_t changed[] = {0xAB, 0xC3, 0x12};
  EXPECT_EQ(Packed12Source::Read(changed, 0), 0xAB30);
  EXPECT_EQ(Packed12Source::Read(changed, 1), 0x12C0);
  EXPECT_EQ(Packed12Source::ReadMsb(changed, 0), 0xAB);
  EXPECT_EQ(Packed12Source::ReadMsb(changed, 1), 0x12);
}

// Every sample of streams of every length up to a few groups, each sample
// distinct, read back from a buffer exactly as long as the stream: under
// AddressSanitizer a read past the last byte fails.
template <class Source>
void CheckStreams(unsigned bits, std::vector<std::uint8_t> (*pack)(const std::vector<std::uint32_t>&)) {
  for (std::size_t count = 1; count <= 19; ++count) {
    std::vector<std::uint32_t> samples(count);
    for (std::size_t n = 0; n < count; ++n) {
      samples[n] = static_cast<std::uint32_t>((0x9E3779B9u * (n + 1)) >> (32 - bits));
    }
    const std::vector<std::uint8_t> packed = pack(samples);
    ASSERT_EQ(packed.size(), Source::StreamBytes(count)) << count;
    // Exactly-sized heap copy so any over-read is caught.
    std::vector<std::uint8_t> exact(packed);
    exact.shrink_to_fit();
    for (std::size_t n = 0; n < count; ++n) {
      const std::uint16_t want = static_cast<std::uint16_t>(samples[n] << (16 - bits));
      EXPECT_EQ(Source::Read(exact.data(), n), want) << "count " << count << " n " << n;
      EXPECT_EQ(Source::ReadMsb(exact.data(), n), want >> 8) << "count " << count << " n " << n;
    }
  }
}

TEST(PackedReaders, TenPackedStreamsOfEveryLength) {
  CheckStreams<Packed10pSource>(10, [](const std::vector<std::uint32_t>& s) { return PackBitStream(s, 10); });
}

TEST(PackedReaders, TwelvePStreamsOfEveryLength) {
  CheckStreams<Packed12pSource>(12, [](const std::vector<std::uint32_t>& s) { return PackBitStream(s, 12); });
}

TEST(PackedReaders, TwelvePackedStreamsOfEveryLength) {
  CheckStreams<Packed12Source>(12, Pack12Packed);
}

TEST(PackedReaders, RowStartsInsideAByte) {
  // 12p, width 3: row 1 starts at stream bit 36, byte 4 bit 4 (odd phase).
  std::vector<std::uint32_t> s12 = {1, 2, 3, 0xABC, 5, 6};
  const auto p12 = PackBitStream(s12, 12);
  EXPECT_EQ(Packed12pSource::Read(p12.data(), 3), 0xABC0);
  // 10p, width 6: row 1 starts at stream bit 60, byte 7 bit 4 (phase 2).
  std::vector<std::uint32_t> s10(12);
  for (std::size_t n = 0; n < s10.size(); ++n) s10[n] = static_cast<std::uint32_t>(n * 77 + 3);
  s10[6] = 0x2A5;
  const auto p10 = PackBitStream(s10, 10);
  EXPECT_EQ(Packed10pSource::Read(p10.data(), 6), 0x2A5u << 6);
}

TEST(PackedReaders, PositionsBeyondThirtyTwoBits) {
  // Offsets that a 32-bit product would wrap.
  EXPECT_EQ(Packed10pSource::BitPosition(429496736u), 4294967360ull);
  EXPECT_EQ(Packed12pSource::BitPosition(357913942u), 4294967304ull);
  EXPECT_EQ(Packed12Source::GroupOffset(0x100000002ull), 0x180000003ull);
}

}  // namespace
