/*
 * Picks and runs the converter for 8-bit RGB, YUV and Y8 sources when the caller describes the
 * image by its number of pixels alone. Each source has a constant table in which the position of a
 * row is its output code, so a lookup is a bounds test and an index, not a search.
 * FindPixelCountRoute yields a pointer to a row or null, and RunPixelCountRoute carries out the
 * row it is given. The caller must test the pointer between the two calls. Nothing is remembered
 * from one call to the next.
 */
#include "interface/pixel_count_routes.h"

#include <array>

#include "convert/mono8_16.h"
#include "convert/yuv_convert.h"
#include "interface/transform_common.h"
#include "ostrel/types.h"

namespace ostrel::interface {
namespace {

using namespace ostrel::convert;

// The byte count of 0 is never read for such a row, because RunPixelCountRoute looks at it just
// when the kernel is null.
constexpr PixelCountRoute Kernel(PixelConverter kernel) { return PixelCountRoute{kernel, 0}; }
// The null kernel is what selects the copy. The argument is the size of one pixel in bytes, not a
// row position.
constexpr PixelCountRoute Copy(std::size_t bytesPerPixel) {
  return PixelCountRoute{nullptr, bytesPerPixel};
}

// Rows indexed by OutputFormat code MONO8, BGR24, BGRA32, RGB24, RGBA32,
// MONO8_REC709 (and YUV422 for Y8).
using Rows6 = std::array<PixelCountRoute, 6>;

// Moving an entry changes which converter a code gets, and the compiler would not notice. The copy
// stands at index 3, where source and output are both RGB24.
constexpr Rows6 kRgb8Rows = {Kernel(ConvertRgb8ToMono8),  Kernel(ConvertRgb8ToBgr24),
                             Kernel(ConvertRgb8ToBgra32), Copy(3),
                             Kernel(ConvertRgb8ToRgba32), Kernel(ConvertRgb8ToMono8Rec709)};
// Here the copy moves to index 1, BGR24, again with 3 bytes per pixel.
constexpr Rows6 kBgr8Rows = {Kernel(ConvertBgr8ToMono8),  Copy(3),
                             Kernel(ConvertBgr8ToBgra32), Kernel(ConvertBgr8ToRgb24),
                             Kernel(ConvertBgr8ToRgba32), Kernel(ConvertBgr8ToMono8Rec709)};
// The copy stands at index 4, RGBA32, and uses 4 bytes per pixel because the alpha byte belongs to
// the pixel.
constexpr Rows6 kRgba8Rows = {Kernel(ConvertRgba8ToMono8),
                              Kernel(ConvertRgba8ToBgr24),
                              Kernel(ConvertRgba8ToBgra32),
                              Kernel(ConvertRgba8ToRgb24),
                              Copy(4),
                              Kernel(ConvertRgba8ToMono8Rec709)};
constexpr Rows6 kBgra8Rows = {
    Kernel(ConvertBgra8ToMono8), Kernel(ConvertBgra8ToBgr24),  Copy(4),
    Kernel(ConvertBgra8ToRgb24), Kernel(ConvertBgra8ToRgba32), Kernel(ConvertBgra8ToMono8Rec709)};
// The three YUV tables have no copy row: their six outputs are mono or RGB formats, so each
// request needs a converter.
constexpr Rows6 kYuv444Rows = {Kernel(ConvertYuv444ToMono8),  Kernel(ConvertYuv444ToBgr24),
                               Kernel(ConvertYuv444ToBgra32), Kernel(ConvertYuv444ToRgb24),
                               Kernel(ConvertYuv444ToRgba32), Kernel(ConvertYuv444ToMono8Rec709)};
constexpr Rows6 kYuv422Rows = {Kernel(ConvertYuv422ToMono8),  Kernel(ConvertYuv422ToBgr24),
                               Kernel(ConvertYuv422ToBgra32), Kernel(ConvertYuv422ToRgb24),
                               Kernel(ConvertYuv422ToRgba32), Kernel(ConvertYuv422ToMono8Rec709)};
constexpr Rows6 kYuv411Rows = {Kernel(ConvertYuv411ToMono8),  Kernel(ConvertYuv411ToBgr24),
                               Kernel(ConvertYuv411ToBgra32), Kernel(ConvertYuv411ToRgb24),
                               Kernel(ConvertYuv411ToRgba32), Kernel(ConvertYuv411ToMono8Rec709)};
// The seventh entry makes code 6 valid for this source alone. Even the MONO8 output goes through a
// kernel, so its result reaches the caller instead of the fixed true of a copy.
constexpr std::array<PixelCountRoute, 7> kY8Rows = {
    Kernel(ConvertY8ToMono8), Kernel(ConvertY8ToBgr24),  Kernel(ConvertY8ToBgra32),
    Kernel(ConvertY8ToRgb24), Kernel(ConvertY8ToRgba32), Kernel(ConvertY8ToMono8Rec709),
    Kernel(ConvertY8ToYuv422)};

// The bounds test must stay ahead of the index, since operator[] does not check. With N = 7 code 6
// gives a row, and with N = 6 the same code gives null. The code is unsigned, so no lower bound is
// needed.
template <std::size_t N>
const PixelCountRoute* Row(const std::array<PixelCountRoute, N>& rows,
                           std::uint32_t code) noexcept {
  return code < N ? &rows[code] : nullptr;
}

}  // namespace

const PixelCountRoute* FindPixelCountRoute(PixelCountSource source,
                                           std::uint32_t outputFormat) noexcept {
  switch (source) {
    case PixelCountSource::kRgb8:
      return Row(kRgb8Rows, outputFormat);
    case PixelCountSource::kBgr8:
      return Row(kBgr8Rows, outputFormat);
    case PixelCountSource::kRgba8:
      return Row(kRgba8Rows, outputFormat);
    case PixelCountSource::kBgra8:
      return Row(kBgra8Rows, outputFormat);
    case PixelCountSource::kYuv444:
      return Row(kYuv444Rows, outputFormat);
    case PixelCountSource::kYuv422:
      return Row(kYuv422Rows, outputFormat);
    case PixelCountSource::kYuv411:
      return Row(kYuv411Rows, outputFormat);
    case PixelCountSource::kY8:
      return Row(kY8Rows, outputFormat);
  }
  // A source value outside the enumerators ends here and looks to the caller like an unserved
  // output.
  return nullptr;
}

bool RunPixelCountRoute(const PixelCountRoute& route, void* destination, const void* source,
                        std::uint32_t pixelCount) noexcept {
  if (route.kernel == nullptr) {
    // The product is formed in size_t: 2,000,000,000 pixels of 3 bytes make 6,000,000,000 bytes,
    // which needs more than 32 bits.
    CopySameFormat8(destination, source, std::size_t{pixelCount} * route.copyBytesPerPixel);
    return true;
  }
  return route.kernel(static_cast<std::uint8_t*>(destination),
                      static_cast<const std::uint8_t*>(source), pixelCount);
}

}  // namespace ostrel::interface
