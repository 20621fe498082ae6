/*
 * Finds and runs the conversion for transforms whose size is a plain pixel count. Constant tables
 * hold the rows of each source by output code, and kSourceRows joins them, so a lookup is two
 * array indexings: source, then code. RoutePixelCount applies the main family's count rule first,
 * looks up the row and then runs it. A null row has to end the call there, because running takes a
 * reference.
 */
#include "interface/pixel_count_routes.h"

#include <array>
#include <cstddef>
#include <iterator>

#include "convert/mono8_16.h"
#include "convert/yuv_convert.h"
#include "interface/transform_common.h"
#include "ostrel/types.h"

namespace ostrel::interface {
namespace {

using namespace ostrel::convert;

// A null kernel marks a copy row, so the byte count stays 0 here and RunPixelCountRoute does not
// read it.
constexpr PixelCountRoute Kernel(PixelConverter kernel) { return PixelCountRoute{kernel, 0}; }
constexpr PixelCountRoute Copy(std::size_t bytesPerPixel) {
  return PixelCountRoute{nullptr, bytesPerPixel};
}

// Rows indexed by OutputFormat code MONO8, BGR24, BGRA32, RGB24, RGBA32,
// MONO8_REC709 (and YUV422 for Y8).
using Rows6 = std::array<PixelCountRoute, 6>;

// Position is the lookup key: RGB24 is code 3, so this source's copy has to sit at index 3. The
// copy moves with the source, to index 1 in kBgr8Rows, 4 in kRgba8Rows and 2 in kBgra8Rows.
constexpr Rows6 kRgb8Rows = {Kernel(ConvertRgb8ToMono8),  Kernel(ConvertRgb8ToBgr24),
                             Kernel(ConvertRgb8ToBgra32), Copy(3),
                             Kernel(ConvertRgb8ToRgba32), Kernel(ConvertRgb8ToMono8Rec709)};
constexpr Rows6 kBgr8Rows = {Kernel(ConvertBgr8ToMono8),  Copy(3),
                             Kernel(ConvertBgr8ToBgra32), Kernel(ConvertBgr8ToRgb24),
                             Kernel(ConvertBgr8ToRgba32), Kernel(ConvertBgr8ToMono8Rec709)};
constexpr Rows6 kRgba8Rows = {Kernel(ConvertRgba8ToMono8),
                              Kernel(ConvertRgba8ToBgr24),
                              Kernel(ConvertRgba8ToBgra32),
                              Kernel(ConvertRgba8ToRgb24),
                              Copy(4),
                              Kernel(ConvertRgba8ToMono8Rec709)};
constexpr Rows6 kBgra8Rows = {
    Kernel(ConvertBgra8ToMono8), Kernel(ConvertBgra8ToBgr24),  Copy(4),
    Kernel(ConvertBgra8ToRgb24), Kernel(ConvertBgra8ToRgba32), Kernel(ConvertBgra8ToMono8Rec709)};
constexpr Rows6 kYuv444Rows = {Kernel(ConvertYuv444ToMono8),  Kernel(ConvertYuv444ToBgr24),
                               Kernel(ConvertYuv444ToBgra32), Kernel(ConvertYuv444ToRgb24),
                               Kernel(ConvertYuv444ToRgba32), Kernel(ConvertYuv444ToMono8Rec709)};
constexpr Rows6 kYuv422Rows = {Kernel(ConvertYuv422ToMono8),  Kernel(ConvertYuv422ToBgr24),
                               Kernel(ConvertYuv422ToBgra32), Kernel(ConvertYuv422ToRgb24),
                               Kernel(ConvertYuv422ToRgba32), Kernel(ConvertYuv422ToMono8Rec709)};
constexpr Rows6 kYuv411Rows = {Kernel(ConvertYuv411ToMono8),  Kernel(ConvertYuv411ToBgr24),
                               Kernel(ConvertYuv411ToBgra32), Kernel(ConvertYuv411ToRgb24),
                               Kernel(ConvertYuv411ToRgba32), Kernel(ConvertYuv411ToMono8Rec709)};
constexpr std::array<PixelCountRoute, 7> kY8Rows = {
    Kernel(ConvertY8ToMono8), Kernel(ConvertY8ToBgr24),  Kernel(ConvertY8ToBgra32),
    Kernel(ConvertY8ToRgb24), Kernel(ConvertY8ToRgba32), Kernel(ConvertY8ToMono8Rec709),
    Kernel(ConvertY8ToYuv422)};

// Each source's rows, in PixelCountSource order.
struct SourceRows {
  const PixelCountRoute* rows;
  std::size_t count;
};
// Drops the array length from the type, so tables of six and seven rows fit in one array.
template <std::size_t N>
constexpr SourceRows RowsOf(const std::array<PixelCountRoute, N>& rows) noexcept {
  return {rows.data(), N};
}
constexpr SourceRows kSourceRows[] = {RowsOf(kRgb8Rows),   RowsOf(kBgr8Rows),   RowsOf(kRgba8Rows),
                                      RowsOf(kBgra8Rows),  RowsOf(kYuv444Rows), RowsOf(kYuv422Rows),
                                      RowsOf(kYuv411Rows), RowsOf(kY8Rows)};
// Only the number of entries is checked here; two swapped entries would still compile and send
// sources to each other's kernels.
static_assert(std::size(kSourceRows) == static_cast<std::size_t>(PixelCountSource::kY8) + 1,
              "one row set per source, in enum order");

}  // namespace

const PixelCountRoute* FindPixelCountRoute(PixelCountSource source,
                                           std::uint32_t outputFormat) noexcept {
  // The source is not range-checked, so it must be a declared enumerator.
  const SourceRows& rows = kSourceRows[static_cast<std::size_t>(source)];
  // Code 6 finds the last row for kY8 but gives null for the six-row sources. The pointer refers
  // to a static table and is not to be freed.
  return outputFormat < rows.count ? &rows.rows[outputFormat] : nullptr;
}

bool PixelCountAccepted(PixelCountSource source, std::uint32_t n) noexcept {
  switch (source) {
    case PixelCountSource::kYuv422:
      return n >= 2 && n % 2 == 0;
    case PixelCountSource::kYuv411:
      // The first test only rules out 0, which is divisible by 4; 2 fails the second, so 4 is the
      // smallest count accepted.
      return n >= 2 && n % 4 == 0;
    case PixelCountSource::kY8:
      // Odd counts pass here because only the YUV422 output needs pairs; RoutePixelCount tests
      // that once the code is known.
      return n != 0;
    default:
      return true;  // RGB family, YUV 4:4:4: a count of 0 is accepted
  }
}

bool RunPixelCountRoute(const PixelCountRoute& route, void* destination, const void* source,
                        std::uint32_t pixelCount) noexcept {
  if (route.kernel == nullptr) {
    // The product is formed in size_t: where that is 64 bits, 0x40000000 pixels of 4 bytes give
    // 0x100000000 instead of wrapping to 0.
    CopySameFormat8(destination, source, std::size_t{pixelCount} * route.copyBytesPerPixel);
    return true;
  }
  return route.kernel(static_cast<std::uint8_t*>(destination),
                      static_cast<const std::uint8_t*>(source), pixelCount);
}

}  // namespace ostrel::interface
