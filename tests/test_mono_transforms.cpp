// The mono word and packed-mono transforms: every row of their support
// matrices (against the row's kernel, or the copy), every code without a row,
// the count rules and the order of the checks.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "convert/mono8_16.h"
#include "convert/mono_words.h"
#include "convert/packed_mono.h"
#include "interface/transform_mono_internal.h"
#include "ostrel/transform_mono.h"
#include "support/guarded_buffer.h"
#include "support/threads.h"

namespace {

using namespace ostrel::convert;
using ostrel::test::GuardedBuffer;
using Bytes = std::vector<std::uint8_t>;
using Transform = OslErrorCode (*)(void*, const void*, uint32_t, uint32_t);
using Kernel = void (*)(std::uint8_t*, const std::uint8_t*, std::size_t) noexcept;
using CheckedKernel = bool (*)(std::uint8_t*, const std::uint8_t*, std::size_t) noexcept;

// Gives the internal function the Transform signature, so that it can stand in the same tables as
// the public ones.
OslErrorCode CallY14Le(void* d, const void* s, uint32_t n, uint32_t code) {
  return ostrel::interface::Y14ImageTransformLE(d, s, n, code);
}
// Covers little-endian Y16. The public OslY16ImageTransform reads big-endian words and has its own
// case, Y16BE.
OslErrorCode CallY16Le(void* d, const void* s, uint32_t n, uint32_t code) {
  return ostrel::interface::Y16ImageTransformLE(d, s, n, code);
}

// Bytes per pixel of every OutputFormat code.
std::size_t OutputBytes(std::uint32_t code) {
  // Indexed by the code itself, so the order of the entries must follow the numbering of the
  // codes, 0 to 30.
  static const std::size_t kBytes[] = {1, 3, 4, 3, 4, 1, 2, 2, 2, 6, 6, 2, 2, 2, 2, 2,
                                       2, 6, 6, 6, 8, 8, 8, 8, 6, 6, 6, 8, 8, 8, 8};
  // Codes from 31 up have no format. They get the widest size, so that a call with such a code
  // still has a real buffer to leave alone.
  return code < 31 ? kBytes[code] : 8;
}

// A row: the kernel whose bytes the transform must write, or the 2n-byte copy.
struct Row {
  // At most one of the two pointers below is set. When both are null, the row stands for the plain
  // copy.
  std::uint32_t code;
  Kernel kernel = nullptr;
  // The big-endian Y16 kernels return bool and so need a pointer type of their own. Their result
  // is checked as well as their bytes.
  CheckedKernel checked = nullptr;
};
// K, C and Copy fill the row so that exactly one of the three kinds applies.
Row K(std::uint32_t code, Kernel k) { return Row{code, k, nullptr}; }
Row C(std::uint32_t code, CheckedKernel k) { return Row{code, nullptr, k}; }
Row Copy(std::uint32_t code) { return Row{code, nullptr, nullptr}; }

// One transform with its full support list. The tests take the list as complete: leaving out a
// served code makes the matrix test fail, just as adding an unserved one does.
struct MatrixCase {
  const char* name;
  Transform transform;
  // It must match count: 101 words take 202 bytes, and 102 packed 12-bit samples take 51 groups of
  // 3 bytes.
  std::size_t sourceBytes;  // for `count` pixels
  std::uint32_t count;      // a count the transform accepts
  std::vector<Row> rows;    // every other code gives -17
};

// The table is built on the first call and lives until the program ends, so references and row
// pointers into it stay valid.
const std::vector<MatrixCase>& Matrices() {
  // The word and 10p cases use odd counts, while the two packed 12-bit cases need an even one.
  // Their own-depth mono rows name kernels instead of Copy, because packed samples must first be
  // spread into words.
  static const std::vector<MatrixCase> cases = {
      {"Y10LE", OslY10ImageTransformLE, 2 * 101, 101,
       {K(MONO8, ConvertY10ToMono8), K(BGR24, ConvertY10ToBgr24), K(BGRA32, ConvertY10ToBgra32),
        K(RGB24, ConvertY10ToRgb24), K(RGBA32, ConvertY10ToRgba32), K(MONO8_REC709, ConvertY10ToMono8Rec709),
        Copy(MONO10_REC601), Copy(MONO10_REC709), K(BGR10, ConvertY10ToBgr10), K(BGRA10, ConvertY10ToBgra10),
        K(RGB10, ConvertY10ToRgb10), K(RGBA10, ConvertY10ToRgba10)}},
      {"Y12LE", OslY12ImageTransformLE, 2 * 101, 101,
       {K(MONO8, ConvertY12ToMono8), K(BGR24, ConvertY12ToBgr24), K(BGRA32, ConvertY12ToBgra32),
        K(RGB24, ConvertY12ToRgb24), K(RGBA32, ConvertY12ToRgba32), K(MONO8_REC709, ConvertY12ToMono8Rec709),
        Copy(MONO12_REC601), Copy(MONO12_REC709), K(BGR12, ConvertY12ToBgr12), K(BGRA12, ConvertY12ToBgra12),
        K(RGB12, ConvertY12ToRgb12), K(RGBA12, ConvertY12ToRgba12)}},
      {"Y14LE", CallY14Le, 2 * 101, 101,
       {K(MONO8, ConvertY14ToMono8), K(BGR24, ConvertY14ToBgr24), K(BGRA32, ConvertY14ToBgra32),
        K(RGB24, ConvertY14ToRgb24), K(RGBA32, ConvertY14ToRgba32), K(MONO8_REC709, ConvertY14ToMono8Rec709),
        Copy(MONO14_REC601), Copy(MONO14_REC709), K(BGR14, ConvertY14ToBgr14), K(BGRA14, ConvertY14ToBgra14),
        K(RGB14, ConvertY14ToRgb14), K(RGBA14, ConvertY14ToRgba14)}},
      {"Y16LE", CallY16Le, 2 * 101, 101,
       {K(MONO8, ConvertY16ToMono8_Le), K(BGR24, ConvertY16ToBgr24_Le), K(BGRA32, ConvertY16ToBgra32_Le),
        K(RGB24, ConvertY16ToRgb24_Le), K(RGBA32, ConvertY16ToRgba32_Le),
        K(MONO8_REC709, ConvertY16ToMono8Rec709_Le), Copy(MONO16), Copy(MONO16_REC709),
        K(BGR48, ConvertY16ToBgr48_Le), K(RGB48, ConvertY16ToRgb48_Le), K(BGRA16, ConvertY16ToBgra16_Le),
        K(RGBA16, ConvertY16ToRgba16_Le)}},
      {"Y16BE", OslY16ImageTransform, 2 * 101, 101,
       {C(MONO8, ConvertY16ToMono8_Be), C(BGR24, ConvertY16ToBgr24_Be), C(BGRA32, ConvertY16ToBgra32_Be),
        C(RGB24, ConvertY16ToRgb24_Be), C(RGBA32, ConvertY16ToRgba32_Be),
        C(MONO8_REC709, ConvertY16ToMono8Rec709_Be), Copy(MONO16), Copy(MONO16_REC709)}},
      {"Y12Packed", OslY12PackedImageTransform, 3 * 51, 102,
       {K(MONO8, ConvertY12PackedToMono8), K(BGR24, ConvertY12PackedToBgr24),
        K(BGRA32, ConvertY12PackedToBgra32), K(RGB24, ConvertY12PackedToRgb24),
        K(RGBA32, ConvertY12PackedToRgba32), K(MONO8_REC709, ConvertY12PackedToMono8Rec709),
        K(MONO12_REC601, ConvertY12PackedToMono12Rec601), K(MONO12_REC709, ConvertY12PackedToMono12Rec709),
        K(BGR12, ConvertY12PackedToBgr12), K(BGRA12, ConvertY12PackedToBgra12),
        K(RGB12, ConvertY12PackedToRgb12), K(RGBA12, ConvertY12PackedToRgba12)}},
      {"Y12p", OslY12pImageTransform, 3 * 51, 102,
       {K(MONO8, ConvertY12pToMono8), K(BGR24, ConvertY12pToBgr24), K(BGRA32, ConvertY12pToBgra32),
        K(RGB24, ConvertY12pToRgb24), K(RGBA32, ConvertY12pToRgba32), K(MONO8_REC709, ConvertY12pToMono8Rec709),
        K(MONO12_REC601, ConvertY12pToMono12Rec601), K(MONO12_REC709, ConvertY12pToMono12Rec709),
        K(BGR12, ConvertY12pToBgr12), K(BGRA12, ConvertY12pToBgra12), K(RGB12, ConvertY12pToRgb12),
        K(RGBA12, ConvertY12pToRgba12)}},
      {"Y10p", OslY10pImageTransform, 129, 103,  // ceil(10 x 103 / 8)
       {K(MONO8, ConvertY10pToMono8), K(BGR24, ConvertY10pToBgr24), K(BGRA32, ConvertY10pToBgra32),
        K(RGB24, ConvertY10pToRgb24), K(RGBA32, ConvertY10pToRgba32), K(MONO8_REC709, ConvertY10pToMono8Rec709),
        K(MONO10_REC601, ConvertY10pToMono10Rec601), K(MONO10_REC709, ConvertY10pToMono10Rec709),
        K(BGR10, ConvertY10pToBgr10), K(BGRA10, ConvertY10pToBgra10), K(RGB10, ConvertY10pToRgb10),
        K(RGBA10, ConvertY10pToRgba10)}},
  };
  return cases;
}

// The bytes are not masked to the sample depth, so Y10, Y12 and Y14 words also carry set bits
// above it. The copy rows must keep those bits.
Bytes RandomBytes(std::size_t count, std::uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes bytes(count);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

// Returns null for a code that the transform must refuse. The caller relies on this to choose
// between the two halves of the matrix test.
const Row* FindRow(const MatrixCase& m, std::uint32_t code) {
  for (const Row& r : m.rows) {
    if (r.code == code) return &r;
  }
  return nullptr;
}

// The kernels serve as the reference here, so this test proves the choice of kernel and the
// arguments passed to it, not the arithmetic. A wrong formula inside a kernel would give the same
// bytes on both sides.
TEST(MonoTransforms, EveryRowWritesItsKernelsBytesAndEveryOtherCodeIsRefused) {
  ostrel::test::ScopedThreads team(3);  // many small calls
  for (const MatrixCase& m : Matrices()) {
    const Bytes source = RandomBytes(m.sourceBytes, m.count);
    // Running to 40 goes past the last format code, 30, so unknown codes must be refused as well.
    for (std::uint32_t code = 0; code <= 40; ++code) {
      const std::size_t size = m.count * OutputBytes(code);
      // The buffer is exactly as long as the output, so a write past the last pixel lands in the
      // guard.
      GuardedBuffer dst(size);
      const OslErrorCode status = m.transform(dst.data(), source.data(), m.count, code);
      const Row* row = FindRow(m, code);
      if (row == nullptr) {
        EXPECT_EQ(status, OSL_ERR_NOT_IMPLEMENTED) << m.name << " code " << code;
        // A new GuardedBuffer of the same size holds only the fill, so this proves that a refused
        // call wrote nothing.
        EXPECT_EQ(dst.Contents(), GuardedBuffer(size).Contents()) << m.name << " code " << code;
        // There is no kernel to compare with, and falling through would read a null row.
        continue;
      }
      EXPECT_EQ(status, OSL_ERR_SUCCESS) << m.name << " code " << code;
      // It starts with the same fill as dst. The fourth channel that BGRA and RGBA kernels leave
      // unwritten therefore compares equal.
      GuardedBuffer want(size);
      if (row->kernel != nullptr) {
        row->kernel(want.data(), source.data(), m.count);
      } else if (row->checked != nullptr) {
        EXPECT_TRUE(row->checked(want.data(), source.data(), m.count));
      } else {
        // The copy moves 2 bytes per pixel without swapping, for the big-endian case too.
        std::memcpy(want.data(), source.data(), 2 * m.count);  // bytes kept as they are
      }
      EXPECT_EQ(dst.Contents(), want.Contents()) << m.name << " code " << code;
      EXPECT_TRUE(dst.GuardsIntact()) << m.name << " code " << code;
    }
  }
}

// The calls use a code and a count that are otherwise accepted, so only the null pointer can cause
// the refusal.
TEST(MonoTransforms, NullPointersAreRefusedBeforeAnythingElse) {
  Bytes buffer(64);
  for (const MatrixCase& m : Matrices()) {
    EXPECT_EQ(m.transform(nullptr, buffer.data(), 2, MONO8), OSL_ERR_BAD_PARAMETER) << m.name;
    EXPECT_EQ(m.transform(buffer.data(), nullptr, 2, MONO8), OSL_ERR_BAD_PARAMETER) << m.name;
    // Code 99 has no row, yet the result is the bad-parameter status and not the one for a missing
    // row. The pointers are thus checked before the code.
    EXPECT_EQ(m.transform(nullptr, nullptr, 2, 99), OSL_ERR_BAD_PARAMETER) << m.name;
  }
}

// Three families of rules meet here. Word transforms refuse 0 and take odd counts, the packed
// 12-bit ones take 0 and refuse odd counts, and Y10p accepts 0 and the odd counts 1 and 7.
TEST(MonoTransforms, CountRules) {
  struct Rule {
    Transform transform;
    std::uint32_t count;
    OslErrorCode want;
  };
  const Rule rules[] = {
      {OslY10ImageTransformLE, 0, OSL_ERR_BAD_PARAMETER}, {OslY10ImageTransformLE, 1, OSL_ERR_SUCCESS},
      {OslY12ImageTransformLE, 0, OSL_ERR_BAD_PARAMETER}, {OslY12ImageTransformLE, 3, OSL_ERR_SUCCESS},
      {CallY14Le, 0, OSL_ERR_BAD_PARAMETER},              {CallY14Le, 5, OSL_ERR_SUCCESS},
      {CallY16Le, 0, OSL_ERR_BAD_PARAMETER},              {CallY16Le, 7, OSL_ERR_SUCCESS},
      {OslY16ImageTransform, 0, OSL_ERR_BAD_PARAMETER},   {OslY16ImageTransform, 1, OSL_ERR_SUCCESS},
      {OslY12PackedImageTransform, 0, OSL_ERR_SUCCESS},   {OslY12PackedImageTransform, 1, OSL_ERR_BAD_PARAMETER},
      {OslY12PackedImageTransform, 7, OSL_ERR_BAD_PARAMETER}, {OslY12PackedImageTransform, 8, OSL_ERR_SUCCESS},
      {OslY12pImageTransform, 0, OSL_ERR_SUCCESS},        {OslY12pImageTransform, 3, OSL_ERR_BAD_PARAMETER},
      {OslY12pImageTransform, 2, OSL_ERR_SUCCESS},        {OslY10pImageTransform, 0, OSL_ERR_SUCCESS},
      {OslY10pImageTransform, 1, OSL_ERR_SUCCESS},        {OslY10pImageTransform, 7, OSL_ERR_SUCCESS},
  };
  // The largest count in the table is 8, which reads at most 16 of these bytes.
  const Bytes source = RandomBytes(64, 5);
  for (const Rule& r : rules) {
    GuardedBuffer dst(64);
    EXPECT_EQ(r.transform(dst.data(), source.data(), r.count, MONO8), r.want) << r.count;
    // A refused count, or a count of 0, writes nothing; an accepted one writes n bytes.
    const std::size_t written = r.want == OSL_ERR_SUCCESS ? r.count : 0;
    // 0xA5 is the default fill of GuardedBuffer. MONO8 writes one byte per pixel, so with a count
    // of 3 the bytes from index 3 on must still hold it. ASSERT stops at the first wrong byte.
    for (std::size_t i = written; i < 64; ++i) ASSERT_EQ(dst[i], 0xA5) << r.count << " byte " << i;
    EXPECT_TRUE(dst.GuardsIntact());
  }
  // The count is checked before the code: a refused count with a code
  // without a row is still -7.
  GuardedBuffer dst(64);
  // 3 is odd and 99 has no row, so both checks would refuse the call, and the status shows which
  // one ran first.
  EXPECT_EQ(OslY12PackedImageTransform(dst.data(), source.data(), 3, 99), OSL_ERR_BAD_PARAMETER);
  // Code 13 is a 12-bit mono code, which has no row for Y10. The count of 0 must still decide the
  // status.
  EXPECT_EQ(OslY10ImageTransformLE(dst.data(), source.data(), 0, 13), OSL_ERR_BAD_PARAMETER);
}

// The output words stay big-endian: the sample 0x1234 is stored as 12 34 before and after. A swap
// to little-endian would show as 34 12.
TEST(MonoTransforms, BigEndianY16CopiesKeepTheirBytes) {
  const Bytes source = {0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00};
  for (std::uint32_t code : {MONO16, MONO16_REC709}) {
    GuardedBuffer dst(6);
    EXPECT_EQ(OslY16ImageTransform(dst.data(), source.data(), 3, code), OSL_ERR_SUCCESS);
    EXPECT_EQ(dst.Contents(), source);
  }
}

// Callers may pass the same or overlapping buffers for the copy codes. This holds for the copies
// alone; the converting rows are not covered here.
TEST(MonoTransforms, WordCopiesAreMovesAlsoInPlaceOrOverlapping) {
  Bytes buffer = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Source and destination are the same address, and the five words must come through unchanged.
  EXPECT_EQ(OslY12ImageTransformLE(buffer.data(), buffer.data(), 5, MONO12_REC601), OSL_ERR_SUCCESS);
  EXPECT_EQ(buffer, (Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // Four words are read from bytes 0 to 7 and written to bytes 2 to 9. A plain forward copy would
  // read bytes it had already overwritten and repeat 1, 2 through the buffer.
  EXPECT_EQ(OslY10ImageTransformLE(buffer.data() + 2, buffer.data(), 4, MONO10_REC709), OSL_ERR_SUCCESS);
  EXPECT_EQ(buffer, (Bytes{1, 2, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// The fourth byte or word is not set to an opaque value. A caller who needs a certain alpha must
// fill the destination beforehand.
TEST(MonoTransforms, FourthChannelKeepsWhatTheDestinationHeld) {
  const Bytes words = {0xBC, 0x0A, 0x23, 0x01};  // Y12 LE 0xABC, 0x123
  // The fill 0x77 replaces the default, so that the kept bytes cannot be mistaken for a value the
  // converter happens to write.
  GuardedBuffer bgra(8, 0x77);
  EXPECT_EQ(OslY12ImageTransformLE(bgra.data(), words.data(), 2, BGRA32), OSL_ERR_SUCCESS);
  // The 8-bit output is the top 8 of the 12 bits: 0xABC becomes 0xAB and 0x123 becomes 0x12.
  EXPECT_EQ(bgra.Contents(), (Bytes{0xAB, 0xAB, 0xAB, 0x77, 0x12, 0x12, 0x12, 0x77}));
  // The middle byte is shared: its low nibble ends the first sample, 0xAB and 0xC, and its high
  // nibble ends the second, 0x12 and 0x3.
  const Bytes packed = {0xAB, 0x3C, 0x12};
  GuardedBuffer rgba12(16, 0x77);
  EXPECT_EQ(OslY12PackedImageTransform(rgba12.data(), packed.data(), 2, RGBA12), OSL_ERR_SUCCESS);
  // The word outputs keep all 12 bits, low byte first, so 0xABC is written as BC 0A three times
  // and the fourth word keeps the fill.
  EXPECT_EQ(rgba12.Contents(), (Bytes{0xBC, 0x0A, 0xBC, 0x0A, 0xBC, 0x0A, 0x77, 0x77,
                                      0x23, 0x01, 0x23, 0x01, 0x23, 0x01, 0x77, 0x77}));
}

}  // namespace
