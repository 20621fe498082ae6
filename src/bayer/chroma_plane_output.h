// Rows of the blocked chroma drivers written straight into the destination:
// the filtered chroma of a row and its luma go through the YUV 4:2:2
// decode without the pair buffer in between.
//
// The plain pairs of a row (chroma_planes.h) run 16 at a time: U and V in
// 16-bit lanes, the converters' fixed-point chroma terms once per pair (both
// pixels of a pair share them), added to each pixel's luma and clamped by
// the byte pack, then one 32-pixel store of the 2x2 engine's output traits.
// The other pairs of the row are made into U, Y0, V, Y1 groups and go
// through the converter's own decode and output policy. Either way the
// bytes are those of the YUV 4:2:2 converter over the row's groups.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "bayer/chroma_planes.h"
#include "bayer/chroma_planes_avx2.h"
#include "bayer/demosaic2x2.h"
#include "convert/yuv_convert.h"
#include "platform/cpu.h"

namespace ostrel::bayer {

// Output traits of the drivers that may take these rows: Groups is the
// converter's output policy (Convert is the per-pixel converter of
// Yuv422Source with it), Pixels the 2x2 engine's output traits of the same
// bytes, whose WriteVector32 stores 32 pixels.
template <class Output, class = void>
struct HasChromaPixelRows : std::false_type {};
template <class Output>
struct HasChromaPixelRows<Output,
                          std::void_t<typename Output::Groups, typename Output::Pixels>>
    : std::true_type {};

// Lets tests run the pair-buffer rows on a processor with AVX2.
inline std::atomic<bool> chromaPixelRowsAllowed{true};

// Whether the rows may be taken (asked once per call): AVX2, and the
// fixed-point terms giving the tables' entries, as the converter's own
// vector decode requires.
inline bool UseChromaPixelRows() noexcept {
#if OSTREL_HAVE_X86_SIMD
  return chromaPixelRowsAllowed.load(std::memory_order_relaxed) && platform::CpuHasAvx2() &&
         convert::Yuv422FixedPointMatches(convert::yuvLookupTables);
#else
  return false;
#endif
}

namespace chroma_detail {

// count groups from `groups` on through the converter's decode and output
// policy, into the pixels from `pixels` on.
template <class Output>
inline void ConvertGroups(std::uint8_t* pixels, const std::uint8_t* groups,
                          std::int64_t count) noexcept {
  const convert::Yuv422Source decoder;
  for (std::int64_t k = 0; k < count; ++k) {
    Output::Groups::Store(pixels + 2 * k * Output::kBytesPerPixel, decoder.Decode(groups + 4 * k));
  }
}

#if OSTREL_HAVE_X86_SIMD
// The 32 pixels of the 16 plain pairs from pair j, at row + 2j pixels.
template <ChromaWindow kWindow, class PixelOut>
OSTREL_TARGET_AVX2 inline void PlainPixels32(std::uint8_t* row, const ChromaRowPlanes& p,
                                             std::int64_t j) noexcept {
  using convert::FixedTerm;
  static_assert(convert::kFixedBlueOfU.whole == 1 && convert::kFixedRedOfV.whole == 1 &&
                    convert::kFixedGreenOfU.whole == 0 && convert::kFixedGreenOfV.whole == 0 &&
                    convert::kFixedBlueOfU.sign == 1 && convert::kFixedRedOfV.sign == 1 &&
                    convert::kFixedGreenOfU.sign == -1 && convert::kFixedGreenOfV.sign == -1,
                "the terms below hard-wire these");
  const std::int64_t m = 2 * j;
  const __m256i c128 = _mm256_set1_epi16(128);
  const __m256i du = _mm256_sub_epi16(chroma_avx2::PlainChroma16<kWindow>(p.cb, p.otherCb, m), c128);
  const __m256i dv = _mm256_sub_epi16(chroma_avx2::PlainChroma16<kWindow>(p.cr, p.otherCr, m), c128);
  const __m256i au = _mm256_abs_epi16(du);
  const __m256i av = _mm256_abs_epi16(dv);
  const auto fraction = [](const convert::YuvFixedPointTerm& term) OSTREL_TARGET_AVX2 {
    return static_cast<short>(term.fraction);
  };
  // Per pair, in pair order.
  const __m256i red =
      _mm256_add_epi16(dv, FixedTerm(dv, av, _mm256_set1_epi16(fraction(convert::kFixedRedOfV))));
  const __m256i blue =
      _mm256_add_epi16(du, FixedTerm(du, au, _mm256_set1_epi16(fraction(convert::kFixedBlueOfU))));
  const __m256i greenLoss = _mm256_add_epi16(
      FixedTerm(du, au, _mm256_set1_epi16(fraction(convert::kFixedGreenOfU))),
      FixedTerm(dv, av, _mm256_set1_epi16(fraction(convert::kFixedGreenOfV))));
  // Each pair's terms into both of its pixels' lanes, beside the luma
  // widened the same way: low holds pixels 0..7 and 16..23, high 8..15 and
  // 24..31, and the pack puts them back in order.
  const __m256i zero = _mm256_setzero_si256();
  const __m256i luma = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p.y + m));
  const __m256i lumaLow = _mm256_unpacklo_epi8(luma, zero);
  const __m256i lumaHigh = _mm256_unpackhi_epi8(luma, zero);
  const __m256i r = _mm256_packus_epi16(_mm256_add_epi16(lumaLow, _mm256_unpacklo_epi16(red, red)),
                                        _mm256_add_epi16(lumaHigh, _mm256_unpackhi_epi16(red, red)));
  const __m256i g =
      _mm256_packus_epi16(_mm256_sub_epi16(lumaLow, _mm256_unpacklo_epi16(greenLoss, greenLoss)),
                          _mm256_sub_epi16(lumaHigh, _mm256_unpackhi_epi16(greenLoss, greenLoss)));
  const __m256i b =
      _mm256_packus_epi16(_mm256_add_epi16(lumaLow, _mm256_unpacklo_epi16(blue, blue)),
                          _mm256_add_epi16(lumaHigh, _mm256_unpackhi_epi16(blue, blue)));
  PixelOut{}.WriteVector32(row + m * PixelOut::kBytesPerPixel, b, g, r);
}

// Plain pairs [begin, end), at least 16, as PlainGroups runs them.
template <ChromaWindow kWindow, class PixelOut>
OSTREL_TARGET_AVX2 void PlainPixels(std::uint8_t* row, const ChromaRowPlanes planes,
                                    std::int64_t begin, std::int64_t end) noexcept {
  std::int64_t j = begin;
  for (; j + 16 <= end; j += 16) PlainPixels32<kWindow, PixelOut>(row, planes, j);
  if (j < end) PlainPixels32<kWindow, PixelOut>(row, planes, end - 16);
}
#endif

// Row `row` of a half into its destination row; groups has room for the
// row's groups (width x 2 bytes). Only where UseChromaPixelRows() holds.
template <ChromaWindow kWindow, class Output>
void ConvertChromaPlaneRow(std::uint8_t* destinationRow, std::uint8_t* groups,
                           const YcbcrPlaneRing& ring, std::uint32_t width, std::uint32_t rows,
                           std::uint32_t row) noexcept {
  static_assert(Output::Pixels::kBytesPerPixel == Output::kBytesPerPixel,
                "the two forms of one output");
  const ChromaPlainPairs plain = PlainPairsOfRow<kWindow>(ring, width, rows, row);
  const std::int64_t perRow = width / 2;
#if OSTREL_HAVE_X86_SIMD
  if (plain.end - plain.begin >= 16) {
    const std::int64_t after = perRow - plain.end;
    FilterChromaPlanePairs<kWindow>(groups, ring, width, rows, row, 0, plain.begin);
    ConvertGroups<Output>(destinationRow, groups, plain.begin);
    FilterChromaPlanePairs<kWindow>(groups, ring, width, rows, row, plain.end, perRow);
    ConvertGroups<Output>(destinationRow + 2 * plain.end * Output::kBytesPerPixel, groups, after);
    PlainPixels<kWindow, typename Output::Pixels>(destinationRow, plain.planes, plain.begin,
                                                  plain.end);
    return;
  }
#endif
  FilterChromaPlaneRow<kWindow>(groups, ring, width, rows, row);
  ConvertGroups<Output>(destinationRow, groups, perRow);
}

}  // namespace chroma_detail
}  // namespace ostrel::bayer
