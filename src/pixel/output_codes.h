// Output traits against the output-format table (model/output_formats.h).
// Each family lists its traits keyed by output code, and the list is checked
// at compile time against the table's rows, so the table stays the one place
// that says what a code stores.
//
// A trait states its kBytesPerPixel; it may also state kStoredChannels (the
// samples of one pixel in memory) and kSignificantBits (per channel), and
// then those are checked too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <tuple>
#include <type_traits>
#include <utility>

#include "model/output_formats.h"

namespace ostrel::pixel {

// What a trait says about its pixels; 0 where it says nothing.
struct OutputStorage {
  std::size_t bytesPerPixel;
  std::uint32_t channels;
  std::uint32_t significantBits;
};

namespace detail {

template <class T, class = void>
struct HasStoredChannels : std::false_type {};
template <class T>
struct HasStoredChannels<T, std::void_t<decltype(T::kStoredChannels)>> : std::true_type {};

template <class T, class = void>
struct HasSignificantBits : std::false_type {};
template <class T>
struct HasSignificantBits<T, std::void_t<decltype(T::kSignificantBits)>> : std::true_type {};

}  // namespace detail

template <class Output>
constexpr OutputStorage StorageOf() noexcept {
  OutputStorage storage{Output::kBytesPerPixel, 0, 0};
  if constexpr (detail::HasStoredChannels<Output>::value) {
    storage.channels = Output::kStoredChannels;
  }
  if constexpr (detail::HasSignificantBits<Output>::value) {
    storage.significantBits = Output::kSignificantBits;
  }
  return storage;
}

// True when the storage fits the row of `code`.
constexpr bool StoresOutputCode(std::uint32_t code, const OutputStorage& storage) noexcept {
  if (!model::IsOutputFormatCode(code)) return false;
  const model::OutputFormatInfo& row = model::OutputFormatTraits(code);
  return row.bytesPerPixel == storage.bytesPerPixel &&
         (storage.channels == 0 || row.channels == storage.channels) &&
         (storage.significantBits == 0 || row.significantBits == storage.significantBits);
}

// For a trait that serves several codes.
template <class Output>
constexpr bool StoresOutputCodes(std::initializer_list<std::uint32_t> codes) noexcept {
  for (const std::uint32_t code : codes) {
    if (!StoresOutputCode(code, StorageOf<Output>())) return false;
  }
  return true;
}

// A family's traits keyed by output code: element `code` of the tuple writes
// that code; void where the family writes none.
template <class Outputs, std::uint32_t kCode>
using OutputOfCode = std::tuple_element_t<kCode, Outputs>;

namespace detail {

template <class Output>
constexpr bool ElementStoresCode(std::uint32_t code) noexcept {
  if constexpr (std::is_void_v<Output>) {
    return true;
  } else {
    return StoresOutputCode(code, StorageOf<Output>());
  }
}

template <class Outputs, std::size_t... kCode>
constexpr bool EveryElementStoresItsCode(std::index_sequence<kCode...>) noexcept {
  return (ElementStoresCode<std::tuple_element_t<kCode, Outputs>>(
              static_cast<std::uint32_t>(kCode)) &&
          ...);
}

}  // namespace detail

// True when every trait of a code-keyed list stores its own code.
template <class Outputs>
constexpr bool EveryOutputStoresItsCode() noexcept {
  static_assert(std::tuple_size_v<Outputs> <= model::kOutputFormatCount, "one element a code");
  return detail::EveryElementStoresItsCode<Outputs>(
      std::make_index_sequence<std::tuple_size_v<Outputs>>{});
}

}  // namespace ostrel::pixel
