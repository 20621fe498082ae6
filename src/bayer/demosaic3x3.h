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

#include "bayer/demosaic2x2.h"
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

// Interpolates the pixel at column x of the window rows up/mid/down and
// writes it. Sums stay far below 2^16, so unsigned int never wraps.
template <class Output, Site3x3 kSite>
inline void Interpolate3x3(std::uint8_t* pixel, const std::uint8_t* up, const std::uint8_t* mid,
                           const std::uint8_t* down, std::size_t x) noexcept {
  constexpr Output out{};
  const unsigned c = mid[x];
  const unsigned w = mid[x - 1], e = mid[x + 1];
  const unsigned n = up[x], s = down[x];
  if constexpr (kSite == Site3x3::kRed || kSite == Site3x3::kBlue) {
    const unsigned cross = (n + w + e + s) >> 2;
    const unsigned diagonal = (unsigned{up[x - 1]} + up[x + 1] + down[x - 1] + down[x + 1]) >> 2;
    if constexpr (kSite == Site3x3::kRed) {
      out.template Write<8>(pixel, Rgb{c, cross, diagonal});
    } else {
      out.template Write<8>(pixel, Rgb{diagonal, cross, c});
    }
  } else {
    // Green at green: the sample twice plus the lower-left/upper-right pair.
    const unsigned green = (unsigned{down[x - 1]} + 2u * c + up[x + 1]) >> 2;
    const unsigned horizontal = (w + e) >> 1;
    const unsigned vertical = (n + s) >> 1;
    if constexpr (kSite == Site3x3::kGreenOnRedRow) {
      out.template Write<8>(pixel, Rgb{horizontal, green, vertical});
    } else {
      out.template Write<8>(pixel, Rgb{vertical, green, horizontal});
    }
  }
}

// Pixels 1..w-2 of one row, two per iteration: the pixel at odd x has site
// type kFirst, the one at even x type kSecond.
template <class Output, Site3x3 kFirst, Site3x3 kSecond>
inline void Demosaic3x3PairRow(std::uint8_t* outRow, const std::uint8_t* up, const std::uint8_t* mid,
                               const std::uint8_t* down, std::size_t width) noexcept {
  constexpr std::size_t kBpp = Output::kBytesPerPixel;
  for (std::size_t x = 1; x + 1 < width; x += 2) {
    Interpolate3x3<Output, kFirst>(outRow + x * kBpp, up, mid, down, x);
    Interpolate3x3<Output, kSecond>(outRow + (x + 1) * kBpp, up, mid, down, x + 1);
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

  const std::int64_t lastInterior = static_cast<std::int64_t>(height) - 1;
  platform::ParallelFor<std::int64_t>(1, lastInterior, [&](std::int64_t row) {
    const std::size_t y = static_cast<std::size_t>(row);
    const std::uint8_t* mid = src + y * w;
    const std::uint8_t* up = mid - w;
    const std::uint8_t* down = mid + w;
    std::uint8_t* out = dst + y * rowBytes;
    const bool redRow = (y & 1u) == redRowParity;
    using S = Site3x3;
    if (redRow) {
      if (redColumnOdd) {
        Demosaic3x3PairRow<Output, S::kRed, S::kGreenOnRedRow>(out, up, mid, down, w);
      } else {
        Demosaic3x3PairRow<Output, S::kGreenOnRedRow, S::kRed>(out, up, mid, down, w);
      }
    } else {
      if (redColumnOdd) {
        Demosaic3x3PairRow<Output, S::kGreenOnBlueRow, S::kBlue>(out, up, mid, down, w);
      } else {
        Demosaic3x3PairRow<Output, S::kBlue, S::kGreenOnBlueRow>(out, up, mid, down, w);
      }
    }
    std::memcpy(out + (w - 1) * kBpp, out + (w - 2) * kBpp, kBpp);
    std::memcpy(out, out + kBpp, kBpp);
  });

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
