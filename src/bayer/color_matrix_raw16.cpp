// Colour-matrix kernels of 16-bit little-endian Bayer sources: corrected
// values clamped to 0..65535, then written at the output's depth.
#include "bayer/color_matrix.h"
#include "bayer/output_words16.h"

namespace ostrel::bayer {

// Each use defines one kernel that differs from the others only in its writer, Inner.
// Raw16LeSource has no 16-pixel loader, so ColorMatrix2x2 takes the DemosaicCorrected route
// whatever the coefficients are. Depth is reduced last, in the writer, so the matrix works on full
// 16-bit values.
#define OSTREL_RAW16_MATRIX(name, Inner) \
  OSTREL_DEFINE_COLOR_MATRIX_BAYER(name, Raw16LeSource, Channels16, Inner)

// For white, the luma sum is 256 x 65535: Mono8Out shifts it by 16 to 255, Mono16Out by 8 to
// 65535. The numbers given to the word writers are shifts from 16 bits: 65535 >> 6 is 1023, and >>
// 4 is 4095.
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono8_Le, Mono8Out<Rec601>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono8Rec709_Le, Mono8Out<Rec709>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono16_Le, Mono16Out<Rec601>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono16Rec709_Le, Mono16Out<Rec709>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono10Rec601_Le, Mono10Rec601Out)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono10Rec709_Le, Mono10Rec709Out)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono12Rec601_Le, Mono12Rec601Out)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToMono12Rec709_Le, Mono12Rec709Out)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToBgr10_Le, BgrWordsOut<6>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToBgr12_Le, BgrWordsOut<4>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToBgra10_Le, BgraWordsOut<6>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToBgra12_Le, BgraWordsOut<4>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToBgra16_Le, BgraWordsOut<0>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToRgb10_Le, RgbWordsOut<6>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToRgb12_Le, RgbWordsOut<4>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToRgba10_Le, RgbaWordsOut<6>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToRgba12_Le, RgbaWordsOut<4>)
OSTREL_RAW16_MATRIX(ColorMatrixRaw16ToRgba16_Le, RgbaWordsOut<0>)

#undef OSTREL_RAW16_MATRIX

}  // namespace ostrel::bayer
