// The support matrices of the mono word and packed-mono transforms. Each
// transform serves the 16-bit-word outputs of its own depth only; the mono
// codes of that depth are the 2-bytes-per-pixel copy for word sources.
#include "interface/mono_routes.h"

#include <iterator>

#include "convert/mono8_16.h"
#include "convert/mono_words.h"
#include "convert/packed_mono.h"
#include "ostrel/types.h"

namespace ostrel::interface {
namespace {

namespace c = ostrel::convert;

// The checked slot stays null, so RunMonoRoute falls through to this converter and then returns
// true itself, because the converter has no result to hand back.
constexpr MonoRoute Row(std::uint32_t code, MonoRoute::Converter kernel) noexcept {
  return MonoRoute{code, kernel, nullptr};
}
// RunMonoRoute looks at this slot first and returns the converter's own bool, so a route built
// here is the one kind that can end in false.
constexpr MonoRoute Checked(std::uint32_t code, MonoRoute::CheckedConverter kernel) noexcept {
  return MonoRoute{code, nullptr, kernel};
}
// Two null slots are the mark that RunMonoRoute reads as the 16-bit copy. A null converter given
// to Row or Checked would therefore become a copy with no error.
constexpr MonoRoute Copy(std::uint32_t code) noexcept { return MonoRoute{code, nullptr, nullptr}; }

// Find compares codes, so the order of the rows has no meaning, and a code that is absent, such as
// MONO12_REC601, gives null. Both mono codes of this depth share one copy, so they yield the same
// bytes: 5 pixels are moved as 10 bytes.
constexpr MonoRoute kY10Le[] = {
    Row(MONO8, c::ConvertY10ToMono8),   Row(BGR24, c::ConvertY10ToBgr24),
    Row(BGRA32, c::ConvertY10ToBgra32), Row(RGB24, c::ConvertY10ToRgb24),
    Row(RGBA32, c::ConvertY10ToRgba32), Row(MONO8_REC709, c::ConvertY10ToMono8Rec709),
    Copy(MONO10_REC601),                Copy(MONO10_REC709),
    Row(BGR10, c::ConvertY10ToBgr10),   Row(BGRA10, c::ConvertY10ToBgra10),
    Row(RGB10, c::ConvertY10ToRgb10),   Row(RGBA10, c::ConvertY10ToRgba10),
};

// The three deep tables with 10, 12 and 14 bits have the same shape but name different converters,
// because the scaling down to 8 bits depends on the source depth. A row pasted from a neighbouring
// table would still compile, as the function types are equal.
constexpr MonoRoute kY12Le[] = {
    Row(MONO8, c::ConvertY12ToMono8),   Row(BGR24, c::ConvertY12ToBgr24),
    Row(BGRA32, c::ConvertY12ToBgra32), Row(RGB24, c::ConvertY12ToRgb24),
    Row(RGBA32, c::ConvertY12ToRgba32), Row(MONO8_REC709, c::ConvertY12ToMono8Rec709),
    Copy(MONO12_REC601),                Copy(MONO12_REC709),
    Row(BGR12, c::ConvertY12ToBgr12),   Row(BGRA12, c::ConvertY12ToBgra12),
    Row(RGB12, c::ConvertY12ToRgb12),   Row(RGBA12, c::ConvertY12ToRgba12),
};

constexpr MonoRoute kY14Le[] = {
    Row(MONO8, c::ConvertY14ToMono8),   Row(BGR24, c::ConvertY14ToBgr24),
    Row(BGRA32, c::ConvertY14ToBgra32), Row(RGB24, c::ConvertY14ToRgb24),
    Row(RGBA32, c::ConvertY14ToRgba32), Row(MONO8_REC709, c::ConvertY14ToMono8Rec709),
    Copy(MONO14_REC601),                Copy(MONO14_REC709),
    Row(BGR14, c::ConvertY14ToBgr14),   Row(BGRA14, c::ConvertY14ToBgra14),
    Row(RGB14, c::ConvertY14ToRgb14),   Row(RGBA14, c::ConvertY14ToRgba14),
};

// Kernels with the _Le suffix have _Be counterparts of the same type in the next table, so the
// suffix must match the source the table serves. This table also offers four 16-bit colour outputs
// that the big-endian one does not, and FindMonoRoute returns null for those there.
constexpr MonoRoute kY16Le[] = {
    Row(MONO8, c::ConvertY16ToMono8_Le),   Row(BGR24, c::ConvertY16ToBgr24_Le),
    Row(BGRA32, c::ConvertY16ToBgra32_Le), Row(RGB24, c::ConvertY16ToRgb24_Le),
    Row(RGBA32, c::ConvertY16ToRgba32_Le), Row(MONO8_REC709, c::ConvertY16ToMono8Rec709_Le),
    Copy(MONO16),                          Copy(MONO16_REC709),
    Row(BGR48, c::ConvertY16ToBgr48_Le),   Row(RGB48, c::ConvertY16ToRgb48_Le),
    Row(BGRA16, c::ConvertY16ToBgra16_Le), Row(RGBA16, c::ConvertY16ToRgba16_Le),
};

// The copy rows keep the source's byte order: the words stay big-endian.
constexpr MonoRoute kY16Be[] = {
    Checked(MONO8, c::ConvertY16ToMono8_Be),   Checked(BGR24, c::ConvertY16ToBgr24_Be),
    Checked(BGRA32, c::ConvertY16ToBgra32_Be), Checked(RGB24, c::ConvertY16ToRgb24_Be),
    Checked(RGBA32, c::ConvertY16ToRgba32_Be), Checked(MONO8_REC709, c::ConvertY16ToMono8Rec709_Be),
    Copy(MONO16),                              Copy(MONO16_REC709),
};

// There are no copy rows here. Two packed 12-bit pixels take 3 bytes, while the copy in
// RunMonoRoute reads 2 bytes per pixel, so even the 12-bit mono outputs need a converter that
// unpacks.
constexpr MonoRoute kY12Packed[] = {
    Row(MONO8, c::ConvertY12PackedToMono8),
    Row(BGR24, c::ConvertY12PackedToBgr24),
    Row(BGRA32, c::ConvertY12PackedToBgra32),
    Row(RGB24, c::ConvertY12PackedToRgb24),
    Row(RGBA32, c::ConvertY12PackedToRgba32),
    Row(MONO8_REC709, c::ConvertY12PackedToMono8Rec709),
    Row(MONO12_REC601, c::ConvertY12PackedToMono12Rec601),
    Row(MONO12_REC709, c::ConvertY12PackedToMono12Rec709),
    Row(BGR12, c::ConvertY12PackedToBgr12),
    Row(BGRA12, c::ConvertY12PackedToBgra12),
    Row(RGB12, c::ConvertY12PackedToRgb12),
    Row(RGBA12, c::ConvertY12PackedToRgba12),
};

// The output codes equal those of kY12Packed, but the two layouts place the bits of a pixel pair
// differently. Exchanging the tables would compile and give wrong pixels.
constexpr MonoRoute kY12p[] = {
    Row(MONO8, c::ConvertY12pToMono8),
    Row(BGR24, c::ConvertY12pToBgr24),
    Row(BGRA32, c::ConvertY12pToBgra32),
    Row(RGB24, c::ConvertY12pToRgb24),
    Row(RGBA32, c::ConvertY12pToRgba32),
    Row(MONO8_REC709, c::ConvertY12pToMono8Rec709),
    Row(MONO12_REC601, c::ConvertY12pToMono12Rec601),
    Row(MONO12_REC709, c::ConvertY12pToMono12Rec709),
    Row(BGR12, c::ConvertY12pToBgr12),
    Row(BGRA12, c::ConvertY12pToBgra12),
    Row(RGB12, c::ConvertY12pToRgb12),
    Row(RGBA12, c::ConvertY12pToRgba12),
};

// Four pixels share 5 bytes in this layout, so the 10-bit mono outputs are unpacked by converters
// too and not copied.
constexpr MonoRoute kY10p[] = {
    Row(MONO8, c::ConvertY10pToMono8),
    Row(BGR24, c::ConvertY10pToBgr24),
    Row(BGRA32, c::ConvertY10pToBgra32),
    Row(RGB24, c::ConvertY10pToRgb24),
    Row(RGBA32, c::ConvertY10pToRgba32),
    Row(MONO8_REC709, c::ConvertY10pToMono8Rec709),
    Row(MONO10_REC601, c::ConvertY10pToMono10Rec601),
    Row(MONO10_REC709, c::ConvertY10pToMono10Rec709),
    Row(BGR10, c::ConvertY10pToBgr10),
    Row(BGRA10, c::ConvertY10pToBgra10),
    Row(RGB10, c::ConvertY10pToRgb10),
    Row(RGBA10, c::ConvertY10pToRgba10),
};

// N is deduced from the table, so rows can be added without a count to update. The first matching
// row wins if a code appears twice. The pointer leads into a table with static storage, so it
// stays valid and has no owner to release it.
template <std::size_t N>
const MonoRoute* Find(const MonoRoute (&rows)[N], std::uint32_t code) noexcept {
  for (const MonoRoute& row : rows) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

}  // namespace

// The tables differ in length, so each case passes its own array type to Find. A new MonoSource
// value needs a case here; until it has one, it ends at the null below.
const MonoRoute* FindMonoRoute(MonoSource source, std::uint32_t outputFormat) noexcept {
  switch (source) {
    case MonoSource::kY10Le: return Find(kY10Le, outputFormat);
    case MonoSource::kY12Le: return Find(kY12Le, outputFormat);
    case MonoSource::kY14Le: return Find(kY14Le, outputFormat);
    case MonoSource::kY16Le: return Find(kY16Le, outputFormat);
    case MonoSource::kY16Be: return Find(kY16Be, outputFormat);
    case MonoSource::kY12Packed: return Find(kY12Packed, outputFormat);
    case MonoSource::kY12p: return Find(kY12p, outputFormat);
    case MonoSource::kY10p: return Find(kY10p, outputFormat);
  }
  // Reached when source holds a value outside the enumerators, for instance after a cast from an
  // integer. The caller sees the same null as for a code that has no row.
  return nullptr;
}

// The route is taken by reference, so the caller has to rule out a null from FindMonoRoute first.
// The two image pointers are passed on as they come, without a test here.
bool RunMonoRoute(const MonoRoute& route, void* destination, const void* source,
                  std::uint32_t pixelCount) noexcept {
  auto* out = static_cast<std::uint8_t*>(destination);
  const auto* in = static_cast<const std::uint8_t*>(source);
  // Widening comes before the doubling in the copy below: 3,000,000,000 pixels need 6,000,000,000
  // bytes, which does not fit in 32 bits.
  const std::size_t n = pixelCount;
  if (route.checkedKernel != nullptr) return route.checkedKernel(out, in, n);
  if (route.kernel != nullptr) {
    route.kernel(out, in, n);
    return true;
  }
  // The copy takes the source as a begin and end pair and the destination last, the reverse of the
  // converters' order. For n = 4 the range runs from in to in + 8.
  convert::CopyPixels16(in, in + 2 * n, out);
  return true;
}

}  // namespace ostrel::interface
