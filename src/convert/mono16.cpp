// Y16 instantiations of the per-pixel frame: the little-endian converters
// and the bare-buffer kernels with byte order, shift and rounding.
#include "convert/grey_outputs_by_code.h"
#include "convert/mono8_16.h"
#include "convert/mono_words.h"

namespace ostrel::convert {

namespace {

// The 8-bit outputs read the high byte, the word outputs the whole sample.
struct Y16LeFamily {
  using Kernel = MonoConverter;
  template <std::uint32_t kCode>
  static void Run(std::uint8_t* destination, const std::uint8_t* source,
                  std::size_t pixelCount) noexcept {
    if constexpr (model::BytesPerSample(kCode) == 1) {
      RunPerPixel<Y16LeHighByteSource, GreyOutput<kCode>>(destination, source, pixelCount);
    } else {
      RunPerPixel<MonoWordLeSource<16, false>, GreyOutput<kCode>>(destination, source, pixelCount);
    }
  }
};

}  // namespace

constexpr MonoConverterTable kMonoY16Le =
    model::MakeOutputKernelTable<Y16LeFamily>(MonoY16LeCodes{});

namespace {

// Shift and masks are worked out once; the byte order picks the body.
template <bool kSplitRounding, class Output>
bool ConvertY16Rounded(std::uint8_t* destination, const std::uint8_t* source,
                       std::size_t pixelCount, std::uint32_t byteOrder, std::uint32_t alignment,
                       std::uint32_t significantBits) noexcept {
  // Only the value 1 selects the `true` source; 0 and every other value take the `false` one
  // without an error.
  if (byteOrder == 1) {
    using Source = Y16RoundingSource<true, kSplitRounding>;
    // ForLayout is evaluated once as an argument, before the run, and its result serves all pixels
    // of the call.
    RunPerPixel<Source, Output>(destination, source, pixelCount,
                                Source::ForLayout(alignment, significantBits));
  } else {
    using Source = Y16RoundingSource<false, kSplitRounding>;
    RunPerPixel<Source, Output>(destination, source, pixelCount,
                                Source::ForLayout(alignment, significantBits));
  }
  // No path returns false, so the result carries no information about the layout arguments.
  return true;
}

}  // namespace

// Rounding is part of the source type: this kernel fixes kSplitRounding to true, and a caller
// cannot change it at run time.
bool ConvertY16ToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                              std::size_t pixelCount, std::uint32_t byteOrder,
                              std::uint32_t alignment, std::uint32_t significantBits) noexcept {
  return ConvertY16Rounded<true, Bgr24Out>(destination, source, pixelCount, byteOrder, alignment,
                                           significantBits);
}

// Takes the same arguments as the BGR kernel but instantiates the source with kSplitRounding
// false, so the two do not share a pixel body.
bool ConvertY16ToMono8_Direct(std::uint8_t* destination, const std::uint8_t* source,
                              std::size_t pixelCount, std::uint32_t byteOrder,
                              std::uint32_t alignment, std::uint32_t significantBits) noexcept {
  return ConvertY16Rounded<false, Mono8Out>(destination, source, pixelCount, byteOrder, alignment,
                                            significantBits);
}

}  // namespace ostrel::convert
