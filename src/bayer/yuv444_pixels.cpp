/*
 * Turns an 8-bit Bayer mosaic into Y, Cb and Cr through the 2x2 engine, either a whole image per
 * call or one row at a time into three separate planes. YcbcrPlaneRows picks its row function
 * once, at construction, from the pattern code and the CPU. Each Row call then finds the red and
 * blue lines of its cell and passes them to that function, which writes through PlanarYcbcrOut.
 */
#include "bayer/yuv444_pixels.h"

#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD
#include <immintrin.h>
#endif

namespace ostrel::bayer {
namespace {

// Stage 1 into three planes planeBytes apart, as output traits of the 2x2
// engine (one byte per pixel in the Y plane; Cb and Cr at fixed offsets).
struct PlanarYcbcrOut {
  static constexpr std::size_t kBytesPerPixel = 1;
  static constexpr bool kWritesPairs = false;
  // Distance from a pixel's Y to its Cb and from its Cb to its Cr; if it were below the row width,
  // the planes would overwrite each other.
  std::size_t planeBytes;

  template <int kScaleBits>
  void Write(std::uint8_t* pixel, Rgb v) const noexcept {
    const FullRangeYCbCr c = CellYCbCr<kScaleBits>(v);
    pixel[0] = c.y;
    pixel[planeBytes] = c.cb;
    pixel[2 * planeBytes] = c.cr;
  }
#if OSTREL_HAVE_X86_SIMD
  static constexpr bool kHasVector16 = true;
  OSTREL_TARGET_SSSE3 void WriteVector16(std::uint8_t* pixel, __m128i b, __m128i g,
                                         __m128i r) const noexcept {
    __m128i channel[3];
    FullRangeYcbcrOut::Channels16(b, g, r, channel);
    // Channel c goes c * planeBytes further on, so the array must hold Y, Cb, Cr in that order to
    // match Write.
    for (std::size_t c = 0; c < 3; ++c) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + c * planeBytes), channel[c]);
    }
  }
  static constexpr bool kHasVector32 = true;
  OSTREL_TARGET_AVX2 void WriteVector32(std::uint8_t* pixel, __m256i b, __m256i g,
                                        __m256i r) const noexcept {
    __m256i channel[3];
    FullRangeYcbcrOut::Channels32(b, g, r, channel);
    for (std::size_t c = 0; c < 3; ++c) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(pixel + c * planeBytes), channel[c]);
    }
  }
#endif
};

enum class PlanePath { kScalar, kVector16, kVector32 };

template <unsigned kC0, PlanePath kPath>
void PlaneRow(const std::uint8_t* redLine, const std::uint8_t* blueLine, std::uint8_t* planes,
              std::size_t width, std::size_t planeBytes) noexcept {
  const Raw8Source::Row reds{redLine};
  const Raw8Source::Row blues{blueLine};
  const DestinationCursor row{planes, planes, planes + width, 0};
  const PlanarYcbcrOut out{planeBytes};
#if OSTREL_HAVE_X86_SIMD
  if constexpr (kPath == PlanePath::kVector32) {
    detail::Row2x2Vector32<kC0, Raw8Source, PlanarYcbcrOut, LastPairFromCell>(reds, blues, row,
                                                                              width, out);
    return;
  } else if constexpr (kPath == PlanePath::kVector16) {
    detail::Row2x2Vector16<kC0, Raw8Source, PlanarYcbcrOut, LastPairFromCell>(reds, blues, row,
                                                                              width, out);
    return;
  }
#endif
  detail::Row2x2<kC0, Raw8Source, PlanarYcbcrOut, LastPairFromCell>(reds, blues, row, width, out);
}

// Turns the run-time pattern bit into a template argument, so each row function is compiled for
// one value of it.
template <PlanePath kPath>
constexpr YcbcrPlaneRows::RowFunction PlaneRowFor(unsigned c0) noexcept {
  return c0 == 0 ? &PlaneRow<0, kPath> : &PlaneRow<1, kPath>;
}

}  // namespace

YcbcrPlaneRows::YcbcrPlaneRows(const std::uint8_t* source, std::uint32_t width,
                               std::uint32_t height, std::uint32_t patternCode,
                               std::size_t planeBytes) noexcept
    : source_(source),
      width_(width),
      height_(height),
      redRow_((patternCode >> 1) & 1u),
      planeBytes_(planeBytes),
      row_(PlaneRowFor<PlanePath::kScalar>(patternCode & 1u)) {
#if OSTREL_HAVE_X86_SIMD
  // Checked from narrow to wide: AVX2 replaces SSSE3 where both are available, and the scalar row
  // stays when neither is.
  if (platform::IsaAvailable(platform::Isa::kSsse3)) {
    row_ = PlaneRowFor<PlanePath::kVector16>(patternCode & 1u);
  }
  if (platform::IsaAvailable(platform::Isa::kAvx2)) {
    row_ = PlaneRowFor<PlanePath::kVector32>(patternCode & 1u);
  }
#endif
}

void YcbcrPlaneRows::Row(std::uint8_t* planes, std::uint32_t y) const noexcept {
  // The last row has none below it, so it reuses the cell above: with height_ 6, y 5 gives cellRow
  // 4. The subtraction is unsigned, so height_ must be at least 2.
  const std::uint32_t cellRow = y < height_ - 1 ? y : height_ - 2;
  const std::uint8_t* top = source_ + std::size_t{cellRow} * width_;
  const std::uint8_t* bottom = top + width_;
  // Parity of cellRow, not y, keeps the colours right for the repeated last cell. With redRow_ 0,
  // cellRow 3 takes row 4 as red and row 3 as blue.
  const bool redOnBottom = ((cellRow + redRow_) & 1u) != 0;
  row_(redOnBottom ? bottom : top, redOnBottom ? top : bottom, planes, width_, planeBytes_);
}

// The whole-image form keeps the plane rows' LastPairFromCell rule but writes through
// FullRangeYcbcrOut.
void Demosaic2x2Raw8ToYuv444Pixels(std::uint8_t* ycbcr, const std::uint8_t* source,
                                   std::uint32_t width, std::uint32_t height,
                                   std::uint32_t patternCode) noexcept {
  Demosaic2x2<Raw8Source, FullRangeYcbcrOut, LastPairFromCell>(ycbcr, source, width, height,
                                                               patternCode);
}

}  // namespace ostrel::bayer
