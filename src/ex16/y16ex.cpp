// Y16Ex launchers: a grey 16-bit source to the nine mono and colour outputs.
// The 8-bit outputs take the high byte of each normalised sample, the 16-bit
// outputs the whole of it; luma weights never enter, since every channel
// carries the same grey.
#include "ex16/y16ex.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "ex16/outputs.h"
#include "pixel/raw16_source.h"
#include "pixel/shift_table.h"
#include "platform/parallel.h"

namespace ostrel::ex16 {

namespace {

// Pixels per index of the parallel loop, so the inner loop runs on locals.
constexpr std::size_t kPixelsPerBlock = 8192;

template <class Out, ByteOrder Order, unsigned Shift>
bool ConvertY16To(std::uint8_t* destination, const std::uint8_t* source,
                  std::uint32_t pixelCount) noexcept {
  using Source = pixel::Raw16Source<Order, Shift>;
  constexpr std::size_t P = Out::kBytesPerPixel;
  const std::size_t count = pixelCount;
  const std::size_t blocks = (count + kPixelsPerBlock - 1) / kPixelsPerBlock;
  platform::ParallelFor(std::int64_t{0}, static_cast<std::int64_t>(blocks),
                        [&](std::int64_t block) noexcept {
    const std::size_t first = static_cast<std::size_t>(block) * kPixelsPerBlock;
    const std::size_t last = std::min(count, first + kPixelsPerBlock);
    std::uint8_t* const out = destination;
    const std::uint8_t* const in = source;
    for (std::size_t i = first; i < last; ++i) {
      PutGrey<Out>(out + i * P, Out::Reduce(Source::Load(in + 2 * i)));
    }
  }, kPixelsPerBlock * P);
  return true;
}

template <class Out, ByteOrder Order>
struct Y16Members {
  using Launcher = Y16Launcher;
  template <unsigned Shift>
  static constexpr Launcher At() {
    return &ConvertY16To<Out, Order, Shift>;
  }
};

}  // namespace

template <class Output>
bool DispatchConvertY16To(std::uint8_t* destination, const std::uint8_t* source,
                          std::uint32_t pixelCount, std::uint32_t byteOrder,
                          std::uint32_t shift) {
  switch (byteOrder) {
    case 0:
      return pixel::DispatchByShift<Y16Members<Output, ByteOrder::Le>>(shift, destination, source,
                                                                 pixelCount);
    case 1:
      return pixel::DispatchByShift<Y16Members<Output, ByteOrder::Be>>(shift, destination, source,
                                                                 pixelCount);
    default:
      return false;
  }
}

// Each instantiation brings in the twelve launchers of its output.
#define OSTREL_EX16_INSTANTIATE_Y16(Output)                                       \
  template bool DispatchConvertY16To<Output>(std::uint8_t*, const std::uint8_t*, \
                                             std::uint32_t, std::uint32_t, std::uint32_t)

OSTREL_EX16_INSTANTIATE_Y16(Mono8);
OSTREL_EX16_INSTANTIATE_Y16(Mono8Rec709);
OSTREL_EX16_INSTANTIATE_Y16(Bgr24);
OSTREL_EX16_INSTANTIATE_Y16(Rgb24);
OSTREL_EX16_INSTANTIATE_Y16(Bgra32);
OSTREL_EX16_INSTANTIATE_Y16(Rgba32);
OSTREL_EX16_INSTANTIATE_Y16(Mono16);
OSTREL_EX16_INSTANTIATE_Y16(Mono16Rec709);
OSTREL_EX16_INSTANTIATE_Y16(Bgr48);

#undef OSTREL_EX16_INSTANTIATE_Y16

}  // namespace ostrel::ex16
