// Plane splitters: one launcher template over the source element and
// whether a luma plane is written.
#include "convert/plane_split.h"

#include "convert/yuv_tables.h"
#include "platform/parallel.h"

namespace ostrel::convert {

namespace {

// The decoded pixels of one element: channel bytes and luma bytes.
template <std::size_t N>
struct SplitPixels {
  // Index k means the same pixel in all four arrays. Both sources' Decode fill luma
  // unconditionally; SplitPlanes alone decides whether it is stored.
  std::uint8_t red[N];
  std::uint8_t green[N];
  std::uint8_t blue[N];
  std::uint8_t luma[N];
};

// The casts keep the low eight bits and do not saturate, so the decoded channels must already lie
// in 0..255; a 256 would be stored as 0.
template <std::size_t N>
void PutRgb(SplitPixels<N>& pixels, std::size_t k, const DecodedRgb& rgb) noexcept {
  pixels.red[k] = static_cast<std::uint8_t>(rgb.r);
  pixels.green[k] = static_cast<std::uint8_t>(rgb.g);
  pixels.blue[k] = static_cast<std::uint8_t>(rgb.b);
}

// A YUV element with U at kU, V at kV and the pixels' luma at kY...; every
// pixel decoded through the byte tables, or through the packed tables with
// the element's chroma offsets looked up once.
template <bool kPackedTables, std::size_t kBytes, std::size_t kU, std::size_t kV,
          std::size_t... kY>
struct YuvPlaneSource {
  static constexpr std::size_t kElementBytes = kBytes;
  // The pixel count follows from how many luma offsets are listed, so offsets 1, 2, 4, 5 make a
  // four-pixel element.
  static constexpr std::size_t kPixels = sizeof...(kY);

  static SplitPixels<kPixels> Decode(const std::uint8_t* e) noexcept {
    SplitPixels<kPixels> pixels{};
    // The fold expressions below expand left to right and bump k after each pixel, so the order of
    // kY is the output pixel order: with kY = 1, 3, byte 1 becomes pixel 0 and byte 3 pixel 1.
    std::size_t k = 0;
    if constexpr (kPackedTables) {
      const YuvChromaOffsets chroma = LookUpYuvChroma(yuvLookupTables, e[kU], e[kV]);
      ((PutRgb(pixels, k, DecodeYuvPacked(e[kY], chroma)), pixels.luma[k] = e[kY], ++k), ...);
    } else {
      ((PutRgb(pixels, k, DecodeYuvBytes(yuvByteTables, e[kY], e[kU], e[kV])),
        pixels.luma[k] = e[kY], ++k),
       ...);
    }
    return pixels;
  }
};

using Yuv444PlaneSource = YuvPlaneSource<false, 3, 0, 2, 1>;
using Yuv422PlaneSource = YuvPlaneSource<true, 4, 0, 2, 1, 3>;
using Yuv411PlaneSource = YuvPlaneSource<false, 6, 0, 3, 1, 2, 4, 5>;

// Offers the same kElementBytes, kPixels and Decode as YuvPlaneSource, which is all that
// SplitPlanes needs from a source.
struct Rgb8PlaneSource {
  static constexpr std::size_t kElementBytes = 3;
  static constexpr std::size_t kPixels = 1;

  static SplitPixels<1> Decode(const std::uint8_t* e) noexcept {
    // Example: r = 10, g = 20, b = 30 gives 11.74 + 2.99 + 3.42 = 18.15, stored as 18. Regrouping
    // the sum can change its last bit, and next to a whole number the truncation turns that into a
    // different byte.
    const std::uint8_t r = e[0], g = e[1], b = e[2];
    // Summed in this order, green and red first; truncated toward zero.
    const double y = (g * 0.587 + r * 0.299) + b * 0.114;
    // Aggregate initialisation goes by position, so these braces must keep the field order of
    // SplitPixels.
    return SplitPixels<1>{{r}, {g}, {b}, {static_cast<std::uint8_t>(y)}};
  }
};

template <class Source, bool kWithLuma>
void SplitPlanes(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue, std::uint8_t* luma,
                 const std::uint8_t* source, std::uint32_t width, std::uint32_t height) noexcept {
  // Widened before multiplying, because a product of two 32-bit values can wrap: 65536 x 65536
  // would give 0. The image is handled as one unbroken run without row padding, so an element may
  // straddle two rows: at width 6, the second 4:1:1 element covers pixels 4 to 7.
  const std::size_t pixelCount = static_cast<std::size_t>(width) * height;
  const std::size_t elements = pixelCount / Source::kPixels;
  // Elements share no output bytes, so they can run in any order. The last argument is the number
  // of bytes one element writes over all planes, such as 8 for 4:2:2 with luma.
  platform::ParallelFor(std::size_t{0}, elements, [=](std::size_t e) {
    const SplitPixels<Source::kPixels> pixels = Source::Decode(source + e * Source::kElementBytes);
    // For 4:2:2, element 3 is read from bytes 12 to 15 and lands at offsets 6 and 7 of each plane.
    const std::size_t first = e * Source::kPixels;
    for (std::size_t k = 0; k < Source::kPixels; ++k) {
      red[first + k] = pixels.red[k];
      green[first + k] = pixels.green[k];
      blue[first + k] = pixels.blue[k];
      // Without luma this store is not compiled in, which is why callers may then pass a null luma
      // pointer.
      if constexpr (kWithLuma) luma[first + k] = pixels.luma[k];
    }
  }, Source::kPixels * (kWithLuma ? 4 : 3));
}

// The luma variants pick the body once per call, not per element.
template <class Source>
void SplitPlanesWithOptionalLuma(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                                 std::uint8_t* luma, const std::uint8_t* source,
                                 std::uint32_t width, std::uint32_t height) noexcept {
  // Only luma may be null here; the three colour planes are written on both branches.
  if (luma != nullptr) {
    SplitPlanes<Source, true>(red, green, blue, luma, source, width, height);
  } else {
    SplitPlanes<Source, false>(red, green, blue, nullptr, source, width, height);
  }
}

}  // namespace

void SplitPlanesYuv444(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                       const std::uint8_t* source, std::uint32_t width,
                       std::uint32_t height) noexcept {
  SplitPlanes<Yuv444PlaneSource, false>(red, green, blue, nullptr, source, width, height);
}

// Both pixels of a pair share one U and one V, so the packed-table path needs a single chroma
// lookup per element.
void SplitPlanesYuv422(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                       const std::uint8_t* source, std::uint32_t width,
                       std::uint32_t height) noexcept {
  SplitPlanes<Yuv422PlaneSource, false>(red, green, blue, nullptr, source, width, height);
}

void SplitPlanesYuv411(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                       const std::uint8_t* source, std::uint32_t width,
                       std::uint32_t height) noexcept {
  SplitPlanes<Yuv411PlaneSource, false>(red, green, blue, nullptr, source, width, height);
}

void SplitPlanesYuv444WithY(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                            std::uint8_t* luma, const std::uint8_t* source, std::uint32_t width,
                            std::uint32_t height) noexcept {
  SplitPlanesWithOptionalLuma<Yuv444PlaneSource>(red, green, blue, luma, source, width, height);
}

void SplitPlanesYuv422WithY(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                            std::uint8_t* luma, const std::uint8_t* source, std::uint32_t width,
                            std::uint32_t height) noexcept {
  SplitPlanesWithOptionalLuma<Yuv422PlaneSource>(red, green, blue, luma, source, width, height);
}

void SplitPlanesYuv411WithY(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                            std::uint8_t* luma, const std::uint8_t* source, std::uint32_t width,
                            std::uint32_t height) noexcept {
  SplitPlanesWithOptionalLuma<Yuv411PlaneSource>(red, green, blue, luma, source, width, height);
}

void SplitPlanesRgb8WithY(std::uint8_t* red, std::uint8_t* green, std::uint8_t* blue,
                          std::uint8_t* luma, const std::uint8_t* source, std::uint32_t width,
                          std::uint32_t height) noexcept {
  // No variant without a luma parameter exists for this source; a null luma gives a plain channel
  // split.
  SplitPlanesWithOptionalLuma<Rgb8PlaneSource>(red, green, blue, luma, source, width, height);
}

}  // namespace ostrel::convert
