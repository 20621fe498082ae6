// The per-pixel conversion frame: one launcher template for every converter
// that turns a run of source elements into a run of output pixels.
//
// How it is split
// ----------------
// A converter is RunPerPixel<Source, Output>: the launcher runs on the
// caller's thread, builds the DestinationCursor, and forks exactly one OpenMP
// region whose loop (the parallel body) walks the element indices
// 0 .. elements-1 under schedule(static) without a chunk size, so each worker
// gets one contiguous block and any team size writes the same bytes.
// Element e is read at source + e * Source::kElementBytes and written at
// cursor.current + e * Source::kPixelsPerElement * Output::kBytesPerPixel.
// Counts and offsets are size_t: any count is converted in full.
// Pixels beyond the last whole element (an odd count of YUV 4:2:2 pixels, the
// last one to three of YUV 4:1:1) are neither read nor written.
//
// Adding a source policy
// ----------------------
// A source is a small type (it may carry per-call parameters such as a shift;
// the launcher takes an instance by const reference):
//
//   struct MySource {
//     static constexpr std::size_t kElementBytes = 2;      // bytes of one element
//     static constexpr std::size_t kPixelsPerElement = 1;  // pixels it decodes to
//     PixelGroup<GreyPixel, 1> Decode(const std::uint8_t* element) const;
//   };
//
// Decode returns the element's pixels in order as one of the pixel types
// below. It must not read outside its element.
//
// Adding an output trait
// ----------------------
//   struct MyOut {
//     static constexpr std::size_t kBytesPerPixel = 6;
//     static constexpr std::size_t EndOffset(std::size_t pixelCount);   // cursor.end - begin
//     template <class Pixel, std::size_t N>
//     static void Store(std::uint8_t* out, const PixelGroup<Pixel, N>& pixels);
//   };
//
// Store writes the N pixels of one element starting at out (the first byte of
// the element's first pixel). Outputs that write pixel by pixel derive from
// PixelByPixel<MyOut> and provide `static void Put(std::uint8_t* pixel, const
// Pixel&)` overloads for the pixel types they accept; an output without an
// overload for a source's pixel type does not compile with that source.
// Four-channel outputs leave their fourth byte alone unless the pixel carries
// alpha (ColorAlphaPixel).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "bayer/destination_cursor.h"

namespace ostrel::convert {

// A grey value, already in the output's range (8 bits for byte outputs).
struct GreyPixel {
  std::uint32_t value;
};

// Colour channels, already clamped to the output's range.
struct ColorPixel {
  std::int32_t r;
  std::int32_t g;
  std::int32_t b;
};

// Colour channels and the source's own alpha byte.
struct ColorAlphaPixel {
  std::int32_t r;
  std::int32_t g;
  std::int32_t b;
  std::uint8_t a;
};

template <class Pixel, std::size_t N>
using PixelGroup = std::array<Pixel, N>;

// Store() for outputs that place pixel k of an element at out + k * kBytesPerPixel.
template <class Output>
struct PixelByPixel {
  template <class Pixel, std::size_t N>
  static void Store(std::uint8_t* out, const PixelGroup<Pixel, N>& pixels) noexcept {
    for (std::size_t k = 0; k < N; ++k) Output::Put(out + k * Output::kBytesPerPixel, pixels[k]);
  }
  static constexpr std::size_t EndOffset(std::size_t pixelCount) noexcept {
    return pixelCount * Output::kBytesPerPixel;
  }
};

// The cursor the launcher describes its destination with.
template <class Output>
inline DestinationCursor MakeDestinationCursor(std::uint8_t* destination,
                                               std::size_t pixelCount) noexcept {
  return DestinationCursor{destination, destination, destination + Output::EndOffset(pixelCount),
                           0};
}

// The launcher. Source elements are pixelCount / kPixelsPerElement, rounded down.
template <class Source, class Output>
inline void RunPerPixel(std::uint8_t* destination, const std::uint8_t* source,
                        std::size_t pixelCount, const Source& policy = Source{}) noexcept {
  constexpr std::size_t kIn = Source::kElementBytes;
  constexpr std::size_t kOut = Source::kPixelsPerElement * Output::kBytesPerPixel;
  const DestinationCursor cursor = MakeDestinationCursor<Output>(destination, pixelCount);
  const std::int64_t elements = static_cast<std::int64_t>(pixelCount / Source::kPixelsPerElement);
  // Plain locals, not captures: stores through a byte pointer may alias any
  // object in memory, and the body must not have to reload its bases.
  std::uint8_t* __restrict out = cursor.current;
  const std::uint8_t* __restrict in = source;
  Source decoder = policy;
#pragma omp parallel for schedule(static) firstprivate(out, in, decoder)
  for (std::int64_t e = 0; e < elements; ++e) {
    const std::size_t i = static_cast<std::size_t>(e);
    Output::Store(out + i * kOut, decoder.Decode(in + i * kIn));
  }
}

// A named converter: the launcher plus the result every caller expects.
template <class Source, class Output>
inline bool ConvertPerPixel(std::uint8_t* destination, const std::uint8_t* source,
                            std::size_t pixelCount) noexcept {
  RunPerPixel<Source, Output>(destination, source, pixelCount);
  return true;
}

}  // namespace ostrel::convert

// Defines a named converter `bool Name(destination, source, pixelCount)` as
// an instantiation of the frame (for the .cpp files of each family).
#define OSTREL_DEFINE_PER_PIXEL_CONVERTER(Name, Source, Output)                             \
  bool Name(std::uint8_t* destination, const std::uint8_t* source,                          \
            std::size_t pixelCount) noexcept {                                              \
    return ::ostrel::convert::ConvertPerPixel<Source, Output>(destination, source, pixelCount); \
  }
