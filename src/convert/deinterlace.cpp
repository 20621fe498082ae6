// De-interlacing kernels.
#include "convert/deinterlace.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/parallel.h"

namespace ostrel::convert {

void DeinterlaceFields(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                       std::uint32_t height) noexcept {
  const std::uint32_t pairs = height / 2u;
  if (pairs == 0 || width == 0) return;
  const std::size_t rowBytes = width;
  const std::uint8_t* const secondField = source + SecondFieldOffset(width, height);
  platform::ParallelFor(std::uint32_t{0}, pairs, [=](std::uint32_t i) {
    const std::size_t fieldRow = static_cast<std::size_t>(i) * rowBytes;
    std::uint8_t* const evenRow = destination + 2u * fieldRow;
    std::memcpy(evenRow, secondField + fieldRow, rowBytes);
    std::memcpy(evenRow + rowBytes, source + fieldRow, rowBytes);
  }, 2 * rowBytes);
}

bool DeinterlaceFieldsInPlace(std::uint8_t* buffer, std::uint32_t width,
                              std::uint32_t height) noexcept {
  if (height / 2u == 0 || width == 0) return true;
  // Every row of the result comes from another row of the input, and the
  // row pairs run in any order, so the whole frame is read from a copy.
  const std::size_t bytes = SecondFieldOffset(width, height) * 2u;
  std::unique_ptr<std::uint8_t[]> copy(new (std::nothrow) std::uint8_t[bytes]);
  if (!copy) return false;
  std::memcpy(copy.get(), buffer, bytes);
  DeinterlaceFields(buffer, copy.get(), width, height);
  return true;
}

}  // namespace ostrel::convert
