// Converters from the packed YUV sources (4:4:4 U,Y,V; 4:2:2 U,Y0,V,Y1;
// 4:1:1 U,Y0,Y1,V,Y2,Y3) to the 8-bit outputs, on the per-pixel frame with
// one element (pixel, pair or group of four) as the work unit. Every pixel is
// decoded with the packed-table decode; the chroma offsets are looked up once
// per element. Mono outputs are the integer luma of the clamped R, G, B, not
// the Y byte. Pixels beyond the last whole element are not written. Each
// returns true.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "convert/per_pixel.h"
#include "convert/yuv_decode_avx2.h"
#include "convert/yuv_tables.h"

namespace ostrel::convert {

// Outputs with a vector store that the 4:2:2 decode can feed directly: 32
// pixels from R, G, B byte vectors, or 16 four-byte pixels from 16-bit lanes
// (see OutputSink).
template <class Output, class = void>
struct HasDirectStoreAvx2 : std::false_type {};
template <class Output>
struct HasDirectStoreAvx2<Output, std::void_t<decltype(Output::kStoreBytes32Avx2),
                                              decltype(Output::kStoreWords16Avx2)>>
    : std::bool_constant<Output::kStoreBytes32Avx2 || Output::kStoreWords16Avx2> {};

// One element of kBytes bytes: U at kU, V at kV, the pixels' luma at kY....
template <std::size_t kBytes, std::size_t kU, std::size_t kV, std::size_t... kY>
struct PackedYuvSource {
  static constexpr std::size_t kElementBytes = kBytes;
  static constexpr std::size_t kPixelsPerElement = sizeof...(kY);
  const YuvLookupTables* tables = &yuvLookupTables;

#if defined(__x86_64__) || defined(__i386__)
  // The AVX2 body decodes runs of elements in vectors, gathering the chroma
  // entries from the tables.
  static constexpr bool kPlanarAvx2 = true;
  __attribute__((target("avx2"))) std::size_t DecodePlanarAvx2(const std::uint8_t* in,
                                                               std::size_t elements,
                                                               std::uint8_t* r, std::uint8_t* g,
                                                               std::uint8_t* b) const noexcept {
    if constexpr (kBytes == 4 && kU == 0 && kV == 2 && sizeof...(kY) == 2) {
      return DecodeYuv422PlanarAvx2(*tables, in, elements, r, g, b);
    } else {
      return DecodeYuvElementsPlanarAvx2<kBytes, kU, kV, kY...>(*tables, in, elements, r, g, b);
    }
  }

  // YUV 4:2:2 pairs straight to outputs with a direct vector store.
  template <class Output>
  __attribute__((target("avx2"))) std::size_t ConvertRunAvx2(std::uint8_t* out,
                                                             const std::uint8_t* in,
                                                             std::size_t elements) const noexcept {
    if constexpr (kBytes == 4 && kU == 0 && kV == 2 && sizeof...(kY) == 2 &&
                  HasDirectStoreAvx2<Output>::value) {
      const std::uint8_t* end = out + elements * sizeof...(kY) * Output::kBytesPerPixel;
      return DecodeYuv422Avx2(*tables, in, elements, OutputSink<Output>{out, end});
    } else {
      return 0;
    }
  }
#endif

  PixelGroup<ColorPixel, sizeof...(kY)> Decode(const std::uint8_t* e) const noexcept {
    const YuvChromaOffsets chroma = LookUpYuvChroma(*tables, e[kU], e[kV]);
    return {{Pixel(e[kY], chroma)...}};
  }

 private:
  static ColorPixel Pixel(std::int32_t y, const YuvChromaOffsets& chroma) noexcept {
    const DecodedRgb rgb = DecodeYuvPacked(y, chroma);
    return ColorPixel{rgb.r, rgb.g, rgb.b};
  }
};

using Yuv444Source = PackedYuvSource<3, 0, 2, 1>;
using Yuv422Source = PackedYuvSource<4, 0, 2, 1, 3>;
using Yuv411Source = PackedYuvSource<6, 0, 3, 1, 2, 4, 5>;

bool ConvertYuv444ToMono8(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv444ToMono8Rec709(std::uint8_t* destination, const std::uint8_t* source,
                                std::size_t pixelCount) noexcept;
bool ConvertYuv444ToBgr24(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv444ToRgb24(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv444ToBgra32(std::uint8_t* destination, const std::uint8_t* source,
                           std::size_t pixelCount) noexcept;
bool ConvertYuv444ToRgba32(std::uint8_t* destination, const std::uint8_t* source,
                           std::size_t pixelCount) noexcept;

// Also the output stage of the chroma-filtered demosaic drivers.
bool ConvertYuv422ToMono8(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv422ToMono8Rec709(std::uint8_t* destination, const std::uint8_t* source,
                                std::size_t pixelCount) noexcept;
bool ConvertYuv422ToBgr24(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv422ToRgb24(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv422ToBgra32(std::uint8_t* destination, const std::uint8_t* source,
                           std::size_t pixelCount) noexcept;
bool ConvertYuv422ToRgba32(std::uint8_t* destination, const std::uint8_t* source,
                           std::size_t pixelCount) noexcept;

bool ConvertYuv411ToMono8(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv411ToMono8Rec709(std::uint8_t* destination, const std::uint8_t* source,
                                std::size_t pixelCount) noexcept;
bool ConvertYuv411ToBgr24(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv411ToRgb24(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept;
bool ConvertYuv411ToBgra32(std::uint8_t* destination, const std::uint8_t* source,
                           std::size_t pixelCount) noexcept;
bool ConvertYuv411ToRgba32(std::uint8_t* destination, const std::uint8_t* source,
                           std::size_t pixelCount) noexcept;

// Bare-buffer kernels: the bytes of ConvertYuv422ToBgr24 / ConvertYuv411ToBgr24.
bool ConvertYuv422ToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                                 std::size_t pixelCount) noexcept;
bool ConvertYuv411ToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                                 std::size_t pixelCount) noexcept;

}  // namespace ostrel::convert
