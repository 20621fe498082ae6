// Colour-matrix kernels with 8-bit channels: 8-bit and 12Packed Bayer, and
// the per-pixel kernels of the 8-bit RGB family.
#include <cstddef>
#include <cstdint>

#include "bayer/color_matrix.h"
#include "bayer/packed_readers.h"
#include "convert/byte_outputs.h"
#include "convert/per_pixel.h"
#include "convert/rgb_family.h"

namespace ostrel::bayer {

OSTREL_DEFINE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToRgb24, Raw8Source, Channels8, Rgb24Out)
OSTREL_DEFINE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToBgr24, Raw8Source, Channels8, Bgr24Out)
OSTREL_DEFINE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToMono8, Raw8Source, Channels8, Mono8Out<Rec601>)
OSTREL_DEFINE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToMono8Rec709, Raw8Source, Channels8,
                                 Mono8Out<Rec709>)
OSTREL_DEFINE_COLOR_MATRIX_BAYER(ColorMatrixRaw12ToBgr24, Packed12TopByteSource, Channels8,
                                 Bgr24Out)

namespace {

// An RGB-family pixel corrected as it is read. Only the three colour bytes
// are read; alpha never reaches the output.
template <std::size_t kBytes, std::size_t kR, std::size_t kG, std::size_t kB>
struct MatrixRgb8Source {
  static constexpr std::size_t kElementBytes = kBytes;
  static constexpr std::size_t kPixelsPerElement = 1;
  std::int32_t q[9];

  convert::PixelGroup<convert::ColorPixel, 1> Decode(const std::uint8_t* e) const noexcept {
    const CorrectedRgb c = ApplyIntMatrix<ClampTo8>(q, e[kR], e[kG], e[kB]);
    return {{{static_cast<std::int32_t>(c.r), static_cast<std::int32_t>(c.g),
              static_cast<std::int32_t>(c.b)}}};
  }
};

template <class Source, class Output>
void ColorMatrixPerPixel(std::uint8_t* destination, const std::uint8_t* source,
                         std::uint32_t width, std::uint32_t height,
                         const ColorCorrectionRecord* record) noexcept {
  const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
  if (count == 0 || count >= (std::uint64_t{1} << 31)) return;
  Source policy{};
  for (int i = 0; i < 9; ++i) policy.q[i] = AsIntMatrix(*record).coefficients[i];
  convert::RunPerPixel<Source, Output>(destination, source, static_cast<std::size_t>(count),
                                       policy);
}

using Rgb8In = MatrixRgb8Source<3, 0, 1, 2>;
using Bgr8In = MatrixRgb8Source<3, 2, 1, 0>;
using Rgba8In = MatrixRgb8Source<4, 0, 1, 2>;
using Bgra8In = MatrixRgb8Source<4, 2, 1, 0>;

}  // namespace

#define OSTREL_DEFINE_COLOR_MATRIX_PIXEL(name, Source, Output)                              \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,   \
            std::uint32_t height, const ColorCorrectionRecord* record) noexcept {         \
    ColorMatrixPerPixel<Source, Output>(destination, source, width, height, record);      \
  }

OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToBgr24, Rgb8In, convert::Bgr24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToBgra32, Rgb8In, convert::Bgra32Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToRgb24, Rgb8In, convert::Rgb24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToRgba32, Rgb8In, convert::Rgba32Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToBgr24, Bgr8In, convert::Bgr24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToBgra32, Bgr8In, convert::Bgra32Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToRgb24, Bgr8In, convert::Rgb24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToRgba32, Bgr8In, convert::Rgba32Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToBgr24, Rgba8In, convert::Bgr24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToBgra32, Rgba8In, convert::Bgra32Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToRgb24, Rgba8In, convert::Rgb24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToRgba32, Rgba8In, convert::Rgba32Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToBgr24, Bgra8In, convert::Bgr24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToBgra32, Bgra8In, convert::Bgra32Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToRgb24, Bgra8In, convert::Rgb24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToRgba32, Bgra8In, convert::Rgba32Out)

#undef OSTREL_DEFINE_COLOR_MATRIX_PIXEL

}  // namespace ostrel::bayer
