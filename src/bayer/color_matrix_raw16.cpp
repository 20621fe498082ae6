// Colour-matrix kernels of 16-bit Bayer sources in either byte order:
// samples moved to 16-bit scale, corrected values saturated to 0..65535,
// then written by the engine's output of each code.
#include "bayer/color_matrix.h"
#include "bayer/demosaic2x2_table.h"

namespace ostrel::bayer {
namespace {

template <bool kBigEndian>
struct ColorMatrixRaw16Family {
  using Kernel = ColorMatrixRaw16Kernel;
  template <std::uint32_t kCode>
  static void Run(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                  std::uint32_t height, std::uint32_t pattern, std::uint32_t shift,
                  const ColorCorrectionRecord* record) noexcept {
    using Source = Raw16ScaledSource<kBigEndian>;
    ColorMatrix2x2<Source, Channels16, typename Demosaic2x2OutputOf<kCode>::Type>(
        destination, source, width, height, pattern, record, Source{shift});
  }
};

}  // namespace

constexpr ColorMatrixRaw16Table kColorMatrixRaw16Le =
    model::MakeOutputKernelTable<ColorMatrixRaw16Family<false>>(ColorMatrixRaw16Codes{});
constexpr ColorMatrixRaw16Table kColorMatrixRaw16Be =
    model::MakeOutputKernelTable<ColorMatrixRaw16Family<true>>(ColorMatrixRaw16Codes{});

}  // namespace ostrel::bayer
