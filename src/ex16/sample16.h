// The extended-depth sample model: one 16-bit word per pixel, either byte
// order, significant bits moved up by a shift so that the top significant
// bit lands on bit 15.
//
// Every launcher of the extended family is fixed at build time to one byte
// order and one shift, so the per-pixel read below has no branch at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ostrel::ex16 {

enum class ByteOrder : std::uint32_t { Le = 0, Be = 1 };

// Shifts that have launchers: 16, 15, 14, 13, 12 and 10 significant bits
// when the samples sit in the low bits of their words.
constexpr bool IsAdmissibleShift(std::uint32_t shift) noexcept {
  return shift <= 4u || shift == 6u;
}

// One past the largest admissible shift: the length of a shift table.
inline constexpr std::size_t kShiftTableSize = 7;

namespace detail {

constexpr bool HostIsLittleEndian() noexcept {
  return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
}

// The two bytes at p as the host reads a 16-bit word. memcpy keeps odd
// addresses legal and still compiles to one (vectorisable) load.
inline std::uint16_t LoadHostWord(const std::uint8_t* p) noexcept {
  std::uint16_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

}  // namespace detail

// Stored value V of the word at p, in byte order Order.
template <ByteOrder Order>
inline std::uint16_t LoadStoredWord(const std::uint8_t* p) noexcept {
  const std::uint16_t word = detail::LoadHostWord(p);
  constexpr bool swap = (Order == ByteOrder::Le) != detail::HostIsLittleEndian();
  if constexpr (swap) {
    return __builtin_bswap16(word);
  } else {
    return word;
  }
}

// A pixel source of 16-bit words: Load gives the normalised sample
// v = (V << Shift) & 0xFFFF. Bits above the declared significant bits are
// shifted out; nothing is clamped.
template <ByteOrder Order, unsigned Shift>
struct Raw16Source {
  static_assert(Shift < 16, "a sample shift is below the word width");
  static constexpr ByteOrder kOrder = Order;
  static constexpr unsigned kShift = Shift;

  // Kept in 16 bits throughout, so vectorised loops work on 16-bit lanes.
  static std::uint16_t Load(const std::uint8_t* word) noexcept {
    return static_cast<std::uint16_t>(LoadStoredWord<Order>(word) << Shift);
  }
};

// Output words are always stored little-endian, low byte first.
inline void StoreLe16(std::uint8_t* p, std::uint32_t value) noexcept {
  std::uint16_t word = static_cast<std::uint16_t>(value);
  if constexpr (!detail::HostIsLittleEndian()) word = __builtin_bswap16(word);
  std::memcpy(p, &word, sizeof word);
}

}  // namespace ostrel::ex16
