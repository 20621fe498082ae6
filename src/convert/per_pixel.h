// The per-pixel conversion frame: one launcher template for every converter
// that turns a run of source elements into a run of output pixels.
//
// How it is split
// ----------------
// A converter is RunPerPixel<Source, Output>: the launcher runs on the
// caller's thread, builds the DestinationCursor, and hands contiguous runs of
// the element indices 0 .. elements-1 to the parallel loop; each run is a
// tight loop of the parallel body, and every element is written by exactly
// one run, so any split writes the same bytes.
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
// Four-channel outputs leave their fourth byte as the destination held it
// unless the pixel carries alpha (ColorAlphaPixel). Outputs of 16-bit words
// store each word little-endian byte by byte (or by memcpy), never through a
// uint16_t pointer: callers may pass odd addresses.
//
// Vector bodies
// -------------
// Every body is built twice, for the baseline instruction set and for AVX2,
// and the launcher picks one per call from what the processor has; both give
// the same bytes (integer arithmetic, uncontracted IEEE doubles). Plain
// Decode/Put code is usually vectorised by the compiler in the AVX2 build.
// Where it is not, a source or output may add an AVX2 hook that handles a
// leading part of a run (see HasRunAvx2, HasPlanarAvx2, HasStorePlanarAvx2
// below); the scalar Decode/Put path always finishes the rest.
#pragma once


#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "bayer/destination_cursor.h"
#include "platform/parallel.h"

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

namespace detail {

// Sources may offer a vectorised decode of a run of elements into planar
// R, G, B bytes for the AVX2 build of the body:
//   std::size_t DecodePlanarAvx2(const std::uint8_t* in, std::size_t elements,
//                                std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) const;
// It decodes a leading part of the run and returns how many elements; the
// rest of the run is decoded pixel by pixel, then the output writes the run.
template <class Source, class = void>
struct HasPlanarAvx2 : std::false_type {};
template <class Source>
struct HasPlanarAvx2<Source, std::void_t<decltype(Source::kPlanarAvx2)>>
    : std::bool_constant<Source::kPlanarAvx2> {};

// Outputs may offer the planar store for the AVX2 body:
//   static std::size_t StorePlanarAvx2(std::uint8_t* out, const std::uint8_t* r,
//                                      const std::uint8_t* g, const std::uint8_t* b,
//                                      std::size_t pixels);
// writing a leading part of the pixels and returning how many.
template <class Output, class = void>
struct HasStorePlanarAvx2 : std::false_type {};
template <class Output>
struct HasStorePlanarAvx2<Output, std::void_t<decltype(&Output::StorePlanarAvx2)>>
    : std::true_type {};

// Sources may offer a whole-run conversion for the AVX2 body with a given output:
//   template <class Output> std::size_t ConvertRunAvx2(std::uint8_t* out,
//                                                     const std::uint8_t* in,
//                                                     std::size_t elements) const;
// converting a leading part of the run and returning how many elements (0
// when it has nothing for that output).
template <class Source, class Output, class = void>
struct HasRunAvx2 : std::false_type {};
template <class Source, class Output>
struct HasRunAvx2<
    Source, Output,
    std::void_t<decltype(std::declval<const Source&>().template ConvertRunAvx2<Output>(
        nullptr, nullptr, std::size_t{}))>> : std::true_type {};

template <class Output, bool kAvx2>
inline void StorePlanar(std::uint8_t* __restrict out, const std::uint8_t* __restrict r,
                        const std::uint8_t* __restrict g, const std::uint8_t* __restrict b,
                        std::size_t pixels) noexcept {
  std::size_t first = 0;
  if constexpr (kAvx2 && HasStorePlanarAvx2<Output>::value) {
    first = Output::StorePlanarAvx2(out, r, g, b, pixels);
  }
  for (std::size_t p = first; p < pixels; ++p) {
    Output::Put(out + p * Output::kBytesPerPixel, ColorPixel{r[p], g[p], b[p]});
  }
}

// The parallel body's loop over one worker's block. Restrict-qualified so the
// compiler may vectorise it: source and destination never overlap.
template <class Source, class Output, bool kAvx2>
inline void ConvertSpan(std::uint8_t* __restrict out, const std::uint8_t* __restrict in,
                        std::size_t first, std::size_t last, const Source& decoder) noexcept {
  constexpr std::size_t kIn = Source::kElementBytes;
  constexpr std::size_t kPixels = Source::kPixelsPerElement;
  constexpr std::size_t kOut = kPixels * Output::kBytesPerPixel;
  // A private copy: byte stores may alias the caller's object, not this one.
  const Source local = decoder;
  std::size_t i = first;
  if constexpr (kAvx2 && HasRunAvx2<Source, Output>::value) {
    i += local.template ConvertRunAvx2<Output>(out + first * kOut, in + first * kIn, last - first);
  }
  if constexpr (kAvx2 && HasPlanarAvx2<Source>::value) {
    constexpr std::size_t kRun = 512;  // elements per run; the planes stay in L1
    alignas(32) std::uint8_t r[kRun * kPixels];
    alignas(32) std::uint8_t g[kRun * kPixels];
    alignas(32) std::uint8_t b[kRun * kPixels];
    for (std::size_t runFirst = i; runFirst < last; runFirst += kRun) {
      const std::size_t run = last - runFirst < kRun ? last - runFirst : kRun;
      const std::uint8_t* runIn = in + runFirst * kIn;
      std::size_t k = local.DecodePlanarAvx2(runIn, run, r, g, b);
      for (; k < run; ++k) {
        const auto pixels = local.Decode(runIn + k * kIn);
        for (std::size_t j = 0; j < kPixels; ++j) {
          r[k * kPixels + j] = static_cast<std::uint8_t>(pixels[j].r);
          g[k * kPixels + j] = static_cast<std::uint8_t>(pixels[j].g);
          b[k * kPixels + j] = static_cast<std::uint8_t>(pixels[j].b);
        }
      }
      StorePlanar<Output, true>(out + runFirst * kOut, r, g, b, run * kPixels);
    }
  } else {
    for (; i < last; ++i) {
      Output::Store(out + i * kOut, local.Decode(in + i * kIn));
    }
  }
}

// The same loop built twice: for the baseline instruction set and for AVX2,
// picked once per call by what the processor has. Integer arithmetic and
// uncontracted IEEE double arithmetic give the same bytes in both.
template <class Source, class Output>
__attribute__((noinline)) void ConvertSpanBaseline(std::uint8_t* out, const std::uint8_t* in,
                                                   std::size_t first, std::size_t last,
                                                   const Source& decoder) noexcept {
  ConvertSpan<Source, Output, false>(out, in, first, last, decoder);
}

// Lets tests run the baseline build of every body on a processor with AVX2.
inline std::atomic<bool> vectorBodiesAllowed{true};

#if defined(__x86_64__) || defined(__i386__)
template <class Source, class Output>
__attribute__((noinline, target("avx2"))) void ConvertSpanAvx2(std::uint8_t* out,
                                                               const std::uint8_t* in,
                                                               std::size_t first, std::size_t last,
                                                               const Source& decoder) noexcept {
  ConvertSpan<Source, Output, true>(out, in, first, last, decoder);
}

inline bool HasAvx2() noexcept {
  __builtin_cpu_init();  // idempotent; makes the answer valid even during static initialisation
  return __builtin_cpu_supports("avx2");
}
#endif

template <class Source, class Output>
using SpanFunction = void (*)(std::uint8_t*, const std::uint8_t*, std::size_t, std::size_t,
                              const Source&) noexcept;

template <class Source, class Output>
inline SpanFunction<Source, Output> PickSpan() noexcept {
#if defined(__x86_64__) || defined(__i386__)
  if (HasAvx2() && vectorBodiesAllowed.load(std::memory_order_relaxed)) {
    return &ConvertSpanAvx2<Source, Output>;
  }
#endif
  return &ConvertSpanBaseline<Source, Output>;
}

}  // namespace detail

// The launcher. Source elements are pixelCount / kPixelsPerElement, rounded down.
template <class Source, class Output>
inline void RunPerPixel(std::uint8_t* destination, const std::uint8_t* source,
                        std::size_t pixelCount, const Source& policy = Source{}) noexcept {
  const DestinationCursor cursor = MakeDestinationCursor<Output>(destination, pixelCount);
  const std::size_t elements = pixelCount / Source::kPixelsPerElement;
  const detail::SpanFunction<Source, Output> span = detail::PickSpan<Source, Output>();
  platform::ParallelForRanges(
      std::size_t{0}, elements,
      [&](std::size_t first, std::size_t last) {
        span(cursor.current, source, first, last, policy);
      },
      Source::kPixelsPerElement * Output::kBytesPerPixel);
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
#define OSTREL_DEFINE_PER_PIXEL_CONVERTER(Name, Source, Output)                                 \
  bool Name(std::uint8_t* destination, const std::uint8_t* source,                              \
            std::size_t pixelCount) noexcept {                                                  \
    return ::ostrel::convert::ConvertPerPixel<Source, Output>(destination, source, pixelCount); \
  }
