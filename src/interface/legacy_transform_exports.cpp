// Per-source-format transforms of the older family: the same kernels and
// routing tables as the main family's transforms, the older family's own
// sets of output codes, and its statuses:
//   0x88000002 / 0x88000003  null destination / source
//   0x88000006               Bayer pattern outside 0..3 and 0xFFFFFFFF
//   0x88000007               null sample-layout record (Raw16Ex)
//   0x88000012               output code not served, bad layout flag, or an
//                            extended dispatcher that refused
//   0x88000001               a kernel that reports failure returned false
// Sizes are not part of the family's checks; only what a transform's kernels
// cannot serve is refused, the width as 0x88000004 and the height as
// 0x88000005 (BayerSizeRule). Pixel-count kernels convert whole elements
// only, so every count is safe.
#include <array>
#include <cstddef>
#include <iterator>
#include <type_traits>
#include <cstdint>
#include <utility>

#include "bayer/demosaic2x2_kernels.h"
#include "bayer/demosaic2x2_packed_kernels.h"
#include "bayer/demosaic3x3.h"
#include "bayer/demosaic_chroma_kernels.h"
#include "convert/mono8_16.h"
#include "ex16/outputs.h"
#include "ex16/raw16ex.h"
#include "ex16/y16ex.h"
#include "interface/cygm_routing.h"
#include "interface/guard.h"
#include "interface/mono_routes.h"
#include "interface/pixel_count_routes.h"
#include "convert/packed_mono.h"
#include "convert/mono_words.h"
#include "interface/transform_common.h"
#include "ostrel/legacy_transform.h"

namespace ostrel::interface::legacy {
namespace {

namespace b = ostrel::bayer;
namespace ex = ostrel::ex16;

// Positions count from 1 and map onto consecutive statuses: Argument(1) is 0x88000002 and
// Argument(4) is 0x88000005.
constexpr LegacyStatus Argument(std::uint32_t position) {
  return OSL_LEGACY_INVALID_PARAMETER(position);
}
// The pattern is the sixth parameter of the Bayer exports but reports position 5, which is
// 0x88000006. Callers see these values, so do not renumber them by counting parameters.
constexpr LegacyStatus kBadPattern = Argument(5);
constexpr LegacyStatus kNullRecord = Argument(6);

// A code's kernel in a table of (code, kernel) rows; null when absent.
template <class Kernel, std::size_t N>
Kernel Find(const std::pair<std::uint32_t, Kernel> (&rows)[N], std::uint32_t code) noexcept {
  // The first matching row wins, and an unlisted code costs a full scan. The tables hold about ten
  // rows at most, and the search runs once per image, not per pixel.
  for (const auto& row : rows) {
    if (row.first == code) return row.second;
  }
  return nullptr;
}

// The sizes a Bayer transform's kernels serve. Every kernel needs a 2x2
// cell (width and height of at least 2); beyond that:
// - the 8-bit, 16-bit, 12Packed and 3x3 kernels step over whole pixel
//   pairs, so their width is even;
// - the 10p/12p kernels and the Raw16Ex frame find every sample by its own
//   index, so any parity serves;
// - the chroma-filtered drivers split the image into two halves of whole
//   row pairs and filter pixel pairs, so both sizes are even.
struct BayerSizeRule {
  bool evenWidth;
  bool evenHeight;
};
constexpr BayerSizeRule kPixelPairs{true, false};
constexpr BayerSizeRule kAnyParity{false, false};
constexpr BayerSizeRule kHalfImagePairs{true, true};

LegacyStatus CheckBayerSizes(BayerSizeRule rule, std::uint32_t width, std::uint32_t height,
                             std::uint64_t largestBytesPerPixel) noexcept {
  if (width < 2 || (rule.evenWidth && width % 2u != 0) ||
      !ImageBytesRepresentable(width, height, largestBytesPerPixel)) {
    return Argument(3);
  }
  if (height < 2 || (rule.evenHeight && height % 2u != 0)) return Argument(4);
  return OSL_LEGACY_SUCCESS;
}

// A code's kernel in a table indexed by code; null when absent.
template <class Kernel, std::size_t N>
Kernel Find(const std::array<Kernel, N>& rows, std::uint32_t code) noexcept {
  // The bound is checked before the index is used. An entry inside the array may itself be null,
  // as for a code the table skips, and the caller treats that just like a code past the end.
  return code < N ? rows[code] : nullptr;
}

// Bayer transform over a table; a kernel that returns bool reports false as
// onFalse (0x88000001, or out of memory for the scratch-using drivers).
template <class Table>
LegacyStatus RunBayer(const Table& rows, BayerSizeRule sizeRule, LegacyStatus onFalse,
                      void* destination, const void* source, std::uint32_t width,
                      std::uint32_t height, std::uint32_t code, std::uint32_t pattern) noexcept {
  return GuardLegacy([&]() -> LegacyStatus {
    if (destination == nullptr) return Argument(1);
    if (source == nullptr) return Argument(2);
    if (!IsAcceptedPattern(pattern)) return kBadPattern;
    if (const LegacyStatus sizes = CheckBayerSizes(sizeRule, width, height, 8)) return sizes;
    const auto kernel = Find(rows, code);
    if (kernel == nullptr) return OSL_LEGACY_NOT_IMPLEMENTED;
    auto* d = static_cast<std::uint8_t*>(destination);
    const auto* s = static_cast<const std::uint8_t*>(source);
    if constexpr (std::is_same_v<decltype(kernel(d, s, width, height, 0)), bool>) {
      return kernel(d, s, width, height, KernelPatternCode(pattern)) ? OSL_LEGACY_SUCCESS : onFalse;
    } else {
      kernel(d, s, width, height, KernelPatternCode(pattern));
      return OSL_LEGACY_SUCCESS;
    }
  });
}

// Complementary mosaic: the size rules of the main family's transforms are
// what the drivers need (binned: width and height even and >= 4;
// interleaved: width even and non-zero, height a non-zero multiple of 4).
template <class Table>
LegacyStatus RunCygm(const Table& drivers, bool binned, void* destination, const void* source,
                     std::uint32_t width, std::uint32_t height, std::uint32_t code) noexcept {
  // There is no pattern argument, so the checks go straight from pointers to sizes. The output
  // code comes last, which means a bad size hides an unknown code.
  return GuardLegacy([&]() -> LegacyStatus {
    if (destination == nullptr) return Argument(1);
    if (source == nullptr) return Argument(2);
    // A width of 2 is accepted for the interleaved drivers and refused for the binned ones.
    const std::uint32_t minWidth = binned ? 4 : 2;
    if (width < minWidth || width % 2u != 0 || !ImageBytesRepresentable(width, height, 4)) {
      return Argument(3);
    }
    // The two modes differ in more than the minimum: a height of 6 passes when binned but fails
    // when interleaved, since 6 % 4 is 2. Zero needs its own test in the second rule because 0 % 4
    // is 0.
    if (binned ? (height < 4 || height % 2u != 0) : (height == 0 || height % 4u != 0)) {
      return Argument(4);
    }
    // The limit follows the table's own length, so tables of different sizes share this function.
    // Unlike RunBayer there is no null test on the entry, so a driver table must have no gaps.
    const std::size_t codes = std::size(drivers);
    if (code >= codes) return OSL_LEGACY_NOT_IMPLEMENTED;
    auto* d = static_cast<std::uint8_t*>(destination);
    const auto* s = static_cast<const std::uint8_t*>(source);
    // The first entry's return type stands for the whole table, which works because all entries of
    // an array share one type. A false result is reported as out of memory here, with no choice
    // left to the caller as RunBayer has.
    if constexpr (std::is_same_v<decltype(drivers[0](d, s, width, height)), bool>) {
      return drivers[code](d, s, width, height) ? OSL_LEGACY_SUCCESS : OSL_LEGACY_OUT_OF_MEMORY;
    } else {
      drivers[code](d, s, width, height);
      return OSL_LEGACY_SUCCESS;
    }
  });
}

using Row2x2 = std::pair<std::uint32_t, b::Demosaic2x2Kernel>;
using Row3x3 = std::pair<std::uint32_t, b::Demosaic3x3Kernel>;

const Row2x2 kRaw8[] = {
    {MONO8, b::Demosaic2x2Raw8ToMono8},   {BGR24, b::Demosaic2x2Raw8ToBgr24},
    {BGRA32, b::Demosaic2x2Raw8ToBgra32}, {RGB24, b::Demosaic2x2Raw8ToRgb24},
    {RGBA32, b::Demosaic2x2Raw8ToRgba32}, {MONO8_REC709, b::Demosaic2x2Raw8ToMono8Rec709},
    {YUV422, b::Demosaic2x2Raw8ToYuv422}, {MONO16, b::Demosaic2x2Raw8ToMono16},
    {MONO16_REC709, b::Demosaic2x2Raw8ToMono16Rec709},
};
constexpr Row3x3 kRaw8_3x3[] = {
    {MONO8, b::Demosaic3x3Raw8ToMono8},   {BGR24, b::Demosaic3x3Raw8ToBgr24},
    {BGRA32, b::Demosaic3x3Raw8ToBgra32}, {RGB24, b::Demosaic3x3Raw8ToRgb24},
    {RGBA32, b::Demosaic3x3Raw8ToRgba32}, {MONO8_REC709, b::Demosaic3x3Raw8ToMono8Rec709},
    {MONO16, b::Demosaic3x3Raw8ToMono16}, {MONO16_REC709, b::Demosaic3x3Raw8ToMono16Rec709},
};
const Row2x2 kRaw16[] = {
    {MONO8, b::Demosaic2x2Raw16ToMono8_Le},   {BGR24, b::Demosaic2x2Raw16ToBgr24_Le},
    {BGRA32, b::Demosaic2x2Raw16ToBgra32_Le}, {RGB24, b::Demosaic2x2Raw16ToRgb24_Le},
    {RGBA32, b::Demosaic2x2Raw16ToRgba32_Le}, {MONO8_REC709, b::Demosaic2x2Raw16ToMono8Rec709_Le},
};
const Row2x2 kRaw12[] = {
    {MONO8, b::Demosaic2x2Raw12ToMono8},   {BGR24, b::Demosaic2x2Raw12ToBgr24},
    {BGRA32, b::Demosaic2x2Raw12ToBgra32}, {RGB24, b::Demosaic2x2Raw12ToRgb24},
    {RGBA32, b::Demosaic2x2Raw12ToRgba32}, {MONO8_REC709, b::Demosaic2x2Raw12ToMono8Rec709},
};
const Row2x2 kRaw10p[] = {
    {MONO8, b::Demosaic2x2Raw10pToMono8},   {BGR24, b::Demosaic2x2Raw10pToBgr24},
    {BGRA32, b::Demosaic2x2Raw10pToBgra32}, {RGB24, b::Demosaic2x2Raw10pToRgb24},
    {RGBA32, b::Demosaic2x2Raw10pToRgba32}, {MONO8_REC709, b::Demosaic2x2Raw10pToMono8Rec709},
    {MONO16, b::Demosaic2x2Raw10pToMono16}, {MONO16_REC709, b::Demosaic2x2Raw10pToMono16Rec709},
};
const Row2x2 kRaw12p[] = {
    {MONO8, b::Demosaic2x2Raw12pToMono8},   {BGR24, b::Demosaic2x2Raw12pToBgr24},
    {BGRA32, b::Demosaic2x2Raw12pToBgra32}, {RGB24, b::Demosaic2x2Raw12pToRgb24},
    {RGBA32, b::Demosaic2x2Raw12pToRgba32}, {MONO8_REC709, b::Demosaic2x2Raw12pToMono8Rec709},
    {MONO16, b::Demosaic2x2Raw12pToMono16}, {MONO16_REC709, b::Demosaic2x2Raw12pToMono16Rec709},
};

// --- Pixel-count sources ------------------------------------------------------

// The main family's routing table, limited to the older family's codes.
LegacyStatus RunPixelCount(PixelCountSource family, std::uint32_t lastCode, void* destination,
                           const void* source, std::uint32_t n, std::uint32_t code) noexcept {
  // Unlike the Bayer path, no size is checked: the pixel count goes to the route as given.
  return GuardLegacy([&]() -> LegacyStatus {
    if (destination == nullptr) return Argument(1);
    if (source == nullptr) return Argument(2);
    // Codes above lastCode are refused before the lookup, so an output that the shared table gains
    // for the main family does not appear here by itself. The comparison is numeric and relies on
    // the order of the code constants.
    const PixelCountRoute* route = code <= lastCode ? FindPixelCountRoute(family, code) : nullptr;
    if (route == nullptr) return OSL_LEGACY_NOT_IMPLEMENTED;
    return RunPixelCountRoute(*route, destination, source, n) ? OSL_LEGACY_SUCCESS
                                                              : OSL_LEGACY_UNCLASSIFIED;
  });
}

using Y16LeKernel = void (*)(std::uint8_t*, const std::uint8_t*, std::size_t) noexcept;
// Searched by HTX_Y16ImageTransform. The kernels return nothing, so that export can fail only on a
// null pointer or an unlisted code.
constexpr std::pair<std::uint32_t, Y16LeKernel> kY16Le[] = {
    {MONO8, convert::ConvertY16ToMono8_Le},   {BGR24, convert::ConvertY16ToBgr24_Le},
    {BGRA32, convert::ConvertY16ToBgra32_Le}, {RGB24, convert::ConvertY16ToRgb24_Le},
    {RGBA32, convert::ConvertY16ToRgba32_Le}, {MONO8_REC709, convert::ConvertY16ToMono8Rec709_Le},
};

// --- Mono words and packed mono -------------------------------------------

// The older family's rows: its own (copies, _Legacy kernels) first, then
// the codes it shares with the main family's routing table.
LegacyStatus RunMono(MonoSource family, std::initializer_list<std::uint32_t> shared,
                     const MonoRoute* own, std::size_t ownCount, void* destination,
                     const void* source, std::uint32_t n, std::uint32_t code) noexcept {
  return GuardLegacy([&]() -> LegacyStatus {
    if (destination == nullptr) return Argument(1);
    if (source == nullptr) return Argument(2);
    const MonoRoute* route = nullptr;
    // The loop does not stop at a match, so with duplicate codes the last own row would win.
    // Exports without own rows pass a null pointer and a count of 0, and the pointer is then never
    // read.
    for (std::size_t i = 0; i < ownCount; ++i) {
      if (own[i].code == code) route = &own[i];
    }
    if (route == nullptr) {
      // The shared list acts as a filter: FindMonoRoute is asked only for codes named in it, and a
      // code the main family serves but the list omits stays refused. A listed code for which the
      // lookup returns null is refused too.
      for (std::uint32_t sharedCode : shared) {
        if (sharedCode == code) route = FindMonoRoute(family, code);
      }
    }
    if (route == nullptr) return OSL_LEGACY_NOT_IMPLEMENTED;
    return RunMonoRoute(*route, destination, source, n) ? OSL_LEGACY_SUCCESS
                                                        : OSL_LEGACY_UNCLASSIFIED;
  });
}

// A row without a kernel stands for a plain copy of the samples, in contrast to KernelRow. Both
// leave the third member null.
constexpr MonoRoute CopyRow(std::uint32_t code) noexcept { return MonoRoute{code, nullptr, nullptr}; }
constexpr MonoRoute KernelRow(std::uint32_t code, MonoRoute::Converter kernel) noexcept {
  return MonoRoute{code, kernel, nullptr};
}

// Y10 copies its samples unchanged into the 12-bit mono codes.
constexpr MonoRoute kY10Own[] = {CopyRow(MONO12_REC601), CopyRow(MONO12_REC709)};
// The export passes the number of rows as a literal 2 beside this array, so a row added here is
// not searched until that count is raised as well. The same holds for the other own tables.
constexpr MonoRoute kY14Own[] = {KernelRow(BGRA14, convert::ConvertY14ToBgra14_Legacy),
                                 KernelRow(RGBA14, convert::ConvertY14ToRgba14_Legacy)};
// 12Packed (not the 12p bit stream).
constexpr MonoRoute kY12PackedOwn[] = {
    KernelRow(MONO8, convert::ConvertY12PackedToMono8_Legacy),
    KernelRow(BGR24, convert::ConvertY12PackedToBgr24_Legacy),
    KernelRow(RGB24, convert::ConvertY12PackedToRgb24_Legacy),
    KernelRow(MONO8_REC709, convert::ConvertY12PackedToMono8Rec709_Legacy),
    KernelRow(MONO12_REC601, convert::ConvertY12PackedToMono12Rec601_Legacy),
    KernelRow(MONO12_REC709, convert::ConvertY12PackedToMono12Rec709_Legacy),
    KernelRow(BGRA12, convert::ConvertY12PackedToBgra12_Legacy),
    KernelRow(RGBA12, convert::ConvertY12PackedToRgba12_Legacy),
};

// --- Extended transforms --------------------------------------------------------

constexpr std::pair<std::uint32_t, ex::Y16Dispatcher> kY16Ex[] = {
    {MONO8, &ex::DispatchConvertY16To<ex::Mono8>},
    {BGR24, &ex::DispatchConvertY16To<ex::Bgr24>},
    {BGRA32, &ex::DispatchConvertY16To<ex::Bgra32>},
    {RGB24, &ex::DispatchConvertY16To<ex::Rgb24>},
    {RGBA32, &ex::DispatchConvertY16To<ex::Rgba32>},
    {MONO8_REC709, &ex::DispatchConvertY16To<ex::Mono8Rec709>},
    {MONO16, &ex::DispatchConvertY16To<ex::Mono16>},
    {MONO16_REC709, &ex::DispatchConvertY16To<ex::Mono16Rec709>},
    {BGR48, &ex::DispatchConvertY16To<ex::Bgr48>},
};

// Indexed directly by the record's byteOrder, 0 or 1. Anything larger would read past the array,
// so the value has to be checked before use.
struct Raw16ExRow {
  ex::Raw16Dispatcher byOrder[2];  // little-endian, big-endian
};
// Builds both byte orders from one Output type, so the two entries of a row cannot end up
// producing different formats.
template <class Output>
constexpr std::pair<std::uint32_t, Raw16ExRow> Raw16ExOf(std::uint32_t code) {
  return {code,
          Raw16ExRow{{&ex::DispatchDemosaic2x2Raw16To<Output, ex::ByteOrder::Le>,
                      &ex::DispatchDemosaic2x2Raw16To<Output, ex::ByteOrder::Be>}}};
}
// Nine outputs, the same codes as kY16Ex. BGR48 is offered by these two extended tables and by
// none of the plain Bayer tables above.
constexpr std::pair<std::uint32_t, Raw16ExRow> kRaw16Ex[] = {
    Raw16ExOf<ex::Mono8>(MONO8),   Raw16ExOf<ex::Bgr24>(BGR24),
    Raw16ExOf<ex::Bgra32>(BGRA32), Raw16ExOf<ex::Rgb24>(RGB24),
    Raw16ExOf<ex::Rgba32>(RGBA32), Raw16ExOf<ex::Mono8Rec709>(MONO8_REC709),
    Raw16ExOf<ex::Mono16>(MONO16), Raw16ExOf<ex::Mono16Rec709>(MONO16_REC709),
    Raw16ExOf<ex::Bgr48>(BGR48),
};

// Find cannot be used for this table: it returns null for an absent code, and a Raw16ExRow is a
// struct that cannot be null. The pointer returned refers to the static table and stays valid.
const Raw16ExRow* FindRaw16Ex(std::uint32_t code) noexcept {
  for (const auto& row : kRaw16Ex) {
    if (row.first == code) return &row.second;
  }
  return nullptr;
}

// Shift of the top significant bit to bit 15; a count above 16 wraps to a
// shift no dispatcher has, which it refuses.
constexpr std::uint32_t SampleShift(const SampleInfo16& info) noexcept {
  // With alignment 1 and 12 significant bits the shift is 4, which moves bit 11 to bit 15; 16 bits
  // give 0. With alignment 0 the samples are taken as already in place and significantBits is not
  // looked at.
  return info.alignment == 1u ? 16u - info.significantBits : 0u;
}

}  // namespace
}  // namespace ostrel::interface::legacy

namespace lg = ostrel::interface::legacy;
using ostrel::interface::MonoSource;
using ostrel::interface::PixelCountSource;

#define OSTREL_LEGACY_COUNT_TRANSFORM(Name, family, lastCode)                              \
  OSL_API LegacyStatus HTX_##Name(void* destination, const void* source, uint32_t pixelCount, \
                                  uint32_t outputFormat) {                                  \
    return lg::RunPixelCount(family, lastCode, destination, source, pixelCount, outputFormat); \
  }
#define OSTREL_LEGACY_BAYER_TRANSFORM(Name, table, sizeRule, onFalse)                          \
  OSL_API LegacyStatus HTX_##Name(void* destination, const void* source, uint32_t width,    \
                                  uint32_t height, uint32_t outputFormat, uint32_t bayerPattern) { \
    return lg::RunBayer(table, sizeRule, onFalse, destination, source, width, height,       \
                        outputFormat, bayerPattern);                                        \
  }

extern "C" {

// The sources in this group stop at MONO8_REC709, except Y8, whose limit of YUV422 lies one code
// higher. Raising a limit exposes whatever routes the shared table holds up to the new code.
OSTREL_LEGACY_COUNT_TRANSFORM(RGB8ImageTransform, PixelCountSource::kRgb8, MONO8_REC709)
OSTREL_LEGACY_COUNT_TRANSFORM(RGBA8ImageTransform, PixelCountSource::kRgba8, MONO8_REC709)
OSTREL_LEGACY_COUNT_TRANSFORM(YUV444ImageTransform, PixelCountSource::kYuv444, MONO8_REC709)
OSTREL_LEGACY_COUNT_TRANSFORM(YUV422ImageTransform, PixelCountSource::kYuv422, MONO8_REC709)
OSTREL_LEGACY_COUNT_TRANSFORM(YUV411ImageTransform, PixelCountSource::kYuv411, MONO8_REC709)
OSTREL_LEGACY_COUNT_TRANSFORM(Y8ImageTransform, PixelCountSource::kY8, YUV422)

OSTREL_LEGACY_BAYER_TRANSFORM(Raw8ImageTransform, lg::kRaw8, lg::kPixelPairs,
                              OSL_LEGACY_UNCLASSIFIED)
OSTREL_LEGACY_BAYER_TRANSFORM(Raw8ImageTransform_3x3, lg::kRaw8_3x3, lg::kPixelPairs,
                              OSL_LEGACY_UNCLASSIFIED)
OSTREL_LEGACY_BAYER_TRANSFORM(Raw16ImageTransform, lg::kRaw16, lg::kPixelPairs,
                              OSL_LEGACY_UNCLASSIFIED)
OSTREL_LEGACY_BAYER_TRANSFORM(Raw12ImageTransform, lg::kRaw12, lg::kPixelPairs,
                              OSL_LEGACY_UNCLASSIFIED)
OSTREL_LEGACY_BAYER_TRANSFORM(Raw10pImageTransform, lg::kRaw10p, lg::kAnyParity,
                              OSL_LEGACY_UNCLASSIFIED)
OSTREL_LEGACY_BAYER_TRANSFORM(Raw12pImageTransform, lg::kRaw12p, lg::kAnyParity,
                              OSL_LEGACY_UNCLASSIFIED)
// Codes 0-5, 7, 8 (the tables have no YUV 4:2:2 row); a driver without its
// scratch memory writes nothing and answers out of memory.
OSTREL_LEGACY_BAYER_TRANSFORM(Raw8ImageTransform_IntYUV422, ostrel::bayer::kIntYuv422Drivers,
                              lg::kHalfImagePairs, OSL_LEGACY_OUT_OF_MEMORY)
OSTREL_LEGACY_BAYER_TRANSFORM(Raw8ImageTransform_IntLCAA, ostrel::bayer::kIntLcaaDrivers,
                              lg::kHalfImagePairs, OSL_LEGACY_OUT_OF_MEMORY)
OSTREL_LEGACY_BAYER_TRANSFORM(Raw8ImageTransform_IntLCAAV, ostrel::bayer::kIntLcaavDrivers,
                              lg::kHalfImagePairs, OSL_LEGACY_OUT_OF_MEMORY)

// Complementary mosaic, codes 0-6 (3x3: 0-5).
OSL_API LegacyStatus HTX_IRaw8CYGMImageTransform_Bin(void* destination, const void* source,
                                                     uint32_t width, uint32_t height,
                                                     uint32_t outputFormat) {
  // The true argument selects the binned size rules, so width and height must both be even and at
  // least 4.
  return lg::RunCygm(ostrel::interface::kCygmBinnedDrivers, true, destination, source, width,
                     height, outputFormat);
}
OSL_API LegacyStatus HTX_IRaw8CYGMImageTransform(void* destination, const void* source,
                                                 uint32_t width, uint32_t height,
                                                 uint32_t outputFormat) {
  // With false, the interleaved rules apply: an even, non-zero width and a height that is a
  // non-zero multiple of 4.
  return lg::RunCygm(ostrel::interface::kCygm2x2Drivers, false, destination, source, width,
                     height, outputFormat);
}
OSL_API LegacyStatus HTX_IRaw8CYGMImageTransform_3x3(void* destination, const void* source,
                                                     uint32_t width, uint32_t height,
                                                     uint32_t outputFormat) {
  // Follows the same size rules as the 2x2 export but accepts one code fewer. That limit comes
  // from the length of the driver table and is not stated here.
  return lg::RunCygm(ostrel::interface::kCygm3x3Drivers<ostrel::convert::CygmHeapRowTable>, false,
                     destination, source, width, height, outputFormat);
}

// The trailing arguments become the braced list of shared codes, and leaving them out yields an
// empty list, so only own rows are served. ownCount is passed separately because RunMono takes own
// as a pointer, which carries no length.
#define OSTREL_LEGACY_MONO_TRANSFORM(Name, family, own, ownCount, ...)                        \
  OSL_API LegacyStatus HTX_##Name(void* destination, const void* source, uint32_t pixelCount, \
                                  uint32_t outputFormat) {                                  \
    return lg::RunMono(family, {__VA_ARGS__}, own, ownCount, destination, source, pixelCount, \
                       outputFormat);                                                       \
  }
// The lists differ between sources on purpose of the codes served: Y12 names neither BGRA32 nor
// RGBA32, so it refuses both, while Y10 accepts them. The Y12p export has no shared codes and
// relies entirely on its eight own rows.
OSTREL_LEGACY_MONO_TRANSFORM(Y10ImageTransform, MonoSource::kY10Le, lg::kY10Own, 2, MONO8, BGR24,
                             BGRA32, RGB24, RGBA32, MONO8_REC709, BGRA10, RGBA10)
OSTREL_LEGACY_MONO_TRANSFORM(Y12ImageTransform, MonoSource::kY12Le, nullptr, 0, MONO8, BGR24,
                             RGB24, MONO8_REC709, MONO12_REC601, MONO12_REC709, BGRA12, RGBA12)
OSTREL_LEGACY_MONO_TRANSFORM(Y14ImageTransform, MonoSource::kY14Le, lg::kY14Own, 2, MONO8, BGR24,
                             BGRA32, RGB24, RGBA32, MONO8_REC709, MONO14_REC601, MONO14_REC709)
OSTREL_LEGACY_MONO_TRANSFORM(Y10pImageTransform, MonoSource::kY10p, nullptr, 0, MONO8, BGR24,
                             BGRA32, RGB24, RGBA32, MONO8_REC709, MONO10_REC601, MONO10_REC709)
OSTREL_LEGACY_MONO_TRANSFORM(Y12pImageTransform, MonoSource::kY12Packed, lg::kY12PackedOwn, 8,
                             /* no shared codes */)
#undef OSTREL_LEGACY_MONO_TRANSFORM

// Little-endian samples (the main family's Y16 transform reads big-endian).
OSL_API LegacyStatus HTX_Y16ImageTransform(void* destination, const void* source,
                                           uint32_t pixelCount, uint32_t outputFormat) {
  // Goes through its own table, not RunPixelCount or RunMono, but keeps their order of checks:
  // destination, source, then output code.
  return ostrel::interface::GuardLegacy([&]() -> LegacyStatus {
    if (destination == nullptr) return lg::Argument(1);
    if (source == nullptr) return lg::Argument(2);
    const lg::Y16LeKernel kernel = lg::Find(lg::kY16Le, outputFormat);
    if (kernel == nullptr) return OSL_LEGACY_NOT_IMPLEMENTED;
    kernel(static_cast<std::uint8_t*>(destination), static_cast<const std::uint8_t*>(source),
           pixelCount);
    return OSL_LEGACY_SUCCESS;
  });
}

// A null record means big-endian samples at full scale; the byte order is
// left to the dispatcher, whose refusal is "not served".
OSL_API LegacyStatus HTX_Y16ImageTransformEx(void* destination, const void* source,
                                             uint32_t pixelCount, uint32_t outputFormat,
                                             const SampleInfo16* info) {
  return ostrel::interface::GuardLegacy([&]() -> LegacyStatus {
    if (destination == nullptr) return lg::Argument(1);
    if (source == nullptr) return lg::Argument(2);
    // Defaults for a null record: 1 is big-endian, the same numbering as Raw16ExRow::byOrder, and
    // a shift of 0 leaves full-scale samples unchanged.
    std::uint32_t byteOrder = 1;
    std::uint32_t shift = 0;
    if (info != nullptr) {
      // Must come before SampleShift, which treats every alignment other than 1 as no shift and
      // would let an unknown flag through unnoticed.
      if (info->alignment > 1u) return OSL_LEGACY_NOT_IMPLEMENTED;
      byteOrder = info->byteOrder;
      shift = lg::SampleShift(*info);
    }
    const ostrel::ex16::Y16Dispatcher dispatcher = lg::Find(lg::kY16Ex, outputFormat);
    if (dispatcher == nullptr) return OSL_LEGACY_NOT_IMPLEMENTED;
    // The dispatcher judges byteOrder and shift together. For example, 17 significant bits with
    // alignment 1 wrap the shift to a huge value, and the refusal comes back as 0x88000012 and not
    // as an argument error.
    return dispatcher(static_cast<std::uint8_t*>(destination),
                      static_cast<const std::uint8_t*>(source), pixelCount, byteOrder, shift)
               ? OSL_LEGACY_SUCCESS
               : OSL_LEGACY_NOT_IMPLEMENTED;
  });
}

// The pattern comes from the record and is passed on unchecked; there is no
// condition on the significant bits. Any size with a 2x2 cell converts.
OSL_API LegacyStatus HTX_Raw16ImageTransformEx(void* destination, const void* source,
                                               uint32_t width, uint32_t height,
                                               uint32_t outputFormat, const SampleInfo16* info) {
  return ostrel::interface::GuardLegacy([&]() -> LegacyStatus {
    if (destination == nullptr) return lg::Argument(1);
    if (source == nullptr) return lg::Argument(2);
    if (info == nullptr) return lg::kNullRecord;
    if (const LegacyStatus sizes = lg::CheckBayerSizes(lg::kAnyParity, width, height, 8)) {
      return sizes;
    }
    if (info->alignment > 1u || info->byteOrder > 1u) return OSL_LEGACY_NOT_IMPLEMENTED;
    const lg::Raw16ExRow* row = lg::FindRaw16Ex(outputFormat);
    if (row == nullptr) return OSL_LEGACY_NOT_IMPLEMENTED;
    return row->byOrder[info->byteOrder](
               static_cast<std::uint8_t*>(destination), static_cast<const std::uint8_t*>(source),
               width, height, ostrel::interface::KernelPatternCode(info->bayerPattern),
               lg::SampleShift(*info))
               ? OSL_LEGACY_SUCCESS
               : OSL_LEGACY_NOT_IMPLEMENTED;
  });
}

}  // extern "C"
