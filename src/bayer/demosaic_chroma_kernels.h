// The chroma-filtered demosaic drivers by name, and their tables by output
// code for the transforms.
//
// Each driver is (destination, source, width, height, kernel pattern code)
// and returns false, with nothing written, only when its scratch memory
// cannot be obtained.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "bayer/chroma_filter.h"
#include "bayer/demosaic_chroma.h"
#include "bayer/uyvy_mono16.h"
#include "convert/byte_outputs.h"
#include "convert/yuv_convert.h"

namespace ostrel::bayer {

// An output of the drivers: a YUV 4:2:2 converter and its pixel size.
template <auto ConvertPairs, std::size_t kBytes>
struct PairOutput {
  static constexpr std::size_t kBytesPerPixel = kBytes;
  static void Convert(std::uint8_t* destination, const std::uint8_t* pairs,
                      std::size_t pixelCount) noexcept {
    ConvertPairs(destination, pairs, pixelCount);
  }
};

// The same output with its two forms for the rows the blocked drivers may
// write straight into the destination (see chroma_plane_output.h): the
// converter's output policy and the 2x2 engine's output traits.
template <auto ConvertPairs, class GroupOut, class PixelOut>
struct PixelRowOutput : PairOutput<ConvertPairs, GroupOut::kBytesPerPixel> {
  using Groups = GroupOut;
  using Pixels = PixelOut;
};

// Output codes 0..8; code 6 (YUV422) has no driver.
inline constexpr std::uint32_t kChromaOutputCodes = 9;
using ChromaDriverTable = std::array<Raw8ChromaDriver, kChromaOutputCodes>;

template <ChromaWindow Filter>
inline constexpr ChromaDriverTable kChromaDrivers = {
    &DemosaicIntRaw8<Filter, PixelRowOutput<&convert::ConvertYuv422ToMono8, convert::Mono8Out,
                                            Mono8Out<Rec601>>>,
    &DemosaicIntRaw8<Filter, PixelRowOutput<&convert::ConvertYuv422ToBgr24, convert::Bgr24Out,
                                            Bgr24Out>>,
    &DemosaicIntRaw8<Filter, PixelRowOutput<&convert::ConvertYuv422ToBgra32, convert::Bgra32Out,
                                            Bgra32Out>>,
    &DemosaicIntRaw8<Filter, PixelRowOutput<&convert::ConvertYuv422ToRgb24, convert::Rgb24Out,
                                            Rgb24Out>>,
    &DemosaicIntRaw8<Filter, PixelRowOutput<&convert::ConvertYuv422ToRgba32, convert::Rgba32Out,
                                            Rgba32Out>>,
    &DemosaicIntRaw8<Filter, PixelRowOutput<&convert::ConvertYuv422ToMono8Rec709,
                                            convert::Mono8Rec709Out, Mono8Out<Rec709>>>,
    nullptr,
    &DemosaicIntRaw8<Filter, PixelRowOutput<&ConvertUyvyToMono16,
                                            ZeroExtendedLumaOut<convert::Mono8Out>,
                                            Mono16Out<Rec601>>>,
    &DemosaicIntRaw8<Filter, PixelRowOutput<&ConvertUyvyToMono16Rec709,
                                            ZeroExtendedLumaOut<convert::Mono8Rec709Out>,
                                            Mono16Out<Rec709>>>,
};

inline constexpr const ChromaDriverTable& kIntYuv422Drivers = kChromaDrivers<ChromaWindow::kPairs>;
inline constexpr const ChromaDriverTable& kIntLcaaDrivers = kChromaDrivers<ChromaWindow::kLcaa>;
inline constexpr const ChromaDriverTable& kIntLcaavDrivers = kChromaDrivers<ChromaWindow::kLcaav>;

// The named drivers of the per-source-format transforms.
inline constexpr Raw8ChromaDriver DemosaicIntYuv422Raw8ToMono8 = kIntYuv422Drivers[0];
inline constexpr Raw8ChromaDriver DemosaicIntYuv422Raw8ToBgr24 = kIntYuv422Drivers[1];
inline constexpr Raw8ChromaDriver DemosaicIntYuv422Raw8ToBgra32 = kIntYuv422Drivers[2];
inline constexpr Raw8ChromaDriver DemosaicIntYuv422Raw8ToRgb24 = kIntYuv422Drivers[3];
inline constexpr Raw8ChromaDriver DemosaicIntYuv422Raw8ToRgba32 = kIntYuv422Drivers[4];
inline constexpr Raw8ChromaDriver DemosaicIntYuv422Raw8ToMono8Rec709 = kIntYuv422Drivers[5];
inline constexpr Raw8ChromaDriver DemosaicIntYuv422Raw8ToMono16 = kIntYuv422Drivers[7];
inline constexpr Raw8ChromaDriver DemosaicIntYuv422Raw8ToMono16Rec709 = kIntYuv422Drivers[8];
inline constexpr Raw8ChromaDriver DemosaicIntLcaaRaw8ToMono8 = kIntLcaaDrivers[0];
inline constexpr Raw8ChromaDriver DemosaicIntLcaaRaw8ToBgr24 = kIntLcaaDrivers[1];
inline constexpr Raw8ChromaDriver DemosaicIntLcaaRaw8ToBgra32 = kIntLcaaDrivers[2];
inline constexpr Raw8ChromaDriver DemosaicIntLcaaRaw8ToRgb24 = kIntLcaaDrivers[3];
inline constexpr Raw8ChromaDriver DemosaicIntLcaaRaw8ToRgba32 = kIntLcaaDrivers[4];
inline constexpr Raw8ChromaDriver DemosaicIntLcaaRaw8ToMono8Rec709 = kIntLcaaDrivers[5];
inline constexpr Raw8ChromaDriver DemosaicIntLcaaRaw8ToMono16 = kIntLcaaDrivers[7];
inline constexpr Raw8ChromaDriver DemosaicIntLcaaRaw8ToMono16Rec709 = kIntLcaaDrivers[8];
inline constexpr Raw8ChromaDriver DemosaicIntLcaavRaw8ToMono8 = kIntLcaavDrivers[0];
inline constexpr Raw8ChromaDriver DemosaicIntLcaavRaw8ToBgr24 = kIntLcaavDrivers[1];
inline constexpr Raw8ChromaDriver DemosaicIntLcaavRaw8ToBgra32 = kIntLcaavDrivers[2];
inline constexpr Raw8ChromaDriver DemosaicIntLcaavRaw8ToRgb24 = kIntLcaavDrivers[3];
inline constexpr Raw8ChromaDriver DemosaicIntLcaavRaw8ToRgba32 = kIntLcaavDrivers[4];
inline constexpr Raw8ChromaDriver DemosaicIntLcaavRaw8ToMono8Rec709 = kIntLcaavDrivers[5];
inline constexpr Raw8ChromaDriver DemosaicIntLcaavRaw8ToMono16 = kIntLcaavDrivers[7];
inline constexpr Raw8ChromaDriver DemosaicIntLcaavRaw8ToMono16Rec709 = kIntLcaavDrivers[8];

// The BGR24 drivers of the bare-buffer exports: the Y,Cb,Cr image lives in
// the destination, so only the pair buffer is allocated.
template <ChromaWindow Filter>
inline constexpr Raw8ChromaDriver kChromaDirectBgr24Driver =
    &DemosaicIntRaw8<Filter, PairOutput<&convert::ConvertYuv422ToBgr24_Direct, 3>,
                     YcbcrPlacement::kDestination>;

inline constexpr Raw8ChromaDriver DemosaicIntYuv422Raw8ToBgr24_Direct =
    kChromaDirectBgr24Driver<ChromaWindow::kPairs>;
inline constexpr Raw8ChromaDriver DemosaicIntLcaaRaw8ToBgr24_Direct =
    kChromaDirectBgr24Driver<ChromaWindow::kLcaa>;
inline constexpr Raw8ChromaDriver DemosaicIntLcaavRaw8ToBgr24_Direct =
    kChromaDirectBgr24Driver<ChromaWindow::kLcaav>;

}  // namespace ostrel::bayer
