// Record-applying 2x2 kernels of the 8-bit and 12Packed Bayer sources (their
// kind dispatchers are in kind_dispatchers.cpp).
#include "bayer/demosaic2x2_kernels.h"
#include "bayer/demosaic2x2_legacy.h"
#include "bayer/demosaic2x2_packed_kernels.h"
#include "bayer/output_words16.h"
#include "pixel/packed_readers.h"

namespace ostrel::bayer {

// The uncorrected kernels are the plain ones of the same output.
#define OSTREL_LEGACY_UNCORRECTED(name, plain)                                                  \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,       \
            std::uint32_t height, std::uint32_t pattern, const ColorCorrectionRecord*) noexcept { \
    plain(destination, source, width, height, pattern);                                        \
  }
// Defines one kernel that hands the record to the engine. Shift is given as a type without a
// value, so its amount has to be part of the type, as in FixedShift<4>; a run-time shift such as
// CallShift would need the extra argument that the 16-bit kernels pass.
#define OSTREL_LEGACY_CORRECTED(name, Source, Writer, Correction, Shift)                        \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,        \
            std::uint32_t height, std::uint32_t pattern, const ColorCorrectionRecord* record)   \
      noexcept {                                                                                \
    DemosaicCorrected<Source, Writer, Correction, CopyLastPixel, true, Shift>(                  \
        destination, source, width, height, pattern, record);                                   \
  }
// Defines five functions for one output. Source, Writer, Channels and Shift reach the four
// corrected ones but not prefix_NoCorrection, which depends on plain alone, so a change of source
// or writer has to be made in plain too. The edge rules are separate as well: the corrected
// kernels use CopyLastPixel, while the plain Raw12 to BGR24 kernel is built with LastPairFromCell.
#define OSTREL_LEGACY_FAMILY(prefix, plain, Source, Writer, Channels, Shift)                   \
  OSTREL_LEGACY_UNCORRECTED(prefix##_NoCorrection, plain)                                       \
  OSTREL_LEGACY_CORRECTED(prefix##_FloatMatrix, Source, Writer, FloatMatrixCorrection<Channels>, \
                          Shift)                                                                \
  OSTREL_LEGACY_CORRECTED(prefix##_IntMatrix, Source, Writer, IntMatrixCorrection<Channels>,   \
                          Shift)                                                                \
  OSTREL_LEGACY_CORRECTED(prefix##_Gamma, Source, Writer, GammaCorrection<Channels>, Shift)    \
  OSTREL_LEGACY_CORRECTED(prefix##_GammaMatrix, Source, Writer, GammaMatrixCorrection<Channels>, \
                          Shift)

// The name appears twice because the first is pasted into the new function names and the second is
// the kernel that gets called. In the Raw12 to BGR48 family below, FixedShift<4> turns an aligned
// sample such as 0xABC0 into 0xABC, and BgrWordsOut<0> keeps it; the plain BGR12 kernel has its 4
// in the writer instead, as BgrWordsOut<4>.
OSTREL_LEGACY_FAMILY(Demosaic2x2Raw8ToMono8, Demosaic2x2Raw8ToMono8, Raw8Source, Mono8Out<Rec601>,
                     Channels8, NoShift)
OSTREL_LEGACY_FAMILY(Demosaic2x2Raw8ToBgr24, Demosaic2x2Raw8ToBgr24, Raw8Source, Bgr24Out,
                     Channels8, NoShift)
OSTREL_LEGACY_FAMILY(Demosaic2x2Raw12ToBgr24, Demosaic2x2Raw12ToBgr24, Packed12TopByteSource,
                     Bgr24Out, Channels8, NoShift)
// 12-bit values from the MSB-aligned samples; words stored unchanged.
OSTREL_LEGACY_FAMILY(Demosaic2x2Raw12ToBgr48, Demosaic2x2Raw12ToBgr12, Packed12Source,
                     BgrWordsOut<0>, Channels16, FixedShift<4>)
OSTREL_LEGACY_CORRECTED(Demosaic2x2Raw8ToMono8Rec709_IntMatrix, Raw8Source, Mono8Out<Rec709>,
                        IntMatrixCorrection<Channels8>, NoShift)

#undef OSTREL_LEGACY_FAMILY
#undef OSTREL_LEGACY_CORRECTED
#undef OSTREL_LEGACY_UNCORRECTED

// ---------------------------------------------------------------------------
// Per-pixel helpers

namespace {

// Corrects one pixel through pointers that serve as both input and output. All three are
// dereferenced without a check, so none may be null. Value and the channel type inside Correction
// are chosen separately by the callers below and have to agree in width.
template <class Value, class Correction>
void CorrectInPlace(const ColorCorrectionRecord* record, Value* r, Value* g, Value* b) noexcept {
  // The three inputs are copied into an Rgb and the full result is held in c before anything is
  // stored. A matrix mixes the channels, so storing red first and then computing green from it
  // would use the corrected red. The casts that follow do not clamp; keeping the result in range
  // is up to Correction.
  const Rgb c = Correction(record)(Rgb{*r, *g, *b});
  *r = static_cast<Value>(c.r);
  *g = static_cast<Value>(c.g);
  *b = static_cast<Value>(c.b);
}

}  // namespace

// Uses the same correction type as the 8-bit _IntMatrix kernels, so a change to that type affects
// both. The Correction object is built anew from the record on each call, here and in the helpers
// below.
void ApplyIntMatrix8(const ColorCorrectionRecord* record, std::uint8_t* r, std::uint8_t* g,
                     std::uint8_t* b) noexcept {
  CorrectInPlace<std::uint8_t, IntMatrixCorrection<Channels8>>(record, r, g, b);
}
void ApplyGammaMatrix8(const ColorCorrectionRecord* record, std::uint8_t* r, std::uint8_t* g,
                       std::uint8_t* b) noexcept {
  // Gamma and matrix are applied by one correction type in a single step, not by chaining two
  // helpers, which would round to bytes in between.
  CorrectInPlace<std::uint8_t, GammaMatrixCorrection<Channels8>>(record, r, g, b);
}
void ApplyIntMatrix16(const ColorCorrectionRecord* record, std::uint16_t* r, std::uint16_t* g,
                      std::uint16_t* b) noexcept {
  // Channels16 goes with the uint16_t pointers; the 12-bit words of the Raw12 to BGR48 kernels use
  // this same channel type.
  CorrectInPlace<std::uint16_t, IntMatrixCorrection<Channels16>>(record, r, g, b);
}
void ApplyGamma16(const ColorCorrectionRecord* record, std::uint16_t* r, std::uint16_t* g,
                  std::uint16_t* b) noexcept {
  // The gamma-only helper exists for 16-bit values; the 8-bit helpers here cover the matrix and
  // the gamma with matrix.
  CorrectInPlace<std::uint16_t, GammaCorrection<Channels16>>(record, r, g, b);
}
void ApplyGammaMatrix16(const ColorCorrectionRecord* record, std::uint16_t* r, std::uint16_t* g,
                        std::uint16_t* b) noexcept {
  // Counterpart of the _GammaMatrix kernels that store 16-bit words.
  CorrectInPlace<std::uint16_t, GammaMatrixCorrection<Channels16>>(record, r, g, b);
}

}  // namespace ostrel::bayer
