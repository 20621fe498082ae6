// Name lookups. Both maps are constant arrays: there is nothing to build on
// first use and nothing for concurrent callers to race on.
#include "model/format_names.h"

#include <cstddef>
#include <string_view>

#include "model/image_record.h"
#include "model/pixel_formats.h"

namespace ostrel::model {
namespace {

// Turns a format name into its code and can fill an image record from it. Output names are matched
// whole, while pixel-format names are matched as a fixed prefix followed by a table name or an
// alias. The caller's text is first cut to a bounded view whose limit is computed at compile time
// from the tables, and static assertions check the name counts, the longest length and the absence
// of clashes. SetImageInfoFromString joins the two lookups, trying output names first.
struct OutputName {
  std::string_view name;
  std::uint32_t code;
};

// Several names may share a code, as MONO8 and MONO8_REC601 do, but a name may appear only once.
// Adding one also means raising the asserted count below.
constexpr OutputName kOutputNames[] = {
    {"MONO8", MONO8},
    {"MONO8_REC601", MONO8},
    {"MONO8_REC709", MONO8_REC709},
    {"BGR8", BGR24},
    {"BGR24", BGR24},
    {"BGRA32", BGRA32},
    {"RGB8", RGB24},
    {"RGB24", RGB24},
    {"RGBA32", RGBA32},
    {"UYVY", YUV422},
    {"YUV422", YUV422},
    {"YCBCR422", YUV422},
    {"MONO16_REC601", MONO16},
    {"MONO16_REC709", MONO16_REC709},
    {"BGR48", BGR48},
    {"RGB48", RGB48},
    {"MONO10_REC601", MONO10_REC601},
    {"MONO10_REC709", MONO10_REC709},
    {"MONO12_REC601", MONO12_REC601},
    {"MONO12_REC709", MONO12_REC709},
    {"MONO14_REC601", MONO14_REC601},
    {"MONO14_REC709", MONO14_REC709},
    {"MONO16", MONO16},
};
static_assert(sizeof kOutputNames / sizeof kOutputNames[0] == 23, "23 output names");

constexpr std::string_view kPixelFormatPrefix = "PixelFormat";

// Pixel-format names are the prefix and the name of a table row, or of an alias.
constexpr std::size_t CountPixelFormatNames() noexcept {
  std::size_t count = sizeof kPixelFormatAliases / sizeof kPixelFormatAliases[0];
  // Rows without a name cannot be looked up, so they are left out of the count.
  for (const PixelFormatRow& row : kPixelFormats) count += row.name != nullptr ? 1u : 0u;
  return count;
}
static_assert(CountPixelFormatNames() == 59, "59 pixel-format names");

// Covers both tables and the aliases because BoundedName relies on it: a name longer than this
// result would be cut short and never match.
constexpr std::size_t LongestName() noexcept {
  std::size_t longest = 0;
  for (const OutputName& entry : kOutputNames)
    longest = entry.name.size() > longest ? entry.name.size() : longest;
  for (const PixelFormatRow& row : kPixelFormats) {
    if (row.name == nullptr) continue;
    // The tables hold names without the prefix, but callers pass it, so its 11 characters are
    // added.
    const std::size_t size = kPixelFormatPrefix.size() + std::string_view(row.name).size();
    longest = size > longest ? size : longest;
  }
  for (const PixelFormatAlias& alias : kPixelFormatAliases) {
    const std::size_t size = kPixelFormatPrefix.size() + std::string_view(alias.name).size();
    longest = size > longest ? size : longest;
  }
  return longest;
}
constexpr std::size_t kLongestName = LongestName();
static_assert(kLongestName == 30, "PixelFormatYCbCr411_8_CbYYCrYY is the longest name");

// The name up to its zero, or an over-long view when no zero comes within
// the longest known name (such a name matches nothing). Reads at most
// kLongestName + 1 bytes.
std::string_view BoundedName(const char* name) noexcept {
  // With a longest name of 30, the loop stops at size 31 at the latest. "RGB8" gives a view of 4
  // characters; a text of 40 gives one of 31, longer than any known name.
  std::size_t size = 0;
  while (size <= kLongestName && name[size] != '\0') ++size;
  return std::string_view(name, size);
}

// Only this prefix ignores case; the names after it are compared exactly.
constexpr bool HasOslPrefix(const char* name) noexcept {
  // Stops at the first mismatch, so a shorter string is never read past its zero.
  return (name[0] == 'O' || name[0] == 'o') && (name[1] == 'S' || name[1] == 's') &&
         (name[2] == 'L' || name[2] == 'l');
}

// Leaves *code untouched when nothing matches.
bool LookUpOutputName(std::string_view name, std::uint32_t* code) noexcept {
  for (const OutputName& entry : kOutputNames) {
    if (entry.name == name) {
      *code = entry.code;
      return true;
    }
  }
  return false;
}

bool LookUpPixelFormatName(std::string_view name, std::uint32_t* code) noexcept {
  // substr shortens its count to fit, so a name shorter than the prefix simply compares unequal.
  // This test also guards the next substr, which would throw if its start lay past the end of the
  // name, and the function is noexcept.
  if (name.substr(0, kPixelFormatPrefix.size()) != kPixelFormatPrefix) return false;
  const std::string_view rest = name.substr(kPixelFormatPrefix.size());
  for (const PixelFormatRow& row : kPixelFormats) {
    if (row.name != nullptr && rest == row.name) {
      *code = row.code;
      return true;
    }
  }
  for (const PixelFormatAlias& alias : kPixelFormatAliases) {
    if (rest == alias.name) {
      *code = alias.code;
      return true;
    }
  }
  return false;
}

// Evaluated only by the static assertion below, so a clash stops the build. It compares output
// names with each other, named rows with each other, and named rows with the aliases.
constexpr bool AllNamesDistinct() noexcept {
  constexpr std::size_t outputCount = sizeof kOutputNames / sizeof kOutputNames[0];
  for (std::size_t i = 0; i < outputCount; ++i) {
    for (std::size_t j = i + 1; j < outputCount; ++j) {
      if (kOutputNames[i].name == kOutputNames[j].name) return false;
    }
    // Output names never begin with the pixel-format prefix.
    if (kOutputNames[i].name.substr(0, kPixelFormatPrefix.size()) == kPixelFormatPrefix)
      return false;
  }
  for (std::size_t i = 0; i < kPixelFormatCount; ++i) {
    if (kPixelFormats[i].name == nullptr) continue;
    const std::string_view a = kPixelFormats[i].name;
    for (std::size_t j = i + 1; j < kPixelFormatCount; ++j) {
      if (kPixelFormats[j].name != nullptr && a == kPixelFormats[j].name) return false;
    }
    for (const PixelFormatAlias& alias : kPixelFormatAliases) {
      if (a == alias.name) return false;
    }
  }
  return true;
}
static_assert(AllNamesDistinct(), "every name maps to one code");

}  // namespace

// The null tests must come first: the short-circuit keeps BoundedName from reading a null name and
// the lookup from writing through a null code.
bool FindOutputFormatName(const char* name, std::uint32_t* code) noexcept {
  return name != nullptr && code != nullptr && LookUpOutputName(BoundedName(name), code);
}

bool FindPixelFormatName(const char* name, std::uint32_t* code) noexcept {
  return name != nullptr && code != nullptr && LookUpPixelFormatName(BoundedName(name), code);
}

// Returns the status of whichever setter the name leads to; until then nothing is written to the
// image.
OslErrorCode SetImageInfoFromString(const char* name, std::uint32_t nameLength,
                                    std::uint32_t width, std::uint32_t height,
                                    OslImage* image) noexcept {
  if (name == nullptr || image == nullptr) return OSL_ERR_BAD_PARAMETER;
  // The caller must set the size field before the call; a mismatch is reported even if the name is
  // unknown.
  if (image->size != OSL_IMAGE_RECORD_SIZE) return OSL_ERR_STRUCT_SIZE;
  // nameLength only decides whether a prefix may be dropped; the end of the name is found by its
  // zero. "OslRGB8" with length 7 becomes "RGB8", while a length of 3 or less leaves the name
  // whole.
  const char* start = nameLength > 3u && HasOslPrefix(name) ? name + 3 : name;
  std::uint32_t code = 0;
  // The order of the two lookups does not change the result, since no output name begins with the
  // pixel-format prefix.
  if (FindOutputFormatName(start, &code)) return SetImageInfoOutput(code, width, height, image);
  if (FindPixelFormatName(start, &code))
    return SetImageInfoFromPixelFormat(code, width, height, image);
  return OSL_ERR_BAD_PARAMETER;
}

}  // namespace ostrel::model
