// 3x3 bilinear demosaic of an 8-bit Bayer mosaic.
//
// Every output pixel is centred on its own sample: the sample gives its own
// colour, the other two are truncated means of its neighbours. Rows 1..h-2
// and columns 1..w-2 are interpolated; the border is filled by copying the
// neighbouring row or column.
//
// The engine is one template over the output writer and the edge procedure.
// A row body is chosen per row (row type from the absolute row index and the
// column of red); its loop writes pairs of pixels whose site types are fixed,
// so the inner loop has no branch on the pattern.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "bayer/demosaic2x2.h"
#include "platform/cpu.h"
#include "platform/parallel.h"

namespace ostrel::bayer {

// Outputs are the 8-bit output traits of the 2x2 engine, fed with values
// at scale 8.

// --- Edge procedures --------------------------------------------------------
enum class Edge3x3 {
  // Zero row 0 first; afterwards copy row h-2 onto h-1, then row 1 onto 0.
  kPerFormat,
  // No zero fill; afterwards copy row 1 onto 0, then row h-2 onto h-1.
  kDirect,
};

// --- Site interpolation -----------------------------------------------------
enum class Site3x3 { kRed, kBlue, kGreenOnRedRow, kGreenOnBlueRow };

// The colours of the pixel at column x of the window rows up/mid/down.
// Sums stay far below 2^16, so unsigned int never wraps.
template <Site3x3 kSite>
[[gnu::always_inline]] inline Rgb Interpolate3x3(const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down,
                          std::size_t x) noexcept {
  const unsigned c = mid[x];
  const unsigned w = mid[x - 1], e = mid[x + 1];
  const unsigned n = up[x], s = down[x];
  if constexpr (kSite == Site3x3::kRed || kSite == Site3x3::kBlue) {
    const unsigned cross = (n + w + e + s) >> 2;
    const unsigned diagonal = (unsigned{up[x - 1]} + up[x + 1] + down[x - 1] + down[x + 1]) >> 2;
    if constexpr (kSite == Site3x3::kRed) {
      return Rgb{c, cross, diagonal};
    } else {
      return Rgb{diagonal, cross, c};
    }
  } else {
    // Green at green: the sample twice plus the lower-left/upper-right pair.
    const unsigned green = (unsigned{down[x - 1]} + 2u * c + up[x + 1]) >> 2;
    const unsigned horizontal = (w + e) >> 1;
    const unsigned vertical = (n + s) >> 1;
    if constexpr (kSite == Site3x3::kGreenOnRedRow) {
      return Rgb{horizontal, green, vertical};
    } else {
      return Rgb{vertical, green, horizontal};
    }
  }
}

// Thirty-two pixels at once, in 8-bit lanes (GCC/Clang vector extensions,
// lowered to whatever vector unit the target has). The truncated means are
// formed without widening: floor((a + b) / 2) = (a & b) + ((a ^ b) >> 1),
// and a mean of four is the mean of two pair means plus the carry that
// both pair sums being odd would have contributed.
namespace detail3x3 {

using Bytes32 = std::uint8_t __attribute__((vector_size(32)));
constexpr unsigned kLanes = 32;

// Vectors are passed by reference only: the lane type is wider than the
// baseline vector registers, and by-value passing would tie the helpers to
// a calling convention. The helpers are always inlined, so each row
// compiles them for its own target (the baseline one, or AVX2 in
// Demosaic3x3PairRowAvx2).
[[gnu::always_inline]] inline void Load32(Bytes32& v, const std::uint8_t* p) noexcept { std::memcpy(&v, p, sizeof v); }
[[gnu::always_inline]] inline void Store32(std::uint8_t* p, const Bytes32& v) noexcept { std::memcpy(p, &v, sizeof v); }

// The two truncated means in lanes, as a policy of the window: the portable
// form above, and on AVX2 the rounding-up byte average less the half it
// rounded up (one instruction fewer per mean).
struct PortableMeans {
  [[gnu::always_inline]] static void Half(Bytes32& mean, const Bytes32& a, const Bytes32& b) noexcept {
    mean = (a & b) + ((a ^ b) >> 1);
  }
  // floor((a + b + c + d) / 4) from the pair means ab, cd and the pairs'
  // xors (bit 0: the pair's sum is odd).
  [[gnu::always_inline]] static void Quarter(Bytes32& mean, const Bytes32& ab, const Bytes32& abOdd,
                                             const Bytes32& cd, const Bytes32& cdOdd) noexcept {
    Half(mean, ab, cd);
    mean += abOdd & cdOdd & (ab ^ cd) & 1;
  }
};

#if OSTREL_HAVE_X86_SIMD
// The mean of four rounds the pair means' mean up exactly when both pair
// sums were odd: floor((a + b + c + d) / 4) = avg(ab, cd), less 1 when
// (ab ^ cd) is odd and not both pair sums were. Not forced inline: the
// portable window calls them, and they are inlined once the window is, into
// the AVX2 row.
struct Avx2Means {
  OSTREL_TARGET_AVX2 static void Half(Bytes32& mean, const Bytes32& a, const Bytes32& b) noexcept {
    const auto va = reinterpret_cast<__m256i>(a), vb = reinterpret_cast<__m256i>(b);
    const __m256i dropped = _mm256_and_si256(_mm256_xor_si256(va, vb), _mm256_set1_epi8(1));
    mean = reinterpret_cast<Bytes32>(_mm256_sub_epi8(_mm256_avg_epu8(va, vb), dropped));
  }
  OSTREL_TARGET_AVX2 static void Quarter(Bytes32& mean, const Bytes32& ab, const Bytes32& abOdd,
                                         const Bytes32& cd, const Bytes32& cdOdd) noexcept {
    const auto vab = reinterpret_cast<__m256i>(ab), vcd = reinterpret_cast<__m256i>(cd);
    const __m256i bothOdd =
        _mm256_and_si256(reinterpret_cast<__m256i>(abOdd), reinterpret_cast<__m256i>(cdOdd));
    const __m256i dropped = _mm256_and_si256(_mm256_andnot_si256(bothOdd, _mm256_xor_si256(vab, vcd)),
                                             _mm256_set1_epi8(1));
    mean = reinterpret_cast<Bytes32>(_mm256_sub_epi8(_mm256_avg_epu8(vab, vcd), dropped));
  }
};
#endif

// The means of the window centred on the 32 columns x .. x+31.
struct Means32 {
  Bytes32 centre, cross, diagonal, horizontal, vertical, green;
};

template <class Means = PortableMeans>
[[gnu::always_inline]] inline void Window32(Means32& m, const std::uint8_t* up, const std::uint8_t* mid,
                     const std::uint8_t* down, std::size_t x) noexcept {
  Bytes32 nw, n, ne, w, e, sw, s, se;
  Load32(nw, up + x - 1), Load32(n, up + x), Load32(ne, up + x + 1);
  Load32(w, mid + x - 1), Load32(m.centre, mid + x), Load32(e, mid + x + 1);
  Load32(sw, down + x - 1), Load32(s, down + x), Load32(se, down + x + 1);
  Means::Half(m.horizontal, w, e);
  Means::Half(m.vertical, n, s);
  Means::Quarter(m.cross, m.horizontal, w ^ e, m.vertical, n ^ s);
  // The diagonal pairs: the rising one (sw, ne) also feeds green at green,
  // floor((sw + 2c + ne) / 4) = floor((floor((sw + ne) / 2) + c) / 2).
  Bytes32 rising, falling;
  Means::Half(rising, sw, ne);
  Means::Half(falling, nw, se);
  Means::Quarter(m.diagonal, rising, sw ^ ne, falling, nw ^ se);
  Means::Half(m.green, rising, m.centre);
}

template <Site3x3 kSite>
[[gnu::always_inline]] inline void Colours32(const Means32& m, Bytes32& r, Bytes32& g,
                                             Bytes32& b) noexcept {
  if constexpr (kSite == Site3x3::kRed) {
    r = m.centre, g = m.cross, b = m.diagonal;
  } else if constexpr (kSite == Site3x3::kBlue) {
    r = m.diagonal, g = m.cross, b = m.centre;
  } else if constexpr (kSite == Site3x3::kGreenOnRedRow) {
    r = m.horizontal, g = m.green, b = m.vertical;
  } else {
    r = m.vertical, g = m.green, b = m.horizontal;
  }
}

#if OSTREL_HAVE_X86_SIMD
// 16 pixels from the colour planes through the output's vector writer.
template <class Output>
OSTREL_TARGET_SSSE3 inline void WritePlanes16(std::uint8_t* pixel, const std::uint8_t* r,
                                              const std::uint8_t* g, const std::uint8_t* b) noexcept {
  constexpr Output out{};
  out.WriteVector16(pixel, _mm_loadu_si128(reinterpret_cast<const __m128i*>(b)),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(g)),
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(r)));
}
#endif

}  // namespace detail3x3

// Pixels 1..w-2 of one row: the pixel at odd x has site type kFirst, the
// one at even x type kSecond.
//
// The bulk runs in blocks of kBlock pixels: the means of 32 columns at a
// time, both site types in every lane, the lane's own type kept (lanes
// alternate, starting with kFirst), into three colour planes. The planes
// are then written out 16 pixels at a time by the output's vector writer
// when kVectorWrite (the processor has SSSE3), else pixel by pixel. The
// remaining pairs (fewer than kBlock pixels) run one pair at a time. This
// is the row of processors without AVX2 (Demosaic3x3PairRowAvx2 serves the
// others); both compute the same bytes.
template <class Output, Site3x3 kFirst, Site3x3 kSecond, bool kVectorWrite>
void Demosaic3x3PairRow(
    std::uint8_t* outRow, const std::uint8_t* up, const std::uint8_t* mid, const std::uint8_t* down,
    std::size_t width) noexcept {
  using detail3x3::Bytes32;
  constexpr std::size_t kBpp = Output::kBytesPerPixel;
  constexpr unsigned kBlock = 64;  // a multiple of the lanes: every block starts at an odd x
  constexpr Output out{};
  // Lanes of even index hold odd columns, the kFirst sites.
  constexpr Bytes32 kFirstLanes = {
      0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0,
      0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
  std::size_t x = 1;
  // The last window column read is x + kBlock, which must stay below width.
  for (; x + kBlock < width; x += kBlock) {
    std::uint8_t r[kBlock], g[kBlock], b[kBlock];
    for (unsigned j = 0; j < kBlock; j += detail3x3::kLanes) {
      detail3x3::Means32 m;
      detail3x3::Window32(m, up, mid, down, x + j);
      Bytes32 r1, g1, b1, r2, g2, b2;
      detail3x3::Colours32<kFirst>(m, r1, g1, b1);
      detail3x3::Colours32<kSecond>(m, r2, g2, b2);
      detail3x3::Store32(r + j, kFirstLanes ? r1 : r2);
      detail3x3::Store32(g + j, kFirstLanes ? g1 : g2);
      detail3x3::Store32(b + j, kFirstLanes ? b1 : b2);
    }
    std::uint8_t* const block = outRow + x * kBpp;
    if constexpr (kVectorWrite) {
#if OSTREL_HAVE_X86_SIMD
      for (unsigned j = 0; j < kBlock; j += 16) {
        detail3x3::WritePlanes16<Output>(block + j * kBpp, r + j, g + j, b + j);
      }
#endif
    } else {
      for (unsigned j = 0; j < kBlock; ++j) {
        out.template Write<8>(block + j * kBpp, Rgb{r[j], g[j], b[j]});
      }
    }
  }
  for (; x + 1 < width; x += 2) {
    out.template Write<8>(outRow + x * kBpp, Interpolate3x3<kFirst>(up, mid, down, x));
    out.template Write<8>(outRow + (x + 1) * kBpp, Interpolate3x3<kSecond>(up, mid, down, x + 1));
  }
}

#if OSTREL_HAVE_X86_SIMD
// The same row where the processor has AVX2 and the output a 32-pixel
// writer: the colours of each 32-column window go straight to the output,
// without the planes. The last window (fewer than 32 pixels left) is moved
// back to end at pixel w-2, rewriting some pixels with the bytes they hold;
// it still starts on an odd x, so its lanes keep their site types. Rows too
// short for a window take the pairs.
template <class Output, Site3x3 kFirst, Site3x3 kSecond>
OSTREL_TARGET_AVX2 void Demosaic3x3PairRowAvx2(std::uint8_t* outRow, const std::uint8_t* up,
                                               const std::uint8_t* mid, const std::uint8_t* down,
                                               std::size_t width) noexcept {
  using detail3x3::Bytes32;
  constexpr std::size_t kBpp = Output::kBytesPerPixel;
  constexpr Output out{};
  constexpr Bytes32 kFirstLanes = {
      0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0,
      0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0};
  const auto window = [&](std::size_t x) __attribute__((always_inline)) OSTREL_TARGET_AVX2 {
    detail3x3::Means32 m;
    detail3x3::Window32<detail3x3::Avx2Means>(m, up, mid, down, x);
    Bytes32 r1, g1, b1, r2, g2, b2;
    detail3x3::Colours32<kFirst>(m, r1, g1, b1);
    detail3x3::Colours32<kSecond>(m, r2, g2, b2);
    const Bytes32 channel[3] = {kFirstLanes ? b1 : b2, kFirstLanes ? g1 : g2,
                                kFirstLanes ? r1 : r2};
    __m256i v[3];
    std::memcpy(v, channel, sizeof v);
    out.WriteVector32(outRow + x * kBpp, v[0], v[1], v[2]);
  };
  // A window at x reads columns x-1 .. x+32, which must stay below width.
  std::size_t x = 1;
  for (; x + detail3x3::kLanes < width; x += detail3x3::kLanes) window(x);
  const std::size_t final = width - 1 - detail3x3::kLanes;  // odd for even widths
  if (x + 1 < width && width > detail3x3::kLanes + 1 && (final & 1u) != 0) {
    window(final);
    x = width - 1;
  }
  for (; x + 1 < width; x += 2) {
    out.template Write<8>(outRow + x * kBpp, Interpolate3x3<kFirst>(up, mid, down, x));
    out.template Write<8>(outRow + (x + 1) * kBpp, Interpolate3x3<kSecond>(up, mid, down, x + 1));
  }
}
#endif

// How a row is written: pixel by pixel, through planes and the 16-pixel
// writer, or straight from the 32-pixel writer.
enum class Path3x3 { kPerPixel, kPlanes16, kDirect32 };

// One interpolated row: the pair of site types follows from the row type
// and the column of red.
template <class Output, Path3x3 kPath>
inline void Demosaic3x3Row(std::uint8_t* out, const std::uint8_t* up, const std::uint8_t* mid,
                           const std::uint8_t* down, std::size_t w, bool redRow,
                           bool redColumnOdd) noexcept {
  using S = Site3x3;
  const auto row = [&](auto first, auto second) {
    constexpr Site3x3 kFirst = decltype(first)::value;
    constexpr Site3x3 kSecond = decltype(second)::value;
#if OSTREL_HAVE_X86_SIMD
    if constexpr (kPath == Path3x3::kDirect32) {
      if constexpr (detail::HasVector32<Output>::value) {
        Demosaic3x3PairRowAvx2<Output, kFirst, kSecond>(out, up, mid, down, w);
      }
      return;  // never chosen for outputs without the 32-pixel writer
    }
#endif
    if constexpr (kPath == Path3x3::kPlanes16) {
      if constexpr (detail::HasVector16<Output>::value) {
        Demosaic3x3PairRow<Output, kFirst, kSecond, true>(out, up, mid, down, w);
      }
    } else if constexpr (kPath == Path3x3::kPerPixel) {
      Demosaic3x3PairRow<Output, kFirst, kSecond, false>(out, up, mid, down, w);
    }
  };
  using Red = std::integral_constant<S, S::kRed>;
  using Blue = std::integral_constant<S, S::kBlue>;
  using GreenRed = std::integral_constant<S, S::kGreenOnRedRow>;
  using GreenBlue = std::integral_constant<S, S::kGreenOnBlueRow>;
  if (redRow) {
    if (redColumnOdd) {
      row(Red{}, GreenRed{});
    } else {
      row(GreenRed{}, Red{});
    }
  } else {
    if (redColumnOdd) {
      row(GreenBlue{}, Blue{});
    } else {
      row(Blue{}, GreenBlue{});
    }
  }
}

// The engine. Rows 1..h-2 run in parallel, each finishing its two edge
// columns; the edge rows are copied on the calling thread afterwards.
// Preconditions (the exports check them): even width >= 2, height >= 2.
template <class Output, Edge3x3 kEdge>
bool Demosaic3x3(std::uint8_t* dst, const std::uint8_t* src, std::uint32_t width,
                 std::uint32_t height, std::uint32_t pattern) noexcept {
  constexpr std::size_t kBpp = Output::kBytesPerPixel;
  const std::size_t w = width;
  const std::size_t rowBytes = w * kBpp;
  // Only the column of red (bit 0) and the parity of the row of red count,
  // so every code, 0xFFFFFFFF included, maps onto one of the four patterns.
  const bool redColumnOdd = (pattern & 1u) != 0;
  const std::uint32_t redRowParity = (pattern >> 1) & 1u;

  if constexpr (kEdge == Edge3x3::kPerFormat) std::memset(dst, 0, rowBytes);
  const bool planes16 = detail::HasVector16<Output>::value && platform::CpuHasSsse3();
  const bool direct32 = planes16 && detail::HasVector32<Output>::value && platform::CpuHasAvx2();

  const std::int64_t lastInterior = static_cast<std::int64_t>(height) - 1;
  platform::ParallelFor<std::int64_t>(1, lastInterior, [&](std::int64_t row) {
    const std::size_t y = static_cast<std::size_t>(row);
    const std::uint8_t* mid = src + y * w;
    const std::uint8_t* up = mid - w;
    const std::uint8_t* down = mid + w;
    std::uint8_t* out = dst + y * rowBytes;
    const bool redRow = (y & 1u) == redRowParity;
    if (direct32) {
      Demosaic3x3Row<Output, Path3x3::kDirect32>(out, up, mid, down, w, redRow, redColumnOdd);
    } else if (planes16) {
      Demosaic3x3Row<Output, Path3x3::kPlanes16>(out, up, mid, down, w, redRow, redColumnOdd);
    } else {
      Demosaic3x3Row<Output, Path3x3::kPerPixel>(out, up, mid, down, w, redRow, redColumnOdd);
    }
    std::memcpy(out + (w - 1) * kBpp, out + (w - 2) * kBpp, kBpp);
    std::memcpy(out, out + kBpp, kBpp);
  }, rowBytes);

  const std::size_t h = height;
  auto copyRow = [&](std::size_t to, std::size_t from) {
    if (to != from) std::memcpy(dst + to * rowBytes, dst + from * rowBytes, rowBytes);
  };
  if constexpr (kEdge == Edge3x3::kPerFormat) {
    copyRow(h - 1, h - 2);
    copyRow(0, 1);
  } else {
    copyRow(0, 1);
    copyRow(h - 1, h - 2);
  }
  return true;
}

// --- Named kernels ----------------------------------------------------------
using Demosaic3x3Kernel = bool (*)(std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t,
                                   std::uint32_t) noexcept;

inline constexpr Demosaic3x3Kernel Demosaic3x3Raw8ToMono8 = &Demosaic3x3<Mono8Out<Rec601>, Edge3x3::kPerFormat>;
inline constexpr Demosaic3x3Kernel Demosaic3x3Raw8ToBgr24 = &Demosaic3x3<Bgr24Out, Edge3x3::kPerFormat>;
inline constexpr Demosaic3x3Kernel Demosaic3x3Raw8ToBgra32 = &Demosaic3x3<Bgra32Out, Edge3x3::kPerFormat>;
inline constexpr Demosaic3x3Kernel Demosaic3x3Raw8ToRgb24 = &Demosaic3x3<Rgb24Out, Edge3x3::kPerFormat>;
inline constexpr Demosaic3x3Kernel Demosaic3x3Raw8ToRgba32 = &Demosaic3x3<Rgba32Out, Edge3x3::kPerFormat>;
inline constexpr Demosaic3x3Kernel Demosaic3x3Raw8ToMono8Rec709 = &Demosaic3x3<Mono8Out<Rec709>, Edge3x3::kPerFormat>;
inline constexpr Demosaic3x3Kernel Demosaic3x3Raw8ToMono16 = &Demosaic3x3<Mono16Out<Rec601>, Edge3x3::kPerFormat>;
inline constexpr Demosaic3x3Kernel Demosaic3x3Raw8ToMono16Rec709 = &Demosaic3x3<Mono16Out<Rec709>, Edge3x3::kPerFormat>;
inline constexpr Demosaic3x3Kernel Demosaic3x3Raw8ToBgr24_Direct = &Demosaic3x3<Bgr24Out, Edge3x3::kDirect>;

}  // namespace ostrel::bayer
