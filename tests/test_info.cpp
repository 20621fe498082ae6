// Error texts, status mapping, version and build information.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "interface/error_tables.h"
#include "ostrel/ostrel.h"
#include "platform/cpu.h"
#include "platform/module_version.h"

namespace {

using ostrel::interface::TranslateLegacyStatus;

// A table text that does not fit is still written, cut to size - 1 characters plus the zero, and
// the call answers -9. With size 10 the -7 text keeps nine characters, and with size 1 just the
// terminator is left.
TEST(ErrorInfo, MainTableTextsFitAndCut) {
  struct Case {
    int32_t code;
    uint32_t size;
    OslErrorCode status;
    const char* text;
  };
  const Case cases[] = {
      {-7, 64, 0, "One of the parameters was invalid (usually an illegal pointer)"},
      {-7, 10, -9, "One of th"},
      {0, 9, 0, "No error"},  // exactly fits with its zero
      {0, 8, -9, "No erro"},
      {-18, 64, 0, "API feature is not supported"},
      {-11, 100, 0, "The value was not valid; either out of bounds or not an increment of the minimum"},
      {-1, 1, -9, ""},
  };
  for (const Case& c : cases) {
    // The call is told of c.size bytes while the buffer has four more, so the 'x' at index c.size
    // is valid to read and shows whether the terminator went one byte too far.
    std::vector<char> buffer(c.size + 4, 'x');
    EXPECT_EQ(OslGetErrorInfo(c.code, buffer.data(), c.size), c.status) << c.code << "/" << c.size;
    EXPECT_STREQ(buffer.data(), c.text) << c.code << "/" << c.size;
    EXPECT_EQ(buffer[c.size], 'x') << "wrote past the buffer";
  }
}

// The two families report the same mistakes differently. OslGetErrorInfo answers -7 for both,
// while the HTX call numbers the bad argument as 0x88000001 plus its position: 2 for the buffer, 3
// for the size.
TEST(ErrorInfo, NullBufferOrZeroSize) {
  char buffer[8];
  EXPECT_EQ(OslGetErrorInfo(-7, nullptr, 64), -7);
  EXPECT_EQ(OslGetErrorInfo(-7, buffer, 0), -7);
  EXPECT_EQ(HTX_GetErrorInfo(0, nullptr, 64), 0x88000003u);
  EXPECT_EQ(HTX_GetErrorInfo(0, buffer, 0), 0x88000004u);
}

TEST(ErrorInfo, UnknownCodesFallBackToSystemTextOrNotFound) {
  char buffer[256];
  // -19 is no C library error number: the buffer keeps the fallback text.
  EXPECT_EQ(OslGetErrorInfo(-19, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "return code not found");
  // 2 is ENOENT: the system's text, without any trailing CR LF.
  EXPECT_EQ(OslGetErrorInfo(2, buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, std::strerror(2));
  // Cut to the buffer, still success and terminated.
  char small[6];
  // Size 6 leaves room for five characters and the zero. Unlike a cut text from the main table,
  // which gives -9, a cut fallback text keeps status 0, so callers cannot detect the cut from the
  // status.
  EXPECT_EQ(OslGetErrorInfo(-19, small, sizeof small), 0);
  EXPECT_STREQ(small, "retur");
  EXPECT_EQ(HTX_GetErrorInfo(0x12345678u, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "return code not found");
}

// Texts are compared byte for byte, so the spelling in the table must stay exactly as listed here.
// In the parameter rows the number is the code minus 0x88000001, so 0x8800000D names parameter 12.
TEST(ErrorInfo, LegacyTexts) {
  struct Case {
    uint32_t code;
    uint32_t size;
    const char* text;
  };
  const Case cases[] = {
      {0x88000003u, 5, "Para"},  // cut, still success
      {0x88000003u, 64, "Parameter 2 is invalid"},
      {0x8800000Du, 64, "Parameter 12 is invalid"},
      {0xCCCCCCCCu, 64, "No description for this error available"},
      {0x8800001Du, 80, "second call to RJN_Init() : The API was already initialized"},
      {0x8A0003FEu, 64, "A pararmeter had to be adjusted"},
      {0x8A000000u, 64, "General Plexcap Error"},
      {0u, 64, "No error"},
  };
  for (const Case& c : cases) {
    std::vector<char> buffer(c.size + 1, 'x');
    EXPECT_EQ(HTX_GetErrorInfo(c.code, buffer.data(), c.size), 0u) << std::hex << c.code;
    EXPECT_STREQ(buffer.data(), c.text) << std::hex << c.code;
    EXPECT_EQ(buffer[c.size], 'x');
  }
}

// Both tables end at a row whose text is null, and the counts leave that row out. Without it these
// loops would run off the array. Adding a row means changing the count here. The pairwise check
// keeps a legacy code from having two texts, where the answer would depend on row order.
TEST(ErrorInfo, TablesHaveTheirRowCountsAndNoRepeatedCode) {
  std::size_t main = 0, legacy = 0;
  while (ostrel::interface::kErrorTable[main].text != nullptr) ++main;
  while (ostrel::interface::kLegacyErrorTable[legacy].text != nullptr) ++legacy;
  EXPECT_EQ(main, 19u);
  EXPECT_EQ(legacy, 79u);
  for (std::size_t i = 0; i < legacy; ++i) {
    for (std::size_t j = i + 1; j < legacy; ++j) {
      EXPECT_NE(ostrel::interface::kLegacyErrorTable[i].code,
                ostrel::interface::kLegacyErrorTable[j].code);
    }
  }
}

// The first and last codes of the run 0x88000002 to 0x8800000D are sampled and give -7, while the
// next one, 0x8800000E, gives -13. The plain value 1, outside the 0x88 codes, also ends at -13.
TEST(ErrorInfo, LegacyStatusMapping) {
  struct Case {
    uint32_t legacy;
    OslErrorCode main;
  };
  const Case cases[] = {
      {0, 0},           {234, -9},         {0x88000000u, -1}, {0x88000001u, -13},
      {0x88000002u, -7}, {0x8800000Du, -7}, {0x8800000Eu, -13}, {0x88000011u, -13},
      {0x88000012u, -17}, {0x88000013u, -18}, {0x88000014u, -13}, {0x88000015u, -2},
      {0x88000019u, -14}, {0x8800001Au, -14}, {0x8800001Bu, -13}, {1, -13},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TranslateLegacyStatus(c.legacy), c.main) << std::hex << c.legacy;
  }
}

// 0x01067CE9 is 1, 6 and 31977 packed from the top byte down: 31977 is 0x7CE9 and fills the low
// two bytes.
TEST(Version, BothExportsReturnThePackedProjectVersion) {
  uint32_t main = 0, legacy = 0;
  EXPECT_EQ(OslGetVersion(&main), 0);
  EXPECT_EQ(HTX_GetVersion(&legacy), 0u);
  EXPECT_EQ(main, 0x01067CE9u);
  EXPECT_EQ(legacy, 0x01067CE9u);
  EXPECT_EQ(OslGetVersion(nullptr), -7);
  EXPECT_EQ(HTX_GetVersion(nullptr), 0x88000002u);
}

TEST(Version, FieldsAreOredWithoutMasking) {
  using ostrel::platform::PackProductVersion;
  EXPECT_EQ(PackProductVersion({1, 6, 0, 31977}), PackProductVersion({1, 6, 124, 233}));
  EXPECT_EQ(PackProductVersion({1, 0, 0, 0}), PackProductVersion({1, 256, 0, 0}));
  EXPECT_EQ(PackProductVersion({1, 6, 0, 31977}), (1u << 24) | (6u << 16) | 31977u);
}

// These two readers cover both ways a version read can fail: a false result and an exception.
// InitModuleVersion has to absorb the exception itself, since the test calls it without a guard.
bool FailingReader(ostrel::platform::ProductVersion*) { return false; }
bool ThrowingReader(ostrel::platform::ProductVersion*) { throw std::runtime_error("no resource"); }

// The order matters: failures are tried first on an empty word, then again after a successful
// read, to show that a failed read neither stores anything nor clears a version already there.
TEST(Version, FailedReadLeavesTheWordAndReportsZero) {
  std::atomic<uint32_t> word{0};
  ostrel::platform::InitModuleVersion(word, &FailingReader);
  EXPECT_EQ(word.load(), 0u);
  ostrel::platform::InitModuleVersion(word, &ThrowingReader);
  EXPECT_EQ(word.load(), 0u);
  ostrel::platform::InitModuleVersion(word, &ostrel::platform::ReadBuiltInProductVersion);
  EXPECT_EQ(word.load(), 0x01067CE9u);
  ostrel::platform::InitModuleVersion(word, &FailingReader);
  EXPECT_EQ(word.load(), 0x01067CE9u);

  // A library whose word was never stored answers 0 with status 0.
  std::atomic<uint32_t>& global = ostrel::platform::ModuleVersionWord();
  // This word is shared by the whole process and read by the other version test, so it is put back
  // at the end. EXPECT does not leave the function on failure, so the restore is still reached.
  const uint32_t saved = global.exchange(0);
  // Starts at 1 so that a zero written by the call can be told from an output left alone.
  uint32_t version = 1;
  EXPECT_EQ(OslGetVersion(&version), 0);
  EXPECT_EQ(version, 0u);
  global.store(saved);
}

TEST(ApiInfo, SelectorsAndCutting) {
  struct Case {
    int32_t selector;
    uint32_t size;
    const char* text;
    // Index of the first byte that must still be 'x'. "Release X64 OpenMP" has 18 characters, so
    // 19 bytes are written even when 64 are offered: the rest is not padded with zeros.
    std::size_t zeroed;  // bytes written
  };
  const Case cases[] = {
      {0, 64, "Release X64 OpenMP", 19}, {0, 8, "Release", 8}, {0, 5, "Rele", 5},
      {1, 64, "X64", 4},                 {2, 64, "Release", 8}, {3, 64, "OpenMP", 7},
      {4, 64, "", 1},                    {-1, 64, "", 1},
  };
  for (const Case& c : cases) {
    // Both families must give identical text and status 0, also for a cut text and for the
    // selectors 4 and -1, which yield an empty string.
    for (int family = 0; family < 2; ++family) {
      std::vector<char> buffer(c.size + 1, 'x');
      if (family == 0) {
        EXPECT_EQ(OslGetApiInfoString(c.selector, buffer.data(), c.size), 0);
      } else {
        EXPECT_EQ(HTX_GetApiInfoString(c.selector, buffer.data(), c.size), 0u);
      }
      EXPECT_STREQ(buffer.data(), c.text) << c.selector << "/" << c.size;
      EXPECT_EQ(buffer[c.zeroed], 'x') << "bytes after the text must stay";
    }
  }
  char untouched[4] = {'a', 'b', 'c', 'd'};
  // Size 0 is accepted here and writes nothing, unlike in the error text calls, which reject it. A
  // null buffer is still refused.
  EXPECT_EQ(OslGetApiInfoString(0, untouched, 0), 0);
  EXPECT_EQ(untouched[0], 'a');
  EXPECT_EQ(OslGetApiInfoString(0, nullptr, 64), -7);
  EXPECT_EQ(HTX_GetApiInfoString(0, nullptr, 64), 0x88000002u);
}

TEST(TechnoInfo, TwelveFlagBytes) {
  for (int family = 0; family < 2; ++family) {
    uint8_t record[16];
    std::memset(record, 0x77, sizeof record);
    if (family == 0) {
      EXPECT_EQ(OslGetTechnoInfo(record), 0);
    } else {
      EXPECT_EQ(HTX_GetTechnoInfo(record), 0u);
    }
    for (int i = 0; i < 12; ++i) EXPECT_LE(record[i], 1) << i;
    for (int i = 12; i < 16; ++i) EXPECT_EQ(record[i], 0x77) << i;
    EXPECT_EQ(record[0], 1) << "built with OpenMP";
    EXPECT_EQ(record[2], sizeof(void*) == 8 ? 1 : 0) << "64-bit build";
    // Word A bit 3: this build carries AVX2 kernels (chosen at run time);
    // word B bit 3: this processor can run them.
    EXPECT_EQ(record[6], OSTREL_HAVE_X86_SIMD ? 1 : 0) << "AVX2 kernels built in";
    EXPECT_EQ(record[7], ostrel::platform::CpuHasAvx2() ? 1 : 0) << "processor has AVX2";
  }
  EXPECT_EQ(OslGetTechnoInfo(nullptr), -7);
  EXPECT_EQ(HTX_GetTechnoInfo(nullptr), 0x88000002u);
}

}  // namespace
