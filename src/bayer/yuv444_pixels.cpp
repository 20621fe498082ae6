#include "bayer/yuv444_pixels.h"

#include <type_traits>

#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD
#include <immintrin.h>

#include "convert/byte_shuffle_avx2.h"
#endif

namespace ostrel::bayer {
namespace {

#if OSTREL_HAVE_X86_SIMD
// Y, Cb, Cr of 32 pixels from their B, G, R bytes (in pixel order), stored as
// 96 bytes: the arithmetic of RgbToFullRangeYCbCr in 16-bit lanes (every sum
// lies within 0..65280 for Y and -32640..32640 for Cb and Cr, so no lane
// wraps), then two shuffles of 16 pixels into Y, Cb, Cr order. The unpacks
// and packs work within each 128-bit lane, so the packed bytes keep pixel order.
template <int kHalf>
__attribute__((always_inline)) OSTREL_TARGET_AVX2 inline __m256i Unpack8(__m256i a,
                                                                          __m256i b) noexcept {
  return kHalf == 0 ? _mm256_unpacklo_epi8(a, b) : _mm256_unpackhi_epi8(a, b);
}

__attribute__((always_inline)) OSTREL_TARGET_AVX2 inline void Ycbcr32(
    __m256i b, __m256i g, __m256i r, __m256i (&channel)[3]) noexcept {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i cbWeights = _mm256_set1_epi16(static_cast<short>((-85 & 0xFF) | (-43 * 256)));
  const __m256i crWeights = _mm256_set1_epi16(static_cast<short>((-107 & 0xFF) | (-21 * 256)));
  __m256i y[2];
  vector32::Luma32<Rec601>(r, g, b, &y[0], &y[1]);
  __m256i cb[2], cr[2];
  const auto lanes = [&](auto half) __attribute__((always_inline)) OSTREL_TARGET_AVX2 {
    constexpr int kHalf = decltype(half)::value;
    // 128 x the positive channel plus one multiply-add of the two negative terms.
    const __m256i cbSum = _mm256_add_epi16(_mm256_slli_epi16(Unpack8<kHalf>(b, zero), 7),
                                           _mm256_maddubs_epi16(Unpack8<kHalf>(g, r), cbWeights));
    const __m256i crSum = _mm256_add_epi16(_mm256_slli_epi16(Unpack8<kHalf>(r, zero), 7),
                                           _mm256_maddubs_epi16(Unpack8<kHalf>(g, b), crWeights));
    cb[kHalf] = _mm256_srai_epi16(cbSum, 8);
    cr[kHalf] = _mm256_srai_epi16(crSum, 8);
  };
  lanes(std::integral_constant<int, 0>{});
  lanes(std::integral_constant<int, 1>{});
  // The shifted chroma sums lie within -128..127: a signed pack keeps them,
  // and flipping the top bit adds the 128.
  const __m256i flip = _mm256_set1_epi8(static_cast<char>(0x80));
  channel[0] = _mm256_packus_epi16(y[0], y[1]);
  channel[1] = _mm256_xor_si256(_mm256_packs_epi16(cb[0], cb[1]), flip);
  channel[2] = _mm256_xor_si256(_mm256_packs_epi16(cr[0], cr[1]), flip);
}

__attribute__((always_inline)) OSTREL_TARGET_AVX2 inline void StoreYcbcr32(std::uint8_t* out, __m256i b, __m256i g,
                                            __m256i r) noexcept {
  __m256i channel[3];
  Ycbcr32(b, g, r, channel);
  static constexpr convert::ShuffleMasks kMasks = convert::InterleaveMasks({0, 1, 2});
  const __m128i low[3] = {_mm256_castsi256_si128(channel[0]), _mm256_castsi256_si128(channel[1]),
                          _mm256_castsi256_si128(channel[2])};
  const __m128i high[3] = {_mm256_extracti128_si256(channel[0], 1),
                           _mm256_extracti128_si256(channel[1], 1),
                           _mm256_extracti128_si256(channel[2], 1)};
  convert::Shuffle48(out, low, kMasks);
  convert::Shuffle48(out + 48, high, kMasks);
}

// One row in blocks of 32 pixels (x .. x+31, reading sites up to x+32) while
// a block ends before the last pair, then the engine's scalar remainder. The
// sites are selected as the engine's 16-pixel path does: lanes of column
// phase 1 swap the two sites of each line.
template <unsigned kC0>
OSTREL_TARGET_AVX2 void YcbcrRowAvx2(const Raw8Source::Row& redLine, const Raw8Source::Row& blueLine,
                                     const DestinationCursor& row, std::size_t width,
                                     const FullRangeYcbcrOut& out) noexcept {
  const __m256i phase1 = _mm256_set1_epi16(static_cast<short>(kC0 == 0 ? 0xFF00 : 0x00FF));
  const __m256i one = _mm256_set1_epi8(1);
  const std::uint8_t* const reds = redLine.bytes;
  const std::uint8_t* const blues = blueLine.bytes;
  std::uint8_t* const dst = row.current;
  std::size_t x = 0;
  for (; x + 32 <= width - 2; x += 32) {
    const __m256i red0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(reds + x));
    const __m256i red1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(reds + x + 1));
    const __m256i blue0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blues + x));
    const __m256i blue1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(blues + x + 1));
    const __m256i t = _mm256_and_si256(_mm256_xor_si256(red0, red1), phase1);
    const __m256i u = _mm256_and_si256(_mm256_xor_si256(blue0, blue1), phase1);
    const __m256i r = _mm256_xor_si256(red0, t);
    const __m256i g1 = _mm256_xor_si256(red1, t);
    const __m256i b = _mm256_xor_si256(blue1, u);
    const __m256i g2 = _mm256_xor_si256(blue0, u);
    // Floor average: the rounding-up average less the dropped half.
    const __m256i g = _mm256_sub_epi8(_mm256_avg_epu8(g1, g2),
                                      _mm256_and_si256(_mm256_xor_si256(g1, g2), one));
    StoreYcbcr32(dst + 3 * x, b, g, r);
  }
  detail::Row2x2<kC0, Raw8Source, FullRangeYcbcrOut, LastPairFromCell>(redLine, blueLine, row,
                                                                       width, out, x);
}

// The engine's launcher and row selection with the 32-pixel rows.
void Yuv444PixelsAvx2(std::uint8_t* ycbcr, const std::uint8_t* source, std::uint32_t width,
                      std::uint32_t height, std::uint32_t patternCode) noexcept {
  const unsigned c0 = patternCode & 1u;
  const unsigned r0 = (patternCode >> 1) & 1u;
  const std::size_t w = width;
  const auto rowFunction = c0 == 0 ? &YcbcrRowAvx2<0> : &YcbcrRowAvx2<1>;
  const Raw8Source in;
  const FullRangeYcbcrOut out;
  LaunchRowsCopyLast(ycbcr, w, height, FullRangeYcbcrOut::kBytesPerPixel,
                     [&](std::size_t y, const DestinationCursor& row) {
                       const Raw8Source::Row top = in.RowAt(source, w, y);
                       const Raw8Source::Row bottom = in.RowAt(source, w, y + 1);
                       const bool redOnBottom = ((y + r0) & 1u) != 0;
                       rowFunction(redOnBottom ? bottom : top, redOnBottom ? top : bottom, row, w,
                                   out);
                     });
}
#endif

// Stage 1 into three planes planeBytes apart, as output traits of the 2x2
// engine (one byte per pixel in the Y plane; Cb and Cr at fixed offsets).
struct PlanarYcbcrOut {
  static constexpr std::size_t kBytesPerPixel = 1;
  static constexpr bool kWritesPairs = false;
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
    for (std::size_t c = 0; c < 3; ++c) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel + c * planeBytes), channel[c]);
    }
  }
  static constexpr bool kHasVector32 = true;
  OSTREL_TARGET_AVX2 void WriteVector32(std::uint8_t* pixel, __m256i b, __m256i g,
                                        __m256i r) const noexcept {
    __m256i channel[3];
    Ycbcr32(b, g, r, channel);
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
  if (platform::CpuHasSsse3()) row_ = PlaneRowFor<PlanePath::kVector16>(patternCode & 1u);
  if (platform::CpuHasAvx2() && yuv444Avx2Allowed.load(std::memory_order_relaxed)) {
    row_ = PlaneRowFor<PlanePath::kVector32>(patternCode & 1u);
  }
#endif
}

void YcbcrPlaneRows::Row(std::uint8_t* planes, std::uint32_t y) const noexcept {
  const std::uint32_t cellRow = y < height_ - 1 ? y : height_ - 2;
  const std::uint8_t* top = source_ + std::size_t{cellRow} * width_;
  const std::uint8_t* bottom = top + width_;
  const bool redOnBottom = ((cellRow + redRow_) & 1u) != 0;
  row_(redOnBottom ? bottom : top, redOnBottom ? top : bottom, planes, width_, planeBytes_);
}

void Demosaic2x2Raw8ToYuv444PixelsEngine(std::uint8_t* ycbcr, const std::uint8_t* source,
                                         std::uint32_t width, std::uint32_t height,
                                         std::uint32_t patternCode) noexcept {
  Demosaic2x2<Raw8Source, FullRangeYcbcrOut, LastPairFromCell>(ycbcr, source, width, height,
                                                               patternCode);
}

void Demosaic2x2Raw8ToYuv444Pixels(std::uint8_t* ycbcr, const std::uint8_t* source,
                                   std::uint32_t width, std::uint32_t height,
                                   std::uint32_t patternCode) noexcept {
#if OSTREL_HAVE_X86_SIMD
  if (yuv444Avx2Allowed.load(std::memory_order_relaxed) && platform::CpuHasAvx2()) {
    Yuv444PixelsAvx2(ycbcr, source, width, height, patternCode);
    return;
  }
#endif
  Demosaic2x2Raw8ToYuv444PixelsEngine(ycbcr, source, width, height, patternCode);
}

}  // namespace ostrel::bayer
