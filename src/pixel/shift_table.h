// Dispatch by sample shift: a constexpr table of kernels, one slot per
// shift below kShiftTableSize, generated from the family's member template.
// Slots of inadmissible shifts hold null, and such members are never
// instantiated.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "pixel/raw16_source.h"

namespace ostrel::pixel {

// A Family provides `using Launcher = ...` and
// `template <unsigned Shift> static constexpr Launcher At()`, the kernel of
// an admissible shift.
template <class Family, unsigned Shift>
constexpr typename Family::Launcher ShiftSlot() {
  if constexpr (IsAdmissibleShift(Shift)) {
    return Family::template At<Shift>();
  } else {
    return nullptr;
  }
}

template <class Family, std::size_t... Shift>
constexpr std::array<typename Family::Launcher, sizeof...(Shift)> MakeShiftTable(
    std::index_sequence<Shift...>) {
  return {{ShiftSlot<Family, static_cast<unsigned>(Shift)>()...}};
}

template <class Family>
inline constexpr auto kShiftTable =
    MakeShiftTable<Family>(std::make_index_sequence<kShiftTableSize>{});

// Calls the family's launcher for shift, or refuses (false, nothing
// written) when the shift has none.
template <class Family, class... Args>
inline bool DispatchByShift(std::uint32_t shift, Args... args) {
  constexpr const auto& table = kShiftTable<Family>;
  if (shift >= table.size() || table[shift] == nullptr) return false;
  return table[shift](args...);
}

}  // namespace ostrel::pixel
