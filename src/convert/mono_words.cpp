// The mono word converters on the per-pixel frame, one table per source.
#include "convert/mono_words.h"

#include <cstring>

#include "convert/grey_outputs_by_code.h"

namespace ostrel::convert {

namespace {

// One depth's converters by output code.
template <unsigned kDepth>
struct MonoWordFamily {
  using Kernel = MonoWordConverter;
  template <std::uint32_t kCode>
  static void Run(std::uint8_t* destination, const std::uint8_t* source,
                  std::size_t pixelCount) noexcept {
    using Source = MonoWordLeSource<kDepth, model::BytesPerSample(kCode) == 1>;
    // The output code picks the reduction at compile time: one-byte samples get the shifted grey,
    // others the word. At depth 12, 0x0ABC becomes 0xAB or stays 0x0ABC.
    RunPerPixel<Source, GreyOutput<kCode>>(destination, source, pixelCount);
  }
};

// Kept apart from MonoWordFamily because its kernels hand back the bool from ConvertPerPixel, so
// the function type differs.
struct Y16BeFamily {
  using Kernel = CheckedMonoConverter;
  template <std::uint32_t kCode>
  static bool Run(std::uint8_t* destination, const std::uint8_t* source,
                  std::size_t pixelCount) noexcept {
    return ConvertPerPixel<Y16BeColourSource, GreyOutput<kCode>>(destination, source, pixelCount);
  }
};

}  // namespace

// A constexpr variable has internal linkage by default; the extern declaration in the header, seen
// first, lets other files link to these tables.
constexpr MonoConverterTable kMonoY10Le =
    model::MakeOutputKernelTable<MonoWordFamily<10>>(MonoWordLeCodes<10>{});
constexpr MonoConverterTable kMonoY12Le =
    model::MakeOutputKernelTable<MonoWordFamily<12>>(MonoWordLeCodes<12>{});
constexpr MonoConverterTable kMonoY14Le =
    model::MakeOutputKernelTable<MonoWordFamily<14>>(MonoWordLeCodes<14>{});
constexpr model::OutputKernelTable<CheckedMonoConverter> kMonoY16Be =
    model::MakeOutputKernelTable<Y16BeFamily>(MonoY16BeCodes{});

std::uint8_t* CopyPixels16(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t* destination) noexcept {
  // Must precede the cast below, where a negative difference would become a huge size.
  if (end <= begin) return destination;
  // Clearing bit 0 drops a trailing half word: 7 bytes become 6, and the result advances by 6.
  const std::size_t bytes = static_cast<std::size_t>(end - begin) & ~static_cast<std::size_t>(1);
  std::memmove(destination, begin, bytes);
  return destination + bytes;
}

}  // namespace ostrel::convert
