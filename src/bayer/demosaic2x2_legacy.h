// The record-applying 2x2 kernels: a Bayer image demosaiced by the 2x2
// rule, every pixel corrected by a colour-correction record. The six kind
// dispatchers that pick the kernel for a record are in kind_dispatch.h.
//
// Families (source -> output):
//   Raw8  -> Mono8   8-bit Bayer, Rec.601 luma of the corrected pixel
//   Raw8  -> Bgr24   8-bit Bayer
//   Raw12 -> Bgr24   12Packed, the top byte of each sample (the nibble byte
//                    is never read); green the floor mean of the top bytes
//   Raw12 -> Bgr48   12Packed, full 12-bit values in 16-bit words (not
//                    scaled; a correction may move them past 4095)
//   Raw16 -> Mono16  16-bit big-endian samples shifted right by k, one
//                    Rec.601 luma word
//   Raw16 -> Bgr48   the same samples, three words B, G, R
// Each family has five kernels: _NoCorrection, _FloatMatrix (kind 1),
// _IntMatrix (kind 2 for 8-bit outputs, 3 for 16-bit outputs), _Gamma
// (kind 4), _GammaMatrix (kind 5). Corrections act on 8-bit channels for
// the 8-bit outputs and on 16-bit channels for the word outputs, always
// after the two greens are averaged.
//
// Every kernel is the 2x2 engine (demosaic2x2.h) with CorrectedOut as its
// output policy: the cell's values are shifted to the family's precision,
// corrected, then stored by the plain output traits. The uncorrected
// 8-bit and 12Packed kernels are the plain engine kernels of the same
// output (they give the same bytes).
//
// Edges: the 8-bit and 12Packed families copy pixel width-2 into width-1;
// the 16-bit families copy pixel width-3 into width-2 and width-1. All
// copy row height-2 into row height-1 after the rows are computed. The
// 16-bit Mono16 kernels run their k = 0 forms on the calling thread alone;
// every other kernel runs one parallel loop.
//
// Callers guarantee: non-null buffers of the whole image, width and height
// >= 2 (width even for 12Packed, >= 4 recommended for 16-bit), the kernel
// pattern code, and, for a corrected kernel, a record of its kind (the
// dispatchers ensure it). The record is only read; the uncorrected kernels
// never read it.
#pragma once

#include <algorithm>
#include <cstdint>

#include "bayer/color_correction.h"
#include "bayer/demosaic2x2.h"
#include "bayer/kind_dispatch.h"

namespace ostrel::bayer {

// ---------------------------------------------------------------------------
// Source and output policies of the record-applying kernels

// Precision steps: the cell's values (green already the floor mean at
// source scale) shifted right by a fixed or a per-call amount. Shifting the
// floor mean equals shifting the green sum once by one more bit.
template <unsigned kShift>
struct FixedShift {
  Rgb operator()(Rgb v) const noexcept { return Rgb{v.r >> kShift, v.g >> kShift, v.b >> kShift}; }
};
using NoShift = FixedShift<0>;
struct CallShift {
  std::uint32_t bits;  // 0..16
  Rgb operator()(Rgb v) const noexcept { return Rgb{v.r >> bits, v.g >> bits, v.b >> bits}; }
};

// Channel widths of the corrections.
struct Channels8 {
  static constexpr std::uint32_t kTop = 255;
};
struct Channels16 {
  static constexpr std::uint32_t kTop = 65535;
};

// Corrections of one pixel; each copies what it reads from the record once
// per call, so the inner loop touches no record memory. A correction with
// kHasVector also corrects 16 (Correct16) or 32 (Correct32) pixels of 8-bit
// channels at a time, when VectorUsable().
struct NoCorrection {
  explicit NoCorrection(const ColorCorrectionRecord*) noexcept {}
  Rgb operator()(Rgb v) const noexcept { return v; }
};

inline Rgb ToRgb(CorrectedRgb c) noexcept { return Rgb{c.r, c.g, c.b}; }

// The Q10 matrix of an integer record.
template <class Channels>
struct IntMatrixCorrection {
  pixel::Q10Matrix<Channels::kTop> matrix;
  explicit IntMatrixCorrection(const ColorCorrectionRecord* record) noexcept
      : matrix(AsIntMatrix(*record).coefficients) {}
  Rgb operator()(Rgb v) const noexcept { return ToRgb(matrix.Apply(v.r, v.g, v.b)); }
  static constexpr bool kHasVector = pixel::Q10Matrix<Channels::kTop>::kHasVector;
  bool VectorUsable() const noexcept { return matrix.VectorUsable(); }
#if OSTREL_HAVE_X86_SIMD
  OSTREL_TARGET_SSSE3 __attribute__((always_inline)) void Correct16(
      __m128i (&rgb)[3]) const noexcept {
    matrix.Apply16(rgb[0], rgb[1], rgb[2], rgb);
  }
  OSTREL_TARGET_AVX2 __attribute__((always_inline)) void Correct32(
      __m256i (&rgb)[3]) const noexcept {
    matrix.Apply32(rgb[0], rgb[1], rgb[2], rgb);
  }
#endif
};

template <class Channels>
struct FloatMatrixCorrection {
  float m[9];
  explicit FloatMatrixCorrection(const ColorCorrectionRecord* record) noexcept {
    std::copy(AsFloatCorrection(*record).matrix, AsFloatCorrection(*record).matrix + 9, m);
  }
  Rgb operator()(Rgb v) const noexcept {
    return ToRgb(ApplyFloatMatrix<Channels::kTop>(m, v.r, v.g, v.b));
  }
};

// The gamma curves of a float record, then (kMatrix) its matrix.
template <class Channels, bool kMatrix>
struct FloatRecordCorrection {
  FloatCorrectionRecord record;
  explicit FloatRecordCorrection(const ColorCorrectionRecord* r) noexcept
      : record(AsFloatCorrection(*r)) {}
  Rgb operator()(Rgb v) const noexcept {
    if constexpr (kMatrix) {
      return ToRgb(ApplyGammaMatrix<Channels::kTop>(record, v.r, v.g, v.b));
    } else {
      return ToRgb(ApplyGammaOnly<Channels::kTop>(record, v.r, v.g, v.b));
    }
  }
};
template <class Channels>
using GammaCorrection = FloatRecordCorrection<Channels, false>;
template <class Channels>
using GammaMatrixCorrection = FloatRecordCorrection<Channels, true>;

namespace detail {
template <class T, class = void>
struct HasVectorCorrection : std::false_type {};
template <class T>
struct HasVectorCorrection<T, std::void_t<decltype(T::kHasVector)>>
    : std::bool_constant<T::kHasVector> {};
}  // namespace detail

// Output policy: precision step, then correction, then the plain output
// traits Writer (which take the corrected values at the source's scale tag;
// the word writers store them unchanged).
template <class Shift, class Correction, class Writer>
struct CorrectedOut {
  static constexpr std::size_t kBytesPerPixel = Writer::kBytesPerPixel;
  static constexpr bool kWritesPairs = false;
  Shift shift;
  Correction correct;
  Writer writer;
  template <int kScaleBits>
  void Write(std::uint8_t* pixel, Rgb v) const noexcept {
    writer.template Write<kScaleBits>(pixel, correct(shift(v)));
  }
#if OSTREL_HAVE_X86_SIMD
  // 16 or 32 pixels at a time when the correction has a vector form, no
  // precision step comes before it and the writer has the store of that
  // width.
  static constexpr bool kHasVector16 = std::is_same_v<Shift, NoShift> &&
                                       detail::HasVectorCorrection<Correction>::value &&
                                       detail::HasVector16<Writer>::value;
  static constexpr bool kHasVector32 = kHasVector16 && detail::HasVector32<Writer>::value;
  bool Vector16Usable() const noexcept {
    if constexpr (kHasVector16) {
      return correct.VectorUsable();
    } else {
      return false;
    }
  }
  OSTREL_TARGET_SSSE3 __attribute__((always_inline)) void WriteVector16(
      std::uint8_t* pixel, __m128i b, __m128i g, __m128i r) const noexcept {
    if constexpr (kHasVector16) {
      __m128i rgb[3] = {r, g, b};
      correct.Correct16(rgb);
      writer.WriteVector16(pixel, rgb[2], rgb[1], rgb[0]);
    }
  }
  OSTREL_TARGET_AVX2 __attribute__((always_inline)) void WriteVector32(
      std::uint8_t* pixel, __m256i b, __m256i g, __m256i r) const noexcept {
    if constexpr (kHasVector32) {
      __m256i rgb[3] = {r, g, b};
      correct.Correct32(rgb);
      writer.WriteVector32(pixel, rgb[2], rgb[1], rgb[0]);
    }
  }
#endif
};

// One corrected kernel: the engine over Source with CorrectedOut.
template <class Source, class Writer, class Correction, class Edge, bool kTeam = true,
          class Shift = NoShift>
void DemosaicCorrected(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                       std::uint32_t height, std::uint32_t pattern,
                       const ColorCorrectionRecord* record, Shift shift = Shift{}) noexcept {
  using Out = CorrectedOut<Shift, Correction, Writer>;
  Demosaic2x2<Source, Out, Edge, kTeam>(destination, source, width, height, pattern, Source{},
                                        Out{shift, Correction(record), Writer{}});
}

// ---------------------------------------------------------------------------
// Per-pixel helpers (values replaced in place), for kernels that correct
// pixels outside the engine.

void ApplyIntMatrix8(const ColorCorrectionRecord* record, std::uint8_t* r, std::uint8_t* g,
                     std::uint8_t* b) noexcept;
void ApplyGammaMatrix8(const ColorCorrectionRecord* record, std::uint8_t* r, std::uint8_t* g,
                       std::uint8_t* b) noexcept;
void ApplyIntMatrix16(const ColorCorrectionRecord* record, std::uint16_t* r, std::uint16_t* g,
                      std::uint16_t* b) noexcept;
void ApplyGamma16(const ColorCorrectionRecord* record, std::uint16_t* r, std::uint16_t* g,
                  std::uint16_t* b) noexcept;
void ApplyGammaMatrix16(const ColorCorrectionRecord* record, std::uint16_t* r, std::uint16_t* g,
                        std::uint16_t* b) noexcept;

// ---------------------------------------------------------------------------
// Named kernels

using LegacyDemosaic2x2Kernel = void (*)(std::uint8_t* destination, const std::uint8_t* source,
                                         std::uint32_t width, std::uint32_t height,
                                         std::uint32_t pattern,
                                         const ColorCorrectionRecord* record) noexcept;
// The 16-bit families also take the sample shift k (0..16; larger values
// act as 16).
using LegacyDemosaic2x2ShiftKernel = void (*)(std::uint8_t* destination,
                                              const std::uint8_t* source, std::uint32_t width,
                                              std::uint32_t height, std::uint32_t pattern,
                                              std::uint32_t shift,
                                              const ColorCorrectionRecord* record) noexcept;

#define OSTREL_DECLARE_LEGACY_2X2(name)                                                      \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,    \
            std::uint32_t height, std::uint32_t pattern, const ColorCorrectionRecord* record) \
      noexcept
#define OSTREL_DECLARE_LEGACY_2X2_SHIFT(name)                                                \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,    \
            std::uint32_t height, std::uint32_t pattern, std::uint32_t shift,               \
            const ColorCorrectionRecord* record) noexcept
#define OSTREL_DECLARE_LEGACY_2X2_FAMILY(prefix)   \
  OSTREL_DECLARE_LEGACY_2X2(prefix##_NoCorrection); \
  OSTREL_DECLARE_LEGACY_2X2(prefix##_FloatMatrix);  \
  OSTREL_DECLARE_LEGACY_2X2(prefix##_IntMatrix);    \
  OSTREL_DECLARE_LEGACY_2X2(prefix##_Gamma);        \
  OSTREL_DECLARE_LEGACY_2X2(prefix##_GammaMatrix)
#define OSTREL_DECLARE_LEGACY_2X2_SHIFT_FAMILY(prefix)       \
  OSTREL_DECLARE_LEGACY_2X2_SHIFT(prefix##_NoCorrection);     \
  OSTREL_DECLARE_LEGACY_2X2_SHIFT(prefix##_FloatMatrix);      \
  OSTREL_DECLARE_LEGACY_2X2_SHIFT(prefix##_IntMatrix);        \
  OSTREL_DECLARE_LEGACY_2X2_SHIFT(prefix##_Gamma);            \
  OSTREL_DECLARE_LEGACY_2X2_SHIFT(prefix##_GammaMatrix);      \
  OSTREL_DECLARE_LEGACY_2X2(prefix##_S0_NoCorrection);        \
  OSTREL_DECLARE_LEGACY_2X2(prefix##_S0_FloatMatrix);         \
  OSTREL_DECLARE_LEGACY_2X2(prefix##_S0_IntMatrix);           \
  OSTREL_DECLARE_LEGACY_2X2(prefix##_S0_Gamma);               \
  OSTREL_DECLARE_LEGACY_2X2(prefix##_S0_GammaMatrix)

OSTREL_DECLARE_LEGACY_2X2_FAMILY(Demosaic2x2Raw8ToMono8);
OSTREL_DECLARE_LEGACY_2X2_FAMILY(Demosaic2x2Raw8ToBgr24);
OSTREL_DECLARE_LEGACY_2X2_FAMILY(Demosaic2x2Raw12ToBgr24);
OSTREL_DECLARE_LEGACY_2X2_FAMILY(Demosaic2x2Raw12ToBgr48);
// The Rec.709 luma form of the kind-2 Mono8 kernel (no dispatcher reaches it).
OSTREL_DECLARE_LEGACY_2X2(Demosaic2x2Raw8ToMono8Rec709_IntMatrix);

// k = 0 runs the _S0_ form (no shift at all).
OSTREL_DECLARE_LEGACY_2X2_SHIFT_FAMILY(Demosaic2x2Raw16ToMono16_Be);
OSTREL_DECLARE_LEGACY_2X2_SHIFT_FAMILY(Demosaic2x2Raw16ToBgr48_Be);

// The uncorrected 16-bit kernels without a record: the entries of the
// plain bare-buffer exports.
void Demosaic2x2Raw16ToMono16_Be_Direct(std::uint8_t* destination, const std::uint8_t* source,
                                        std::uint32_t width, std::uint32_t height,
                                        std::uint32_t pattern, std::uint32_t shift) noexcept;
void Demosaic2x2Raw16ToBgr48_Be_Direct(std::uint8_t* destination, const std::uint8_t* source,
                                       std::uint32_t width, std::uint32_t height,
                                       std::uint32_t pattern, std::uint32_t shift) noexcept;

#undef OSTREL_DECLARE_LEGACY_2X2_SHIFT_FAMILY
#undef OSTREL_DECLARE_LEGACY_2X2_FAMILY
#undef OSTREL_DECLARE_LEGACY_2X2_SHIFT
#undef OSTREL_DECLARE_LEGACY_2X2

}  // namespace ostrel::bayer
