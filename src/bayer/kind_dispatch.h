// Kind dispatch of the record-applying 2x2 kernels: the six dispatchers the
// _CC bare-buffer exports call, and the switch they share.
//
// A null record runs the family's _NoCorrection kernel; otherwise the
// record's kind picks the kernel. Float matrix, gamma and gamma-then-matrix
// records serve every family; the integer matrix serves only the family of
// its channel width (Int8 the 8-bit outputs, Int16 the word outputs). A
// refused record leaves the destination untouched. The reserved kinds 8
// and 9 define no correction, so they are refused like any kind the library
// does not know rather than accepted with nothing written.
#pragma once

#include <cstdint>

#include "bayer/color_correction.h"

namespace ostrel::bayer {

// What a dispatcher answers; its i32 result is the enumerator's value.
enum class KindDispatchResult : std::int32_t {
  kDone = 0,
  kKindUnknown = -3,     // no kind the library knows (reserved 8 and 9 included)
  kKindUnsuitable = -4,  // a known kind this family does not apply
};

constexpr std::int32_t ToInt(KindDispatchResult result) noexcept {
  return static_cast<std::int32_t>(result);
}

// True for the results that refuse the record.
constexpr bool RefusesRecord(std::int32_t result) noexcept {
  switch (static_cast<KindDispatchResult>(result)) {
    case KindDispatchResult::kKindUnknown:
    case KindDispatchResult::kKindUnsuitable: return true;
    case KindDispatchResult::kDone: break;
  }
  return false;
}

// One family's kernels by kind, and the integer kind it applies.
template <class Kernel>
struct KindTable {
  Kernel none;
  Kernel floatMatrix;
  Kernel intMatrix;
  Kernel gamma;
  Kernel gammaMatrix;
  ColorCorrectionKind intKind;  // kInt8Matrix for 8-bit outputs, kInt16Matrix for words
};

// The kernel a record selects from a family's table; null with *refusal set
// when the family refuses the record.
template <class Kernel>
Kernel SelectByKind(const KindTable<Kernel>& table, const ColorCorrectionRecord* record,
                    KindDispatchResult* refusal) noexcept {
  *refusal = KindDispatchResult::kDone;
  if (record == nullptr) return table.none;
  const auto kind = static_cast<ColorCorrectionKind>(record->kind);
  switch (kind) {
    case ColorCorrectionKind::kFloatMatrix: return table.floatMatrix;
    case ColorCorrectionKind::kInt8Matrix:
    case ColorCorrectionKind::kInt16Matrix:
      if (kind == table.intKind) return table.intMatrix;
      break;
    case ColorCorrectionKind::kGamma: return table.gamma;
    case ColorCorrectionKind::kGammaMatrix: return table.gammaMatrix;
    case ColorCorrectionKind::kReserved6:
    case ColorCorrectionKind::kReserved7: break;  // known kinds no conversion applies
    case ColorCorrectionKind::kNone:
    case ColorCorrectionKind::kReserved8:
    case ColorCorrectionKind::kReserved9:
    default: *refusal = KindDispatchResult::kKindUnknown; return nullptr;
  }
  *refusal = KindDispatchResult::kKindUnsuitable;
  return nullptr;
}

// run(kernel) calls the chosen kernel with the dispatcher's arguments.
template <class Kernel, class Run>
KindDispatchResult DispatchByKind(const KindTable<Kernel>& table,
                                  const ColorCorrectionRecord* record, const Run& run) noexcept {
  KindDispatchResult refusal;
  const Kernel kernel = SelectByKind(table, record, &refusal);
  if (kernel != nullptr) run(kernel);
  return refusal;
}

// The six dispatchers: 0, -3 or -4 (KindDispatchResult).
std::int32_t DispatchDemosaic2x2Raw8ToMono8_ColorCorrection(
    std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
    std::uint32_t height, std::uint32_t pattern, const ColorCorrectionRecord* record) noexcept;
std::int32_t DispatchDemosaic2x2Raw8ToBgr24_ColorCorrection(
    std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
    std::uint32_t height, std::uint32_t pattern, const ColorCorrectionRecord* record) noexcept;
std::int32_t DispatchDemosaic2x2Raw12ToBgr24_ColorCorrection(
    std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
    std::uint32_t height, std::uint32_t pattern, const ColorCorrectionRecord* record) noexcept;
std::int32_t DispatchDemosaic2x2Raw12ToBgr48_ColorCorrection(
    std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
    std::uint32_t height, std::uint32_t pattern, const ColorCorrectionRecord* record) noexcept;
std::int32_t DispatchDemosaic2x2Raw16ToMono16_Be_ColorCorrection(
    std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
    std::uint32_t height, std::uint32_t pattern, std::uint32_t shift,
    const ColorCorrectionRecord* record) noexcept;
std::int32_t DispatchDemosaic2x2Raw16ToBgr48_Be_ColorCorrection(
    std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
    std::uint32_t height, std::uint32_t pattern, std::uint32_t shift,
    const ColorCorrectionRecord* record) noexcept;

}  // namespace ostrel::bayer
