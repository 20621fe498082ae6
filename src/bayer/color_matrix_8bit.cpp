// Colour-matrix kernels with 8-bit channels: 8-bit and 12Packed Bayer, and
// the per-pixel kernels of the 8-bit RGB family.
#include <cstddef>
#include <cstdint>

#include "bayer/color_matrix.h"
#include "bayer/color_matrix_pixels.h"
#include "bayer/packed_readers.h"
#include "convert/byte_outputs.h"
#include "convert/per_pixel.h"

namespace ostrel::bayer {

// Instantiates two families of named kernels, each a thin wrapper that fixes the template
// arguments and forwards its own. The Bayer ones run ColorMatrix2x2, which corrects the colours of
// a cell before the writer stores them; the RGB ones run ColorMatrixPerPixel, whose source policy
// carries the matrix and corrects during decoding.
OSTREL_DEFINE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToRgb24, Raw8Source, Channels8, Rgb24Out)
OSTREL_DEFINE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToBgr24, Raw8Source, Channels8, Bgr24Out)
OSTREL_DEFINE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToMono8, Raw8Source, Channels8, Mono8Out<Rec601>)
OSTREL_DEFINE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToMono8Rec709, Raw8Source, Channels8,
                                 Mono8Out<Rec709>)
OSTREL_DEFINE_COLOR_MATRIX_BAYER(ColorMatrixRaw12ToBgr24, Packed12TopByteSource, Channels8,
                                 Bgr24Out)

namespace {

template <class Source, class Output>
void ColorMatrixPerPixel(std::uint8_t* destination, const std::uint8_t* source,
                         std::uint32_t width, std::uint32_t height,
                         const ColorCorrectionRecord* record) noexcept {
  // Widened before the multiply: 65536 x 65536 would wrap to 0 in 32 bits and pass for an empty
  // image.
  const std::uint64_t count = static_cast<std::uint64_t>(width) * height;
  // Returns before the record is dereferenced, and the caller gets no sign of it. 46340 x 46340
  // still converts; 46341 x 46341 is past the limit.
  if (count == 0 || count >= (std::uint64_t{1} << 31)) return;
  // The cast ignores the kind, so the record must have the integer layout. 255 is the saturation
  // top: a coefficient of 2048 (2.0) takes 200 to 400, stored as 255.
  const Source policy{pixel::Q10Matrix<255>(AsIntMatrix(*record).coefficients)};
  // Only a pixel count is passed, no stride, so rows must follow each other without padding.
  convert::RunPerPixel<Source, Output>(destination, source, static_cast<std::size_t>(count),
                                       policy);
}

}  // namespace

#define OSTREL_DEFINE_COLOR_MATRIX_PIXEL(name, Source, Output)                              \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,   \
            std::uint32_t height, const ColorCorrectionRecord* record) noexcept {         \
    ColorMatrixPerPixel<Source, Output>(destination, source, width, height, record);      \
  }

// Source and output must agree with the name: all these kernels share one signature, so a mixed-up
// pair still compiles and just swaps channels.
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToBgr24, MatrixRgb8In, convert::Bgr24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToBgra32, MatrixRgb8In, convert::Bgra32Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToRgb24, MatrixRgb8In, convert::Rgb24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToRgba32, MatrixRgb8In, convert::Rgba32Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToBgr24, MatrixBgr8In, convert::Bgr24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToBgra32, MatrixBgr8In, convert::Bgra32Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToRgb24, MatrixBgr8In, convert::Rgb24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToRgba32, MatrixBgr8In, convert::Rgba32Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToBgr24, MatrixRgba8In, convert::Bgr24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToBgra32, MatrixRgba8In, convert::Bgra32Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToRgb24, MatrixRgba8In, convert::Rgb24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToRgba32, MatrixRgba8In, convert::Rgba32Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToBgr24, MatrixBgra8In, convert::Bgr24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToBgra32, MatrixBgra8In, convert::Bgra32Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToRgb24, MatrixBgra8In, convert::Rgb24Out)
OSTREL_DEFINE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToRgba32, MatrixBgra8In, convert::Rgba32Out)

#undef OSTREL_DEFINE_COLOR_MATRIX_PIXEL

}  // namespace ostrel::bayer
