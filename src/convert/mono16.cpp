// Y16 instantiations of the per-pixel frame: the little-endian high-byte
// converters and the bare-buffer kernels with byte order, shift and rounding.
#include "pixel/byte_outputs.h"
#include "convert/mono8_16.h"

namespace ostrel::convert {

#define OSTREL_DEFINE_Y16_LE(Name, Output)                                     \
  void Name(std::uint8_t* destination, const std::uint8_t* source,             \
            std::size_t pixelCount) noexcept {                                 \
    RunPerPixel<Y16LeHighByteSource, Output>(destination, source, pixelCount); \
  }

OSTREL_DEFINE_Y16_LE(ConvertY16ToMono8_Le, Mono8Out)
OSTREL_DEFINE_Y16_LE(ConvertY16ToMono8Rec709_Le, Mono8Rec709Out)
OSTREL_DEFINE_Y16_LE(ConvertY16ToBgr24_Le, Bgr24Out)
OSTREL_DEFINE_Y16_LE(ConvertY16ToRgb24_Le, Rgb24Out)
OSTREL_DEFINE_Y16_LE(ConvertY16ToBgra32_Le, Bgra32Out)
OSTREL_DEFINE_Y16_LE(ConvertY16ToRgba32_Le, Rgba32Out)

#undef OSTREL_DEFINE_Y16_LE

namespace {

// Shift and masks are worked out once; the byte order picks the body.
template <bool kSplitRounding, class Output>
bool ConvertY16Rounded(std::uint8_t* destination, const std::uint8_t* source,
                       std::size_t pixelCount, std::uint32_t byteOrder, std::uint32_t alignment,
                       std::uint32_t significantBits) noexcept {
  if (byteOrder == 1) {
    using Source = Y16RoundingSource<true, kSplitRounding>;
    RunPerPixel<Source, Output>(destination, source, pixelCount,
                                Source::ForLayout(alignment, significantBits));
  } else {
    using Source = Y16RoundingSource<false, kSplitRounding>;
    RunPerPixel<Source, Output>(destination, source, pixelCount,
                                Source::ForLayout(alignment, significantBits));
  }
  return true;
}

}  // namespace

bool ConvertY16ToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                              std::size_t pixelCount, std::uint32_t byteOrder,
                              std::uint32_t alignment, std::uint32_t significantBits) noexcept {
  return ConvertY16Rounded<true, Bgr24Out>(destination, source, pixelCount, byteOrder, alignment,
                                           significantBits);
}

bool ConvertY16ToMono8_Direct(std::uint8_t* destination, const std::uint8_t* source,
                              std::size_t pixelCount, std::uint32_t byteOrder,
                              std::uint32_t alignment, std::uint32_t significantBits) noexcept {
  return ConvertY16Rounded<false, Mono8Out>(destination, source, pixelCount, byteOrder, alignment,
                                            significantBits);
}

}  // namespace ostrel::convert
