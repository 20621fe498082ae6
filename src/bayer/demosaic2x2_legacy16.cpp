// Record-applying 2x2 kernels of the 16-bit big-endian Bayer source (Mono16
// and BGR48 words), their k = 0 forms and the direct wrappers (their kind
// dispatchers are in kind_dispatchers.cpp).
#include <algorithm>

#include "bayer/demosaic2x2_legacy.h"
#include "bayer/output_words16.h"

namespace ostrel::bayer {
namespace {

// The k = 0 form: samples at full value. The Mono16 forms run on the
// calling thread (kTeamAtS0 false).
template <class Writer, class Correction, bool kTeamAtS0>
void Raw16BeS0(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
               std::uint32_t height, std::uint32_t pattern,
               const ColorCorrectionRecord* record) noexcept {
  // No shift functor is passed, so the engine's default stands here; kTeamAtS0 fills the slot that
  // the shifted call in Raw16Be fixes to true.
  DemosaicCorrected<Raw16BeSource, Writer, Correction, CopyThirdLastPixel, kTeamAtS0>(
      destination, source, width, height, pattern, record);
}

// Shifts above 16 act as 16 (every value 0), as a plain right shift would.
template <class Writer, class Correction, bool kTeamAtS0>
void Raw16Be(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
             std::uint32_t height, std::uint32_t pattern, std::uint32_t shift,
             const ColorCorrectionRecord* record) noexcept {
  // Zero is split off so that kTeamAtS0 takes effect in this branch alone. A Mono16 kernel
  // therefore passes false at shift 0 but true at shift 1 and above.
  if (shift == 0) {
    Raw16BeS0<Writer, Correction, kTeamAtS0>(destination, source, width, height, pattern, record);
    return;
  }
  // The shift is known only at run time, so it travels as a CallShift value rather than in a type.
  // The cap keeps the count within the range C++ defines for a 32-bit shift: a shift of 40 becomes
  // 16, and 0xFFFF >> 16 is 0.
  DemosaicCorrected<Raw16BeSource, Writer, Correction, CopyThirdLastPixel, true, CallShift>(
      destination, source, width, height, pattern, record, CallShift{std::min(shift, 16u)});
}

}  // namespace

// Emits two functions with external names around the file-local templates:
// Demosaic2x2Raw16ToMono16_Be with Gamma gives Demosaic2x2Raw16ToMono16_Be_Gamma, which takes a
// shift, and Demosaic2x2Raw16ToMono16_Be_S0_Gamma, which does not. Both get the same Writer,
// Correction and kTeamAtS0, so the first at shift 0 does the same work as the second. A Writer or
// Correction with a comma between its template arguments would be split by the preprocessor; the
// ones used below have none.
#define OSTREL_LEGACY16_KERNEL(prefix, variant, Writer, Correction, kTeamAtS0)                 \
  void prefix##_##variant(std::uint8_t* destination, const std::uint8_t* source,              \
                          std::uint32_t width, std::uint32_t height, std::uint32_t pattern,   \
                          std::uint32_t shift, const ColorCorrectionRecord* record) noexcept { \
    Raw16Be<Writer, Correction, kTeamAtS0>(destination, source, width, height, pattern, shift, \
                                           record);                                           \
  }                                                                                           \
  void prefix##_S0_##variant(std::uint8_t* destination, const std::uint8_t* source,           \
                             std::uint32_t width, std::uint32_t height, std::uint32_t pattern, \
                             const ColorCorrectionRecord* record) noexcept {                   \
    Raw16BeS0<Writer, Correction, kTeamAtS0>(destination, source, width, height, pattern,     \
                                             record);                                         \
  }
// Five corrections with two functions each make ten definitions per family. The corrections use
// Channels16 because the samples and the stored words are 16 bits wide.
#define OSTREL_LEGACY16_FAMILY(prefix, Writer, kTeamAtS0)                                       \
  OSTREL_LEGACY16_KERNEL(prefix, NoCorrection, Writer, NoCorrection, kTeamAtS0)                 \
  OSTREL_LEGACY16_KERNEL(prefix, FloatMatrix, Writer, FloatMatrixCorrection<Channels16>,        \
                         kTeamAtS0)                                                             \
  OSTREL_LEGACY16_KERNEL(prefix, IntMatrix, Writer, IntMatrixCorrection<Channels16>, kTeamAtS0) \
  OSTREL_LEGACY16_KERNEL(prefix, Gamma, Writer, GammaCorrection<Channels16>, kTeamAtS0)         \
  OSTREL_LEGACY16_KERNEL(prefix, GammaMatrix, Writer, GammaMatrixCorrection<Channels16>,        \
                         kTeamAtS0)

// The last argument is kTeamAtS0, the one setting besides the writer in which the two families
// differ. BgrWordsOut<0> is also the writer that the kernel tables use for BGR48.
OSTREL_LEGACY16_FAMILY(Demosaic2x2Raw16ToMono16_Be, Mono16Out<Rec601>, false)
OSTREL_LEGACY16_FAMILY(Demosaic2x2Raw16ToBgr48_Be, BgrWordsOut<0>, true)

#undef OSTREL_LEGACY16_FAMILY
#undef OSTREL_LEGACY16_KERNEL

void Demosaic2x2Raw16ToMono16_Be_Direct(std::uint8_t* destination, const std::uint8_t* source,
                                        std::uint32_t width, std::uint32_t height,
                                        std::uint32_t pattern, std::uint32_t shift) noexcept {
  // The record may be null because the NoCorrection variant is named here. The shift is passed on
  // as it came, so Raw16Be still picks the S0 form for 0 and caps large values.
  Demosaic2x2Raw16ToMono16_Be_NoCorrection(destination, source, width, height, pattern, shift,
                                           nullptr);
}
void Demosaic2x2Raw16ToBgr48_Be_Direct(std::uint8_t* destination, const std::uint8_t* source,
                                       std::uint32_t width, std::uint32_t height,
                                       std::uint32_t pattern, std::uint32_t shift) noexcept {
  // Same route as the Mono16 wrapper, but with true for kTeamAtS0 at shift 0 as well.
  Demosaic2x2Raw16ToBgr48_Be_NoCorrection(destination, source, width, height, pattern, shift,
                                          nullptr);
}

}  // namespace ostrel::bayer
