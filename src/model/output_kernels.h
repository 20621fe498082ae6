// Kernels by OutputFormat code: the table type every source family's
// kernels are generated into, and sets of output codes.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "model/output_formats.h"
#include "ostrel/types.h"

namespace ostrel::model {

// A set of OutputFormat codes.
class OutputCodeSet {
 public:
  constexpr OutputCodeSet() noexcept = default;
  constexpr OutputCodeSet(std::initializer_list<std::uint32_t> codes) noexcept {
    for (std::uint32_t code : codes) bits_ |= Bit(code);
  }
  // The codes first..last.
  static constexpr OutputCodeSet Range(std::uint32_t first, std::uint32_t last) noexcept {
    OutputCodeSet set;
    for (std::uint32_t code = first; code <= last; ++code) set.bits_ |= Bit(code);
    return set;
  }

  constexpr bool Has(std::uint32_t code) const noexcept {
    return IsOutputFormatCode(code) && (bits_ & Bit(code)) != 0;
  }
  constexpr OutputCodeSet operator|(OutputCodeSet other) const noexcept {
    return FromBits(bits_ | other.bits_);
  }
  constexpr OutputCodeSet operator-(OutputCodeSet other) const noexcept {
    return FromBits(bits_ & ~other.bits_);
  }
  constexpr bool operator==(OutputCodeSet other) const noexcept { return bits_ == other.bits_; }

 private:
  static_assert(kOutputFormatCount <= 32, "one bit per code");
  static constexpr std::uint32_t Bit(std::uint32_t code) noexcept {
    return IsOutputFormatCode(code) ? std::uint32_t{1} << code : 0u;
  }
  static constexpr OutputCodeSet FromBits(std::uint32_t bits) noexcept {
    OutputCodeSet set;
    set.bits_ = bits;
    return set;
  }
  std::uint32_t bits_ = 0;
};

// One source family's kernels by OutputFormat code; null where it has none.
template <class Kernel>
struct OutputKernelTable {
  Kernel kernels[kOutputFormatCount];

  constexpr Kernel Find(std::uint32_t code) const noexcept {
    return IsOutputFormatCode(code) ? kernels[code] : nullptr;
  }
};

// A list of output codes, as a type: the sets a source family serves.
template <std::uint32_t... kCodes>
struct OutputCodes {};

using ByteOutputs = OutputCodes<MONO8, BGR24, BGRA32, RGB24, RGBA32, MONO8_REC709>;
using Mono16Outputs = OutputCodes<MONO16, MONO16_REC709>;

// The mono and the colour word outputs of one depth.
template <unsigned kDepth>
struct WordOutputsOf;
template <>
struct WordOutputsOf<10> {
  using Mono = OutputCodes<MONO10_REC601, MONO10_REC709>;
  using Colour = OutputCodes<BGR10, BGRA10, RGB10, RGBA10>;
};
template <>
struct WordOutputsOf<12> {
  using Mono = OutputCodes<MONO12_REC601, MONO12_REC709>;
  using Colour = OutputCodes<BGR12, BGRA12, RGB12, RGBA12>;
};
template <>
struct WordOutputsOf<14> {
  using Mono = OutputCodes<MONO14_REC601, MONO14_REC709>;
  using Colour = OutputCodes<BGR14, BGRA14, RGB14, RGBA14>;
};
template <>
struct WordOutputsOf<16> {
  using Mono = Mono16Outputs;
  using Colour = OutputCodes<BGR48, BGRA16, RGB48, RGBA16>;
};
template <unsigned kDepth>
using MonoWordOutputs = typename WordOutputsOf<kDepth>::Mono;
template <unsigned kDepth>
using ColourWordOutputs = typename WordOutputsOf<kDepth>::Colour;

namespace detail {
template <class Family, std::uint32_t... kCodes>
constexpr void AddKernels(OutputKernelTable<typename Family::Kernel>& table,
                          OutputCodes<kCodes...>) noexcept {
  ((table.kernels[kCodes] = &Family::template Run<kCodes>), ...);
}
}  // namespace detail

// A source family's table: Family::Run<code> for each code of the sets,
// null for the others. Family names its kernel type as Kernel.
template <class Family, class... Sets>
constexpr OutputKernelTable<typename Family::Kernel> MakeOutputKernelTable(Sets... sets) noexcept {
  OutputKernelTable<typename Family::Kernel> table{};
  (detail::AddKernels<Family>(table, sets), ...);
  return table;
}

}  // namespace ostrel::model
