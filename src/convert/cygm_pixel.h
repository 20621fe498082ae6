// Pixel writers of the complementary-colour (cyan, yellow, green, magenta)
// mosaic reconstruction.
//
// A row kernel estimates a luma Y and two colour differences per output pixel
// (c1 red-weighted, c2 blue-weighted). A writer turns that triple into R, G, B
// with Q10 fixed-point coefficients, clamps each channel to 0..255 and stores
// the pixel. There are two coefficient sets (binned and interpolating) and one
// output traits type per 8-bit output format; a writer is the instantiation of
// one set with one output, so the row kernels never branch on the format.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <tuple>

#include "pixel/destination_cursor.h"
#include "pixel/yuv422_pixel.h"
#include "pixel/byte_outputs.h"
#include "pixel/output_codes.h"
#include "pixel/per_pixel.h"

namespace ostrel::convert {

// (Y, c1, c2) of one output pixel.
struct CygmTriple {
  std::int32_t y;
  std::int32_t c1;
  std::int32_t c2;
};

struct CygmRgb {
  std::uint8_t r;
  std::uint8_t g;
  std::uint8_t b;
};

// R' = Yq + a c1 + b c2, G' = Yq - c c1 - d c2, B' = Yq + f c2 - e c1 (Q10).
// The binned set serves the binned reconstruction only.
struct CygmBinnedCoefficients {
  static constexpr std::int32_t a = 4811, b = 2113, c = 2206, d = 2161, e = 1261, f = 5586;
};
// The 2x2 and 3x3 reconstructions share the interpolating set.
struct CygmInterpolatingCoefficients {
  static constexpr std::int32_t a = 2165, b = 344, c = 917, d = 1078, e = 959, f = 4645;
};

// Each channel is clamp(floor(V / 1024), 0, 255) of its Q10 sum V: a
// negative V gives 0, V of 255 x 1024 and above gives 255, any other V its
// floor. With V = 1024 Y + t, floor(V / 1024) = Y + floor(t / 1024), so the
// clamp runs on the 8-bit scale and Y needs no multiply. Lane is the integer
// width of that last step: the row passes use 16 bits, which hold
// Y + floor(t / 1024) for the kernels' ranges (Y 0..255, c1 and c2
// -127..127, so |floor(t / 1024)| < 1024).
template <class Lane>
constexpr std::uint8_t CygmChannel(std::int32_t y, std::int32_t t) noexcept {
  const auto v = static_cast<Lane>(static_cast<Lane>(y) + static_cast<Lane>(t >> 10));
  return static_cast<std::uint8_t>(std::min<Lane>(std::max<Lane>(v, 0), 255));
}

template <class Coefficients, class Lane = std::int32_t>
constexpr CygmRgb CygmToRgb(std::int32_t y, std::int32_t c1, std::int32_t c2) noexcept {
  using K = Coefficients;
  return CygmRgb{CygmChannel<Lane>(y, K::a * c1 + K::b * c2),
                 CygmChannel<Lane>(y, -K::c * c1 - K::d * c2),
                 CygmChannel<Lane>(y, K::f * c2 - K::e * c1)};
}

// Output traits. kBytesPerPixel is the cursor step per pixel (YUV 4:2:2 steps
// by pixel pairs instead); Store writes one pixel at cursor->current, StoreAt
// (all but YUV 4:2:2, whose pixels are halves of a group) at a byte pointer.
// The byte layouts and luma weights are those of the library's 8-bit output
// traits; a four-byte pixel's fourth byte is never touched.
template <class ByteOut>
struct CygmByteOut {
  static constexpr std::size_t kBytesPerPixel = ByteOut::kBytesPerPixel;
  static constexpr bool kYuv422 = false;
  static void StoreAt(std::uint8_t* pixel, CygmRgb p) noexcept {
    ByteOut::Put(pixel, ColorPixel{p.r, p.g, p.b});
  }
  static void Store(const DestinationCursor* cursor, CygmRgb p) noexcept {
    StoreAt(cursor->current, p);
  }
};

struct CygmYuv422Out {
  static constexpr std::size_t kBytesPerPixel = 2;  // row length 2w bytes
  static constexpr bool kYuv422 = true;
  static void Store(const DestinationCursor* cursor, CygmRgb p) noexcept {
    PutYuv422Pixel(cursor, p.r, p.g, p.b);
  }
};

using CygmMono8Out = CygmByteOut<Mono8Out>;
using CygmMono8Rec709Out = CygmByteOut<Mono8Rec709Out>;
using CygmBgr24Out = CygmByteOut<Bgr24Out>;
using CygmRgb24Out = CygmByteOut<Rgb24Out>;
using CygmBgra32Out = CygmByteOut<Bgra32Out>;
using CygmRgba32Out = CygmByteOut<Rgba32Out>;

// The outputs keyed by output code (MONO8 .. YUV422).
using CygmOutputs = std::tuple<CygmMono8Out, CygmBgr24Out, CygmBgra32Out, CygmRgb24Out,
                               CygmRgba32Out, CygmMono8Rec709Out, CygmYuv422Out>;
static_assert(pixel::EveryOutputStoresItsCode<CygmOutputs>(), "CYGM outputs follow the codes");

template <class Coefficients, class Out>
inline void PutCygmPixel(const DestinationCursor* cursor, std::int32_t y, std::int32_t c1,
                         std::int32_t c2) noexcept {
  Out::Store(cursor, CygmToRgb<Coefficients>(y, c1, c2));
}

// BGR24 at a plain byte pointer, for the bare-buffer CYGM-to-BGR conversions.
template <class Coefficients>
inline void PutCygmPixelDirect(std::uint8_t* pixel, std::int32_t y, std::int32_t c1,
                               std::int32_t c2) noexcept {
  CygmBgr24Out::StoreAt(pixel, CygmToRgb<Coefficients>(y, c1, c2));
}

using CygmBinned = CygmBinnedCoefficients;
using CygmInterp = CygmInterpolatingCoefficients;

// The 8-bit outputs that every reconstruction serves (YUV 4:2:2 is served by
// the binned and 2x2 ones only), as (name, traits) pairs for X-macros.
#define OSTREL_CYGM_EIGHT_BIT_OUTPUTS(X)                           \
  X(Mono8, CygmMono8Out) X(Mono8Rec709, CygmMono8Rec709Out)        \
  X(Bgr24, CygmBgr24Out) X(Rgb24, CygmRgb24Out) X(Bgra32, CygmBgra32Out) \
  X(Rgba32, CygmRgba32Out)

// The named writers: one per coefficient set and output.
#define OSTREL_CYGM_WRITERS(Name, Out)                                                 \
  inline constexpr auto PutCygmBinned##Name##Pixel = &PutCygmPixel<CygmBinned, Out>; \
  inline constexpr auto PutCygm##Name##Pixel = &PutCygmPixel<CygmInterp, Out>;
OSTREL_CYGM_EIGHT_BIT_OUTPUTS(OSTREL_CYGM_WRITERS)
OSTREL_CYGM_WRITERS(Yuv422, CygmYuv422Out)
#undef OSTREL_CYGM_WRITERS
inline constexpr auto PutCygmBinnedBgr24Pixel_Direct = &PutCygmPixelDirect<CygmBinned>;
inline constexpr auto PutCygmBgr24Pixel_Direct = &PutCygmPixelDirect<CygmInterp>;

}  // namespace ostrel::convert
