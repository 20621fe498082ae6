// Kernels by OutputFormat code: the table type every source family's
// kernels are generated into, and sets of output codes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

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

// The mono and the colour word outputs of one depth (10, 12, 14 or 16).
namespace detail {
constexpr std::size_t DepthIndex(unsigned depth) noexcept { return (depth - 10u) / 2u; }
inline constexpr std::uint32_t kMonoRec601Words[] = {MONO10_REC601, MONO12_REC601, MONO14_REC601,
                                                     MONO16};
inline constexpr std::uint32_t kMonoRec709Words[] = {MONO10_REC709, MONO12_REC709, MONO14_REC709,
                                                     MONO16_REC709};
inline constexpr std::uint32_t kBgrWords[] = {BGR10, BGR12, BGR14, BGR48};
inline constexpr std::uint32_t kBgraWords[] = {BGRA10, BGRA12, BGRA14, BGRA16};
inline constexpr std::uint32_t kRgbWords[] = {RGB10, RGB12, RGB14, RGB48};
inline constexpr std::uint32_t kRgbaWords[] = {RGBA10, RGBA12, RGBA14, RGBA16};
}  // namespace detail
template <unsigned kDepth>
using MonoWordOutputs = OutputCodes<detail::kMonoRec601Words[detail::DepthIndex(kDepth)],
                                    detail::kMonoRec709Words[detail::DepthIndex(kDepth)]>;
template <unsigned kDepth>
using ColourWordOutputs = OutputCodes<detail::kBgrWords[detail::DepthIndex(kDepth)],
                                      detail::kBgraWords[detail::DepthIndex(kDepth)],
                                      detail::kRgbWords[detail::DepthIndex(kDepth)],
                                      detail::kRgbaWords[detail::DepthIndex(kDepth)]>;
static_assert(std::is_same_v<ColourWordOutputs<12>, OutputCodes<BGR12, BGRA12, RGB12, RGBA12>> &&
                  std::is_same_v<MonoWordOutputs<16>, Mono16Outputs>,
              "word outputs by depth");

// Several lists as one.
template <class... Lists>
struct JoinOutputCodesOf;
template <>
struct JoinOutputCodesOf<> {
  using Type = OutputCodes<>;
};
template <std::uint32_t... kCodes>
struct JoinOutputCodesOf<OutputCodes<kCodes...>> {
  using Type = OutputCodes<kCodes...>;
};
template <std::uint32_t... kA, std::uint32_t... kB, class... Rest>
struct JoinOutputCodesOf<OutputCodes<kA...>, OutputCodes<kB...>, Rest...> {
  using Type = typename JoinOutputCodesOf<OutputCodes<kA..., kB...>, Rest...>::Type;
};
template <class... Lists>
using JoinOutputCodes = typename JoinOutputCodesOf<Lists...>::Type;

// The set of a list's codes.
template <std::uint32_t... kCodes>
constexpr OutputCodeSet ToCodeSet(OutputCodes<kCodes...>) noexcept {
  return OutputCodeSet{kCodes...};
}

namespace detail {
template <class Family, std::uint32_t... kCodes>
constexpr void AddKernels(OutputKernelTable<typename Family::Kernel>& table,
                          OutputCodes<kCodes...>) noexcept {
  ((table.kernels[kCodes] = &Family::template Run<kCodes>), ...);
}
}  // namespace detail

// A source family's table: Family::Run<code> for each code of the list,
// null for the others. Family names its kernel type as Kernel.
template <class Family, std::uint32_t... kCodes>
constexpr OutputKernelTable<typename Family::Kernel> MakeOutputKernelTable(
    OutputCodes<kCodes...> codes) noexcept {
  OutputKernelTable<typename Family::Kernel> table{};
  detail::AddKernels<Family>(table, codes);
  return table;
}

}  // namespace ostrel::model
