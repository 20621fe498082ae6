// Colour-correction records, what each kind does to one pixel, and the
// process-wide registry that owns the records the create operations make.
//
// A record is a tagged block whose first field is the i32 kind. Two
// layouts follow the tag (little-endian, fields contiguous):
//   integer (kinds 2 and 3, 40 bytes): kind, nine i32 Q10 coefficients;
//   float (kinds 1, 4 and 5, 52 bytes): kind, a reserved word, nine f32,
//     f32 gamma, f32 maximum.
// Matrices are row-major: entries 0..2 give R' from (R, G, B), 3..5 G',
// 6..8 B'.
//
// Records reach conversions as plain addresses. No conversion consults the
// registry: a record laid out on a stack or in caller memory is used
// exactly like a registered one. The registry only decides what
// DestroyColorCorrectionRecord may free. Conversions take no lock; the
// registry's lock is held only for one insertion, or one look-up and
// removal.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "pixel/q10_matrix.h"

namespace ostrel::bayer {

enum class ColorCorrectionKind : std::int32_t {
  kNone = 0,
  kFloatMatrix = 1,  // float layout; callers build it themselves
  kInt8Matrix = 2,   // integer layout, accepted for 8-bit outputs only
  kInt16Matrix = 3,  // integer layout, accepted for 16-bit outputs only
  kGamma = 4,        // float layout, gamma curve on each channel
  kGammaMatrix = 5,  // float layout, gamma curve then the float matrix
  // Kinds the registry knows but no conversion applies: no record of them
  // is ever made, and their content is not defined.
  kReserved6 = 6,
  kReserved7 = 7,
  kReserved8 = 8,
  kReserved9 = 9,
  kLastKnown = kReserved9,
};

// The tag every layout starts with; handles point at it.
struct ColorCorrectionRecord {
  std::int32_t kind;
};

struct IntMatrixRecord {
  ColorCorrectionRecord header;
  std::int32_t coefficients[9];  // Q10, 1024 = 1.0
};

struct FloatCorrectionRecord {
  ColorCorrectionRecord header;
  std::uint32_t reserved;  // read by no operation
  float matrix[9];         // kinds 1 and 5
  float gamma;             // kinds 4 and 5
  float maximum;           // kinds 4 and 5: full scale of the corrected channels
};

static_assert(sizeof(IntMatrixRecord) == 40, "integer record is 40 bytes");
static_assert(offsetof(IntMatrixRecord, coefficients) == 4, "coefficients follow the kind");
static_assert(sizeof(FloatCorrectionRecord) == 52, "float record is 52 bytes");
static_assert(offsetof(FloatCorrectionRecord, matrix) == 8, "matrix after the reserved word");
static_assert(offsetof(FloatCorrectionRecord, gamma) == 44, "gamma follows the matrix");
static_assert(offsetof(FloatCorrectionRecord, maximum) == 48, "maximum follows gamma");

inline const IntMatrixRecord& AsIntMatrix(const ColorCorrectionRecord& record) noexcept {
  return reinterpret_cast<const IntMatrixRecord&>(record);
}
inline const FloatCorrectionRecord& AsFloatCorrection(const ColorCorrectionRecord& record) noexcept {
  return reinterpret_cast<const FloatCorrectionRecord&>(record);
}

// ---------------------------------------------------------------------------
// Making integer coefficients

// coefficient x 1024 formed in single precision, truncated toward zero. A
// product outside the i32 range, or NaN, gives the most negative i32 (the
// value the processor's own truncating conversion yields), so the result
// is defined for every float.
inline std::int32_t ToQ10(float coefficient) noexcept {
  const float product = coefficient * 1024.0f;
  // 2^31 is exact in float; every float below it in magnitude converts.
  if (!(product >= -2147483648.0f && product < 2147483648.0f)) {
    return std::numeric_limits<std::int32_t>::min();
  }
  return static_cast<std::int32_t>(product);
}

// An integer record of the given kind (2 or 3) from nine floats.
inline IntMatrixRecord MakeIntMatrixRecord(ColorCorrectionKind kind, const float* matrix) noexcept {
  IntMatrixRecord record{};
  record.header.kind = static_cast<std::int32_t>(kind);
  for (int i = 0; i < 9; ++i) record.coefficients[i] = ToQ10(matrix[i]);
  return record;
}

// ---------------------------------------------------------------------------
// Integer matrix step: pixel::Q10Matrix (pixel/q10_matrix.h) over the nine
// coefficients, saturating to the channels of the output.

using pixel::CorrectedRgb;

// ---------------------------------------------------------------------------
// Float kinds (kTop: 255 for 8-bit channels, 65535 for 16-bit channels)

// A float truncated toward zero and clamped to 0..kTop; NaN gives 0.
template <std::uint32_t kTop>
inline std::uint32_t TruncateClamp(double value) noexcept {
  if (!(value >= 0.0)) return 0u;
  if (value >= static_cast<double>(kTop)) return kTop;
  return static_cast<std::uint32_t>(value);
}

// Float matrix: each row in single precision, left to right.
template <std::uint32_t kTop>
inline CorrectedRgb ApplyFloatMatrix(const float* m, std::uint32_t r, std::uint32_t g,
                                     std::uint32_t b) noexcept {
  const float fr = static_cast<float>(r), fg = static_cast<float>(g), fb = static_cast<float>(b);
  const float s0 = m[0] * fr + m[1] * fg + m[2] * fb;
  const float s1 = m[3] * fr + m[4] * fg + m[5] * fb;
  const float s2 = m[6] * fr + m[7] * fg + m[8] * fb;
  return CorrectedRgb{TruncateClamp<kTop>(s0), TruncateClamp<kTop>(s1), TruncateClamp<kTop>(s2)};
}

// Gamma curve on one channel value: trunc(powf(v / maximum, gamma) x
// maximum + 0.5), the product widened to double before 0.5 is added. With
// maximum the full scale of the channel every result is in 0..maximum;
// results outside the channel (odd gamma or maximum) are clamped to it.
template <std::uint32_t kTop>
inline std::uint32_t ApplyGamma(float gamma, float maximum, std::uint32_t v) noexcept {
  const float d = std::pow(static_cast<float>(v) / maximum, gamma) * maximum;
  return TruncateClamp<kTop>(static_cast<double>(d) + 0.5);
}

// Correction of one pixel by any record of the float layout.
template <std::uint32_t kTop>
inline CorrectedRgb ApplyGammaOnly(const FloatCorrectionRecord& record, std::uint32_t r,
                                   std::uint32_t g, std::uint32_t b) noexcept {
  return CorrectedRgb{ApplyGamma<kTop>(record.gamma, record.maximum, r),
                      ApplyGamma<kTop>(record.gamma, record.maximum, g),
                      ApplyGamma<kTop>(record.gamma, record.maximum, b)};
}

template <std::uint32_t kTop>
inline CorrectedRgb ApplyGammaMatrix(const FloatCorrectionRecord& record, std::uint32_t r,
                                     std::uint32_t g, std::uint32_t b) noexcept {
  const CorrectedRgb curved = ApplyGammaOnly<kTop>(record, r, g, b);
  return ApplyFloatMatrix<kTop>(record.matrix, curved.r, curved.g, curved.b);
}

// ---------------------------------------------------------------------------
// Registry

// A new registered record of kind 2 (Int8) or 3 (Int16) from nine readable
// floats; null when no record could be made (out of memory).
ColorCorrectionRecord* CreateColorCorrectionInt8(const float* matrix) noexcept;
ColorCorrectionRecord* CreateColorCorrectionInt16(const float* matrix) noexcept;

// Enters the address into the registry: true when entered, false when it
// was there already or the entry could not be stored.
bool RegisterColorCorrection(ColorCorrectionRecord* record) noexcept;

// 0: removed and freed. -1: null or not registered (nothing touched).
// -2: removed and freed, but its kind is unknown (read as unsigned, above
// kLastKnown: a caller overwrote it); or the registry's lock failed.
std::int32_t DestroyColorCorrectionRecord(ColorCorrectionRecord* record) noexcept;

// True while the address is registered (for tests and diagnostics).
bool IsRegisteredColorCorrection(const ColorCorrectionRecord* record) noexcept;

}  // namespace ostrel::bayer
