// Flip kernels: one reversal template over the unit type.
#include "convert/flip.h"

#include <memory>
#include <new>

namespace ostrel::convert {

template <class Unit>
void ReverseUnits(std::uint8_t* first, std::size_t count) noexcept {
  constexpr std::size_t kUnit = Unit::kBytes;
  // Blocks of units from both ends go through two small buffers, so the
  // inner loops are fixed-length and free of aliasing; the middle that is
  // left is finished unit by unit.
  constexpr std::size_t kBlock = 32;
  std::size_t low = 0;
  std::size_t high = count;
  while (high - low >= 2 * kBlock) {
    std::uint8_t front[kBlock * kUnit];
    std::uint8_t back[kBlock * kUnit];
    std::uint8_t* const frontAt = first + low * kUnit;
    std::uint8_t* const backAt = first + (high - kBlock) * kUnit;
    std::memcpy(front, frontAt, sizeof front);
    std::memcpy(back, backAt, sizeof back);
    for (std::size_t j = 0; j < kBlock; ++j) {
      Unit::Move(frontAt + j * kUnit, back + (kBlock - 1 - j) * kUnit);
    }
    for (std::size_t j = 0; j < kBlock; ++j) {
      Unit::Move(backAt + j * kUnit, front + (kBlock - 1 - j) * kUnit);
    }
    low += kBlock;
    high -= kBlock;
  }
  while (high - low >= 2) {
    --high;
    std::uint8_t held[kUnit];
    std::memcpy(held, first + low * kUnit, kUnit);
    Unit::Move(first + low * kUnit, first + high * kUnit);
    Unit::Move(first + high * kUnit, held);
    ++low;
  }
  if constexpr (Unit::kPermutes) {
    if (high - low == 1) {
      std::uint8_t held[kUnit];
      std::memcpy(held, first + low * kUnit, kUnit);
      Unit::Move(first + low * kUnit, held);
    }
  }
}

namespace {

// Units per row: pixels, or 4-pixel groups.
template <class Unit>
constexpr std::size_t UnitsPerRow(std::uint32_t width) noexcept {
  if constexpr (Unit::kPermutes) {
    return width / Unit::kPixels;
  } else {
    return width;
  }
}

}  // namespace

template <class Unit>
void MirrorRows(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height) noexcept {
  const std::size_t units = UnitsPerRow<Unit>(width);
  const std::size_t rowBytes = units * Unit::kBytes;
  for (std::uint32_t row = 0; row < height; ++row) {
    ReverseUnits<Unit>(buffer + static_cast<std::size_t>(row) * rowBytes, units);
  }
}

template <class Unit>
void ReversePixels(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height) noexcept {
  ReverseUnits<Unit>(buffer, UnitsPerRow<Unit>(width) * static_cast<std::size_t>(height));
}

template void MirrorRows<OpaqueUnit<1>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
template void MirrorRows<OpaqueUnit<2>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
template void MirrorRows<OpaqueUnit<3>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
template void MirrorRows<OpaqueUnit<6>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
template void ReversePixels<OpaqueUnit<1>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
template void ReversePixels<OpaqueUnit<2>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
template void ReversePixels<OpaqueUnit<3>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
template void ReversePixels<OpaqueUnit<6>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;

void MirrorRowsYuv411(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height) noexcept {
  MirrorRows<Yuv411Group>(buffer, width, height);
}

void ReversePixelsYuv411(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height) noexcept {
  ReversePixels<Yuv411Group>(buffer, width, height);
}

bool FlipRowsVertical(std::uint8_t* buffer, std::size_t rowBytes, std::uint32_t height) noexcept {
  if (height < 2 || rowBytes == 0) return true;
  std::unique_ptr<std::uint8_t[]> held(new (std::nothrow) std::uint8_t[rowBytes]);
  if (!held) return false;
  for (std::uint32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* const upper = buffer + static_cast<std::size_t>(top) * rowBytes;
    std::uint8_t* const lower = buffer + static_cast<std::size_t>(bottom) * rowBytes;
    std::memcpy(held.get(), upper, rowBytes);
    std::memcpy(upper, lower, rowBytes);
    std::memcpy(lower, held.get(), rowBytes);
  }
  return true;
}

}  // namespace ostrel::convert
