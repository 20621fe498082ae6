// Colour-matrix kernels of 16-bit Bayer sources in either byte order:
// samples moved to 16-bit scale, corrected values saturated to 0..65535,
// then written at the output's depth.
#include "bayer/color_matrix.h"
#include "bayer/output_words16.h"

namespace ostrel::bayer {

#define OSTREL_RAW16_MATRIX_ORDER(name, kBigEndian, Writer)                                  \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,    \
            std::uint32_t height, std::uint32_t pattern, std::uint32_t shift,              \
            const ColorCorrectionRecord* record) noexcept {                                \
    ColorMatrix2x2<Raw16ScaledSource<kBigEndian>, Channels16, Writer>(                     \
        destination, source, width, height, pattern, record,                               \
        Raw16ScaledSource<kBigEndian>{shift});                                             \
  }
#define OSTREL_RAW16_MATRIX(name, Writer)              \
  OSTREL_RAW16_MATRIX_ORDER(name##_Le, false, Writer) \
  OSTREL_RAW16_MATRIX_ORDER(name##_Be, true, Writer)

OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono8, Mono8Out<Rec601>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono8Rec709, Mono8Out<Rec709>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono16, Mono16Out<Rec601>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono16Rec709, Mono16Out<Rec709>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono10Rec601, Mono10Rec601Out)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono10Rec709, Mono10Rec709Out)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono12Rec601, Mono12Rec601Out)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono12Rec709, Mono12Rec709Out)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToBgr48, BgrWordsOut<0>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToBgr10, BgrWordsOut<6>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToBgr12, BgrWordsOut<4>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToBgra10, BgraWordsOut<6>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToBgra12, BgraWordsOut<4>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToBgra16, BgraWordsOut<0>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToRgb10, RgbWordsOut<6>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToRgb12, RgbWordsOut<4>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToRgba10, RgbaWordsOut<6>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToRgba12, RgbaWordsOut<4>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToRgba16, RgbaWordsOut<0>)

#undef OSTREL_RAW16_MATRIX
#undef OSTREL_RAW16_MATRIX_ORDER

}  // namespace ostrel::bayer
