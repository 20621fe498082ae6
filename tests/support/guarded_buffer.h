// A destination buffer with guard bytes on both sides, pre-filled with a
// sentinel, so a byte never written and a byte written out of bounds both show.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace ostrel::test {

class GuardedBuffer {
 public:
  static constexpr std::size_t kGuard = 64;

  explicit GuardedBuffer(std::size_t size, std::uint8_t sentinel = 0xA5,
                         std::uint8_t guard = 0x5A)
      : size_(CheckedSize(size)), guard_(guard), bytes_(size_ + 2 * kGuard, guard) {
    std::fill_n(bytes_.begin() + kGuard, size_, sentinel);
  }

  std::uint8_t* data() { return bytes_.data() + kGuard; }
  const std::uint8_t* data() const { return bytes_.data() + kGuard; }
  std::size_t size() const { return size_; }
  std::uint8_t operator[](std::size_t i) const { return data()[i]; }

  // True when no byte outside [data(), data() + size()) changed.
  bool GuardsIntact() const {
    for (std::size_t i = 0; i < kGuard; ++i) {
      if (bytes_[i] != guard_ || bytes_[kGuard + size_ + i] != guard_) return false;
    }
    return true;
  }

  std::vector<std::uint8_t> Contents() const { return {data(), data() + size_}; }

 private:
  // A size whose guards would not fit is a test bug; saying so up front also
  // lets the optimiser see the fill is bounded.
  static std::size_t CheckedSize(std::size_t size) {
    if (size > std::vector<std::uint8_t>().max_size() - 2 * kGuard) throw std::length_error("GuardedBuffer");
    return size;
  }

  std::size_t size_;
  std::uint8_t guard_;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace ostrel::test
