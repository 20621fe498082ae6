// Extended-depth 16-bit family: sample model, dispatch by byte order and
// shift, the Y16Ex and Raw16Ex launchers, and the two Ex transforms.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bayer/demosaic2x2_raw16ex.h"
#include "ex16/outputs.h"
#include "ex16/y16ex.h"
#include "ostrel/legacy_transform.h"
#include "ostrel/transform_ex.h"
#include "support/any_parity_bayer_sizes.h"
#include "support/end_guarded_source.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

namespace {

using ostrel::ex16::ByteOrder;
using ostrel::bayer::Raw16Dispatcher;
using ostrel::ex16::Y16Dispatcher;
using ostrel::test::GuardedBuffer;
using ostrel::test::ScopedThreads;
using Bytes = std::vector<std::uint8_t>;

// Accepted shifts. A low-aligned source of b significant bits needs 16 - b, so 6, 4 and 2 serve
// 10, 12 and 14 bits, and 0 leaves full-scale words alone.
constexpr std::uint32_t kShifts[] = {0, 1, 2, 3, 4, 6};
// 5 and 7 are what 11 and 9 low-aligned bits would ask for. 0xFFFFFFFF is 16 - 17 in unsigned
// 32-bit arithmetic, so a depth above 16 ends here instead of wrapping to a small shift.
constexpr std::uint32_t kRefusedShifts[] = {5, 7, 8, 15, 16, 0xFFFFFFFFu};
constexpr std::uint8_t kSentinel = 0xA5;

// ---------------------------------------------------------------------------
// An output described from the formulas alone, for the reference below.
struct OutputModel {
  std::uint32_t code;       // OutputFormat
  // Counts the fourth channel too, although PutReferencePixel writes three channels at most. The
  // stride must include it or the following pixels would land in the wrong place.
  unsigned bytesPerPixel;
  bool mono;
  bool rec709;              // mono only
  unsigned wordBytes;       // 1: byte channels, 2: little-endian words
  // 6, 4 and 2 give 10, 12 and 14-bit results, for example 0xFFFF >> 6 = 0x3FF. It stays 0 for
  // byte channels, because the references cut those samples to 8 bits before the pixel is written.
  unsigned drop;            // low bits dropped from a 16-bit-scale value
  bool bgr;                 // colour only
  // Read by the routing test to build a record the transform accepts; with 0 that test picks 12
  // bits. The Y16 table leaves it 0 even for 16-bit outputs, since that transform takes them at
  // other depths.
  std::uint32_t depth;      // significant bits the transform requires (0: any)
};

// Bytes 0x34, 0x12 read as 0x1234 in little-endian order and as 0x3412 in big-endian order. The
// unsigned 256u factor keeps the sum unsigned.
std::uint32_t StoredValue(const std::uint8_t* p, ByteOrder order) {
  return order == ByteOrder::Le ? p[0] + 256u * p[1] : 256u * p[0] + p[1];
}

// Brings a stored word to 16-bit scale. The mask discards whatever the shift pushes past bit 15:
// 0x1ABC << 4 is 0x1ABC0, which becomes 0xABC0. The shift must stay below 32, so refused shifts
// must not be passed here.
std::uint32_t Normalised(const std::uint8_t* p, ByteOrder order, std::uint32_t shift) {
  return (StoredValue(p, order) << shift) & 0xFFFFu;
}

// Output words are little-endian whatever the byte order of the source. With wordBytes 1 only the
// low byte is kept, so the caller must already have reduced the value to 8 bits; 0x1234 would be
// stored as 0x34, not 0x12.
void PutValue(std::uint8_t* p, unsigned wordBytes, std::uint32_t value) {
  p[0] = static_cast<std::uint8_t>(value);
  if (wordBytes == 2) p[1] = static_cast<std::uint8_t>(value >> 8);
}

// Writes one pixel from R, G, B at the output's working depth.
void PutReferencePixel(std::uint8_t* px, const OutputModel& o, std::uint32_t r, std::uint32_t g,
                       std::uint32_t b) {
  if (o.mono) {
    // Both weight sets add up to 256, so equal channels come back unchanged. Only Rec.709 rounds,
    // by adding 128. Red 0xFFFF alone gives (54 * 65535 + 128) >> 8 = 0x3600 here and (77 * 65535)
    // >> 8 = 0x4CFF with Rec.601. The largest sum stays under 2^24, so 32 bits are enough.
    const std::uint32_t y = o.rec709 ? (54 * r + 184 * g + 18 * b + 128) >> 8
                                     : (77 * r + 150 * g + 29 * b) >> 8;
    // The drop comes after the weighting, so a 10-bit luma is computed from 16-bit channels and
    // then cut. Cutting the channels first would give other low bits.
    PutValue(px, o.wordBytes, y >> o.drop);
    return;
  }
  // Green is the middle channel in both orders, so only the outer two trade places. A fourth
  // channel is not touched here and keeps the bytes the destination held before.
  const std::uint32_t first = o.bgr ? b : r;
  const std::uint32_t last = o.bgr ? r : b;
  PutValue(px, o.wordBytes, first >> o.drop);
  PutValue(px + o.wordBytes, o.wordBytes, g >> o.drop);
  PutValue(px + 2 * o.wordBytes, o.wordBytes, last >> o.drop);
}

// Plain 2x2 demosaic written from the rule: red where the column has the
// parity of bit 0 and the row the parity of bit 1 of the pattern code.
Bytes ReferenceRaw16(const Bytes& prefill, const Bytes& src, std::size_t w, std::size_t h,
                     std::uint32_t pattern, ByteOrder order, std::uint32_t shift,
                     const OutputModel& o) {
  // Starting from the caller's prefill makes the expected image include the bytes a kernel must
  // leave alone, namely the fourth channel of 4-channel pixels.
  Bytes dst = prefill;
  const std::size_t P = o.bytesPerPixel;
  const std::size_t redColumnParity = pattern & 1u, redRowParity = (pattern >> 1) & 1u;
  auto v = [&](std::size_t c, std::size_t r) {
    return Normalised(&src[2 * (r * w + c)], order, shift);
  };
  // Each output pixel uses the 2x2 window whose top left corner it is, so the last row and column
  // have no window and are filled by copies below. Width and height must be at least 2: h - 2 and
  // w - 2 are unsigned and would wrap for smaller sizes.
  for (std::size_t y = 0; y + 1 < h; ++y) {
    for (std::size_t x = 0; x + 1 < w; ++x) {
      // A window always holds one column of each parity, so red sits in column x or in x + 1, and
      // blue takes the other. With pattern 0 and x = 1, red comes from column 2 and blue from
      // column 1. Rows work the same way.
      const std::size_t rx = (x % 2 == redColumnParity) ? x : x + 1;
      const std::size_t bx = rx == x ? x + 1 : x;
      const std::size_t ry = (y % 2 == redRowParity) ? y : y + 1;
      const std::size_t by = ry == y ? y + 1 : y;
      std::uint32_t r = v(rx, ry), b = v(bx, by), g1 = v(rx, by), g2 = v(bx, ry);
      // Byte outputs cut the samples before the greens are averaged, and the order shows in the
      // result. Greens 0x00FF and 0x0101 become 0 and 1 with mean 0, whereas the 16-bit mean
      // 0x0100 would give 1 after the cut.
      if (o.wordBytes == 1) {
        r >>= 8, b >>= 8, g1 >>= 8, g2 >>= 8;
      }
      PutReferencePixel(&dst[(y * w + x) * P], o, r, (g1 + g2) >> 1, b);
    }
    // The whole pixel is copied, so the last column takes its fourth channel from its left
    // neighbour rather than from the prefill.
    for (std::size_t i = 0; i < P; ++i) dst[(y * w + w - 1) * P + i] = dst[(y * w + w - 2) * P + i];
  }
  // Must follow the loops: it duplicates row h - 2 including the last pixel that was just copied
  // into it.
  for (std::size_t i = 0; i < w * P; ++i) dst[((h - 1) * w) * P + i] = dst[((h - 2) * w) * P + i];
  return dst;
}

// Grey goes through the same pixel writer as colour. Because the luma weights sum to 256, (256 * g
// + 128) >> 8 and (256 * g) >> 8 both return g, so the Rec.601 and Rec.709 mono outputs agree for
// this source.
Bytes ReferenceY16(const Bytes& prefill, const Bytes& src, std::size_t n, ByteOrder order,
                   std::uint32_t shift, const OutputModel& o) {
  Bytes dst = prefill;
  for (std::size_t i = 0; i < n; ++i) {
    std::uint32_t g = Normalised(&src[2 * i], order, shift);
    if (o.wordBytes == 1) g >>= 8;
    PutReferencePixel(&dst[i * o.bytesPerPixel], o, g, g, g);
  }
  return dst;
}

// The standard fixes the mt19937 sequence for a given seed, so a failing case can be repeated with
// the same bytes on another platform. Each byte is the low 8 bits of one 32-bit draw.
Bytes RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 engine(seed);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(engine());
  return bytes;
}

// Works on its own copy, so the caller keeps the original next to the swapped one. The pair
// describes the same samples in opposite byte orders. A trailing odd byte would stay where it is.
Bytes SwapWordBytes(Bytes bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return bytes;
}

// Words stored with the given byte order.
Bytes StoreWords(const std::vector<std::uint32_t>& words, ByteOrder order) {
  Bytes bytes;
  for (std::uint32_t w : words) {
    // The casts keep bits 0 to 15 only, so a word above 0xFFFF would lose its upper part silently.
    const auto lo = static_cast<std::uint8_t>(w), hi = static_cast<std::uint8_t>(w >> 8);
    if (order == ByteOrder::Le) {
      bytes.push_back(lo), bytes.push_back(hi);
    } else {
      bytes.push_back(hi), bytes.push_back(lo);
    }
  }
  return bytes;
}

// Reads little-endian words, which is how the outputs are stored even when the source was
// big-endian. It is not meant for reading sources back.
std::vector<std::uint32_t> Words16(const std::uint8_t* p, std::size_t count) {
  std::vector<std::uint32_t> words;
  for (std::size_t i = 0; i < count; ++i) words.push_back(p[2 * i] + 256u * p[2 * i + 1]);
  return words;
}

// ---------------------------------------------------------------------------
// The families under test, each with its description from the formulas.
struct Raw16Family {
  const char* name;
  OutputModel model;
  Raw16Dispatcher le;
  Raw16Dispatcher be;
  // Byte order is a template argument of the Raw16 dispatchers, so it is chosen by picking a
  // function. The Y16 dispatchers take it as a run-time argument instead.
  Raw16Dispatcher For(ByteOrder order) const { return order == ByteOrder::Le ? le : be; }
};

// kCode selects the two dispatchers while model.code is what Raw16ByCode searches and what the
// transforms receive. The two must name the same output, and nothing here checks that they do.
template <std::uint32_t kCode>
Raw16Family Raw16(const char* name, OutputModel model) {
  return {name, model, &ostrel::bayer::DispatchDemosaic2x2Raw16To<kCode, ByteOrder::Le>,
          &ostrel::bayer::DispatchDemosaic2x2Raw16To<kCode, ByteOrder::Be>};
}

namespace ex = ostrel::ex16;

// The model columns are code, bytes per pixel, mono, Rec.709, bytes per channel, dropped bits,
// blue first, and required depth. The table is built on the first call and lives until exit, so
// references to its rows stay valid.
const std::vector<Raw16Family>& Raw16Families() {
  static const std::vector<Raw16Family> families = {
      Raw16<MONO8>("Mono8", {MONO8, 1, true, false, 1, 0, false, 0}),
      Raw16<MONO8_REC709>("Mono8Rec709", {MONO8_REC709, 1, true, true, 1, 0, false, 0}),
      Raw16<BGR24>("Bgr24", {BGR24, 3, false, false, 1, 0, true, 0}),
      Raw16<RGB24>("Rgb24", {RGB24, 3, false, false, 1, 0, false, 0}),
      Raw16<BGRA32>("Bgra32", {BGRA32, 4, false, false, 1, 0, true, 0}),
      Raw16<RGBA32>("Rgba32", {RGBA32, 4, false, false, 1, 0, false, 0}),
      Raw16<MONO16>("Mono16", {MONO16, 2, true, false, 2, 0, false, 16}),
      Raw16<MONO16_REC709>("Mono16Rec709", {MONO16_REC709, 2, true, true, 2, 0, false, 16}),
      Raw16<BGR48>("Bgr48", {BGR48, 6, false, false, 2, 0, true, 16}),
      Raw16<RGB48>("Rgb48", {RGB48, 6, false, false, 2, 0, false, 16}),
      Raw16<BGRA16>("Bgra16", {BGRA16, 8, false, false, 2, 0, true, 16}),
      Raw16<RGBA16>("Rgba16", {RGBA16, 8, false, false, 2, 0, false, 16}),
      Raw16<BGR10>("Bgr10", {BGR10, 6, false, false, 2, 6, true, 10}),
      Raw16<BGR12>("Bgr12", {BGR12, 6, false, false, 2, 4, true, 12}),
      Raw16<BGR14>("Bgr14", {BGR14, 6, false, false, 2, 2, true, 14}),
      Raw16<RGB10>("Rgb10", {RGB10, 6, false, false, 2, 6, false, 10}),
      Raw16<RGB12>("Rgb12", {RGB12, 6, false, false, 2, 4, false, 12}),
      Raw16<RGB14>("Rgb14", {RGB14, 6, false, false, 2, 2, false, 14}),
      Raw16<BGRA10>("Bgra10", {BGRA10, 8, false, false, 2, 6, true, 10}),
      Raw16<BGRA12>("Bgra12", {BGRA12, 8, false, false, 2, 4, true, 12}),
      Raw16<BGRA14>("Bgra14", {BGRA14, 8, false, false, 2, 2, true, 14}),
      Raw16<RGBA10>("Rgba10", {RGBA10, 8, false, false, 2, 6, false, 10}),
      Raw16<RGBA12>("Rgba12", {RGBA12, 8, false, false, 2, 4, false, 12}),
      Raw16<RGBA14>("Rgba14", {RGBA14, 8, false, false, 2, 2, false, 14}),
      Raw16<MONO10_REC601>("Mono10Rec601", {MONO10_REC601, 2, true, false, 2, 6, false, 10}),
      Raw16<MONO10_REC709>("Mono10Rec709", {MONO10_REC709, 2, true, true, 2, 6, false, 10}),
      Raw16<MONO12_REC601>("Mono12Rec601", {MONO12_REC601, 2, true, false, 2, 4, false, 12}),
      Raw16<MONO12_REC709>("Mono12Rec709", {MONO12_REC709, 2, true, true, 2, 4, false, 12}),
  };
  return families;
}

// An unknown code throws instead of returning a default row, so a test that asks for a missing
// output fails with the code in the message rather than checking the wrong family.
const Raw16Family& Raw16ByCode(std::uint32_t code) {
  for (const auto& f : Raw16Families()) {
    if (f.model.code == code) return f;
  }
  throw std::runtime_error("no family for code " + std::to_string(code));
}

// One dispatcher covers both byte orders, which lets the tests also hand it order values that are
// neither Le nor Be.
struct Y16Family {
  const char* name;
  OutputModel model;
  Y16Dispatcher dispatch;
};

// This list is shorter than the Raw16 one. RGB48, for instance, is refused for mono sources, as
// the Y16 status table checks.
const std::vector<Y16Family>& Y16Families() {
  static const std::vector<Y16Family> families = {
      {"Mono8", {MONO8, 1, true, false, 1, 0, false, 0}, &ex::DispatchConvertY16To<ex::Mono8>},
      {"Mono8Rec709", {MONO8_REC709, 1, true, true, 1, 0, false, 0},
       &ex::DispatchConvertY16To<ex::Mono8Rec709>},
      {"Bgr24", {BGR24, 3, false, false, 1, 0, true, 0}, &ex::DispatchConvertY16To<ex::Bgr24>},
      {"Rgb24", {RGB24, 3, false, false, 1, 0, false, 0}, &ex::DispatchConvertY16To<ex::Rgb24>},
      {"Bgra32", {BGRA32, 4, false, false, 1, 0, true, 0}, &ex::DispatchConvertY16To<ex::Bgra32>},
      {"Rgba32", {RGBA32, 4, false, false, 1, 0, false, 0},
       &ex::DispatchConvertY16To<ex::Rgba32>},
      {"Mono16", {MONO16, 2, true, false, 2, 0, false, 0}, &ex::DispatchConvertY16To<ex::Mono16>},
      {"Mono16Rec709", {MONO16_REC709, 2, true, true, 2, 0, false, 0},
       &ex::DispatchConvertY16To<ex::Mono16Rec709>},
      {"Bgr48", {BGR48, 6, false, false, 2, 0, true, 0}, &ex::DispatchConvertY16To<ex::Bgr48>},
  };
  return families;
}

// Gives names such as Mono8_Le_S4 for failure traces.
std::string Label(const char* name, ByteOrder order, std::uint32_t shift) {
  return std::string(name) + (order == ByteOrder::Le ? "_Le_S" : "_Be_S") + std::to_string(shift);
}

constexpr ByteOrder kOrders[] = {ByteOrder::Le, ByteOrder::Be};

// Most cases are many small calls: they run on one worker, so that a busy
// machine does not slow them down; the thread tests pick their own teams.
class OneWorker : public ::testing::Test {
 private:
  // GoogleTest builds a new fixture object for each test, so the setting covers one test body and
  // ends with it. A ScopedThreads declared inside a test is destroyed before this one.
  ScopedThreads threads_{1};
};
using Ex16SampleModel = OneWorker;
using Ex16Dispatch = OneWorker;
using Ex16Y16 = OneWorker;
using Ex16Raw16 = OneWorker;
using Ex16Transforms = OneWorker;

// ---------------------------------------------------------------------------
// Sample model and dispatch

TEST_F(Ex16SampleModel, Y16WorkedValuesPerShiftAndByteOrder) {
  // V = 0x1234, stored both ways.
  struct Row {
    std::uint32_t shift;
    std::uint8_t mono8;
    std::uint16_t mono16;
  };
  // The higher shifts lose top bits: 0x1234 << 4 is 0x12340, kept as 0x2340, and << 6 is 0x48D00,
  // kept as 0x8D00. The mono8 column is the high byte of the mono16 one.
  const Row rows[] = {{0, 0x12, 0x1234}, {1, 0x24, 0x2468}, {2, 0x48, 0x48D0},
                      {3, 0x91, 0x91A0}, {4, 0x23, 0x2340}, {6, 0x8D, 0x8D00}};
  for (ByteOrder order : kOrders) {
    const Bytes src = StoreWords({0x1234}, order);
    for (const Row& row : rows) {
      SCOPED_TRACE(Label("Y16", order, row.shift));
      GuardedBuffer mono8(1), mono16(2), bgr48(6);
      const auto bo = static_cast<std::uint32_t>(order);
      const std::uint32_t s = row.shift;
      ASSERT_TRUE(ex::DispatchConvertY16To<ex::Mono8>(mono8.data(), src.data(), 1, bo, s));
      ASSERT_TRUE(ex::DispatchConvertY16To<ex::Mono16>(mono16.data(), src.data(), 1, bo, s));
      ASSERT_TRUE(ex::DispatchConvertY16To<ex::Bgr48>(bgr48.data(), src.data(), 1, bo, s));
      EXPECT_EQ(mono8[0], row.mono8);
      EXPECT_EQ(Words16(mono16.data(), 1), std::vector<std::uint32_t>({row.mono16}));
      EXPECT_EQ(Words16(bgr48.data(), 3),
                std::vector<std::uint32_t>({row.mono16, row.mono16, row.mono16}));
      EXPECT_TRUE(mono8.GuardsIntact() && mono16.GuardsIntact() && bgr48.GuardsIntact());
    }
  }
  // A 10-bit full-scale sample aligned low.
  const Bytes tenBit = StoreWords({0x03FF}, ByteOrder::Le);
  // 0x03FF << 6 is 0xFFC0. The byte output therefore reaches full white, while the 16-bit output
  // stops at 0xFFC0 because the vacated low bits stay zero and are not filled by repeating the
  // high ones.
  GuardedBuffer g8(1), g16(2);
  ASSERT_TRUE(ex::DispatchConvertY16To<ex::Mono8>(g8.data(), tenBit.data(), 1, 0, 6));
  ASSERT_TRUE(ex::DispatchConvertY16To<ex::Mono16>(g16.data(), tenBit.data(), 1, 0, 6));
  EXPECT_EQ(g8[0], 0xFF);
  EXPECT_EQ(Words16(g16.data(), 1)[0], 0xFFC0u);
}

TEST_F(Ex16SampleModel, BitsAboveTheDeclaredOnesAreShiftedOut) {
  // 12 significant bits at shift 4: 0x0ABC and 0x1ABC both give 0xABC0.
  for (std::uint32_t stored : {0x0ABCu, 0x1ABCu}) {
    const Bytes src = StoreWords({stored}, ByteOrder::Le);
    GuardedBuffer out(2);
    ASSERT_TRUE(ex::DispatchConvertY16To<ex::Mono16>(out.data(), src.data(), 1, 0, 4));
    EXPECT_EQ(Words16(out.data(), 1)[0], 0xABC0u) << std::hex << stored;
  }
}

TEST_F(Ex16Dispatch, RefusedShiftsAndByteOrdersWriteNothing) {
  const Bytes src = RandomBytes(2 * 16, 1);
  for (const Y16Family& f : Y16Families()) {
    for (std::uint32_t shift : kRefusedShifts) {
      // The result of a refusal is checked twice, by the return value and by the sentinel fill. A
      // dispatcher that returned false after writing some pixels would pass the first check and
      // fail the second.
      GuardedBuffer out(16 * f.model.bytesPerPixel, kSentinel);
      EXPECT_FALSE(f.dispatch(out.data(), src.data(), 16, 0, shift)) << f.name << " " << shift;
      EXPECT_FALSE(f.dispatch(out.data(), src.data(), 16, 1, shift)) << f.name << " " << shift;
      EXPECT_EQ(out.Contents(), Bytes(out.size(), kSentinel)) << f.name;
    }
    {
      // A count of 0 writes nothing and succeeds.
      GuardedBuffer out(16 * f.model.bytesPerPixel, kSentinel);
      // Order and shift are valid here, so the empty count alone decides the result. The transform
      // built on top treats a count of 0 as a bad parameter instead.
      EXPECT_TRUE(f.dispatch(out.data(), src.data(), 0, 1, 4)) << f.name;
      EXPECT_EQ(out.Contents(), Bytes(out.size(), kSentinel)) << f.name;
    }
    for (std::uint32_t byteOrder : {2u, 3u, 0xFFFFFFFFu}) {
      GuardedBuffer out(16 * f.model.bytesPerPixel, kSentinel);
      EXPECT_FALSE(f.dispatch(out.data(), src.data(), 16, byteOrder, 0)) << f.name;
      EXPECT_EQ(out.Contents(), Bytes(out.size(), kSentinel)) << f.name;
    }
  }
  for (const Raw16Family& f : Raw16Families()) {
    for (ByteOrder order : kOrders) {
      for (std::uint32_t shift : kRefusedShifts) {
        // 16 pixels match the 4x4 size passed below, so the size is valid and the shift is the
        // only reason left to refuse.
        GuardedBuffer out(16 * f.model.bytesPerPixel, kSentinel);
        EXPECT_FALSE(f.For(order)(out.data(), src.data(), 4, 4, 0, shift))
            << Label(f.name, order, shift);
        EXPECT_EQ(out.Contents(), Bytes(out.size(), kSentinel)) << f.name;
      }
    }
  }
}

// ---------------------------------------------------------------------------
// Y16Ex launchers

TEST_F(Ex16Y16, EveryLauncherMatchesTheReference) {
  // 37 is 2 * 16 + 4 + 1, so work done in runs of 8 or 16 pixels leaves five pixels for the tail.
  const std::size_t n = 37;
  const Bytes src = RandomBytes(2 * n, 2);
  for (const Y16Family& f : Y16Families()) {
    for (ByteOrder order : kOrders) {
      for (std::uint32_t shift : kShifts) {
        SCOPED_TRACE(Label(f.name, order, shift));
        GuardedBuffer out(n * f.model.bytesPerPixel, kSentinel);
        // Taken from the buffer before the dispatch, so the reference carries the sentinel in the
        // fourth byte of BGRA32 and RGBA32. A kernel that wrote an alpha value there would fail
        // the comparison.
        const Bytes expected = ReferenceY16(out.Contents(), src, n, order, shift, f.model);
        const auto byteOrder = static_cast<std::uint32_t>(order);
        ASSERT_TRUE(f.dispatch(out.data(), src.data(), n, byteOrder, shift));
        EXPECT_EQ(out.Contents(), expected);
        EXPECT_TRUE(out.GuardsIntact());
      }
    }
  }
}

TEST_F(Ex16Y16, ByteOrdersAgreeAndThreadsDoNotChangeBytes) {
  const std::size_t n = 20000;  // more than one work block
  const Bytes le = RandomBytes(2 * n, 3);
  const Bytes be = SwapWordBytes(le);
  for (const Y16Family& f : Y16Families()) {
    // The single-worker little-endian result is the yardstick for both the swapped source and the
    // larger teams. Its values are not checked against the reference here; the launcher test above
    // does that at a small size.
    GuardedBuffer one(n * f.model.bytesPerPixel);
    {
      ScopedThreads threads(1);
      ASSERT_TRUE(f.dispatch(one.data(), le.data(), n, 0, 4));
    }
    GuardedBuffer swapped(n * f.model.bytesPerPixel);
    ASSERT_TRUE(f.dispatch(swapped.data(), be.data(), n, 1, 4));
    EXPECT_EQ(swapped.Contents(), one.Contents()) << f.name;
    for (int team : ostrel::test::kTeamSizes) {
      ScopedThreads threads(team);
      GuardedBuffer many(n * f.model.bytesPerPixel);
      ASSERT_TRUE(f.dispatch(many.data(), le.data(), n, 0, 4));
      EXPECT_EQ(many.Contents(), one.Contents()) << f.name << " team " << team;
    }
  }
}

// ---------------------------------------------------------------------------
// Raw16Ex launchers

struct Size {
  std::size_t w, h;
};

TEST_F(Ex16Raw16, EveryLauncherMatchesTheReference) {
  // Odd sizes are valid for the launchers even though OslRaw16ImageTransformEx refuses them. 2x2
  // is the smallest image with a window: one computed pixel and three copies.
  const Size sizes[] = {{2, 2}, {5, 3}, {6, 4}, {37, 3}};  // 37: runs of 8 and 16 pixels
  const std::uint32_t patterns[] = {0, 1, 2, 3};
  for (const Size s : sizes) {
    const Bytes src = RandomBytes(2 * s.w * s.h, static_cast<std::uint32_t>(s.w * 10 + s.h));
    for (const Raw16Family& f : Raw16Families()) {
      for (ByteOrder order : kOrders) {
        for (std::uint32_t shift : kShifts) {
          for (std::uint32_t pattern : patterns) {
            SCOPED_TRACE(Label(f.name, order, shift) + " pattern " + std::to_string(pattern) +
                         " " + std::to_string(s.w) + "x" + std::to_string(s.h));
            GuardedBuffer out(s.w * s.h * f.model.bytesPerPixel, kSentinel);
            const Bytes expected = ReferenceRaw16(out.Contents(), src, s.w, s.h, pattern, order,
                                                  shift, f.model);
            ASSERT_TRUE(f.For(order)(out.data(), src.data(), static_cast<std::uint32_t>(s.w),
                                     static_cast<std::uint32_t>(s.h), pattern, shift));
            // ASSERT stops at the first mismatch. With 28 families, 2 byte orders, 6 shifts, 4
            // patterns and 4 sizes, one fault could otherwise print thousands of image dumps.
            ASSERT_EQ(out.Contents(), expected);
            ASSERT_TRUE(out.GuardsIntact());
          }
        }
      }
    }
  }
}

// The 2x2 worked example: red 0x8000 at (0, 0), greens 0x2000 and 0x2001,
// blue 0x4000 at (1, 1).
TEST_F(Ex16Raw16, WorkedCellGivesTheSameImageInEveryEquivalentForm) {
  struct Form {
    const char* what;
    std::vector<std::uint32_t> words;
    std::uint32_t pattern, shift;
  };
  // Words are in raster order. Pattern 3 puts red at (1, 1), so exchanging the outer words
  // restores the same cell. In the third form 0x200 << 6 = 0x8000, 0x080 << 6 = 0x2000 and 0x100
  // << 6 = 0x4000. The extra 1 in the green 0x2001 vanishes in the mean, which makes the forms
  // equal.
  const Form forms[] = {
      {"pattern 0, shift 0", {0x8000, 0x2000, 0x2001, 0x4000}, 0, 0},
      {"pattern 3, red and blue exchanged", {0x4000, 0x2000, 0x2001, 0x8000}, 3, 0},
      {"10-bit values at shift 6", {0x200, 0x080, 0x080, 0x100}, 0, 6},
  };
  struct Expect {
    std::uint32_t code;
    Bytes pixel;
  };
  // With r 128, g 32, b 64, MONO8 is (9856 + 4800 + 1856) >> 8 = 64 and MONO8_REC709 is (6912 +
  // 5888 + 1152 + 128) >> 8 = 55. At 16 bits the Rec.709 luma is 13952, so the 10-bit word is
  // 13952 >> 6 = 0xDA and the 12-bit word 13952 >> 4 = 0x368.
  const Expect expects[] = {
      {MONO8, {64}},          {MONO8_REC709, {55}},         {BGR24, {64, 32, 128}},
      {RGB24, {128, 32, 64}}, {BGRA32, {64, 32, 128, kSentinel}},
      {RGBA32, {128, 32, 64, kSentinel}},
      {MONO10_REC709, {0xDA, 0x00}}, {MONO12_REC709, {0x68, 0x03}},
  };
  for (const Form& form : forms) {
    for (ByteOrder order : kOrders) {
      const Bytes src = StoreWords(form.words, order);
      for (const Expect& e : expects) {
        const Raw16Family& f = Raw16ByCode(e.code);
        SCOPED_TRACE(std::string(form.what) + " " + Label(f.name, order, form.shift));
        GuardedBuffer out(4 * e.pixel.size(), kSentinel);
        ASSERT_TRUE(f.For(order)(out.data(), src.data(), 2, 2, form.pattern, form.shift));
        Bytes four;
        // A 2x2 image has a single window, and the other three pixels are copies of pixel (0, 0).
        // The copies also carry its fourth byte, so the sentinel is expected in each of the four.
        for (int i = 0; i < 4; ++i) four.insert(four.end(), e.pixel.begin(), e.pixel.end());
        EXPECT_EQ(out.Contents(), four);
      }
    }
  }
}

// One 2x2 cell, pattern 0: R at (0, 0), G2 at (1, 0), G1 at (0, 1), B at
// (1, 1). Pixel (0, 0) of the output; all four pixels are equal.
struct CellCase {
  std::uint32_t code;
  std::uint32_t shift;
  // Raster order for pattern 0. The two greens are kept apart so that a case can give them
  // different values and show where their mean is taken.
  std::vector<std::uint32_t> words;  // R, G2, G1, B as stored
  Bytes pixel;
};

TEST_F(Ex16Raw16, WorkedCellValues) {
  // Worked example for the second and third rows: the green mean is 0x0100, the Rec.709 luma is
  // (184 * 256 + 128) >> 8 = 184, and the outputs are 184 >> 6 = 2 and 184 >> 4 = 11. Averaging
  // cut greens would lose this value altogether.
  const CellCase cases[] = {
      // Greens are cut to 8 bits before their mean in the 8-bit outputs...
      {BGR24, 0, {0, 0x00FF, 0x0101, 0}, {0, 0, 0}},
      // ...and averaged at 16 bits everywhere else.
      {MONO10_REC709, 0, {0, 0x00FF, 0x0101, 0}, {2, 0}},
      {MONO12_REC709, 0, {0, 0x00FF, 0x0101, 0}, {11, 0}},
      {BGR48, 0, {0xFFFF, 0xFFFF, 0xFFFE, 0}, {0, 0, 0xFE, 0xFF, 0xFF, 0xFF}},
      {BGR48, 0, {0, 1, 2, 0}, {0, 0, 1, 0, 0, 0}},
      {MONO16, 0, {0x1000, 0x2000, 0x2000, 0x3000}, {0x00, 0x1D}},
      {MONO16_REC709, 0, {0x1000, 0x2000, 0x2000, 0x3000}, {0xC0, 0x1D}},
      {BGR48, 0, {0x1000, 0x2000, 0x2000, 0x3000}, {0x00, 0x30, 0x00, 0x20, 0x00, 0x10}},
      {RGB48, 0, {0x1000, 0x2000, 0x2000, 0x3000}, {0x00, 0x10, 0x00, 0x20, 0x00, 0x30}},
      {MONO16, 0, {0xFFFF, 0, 0, 0}, {0xFF, 0x4C}},
      {MONO16_REC709, 0, {0xFFFF, 0, 0, 0}, {0x00, 0x36}},
      {MONO16, 0, {0x8000, 0x8000, 0x8000, 0x8000}, {0x00, 0x80}},
      {MONO16_REC709, 0, {0x8000, 0x8000, 0x8000, 0x8000}, {0x00, 0x80}},
      {MONO8, 0, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {255}},
      {MONO8_REC709, 0, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, {255}},
      {MONO8_REC709, 0, {0, 0, 0, 0}, {0}},
      // 12 significant bits aligned low: the stored words pass unchanged.
      {BGR12, 4, {0x0ABC, 0x0124, 0x0123, 0x0FFF}, {0xFF, 0x0F, 0x23, 0x01, 0xBC, 0x0A}},
      {RGB12, 4, {0x0ABC, 0x0124, 0x0123, 0x0FFF}, {0xBC, 0x0A, 0x23, 0x01, 0xFF, 0x0F}},
      // Stray high bits are dropped; MSB-aligned words move to the low end.
      {BGR12, 4, {0xF123, 0, 0, 0}, {0, 0, 0, 0, 0x23, 0x01}},
      {BGR10, 6, {0, 0, 0, 0xFC01}, {0x01, 0, 0, 0, 0, 0}},
      {BGR10, 0, {0xFFC0, 0, 0, 0x003F}, {0, 0, 0, 0, 0xFF, 0x03}},
      {BGR10, 0, {0, 0x003F, 0x0041, 0}, {0, 0, 1, 0, 0, 0}},
      {BGR10, 6, {0, 0x003F, 0x0041, 0}, {0, 0, 0x40, 0, 0, 0}},
      {BGR14, 2, {0x3FFF, 0x0001, 0x0002, 0}, {0, 0, 1, 0, 0xFF, 0x3F}},
      {BGR14, 0, {0xFFFF, 0, 0, 0x0003}, {0, 0, 0, 0, 0xFF, 0x3F}},
      {MONO10_REC709, 6, {0x3FF, 0x3FF, 0x3FF, 0x3FF}, {0xFF, 0x03}},
      {MONO12_REC709, 4, {0xFFF, 0xFFF, 0xFFF, 0xFFF}, {0xFF, 0x0F}},
      {MONO10_REC709, 0, {0x1234, 0x1234, 0x1234, 0x1234}, {0x48, 0x00}},
      {MONO12_REC709, 0, {0x1234, 0x1234, 0x1234, 0x1234}, {0x23, 0x01}},
      // Rec.601 weights for the Rec.601 codes: red alone at 10 bits.
      {MONO10_REC601, 6, {0x3FF, 0, 0, 0}, {0x33, 0x01}},
      {MONO10_REC709, 6, {0x3FF, 0, 0, 0}, {0xD7, 0x00}},
      {MONO12_REC601, 4, {0xFFF, 0, 0, 0}, {0xCF, 0x04}},
      {MONO12_REC709, 4, {0xFFF, 0, 0, 0}, {0x5F, 0x03}},
  };
  for (const CellCase& c : cases) {
    const Raw16Family& f = Raw16ByCode(c.code);
    // Both orders run from the same word list, so the expected bytes hold for either storage and
    // are always little-endian.
    for (ByteOrder order : kOrders) {
      SCOPED_TRACE(Label(f.name, order, c.shift) + " R " + std::to_string(c.words[0]));
      const Bytes src = StoreWords({c.words[0], c.words[1], c.words[2], c.words[3]}, order);
      GuardedBuffer out(4 * f.model.bytesPerPixel, kSentinel);
      ASSERT_TRUE(f.For(order)(out.data(), src.data(), 2, 2, 0, c.shift));
      EXPECT_EQ(Bytes(out.data(), out.data() + c.pixel.size()), c.pixel);
    }
  }
}

TEST_F(Ex16Raw16, PatternCodeThreeOnTenBitRgba) {
  // Red at (1, 1): pixel (0, 0) is r 0x3FF, g 2, b 1, then the caller's word 3.
  const Bytes src = StoreWords({0x0040, 0x0080, 0x00C0, 0xFFC0}, ByteOrder::Le);
  // The stored words are 1, 2, 3 and 0x3FF at 10 bits. The green mean is (0x80 + 0xC0) >> 1 =
  // 0xA0, and 0xA0 >> 6 = 2, so the halves are dropped and not rounded up.
  GuardedBuffer out(4 * 8, kSentinel);
  ASSERT_TRUE(Raw16ByCode(RGBA10).le(out.data(), src.data(), 2, 2, 3, 0));
  EXPECT_EQ(Bytes(out.data(), out.data() + 8),
            Bytes({0xFF, 0x03, 0x02, 0x00, 0x01, 0x00, kSentinel, kSentinel}));
}

TEST_F(Ex16Raw16, FourthChannelTravelsOnlyWithTheEdgeCopies) {
  const std::size_t w = 4, h = 2;
  const Bytes src = RandomBytes(2 * w * h, 4);
  for (std::uint32_t code : {BGRA32, RGBA32, BGRA16, RGBA16, BGRA12, RGBA14}) {
    const Raw16Family& f = Raw16ByCode(code);
    // The channel is 1 byte for the 32-bit formats and 2 bytes for the 64-bit ones, so the fourth
    // channel starts at 3 * channel within a pixel.
    const std::size_t P = f.model.bytesPerPixel, channel = P / 4;
    GuardedBuffer out(w * h * P);
    // The largest buffer is 4 * 2 * 8 = 64 bytes, so the index does not wrap and each byte is
    // unique. A fourth channel copied from the wrong pixel is then visible, which a constant fill
    // would hide.
    for (std::size_t i = 0; i < out.size(); ++i) out.data()[i] = static_cast<std::uint8_t>(i);
    const Bytes before = out.Contents();
    ASSERT_TRUE(f.le(out.data(), src.data(), w, h, 0, 0));
    for (std::size_t x = 0; x < w; ++x) {
      // The source is always in row 0, because row 1 of a two-row image is a copy of it. The last
      // column takes column w - 2: for 4-byte pixels, x = 3 reads byte 2 * 4 + 3 = 11 in both
      // rows.
      const std::size_t from = (x == w - 1 ? w - 2 : x) * P + 3 * channel;
      for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t k = 0; k < channel; ++k) {
          EXPECT_EQ(out[(y * w + x) * P + 3 * channel + k], before[from + k])
              << f.name << " pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(Ex16Raw16, OnlyTheTwoLowPatternBitsCount) {
  // 0xFFFFFFFF and an unchecked 7 both behave as code 3, and the image is
  // always written in full.
  const std::size_t w = 6, h = 4;
  const Bytes src = RandomBytes(2 * w * h, 5);
  for (const Raw16Family& f : {Raw16ByCode(BGR24), Raw16ByCode(MONO16), Raw16ByCode(RGBA12)}) {
    GuardedBuffer code3(w * h * f.model.bytesPerPixel, kSentinel);
    ASSERT_TRUE(f.be(code3.data(), src.data(), w, h, 3, 2));
    // Each value ends in binary 11. 0xFFFFFFFB has bit 2 clear and 7 has it set, so the higher
    // bits are shown not to matter in either state.
    for (std::uint32_t pattern : {7u, 0xFFFFFFFBu, 0xFFFFFFFFu}) {
      GuardedBuffer out(w * h * f.model.bytesPerPixel, kSentinel);
      ASSERT_TRUE(f.be(out.data(), src.data(), w, h, pattern, 2));
      EXPECT_EQ(out.Contents(), code3.Contents()) << f.name << " pattern " << pattern;
    }
  }
}

TEST_F(Ex16Raw16, SizesBelowTwoWriteNothing) {
  const Bytes src = RandomBytes(64, 6);
  const Size sizes[] = {{0, 0}, {0, 4}, {4, 0}, {1, 1}, {1, 4}, {4, 1}};
  for (const Raw16Family& f : Raw16Families()) {
    for (const Size s : sizes) {
      // 32 bytes hold four pixels of the widest 8-byte format, the most that any of these sizes
      // names. The guards and the sentinel together would show a write for a size that has no
      // complete window.
      GuardedBuffer out(32, kSentinel);
      EXPECT_FALSE(f.le(out.data(), src.data(), s.w, s.h, 0, 0)) << f.name;
      EXPECT_EQ(out.Contents(), Bytes(out.size(), kSentinel)) << f.name;
      EXPECT_TRUE(out.GuardsIntact());
    }
  }
}

TEST_F(Ex16Raw16, ByteOrdersAgree) {
  const std::size_t w = 9, h = 7;
  const Bytes le = RandomBytes(2 * w * h, 7);
  const Bytes be = SwapWordBytes(le);
  for (const Raw16Family& f : Raw16Families()) {
    for (std::uint32_t shift : kShifts) {
      // Both buffers start with the same default fill, so the untouched fourth channels compare
      // equal and only the converted samples can make a difference.
      GuardedBuffer a(w * h * f.model.bytesPerPixel), b(w * h * f.model.bytesPerPixel);
      ASSERT_TRUE(f.le(a.data(), le.data(), w, h, 1, shift));
      ASSERT_TRUE(f.be(b.data(), be.data(), w, h, 1, shift));
      EXPECT_EQ(a.Contents(), b.Contents()) << Label(f.name, ByteOrder::Be, shift);
    }
  }
}

TEST_F(Ex16Raw16, ThreadsDoNotChangeBytes) {
  // Rows longer than one staging segment, and more workers than rows.
  const std::size_t w = 1203, h = 5;
  const Bytes src = RandomBytes(2 * w * h, 13);
  for (std::uint32_t code : {MONO8, BGRA32, BGR48, RGBA12, MONO10_REC601}) {
    const Raw16Family& f = Raw16ByCode(code);
    for (std::uint32_t pattern : {0u, 1u, 2u, 3u}) {
      GuardedBuffer one(w * h * f.model.bytesPerPixel, kSentinel);
      // The prefill must be read before the dispatch overwrites the buffer. The reference pins the
      // single-worker image, and the larger teams are then compared with that image, so the slow
      // reference runs once per pattern.
      const Bytes expected =
          ReferenceRaw16(one.Contents(), src, w, h, pattern, ByteOrder::Be, 3, f.model);
      {
        ScopedThreads threads(1);
        ASSERT_TRUE(f.be(one.data(), src.data(), w, h, pattern, 3));
      }
      EXPECT_EQ(one.Contents(), expected) << f.name << " pattern " << pattern;
      for (int team : ostrel::test::kTeamSizes) {
        ScopedThreads threads(team);
        GuardedBuffer many(w * h * f.model.bytesPerPixel, kSentinel);
        ASSERT_TRUE(f.be(many.data(), src.data(), w, h, pattern, 3));
        EXPECT_EQ(many.Contents(), one.Contents()) << f.name << " team " << team;
        EXPECT_TRUE(many.GuardsIntact());
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The transforms

SampleInfo16 Info(std::uint32_t alignment, std::uint32_t bits, std::uint32_t byteOrder,
                  std::uint32_t pattern = 0) {
  // Alignment 1 means the significant bits are at the low end of the word, 0 at the high end. Byte
  // order 0 is little-endian and 1 big-endian. The leading field stays 0 in these records.
  return {0, alignment, bits, byteOrder, pattern};
}

TEST_F(Ex16Transforms, Raw16ExStatuses) {
  const Bytes src = RandomBytes(2 * 16, 8);
  // Room for 4x4 pixels of 8 bytes, the widest format. The rows that succeed really write here.
  Bytes dst(16 * 8);
  struct Row {
    const char* what;
    std::uint32_t w, h, code;
    SampleInfo16 info;
    OslErrorCode status;
  };
  // The table also fixes the order of the tests: BGR12 with 10 bits and byte order 2 reports the
  // depth, not the order. Low alignment turns 11, 9 and 17 bits into shifts 5, 7 and 0xFFFFFFFF,
  // which the dispatcher refuses, while high alignment uses shift 0 and accepts 11 bits.
  const Row rows[] = {
      {"width 0", 0, 4, MONO8, Info(0, 16, 0), OSL_ERR_BAD_PARAMETER},
      {"height 0", 4, 0, MONO8, Info(0, 16, 0), OSL_ERR_BAD_PARAMETER},
      {"odd width", 3, 4, MONO8, Info(0, 16, 0), OSL_ERR_BAD_PARAMETER},
      {"odd height", 4, 3, MONO8, Info(0, 16, 0), OSL_ERR_BAD_PARAMETER},
      {"alignment 2", 4, 4, MONO8, Info(2, 16, 0), OSL_ERR_NOT_IMPLEMENTED},
      {"alignment before size of code", 4, 4, 31, Info(2, 16, 0), OSL_ERR_NOT_IMPLEMENTED},
      {"code 31", 4, 4, 31, Info(0, 16, 0), OSL_ERR_NOT_IMPLEMENTED},
      {"code YUV422", 4, 4, YUV422, Info(0, 16, 0), OSL_ERR_NOT_IMPLEMENTED},
      {"code MONO14_REC601", 4, 4, MONO14_REC601, Info(0, 14, 0), OSL_ERR_NOT_IMPLEMENTED},
      {"code MONO14_REC709", 4, 4, MONO14_REC709, Info(0, 14, 0), OSL_ERR_NOT_IMPLEMENTED},
      {"BGR10 with 12 bits", 4, 4, BGR10, Info(1, 12, 0), OSL_ERR_NOT_IMPLEMENTED},
      {"BGR10 with 10 bits, aligned low", 4, 4, BGR10, Info(1, 10, 0), OSL_ERR_SUCCESS},
      {"BGR10 with 10 bits, aligned high", 4, 4, BGR10, Info(0, 10, 1), OSL_ERR_SUCCESS},
      {"MONO16 with 12 bits", 4, 4, MONO16, Info(1, 12, 0), OSL_ERR_NOT_IMPLEMENTED},
      {"MONO16 with 17 bits", 4, 4, MONO16, Info(1, 17, 0), OSL_ERR_NOT_IMPLEMENTED},
      {"byte order 2", 4, 4, MONO8, Info(0, 16, 2), OSL_ERR_INTERNAL_FAULT},
      {"byte order after the bits test", 4, 4, BGR12, Info(0, 10, 2), OSL_ERR_NOT_IMPLEMENTED},
      {"11 bits aligned low", 4, 4, MONO8, Info(1, 11, 0), OSL_ERR_INTERNAL_FAULT},
      {"9 bits aligned low", 4, 4, MONO8, Info(1, 9, 0), OSL_ERR_INTERNAL_FAULT},
      {"17 bits aligned low", 4, 4, MONO8, Info(1, 17, 0), OSL_ERR_INTERNAL_FAULT},
      {"11 bits aligned high", 4, 4, MONO8, Info(0, 11, 0), OSL_ERR_SUCCESS},
      {"pattern 7 is passed on", 4, 4, BGR24, Info(0, 16, 1, 7), OSL_ERR_SUCCESS},
      {"MONO12_REC601", 4, 4, MONO12_REC601, Info(1, 12, 1), OSL_ERR_SUCCESS},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(OslRaw16ImageTransformEx(dst.data(), src.data(), row.w, row.h, row.code, &row.info),
              row.status)
        << row.what;
  }
  const SampleInfo16 good = Info(0, 16, 0);
  EXPECT_EQ(OslRaw16ImageTransformEx(nullptr, src.data(), 4, 4, MONO8, &good),
            OSL_ERR_BAD_PARAMETER);
  EXPECT_EQ(OslRaw16ImageTransformEx(dst.data(), nullptr, 4, 4, MONO8, &good),
            OSL_ERR_BAD_PARAMETER);
  // The record is required for a mosaic source. The mono transform differs: there a null record
  // selects a default layout.
  EXPECT_EQ(OslRaw16ImageTransformEx(dst.data(), src.data(), 4, 4, MONO8, nullptr),
            OSL_ERR_BAD_PARAMETER);
}

TEST_F(Ex16Transforms, Raw16ExRoutesEveryCodeToItsLauncher) {
  const std::size_t w = 6, h = 4;
  const Bytes src = RandomBytes(2 * w * h, 9);
  // Descriptor pattern 1 (GB) is kernel code 2, and 2 (GR) is 1.
  const std::uint32_t descriptorToKernel[][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}};
  for (const Raw16Family& f : Raw16Families()) {
    for (ByteOrder order : kOrders) {
      for (std::uint32_t alignment : {0u, 1u}) {
        // Outputs with a fixed depth are refused for any other bit count, so the record must carry
        // theirs. The byte outputs take 12 here, which gives shift 4 when aligned low.
        const std::uint32_t bits = f.model.depth != 0 ? f.model.depth : 12;
        const std::uint32_t shift = alignment == 1 ? 16 - bits : 0;
        for (const auto& pattern : descriptorToKernel) {
          SCOPED_TRACE(Label(f.name, order, shift) + " pattern " + std::to_string(pattern[0]));
          GuardedBuffer out(w * h * f.model.bytesPerPixel, kSentinel);
          const SampleInfo16 info =
              Info(alignment, bits, static_cast<std::uint32_t>(order), pattern[0]);
          // The reference gets the kernel code and the record gets the descriptor value. Passing
          // the same number to both would fail for 1 and 2, which trade places, and still pass for
          // 0 and 3.
          const Bytes expected =
              ReferenceRaw16(out.Contents(), src, w, h, pattern[1], order, shift, f.model);
          ASSERT_EQ(OslRaw16ImageTransformEx(out.data(), src.data(), w, h, f.model.code, &info),
                    OSL_ERR_SUCCESS);
          EXPECT_EQ(out.Contents(), expected);
          EXPECT_TRUE(out.GuardsIntact());
        }
      }
    }
  }
}

// The older family's Raw16Ex transform tests no size beyond the frame's
// 2x2 cell: every width and height of at least 2, odd ones included,
// converts with the frame's bytes at any team size. A smaller size is
// refused (width 0x88000004, height 0x88000005, the width first) and
// nothing is written.
TEST_F(Ex16Transforms, OlderFamilyRaw16ExServesEverySizeOfAtLeastTwo) {
  const std::uint32_t codes[] = {MONO8,  BGR24,        BGRA32, RGB24, RGBA32,
                                 MONO8_REC709, MONO16, MONO16_REC709, BGR48};
  // Descriptor pattern 1 (GB) is kernel code 2. Full-scale samples (shift
  // 0) and 12 bits aligned low (shift 4), in both byte orders.
  struct Layout {
    SampleInfo16 info;
    std::uint32_t shift;
  };
  // The shift beside each record must equal 16 - bits for low alignment and 0 for high. The second
  // layout gives 12-bit samples to 16-bit outputs as well, which this older entry point converts
  // and OslRaw16ImageTransformEx refuses.
  const Layout layouts[] = {{Info(0, 16, 0, 1), 0}, {Info(1, 12, 1, 1), 4}};
  for (const auto& s : ostrel::test::kAnyParityBayerSizes) {
    const Bytes bytes = RandomBytes(std::size_t{2} * s.w * s.h, s.w * 17 + s.h);
    const ostrel::test::EndGuardedSource src(bytes);  // a read past the end faults
    for (std::uint32_t code : codes) {
      const Raw16Family& f = Raw16ByCode(code);
      for (const Layout& layout : layouts) {
        const auto order = static_cast<ByteOrder>(layout.info.byteOrder);
        SCOPED_TRACE(Label(f.name, order, layout.shift) + " " + std::to_string(s.w) + "x" +
                     std::to_string(s.h));
        const Bytes initial(std::size_t{s.w} * s.h * f.model.bytesPerPixel, kSentinel);
        // For a refused size the untouched prefill is the expected result. The branch also
        // protects ReferenceRaw16, whose unsigned h - 2 and w - 2 would wrap below 2.
        const Bytes expected =
            s.status == 0
                ? ReferenceRaw16(initial, bytes, s.w, s.h, 2, order, layout.shift, f.model)
                : initial;
        for (int threads : {1, 7}) {
          ScopedThreads team(threads);
          GuardedBuffer out(initial.size(), kSentinel);
          EXPECT_EQ(HTX_Raw16ImageTransformEx(out.data(), src.data(), s.w, s.h, code, &layout.info),
                    s.status);
          EXPECT_EQ(out.Contents(), expected) << "threads " << threads;
          EXPECT_TRUE(out.GuardsIntact());
        }
      }
    }
  }
}

TEST_F(Ex16Transforms, LowAndHighAlignedSourcesGiveTheSameImage) {
  const std::size_t w = 8, h = 6;
  const Bytes noise = RandomBytes(2 * w * h, 10);
  for (std::uint32_t bits : {10u, 12u, 14u}) {
    std::vector<std::uint32_t> low, high;
    for (std::size_t i = 0; i < w * h; ++i) {
      // The sample is reduced to its significant bits first, then stored once at each end of the
      // word. For 10 bits, 0x3FF goes into the low list as it is and into the high list as 0xFFC0,
      // and the low one reaches 0xFFC0 again through shift 6.
      const std::uint32_t value = (noise[2 * i] + 256u * noise[2 * i + 1]) >> (16 - bits);
      low.push_back(value);
      high.push_back(value << (16 - bits));
    }
    // MONO8 and BGR24 accept the three depths, but the last two entries must change with the loop,
    // since an output with a fixed depth rejects the others.
    const std::uint32_t codes[] = {MONO8, BGR24, bits == 10 ? BGR10 : bits == 12 ? RGBA12 : BGR14,
                                   bits == 10 ? MONO10_REC601 : bits == 12 ? MONO12_REC709 : RGB14};
    for (std::uint32_t code : codes) {
      for (std::uint32_t byteOrder : {0u, 1u}) {
        const auto order = static_cast<ByteOrder>(byteOrder);
        const Bytes lowBytes = StoreWords(low, order), highBytes = StoreWords(high, order);
        const SampleInfo16 lowInfo = Info(1, bits, byteOrder, 3);
        const SampleInfo16 highInfo = Info(0, bits, byteOrder, 3);
        // Sized for 8 bytes per pixel whatever the code writes. For narrower outputs the rest
        // keeps the sentinel in both buffers, so the comparison also covers the space behind the
        // image.
        GuardedBuffer a(w * h * 8, kSentinel), b(w * h * 8, kSentinel);
        ASSERT_EQ(OslRaw16ImageTransformEx(a.data(), lowBytes.data(), w, h, code, &lowInfo), 0);
        ASSERT_EQ(OslRaw16ImageTransformEx(b.data(), highBytes.data(), w, h, code, &highInfo), 0);
        EXPECT_EQ(a.Contents(), b.Contents()) << bits << " bits, code " << code;
      }
    }
    // The same for the mono source.
    const Bytes lowBytes = StoreWords(low, ByteOrder::Be);
    const Bytes highBytes = StoreWords(high, ByteOrder::Be);
    const SampleInfo16 lowInfo = Info(1, bits, 1), highInfo = Info(0, bits, 1);
    for (std::uint32_t code : {MONO8, BGRA32, MONO16, BGR48}) {
      GuardedBuffer a(w * h * 6, kSentinel), b(w * h * 6, kSentinel);
      ASSERT_EQ(OslY16ImageTransformEx(a.data(), lowBytes.data(), w * h, code, &lowInfo), 0);
      ASSERT_EQ(OslY16ImageTransformEx(b.data(), highBytes.data(), w * h, code, &highInfo), 0);
      EXPECT_EQ(a.Contents(), b.Contents()) << bits << " bits, code " << code;
    }
  }
}

TEST_F(Ex16Transforms, Y16ExStatusesAndRouting) {
  const std::size_t n = 11;
  const Bytes src = RandomBytes(2 * n, 11);
  // BGR48 is the widest mono-source output, at 6 bytes per pixel.
  Bytes dst(n * 6);
  struct Row {
    const char* what;
    std::uint32_t n, code;
    SampleInfo16 info;
    OslErrorCode status;
  };
  // A 16-bit output accepts 11 high-aligned bits here, so no depth is tied to the output as it is
  // for mosaics. Only the resulting shift matters: 11 bits aligned low needs 5 and is refused.
  const Row rows[] = {
      {"count 0", 0, MONO8, Info(0, 16, 0), OSL_ERR_BAD_PARAMETER},
      {"alignment 2", n, MONO8, Info(2, 16, 0), OSL_ERR_NOT_IMPLEMENTED},
      {"code YUV422", n, YUV422, Info(0, 16, 0), OSL_ERR_NOT_IMPLEMENTED},
      {"code RGB48", n, RGB48, Info(0, 16, 0), OSL_ERR_NOT_IMPLEMENTED},
      {"code 31", n, 31, Info(0, 16, 0), OSL_ERR_NOT_IMPLEMENTED},
      {"byte order 2", n, MONO8, Info(0, 16, 2), OSL_ERR_INTERNAL_FAULT},
      {"byte order 3", n, BGR48, Info(1, 12, 3), OSL_ERR_INTERNAL_FAULT},
      {"11 bits aligned low", n, MONO16, Info(1, 11, 0), OSL_ERR_INTERNAL_FAULT},
      {"17 bits aligned low", n, MONO16, Info(1, 17, 0), OSL_ERR_INTERNAL_FAULT},
      {"11 bits aligned high", n, MONO16, Info(0, 11, 0), OSL_ERR_SUCCESS},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(OslY16ImageTransformEx(dst.data(), src.data(), row.n, row.code, &row.info),
              row.status)
        << row.what;
  }
  // Only the two pointers are tested for null with this record. A null record is valid for this
  // transform and is covered in the loop below.
  const SampleInfo16 good = Info(0, 16, 0);
  EXPECT_EQ(OslY16ImageTransformEx(nullptr, src.data(), n, MONO8, &good), OSL_ERR_BAD_PARAMETER);
  EXPECT_EQ(OslY16ImageTransformEx(dst.data(), nullptr, n, MONO8, &good), OSL_ERR_BAD_PARAMETER);

  for (const Y16Family& f : Y16Families()) {
    // No record: big-endian words at shift 0.
    GuardedBuffer out(n * f.model.bytesPerPixel, kSentinel);
    // Random source bytes make a wrong default visible, because reading the same words as
    // little-endian would give different pixels.
    Bytes expected = ReferenceY16(out.Contents(), src, n, ByteOrder::Be, 0, f.model);
    ASSERT_EQ(OslY16ImageTransformEx(out.data(), src.data(), n, f.model.code, nullptr), 0);
    EXPECT_EQ(out.Contents(), expected) << f.name;
    // 12 significant bits aligned low, little-endian: shift 4.
    GuardedBuffer low(n * f.model.bytesPerPixel, kSentinel);
    expected = ReferenceY16(low.Contents(), src, n, ByteOrder::Le, 4, f.model);
    const SampleInfo16 info = Info(1, 12, 0);
    ASSERT_EQ(OslY16ImageTransformEx(low.data(), src.data(), n, f.model.code, &info), 0);
    EXPECT_EQ(low.Contents(), expected) << f.name;
    EXPECT_TRUE(out.GuardsIntact() && low.GuardsIntact());
  }
}

TEST_F(Ex16Transforms, RefusalsLeaveTheDestinationUntouched) {
  const Bytes src = RandomBytes(2 * 16, 12);
  GuardedBuffer out(16 * 8, kSentinel);
  // The first record passes the alignment check and fails later, as 16 - 11 = 5 is not a usable
  // shift. The second uses 16 bits so that BGR48 gets past its depth check and the byte order is
  // what stops it.
  const SampleInfo16 shift5 = Info(1, 11, 0), badOrder = Info(0, 16, 2);
  // BGR24 is used because it has no fixed depth. BGR48 with 11 bits would be turned away earlier
  // with the not-implemented status and never reach the shift.
  EXPECT_EQ(OslRaw16ImageTransformEx(out.data(), src.data(), 4, 4, BGR24, &shift5), -1);
  EXPECT_EQ(OslRaw16ImageTransformEx(out.data(), src.data(), 4, 4, BGR48, &badOrder), -1);
  EXPECT_EQ(OslY16ImageTransformEx(out.data(), src.data(), 16, BGR48, &shift5), -1);
  EXPECT_EQ(OslY16ImageTransformEx(out.data(), src.data(), 16, BGR48, &badOrder), -1);
  // One check after the four calls is enough, because they share the buffer and none of them
  // refills it. A write by any of them would still be there.
  EXPECT_EQ(out.Contents(), Bytes(out.size(), kSentinel));
  EXPECT_TRUE(out.GuardsIntact());
}

}  // namespace
