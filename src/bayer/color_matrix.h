// Colour-matrix kernels: convert an image and apply a Q10 integer matrix to
// every pixel in the same pass.
//
// The matrix always multiplies (R, G, B) and its rows give (R', G', B');
// the channel order of source and destination only decides where values
// are read and stored. Only the nine coefficients of the record are read
// (never its kind), so a record built on a caller's stack serves as well as
// a registered one. Every kernel applies the matrix through
// pixel::Q10Matrix (sums in 64 bits, shifted right by 10 arithmetically,
// saturated to the channel: 0..255 or 0..65535).
//
// The Bayer kernels are the 2x2 engine (demosaic2x2.h) with the corrected
// output of the record-applying kernels (demosaic2x2_legacy.h) and the
// integer-matrix correction: the cell's colours are corrected and handed to
// an ordinary output traits type, 16 or 32 pixels at a time for 8-bit
// channels when the coefficients fit 16 bits. The per-pixel kernels are the
// per-pixel frame (pixel/per_pixel.h) with a stateful source that
// corrects as it decodes (color_matrix_pixels.h), 32 pixels at a time in
// its AVX2 body under the same condition. No kernel checks anything: callers
// guarantee valid buffers, a pattern code of 0..3 (or 0xFFFFFFFF), and for
// the Bayer kernels width and height even and >= 2.
#pragma once

#include <cstddef>
#include <cstdint>

#include "bayer/color_correction.h"
#include "bayer/demosaic2x2.h"
#include "bayer/demosaic2x2_legacy.h"
#include "model/output_kernels.h"

namespace ostrel::bayer {

// 16-bit words in either byte order (big-endian: byte 0 is the high byte)
// whose significant bits are moved up to bit 15 by a per-call shift of
// 0..15: the value is (word << shift) & 0xFFFF, at 16-bit scale. Bits above
// the significant ones are shifted out, nothing is clamped.
template <bool kBigEndian>
struct Raw16ScaledSource {
  static constexpr int kScaleBits = 16;
  std::uint32_t shift;
  struct Row {
    typename Raw16WordSource<kBigEndian>::Row words;
    std::uint32_t shift;
    std::uint32_t operator[](std::size_t x) const noexcept {
      return (words[x] << shift) & 0xFFFFu;
    }
  };
  Row RowAt(const std::uint8_t* base, std::size_t width, std::size_t y) const noexcept {
    return Row{Raw16WordSource<kBigEndian>{}.RowAt(base, width, y), shift};
  }
};

// The engine's output of the colour-matrix kernels and of the kind-2 and
// kind-3 record-applying kernels: the cell's colours through the record's
// Q10 matrix, then the plain output traits Writer. For 8-bit channels it
// takes the engine's 16- and 32-pixel paths when the coefficients fit 16
// bits.
template <class Channels, class Writer>
using ColorMatrixOut = CorrectedOut<NoShift, IntMatrixCorrection<Channels>, Writer>;

// Runs the 2x2 engine with the matrix output built from the record; pixel
// width-1 copies pixel width-2.
template <class Source, class Channels, class Writer>
inline void ColorMatrix2x2(std::uint8_t* destination, const std::uint8_t* source,
                           std::uint32_t width, std::uint32_t height, std::uint32_t pattern,
                           const ColorCorrectionRecord* record,
                           const Source& in = Source{}) noexcept {
  using Out = ColorMatrixOut<Channels, Writer>;
  Demosaic2x2<Source, Out, CopyLastPixel>(destination, source, width, height, pattern, in,
                                          Out{NoShift{}, IntMatrixCorrection<Channels>(record),
                                              Writer{}});
}

// Bayer kernels: (destination, source, width, height, kernel pattern code,
// record).
using ColorMatrixBayerKernel = void (*)(std::uint8_t* destination, const std::uint8_t* source,
                                        std::uint32_t width, std::uint32_t height,
                                        std::uint32_t pattern,
                                        const ColorCorrectionRecord* record) noexcept;
// 16-bit Bayer kernels: (destination, source, width, height, kernel
// pattern code, shift that moves the significant bits up to bit 15,
// record); the signature of the record-applying 16-bit kernels.
using ColorMatrixRaw16Function = void(std::uint8_t* destination, const std::uint8_t* source,
                                      std::uint32_t width, std::uint32_t height,
                                      std::uint32_t pattern, std::uint32_t shift,
                                      const ColorCorrectionRecord* record) noexcept;
using ColorMatrixRaw16Kernel = ColorMatrixRaw16Function*;
// Per-pixel kernels: (destination, source, width, height, record). They
// convert width x height pixels and do nothing when that count is 0 or
// 2^31 or more.
using ColorMatrixPixelKernel = void (*)(std::uint8_t* destination, const std::uint8_t* source,
                                        std::uint32_t width, std::uint32_t height,
                                        const ColorCorrectionRecord* record) noexcept;

#define OSTREL_DECLARE_COLOR_MATRIX_BAYER(name)                                            \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,  \
            std::uint32_t height, std::uint32_t pattern,                                 \
            const ColorCorrectionRecord* record) noexcept
#define OSTREL_DECLARE_COLOR_MATRIX_PIXEL(name)                                            \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,  \
            std::uint32_t height, const ColorCorrectionRecord* record) noexcept

// 8-bit Bayer. Mono8, Bgr24 and Mono8Rec709 write the same bytes as the kind-2
// record-applying kernels of the same outputs (Demosaic2x2Raw8To*_IntMatrix):
// both are the engine with the same output.
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToRgb24);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToBgr24);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToMono8);
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw8ToMono8Rec709);
// 12Packed, top byte of each sample.
OSTREL_DECLARE_COLOR_MATRIX_BAYER(ColorMatrixRaw12ToBgr24);

// 16-bit Bayer: one table per byte order by output code, samples moved to
// 16-bit scale by the call's shift; corrected values saturated to
// 0..65535, then luma (Rec.601 without rounding, Rec.709 with +128 at
// 16-bit scale) or channels, shifted down to the output's depth. The
// kernels by name are entries of those tables (_Le and _Be).
using ColorMatrixRaw16Table = model::OutputKernelTable<ColorMatrixRaw16Kernel>;
using ColorMatrixRaw16Codes =
    model::JoinOutputCodes<model::OutputCodes<MONO8, MONO8_REC709, BGR48, BGRA16, RGBA16>,
                           model::Mono16Outputs, model::MonoWordOutputs<10>,
                           model::MonoWordOutputs<12>, model::ColourWordOutputs<10>,
                           model::ColourWordOutputs<12>>;
extern const ColorMatrixRaw16Table kColorMatrixRaw16Le;
extern const ColorMatrixRaw16Table kColorMatrixRaw16Be;

#define OSTREL_NAMED_COLOR_MATRIX_RAW16(name, code)                                   \
  inline constexpr const ColorMatrixRaw16Kernel& name##_Le = kColorMatrixRaw16Le.kernels[code]; \
  inline constexpr const ColorMatrixRaw16Kernel& name##_Be = kColorMatrixRaw16Be.kernels[code]
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToMono8, MONO8);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToMono8Rec709, MONO8_REC709);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToMono16, MONO16);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToMono16Rec709, MONO16_REC709);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToMono10Rec601, MONO10_REC601);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToMono10Rec709, MONO10_REC709);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToMono12Rec601, MONO12_REC601);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToMono12Rec709, MONO12_REC709);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToBgr48, BGR48);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToBgr10, BGR10);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToBgr12, BGR12);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToBgra10, BGRA10);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToBgra12, BGRA12);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToBgra16, BGRA16);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToRgb10, RGB10);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToRgb12, RGB12);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToRgba10, RGBA10);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToRgba12, RGBA12);
OSTREL_NAMED_COLOR_MATRIX_RAW16(ColorMatrixRaw16ToRgba16, RGBA16);
#undef OSTREL_NAMED_COLOR_MATRIX_RAW16

// 8-bit RGB family (the fourth source byte is never read) to the 8-bit
// colour outputs.
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToBgr24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToBgra32);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToRgb24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgb8ToRgba32);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToBgr24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToBgra32);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToRgb24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgr8ToRgba32);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToBgr24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToBgra32);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToRgb24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixRgba8ToRgba32);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToBgr24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToBgra32);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToRgb24);
OSTREL_DECLARE_COLOR_MATRIX_PIXEL(ColorMatrixBgra8ToRgba32);

#undef OSTREL_DECLARE_COLOR_MATRIX_BAYER
#undef OSTREL_DECLARE_COLOR_MATRIX_PIXEL

}  // namespace ostrel::bayer

// Defines a named Bayer kernel as one instantiation (for the .cpp files).
#define OSTREL_DEFINE_COLOR_MATRIX_BAYER(name, Source, Channels, Writer)                   \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,  \
            std::uint32_t height, std::uint32_t pattern,                                 \
            const ::ostrel::bayer::ColorCorrectionRecord* record) noexcept {             \
    ::ostrel::bayer::ColorMatrix2x2<Source, Channels, Writer>(destination, source, width, \
                                                          height, pattern, record);      \
  }
