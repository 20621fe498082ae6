// Chroma-filtered demosaicing of 8-bit Bayer (modes YUV 4:2:2 interpolation,
// LCAA and LCAAV).
//
// A driver runs three stages: a 2x2 demosaic to full-range Y,Cb,Cr for every
// pixel of the image, then, for the top half and then the bottom half of the
// image, a chroma filter that halves the chroma horizontally into U, Y0, V, Y1
// pairs, and a YUV 4:2:2 converter that writes the requested output. Working
// by halves keeps the pair buffer at the size of the 8-bit source; each half is
// filtered as an image of its own, so no window crosses the middle row.
//
// Drivers return false, having written nothing, when their scratch memory
// cannot be obtained; that is their only failure. Callers guarantee non-null
// buffers, even width and height of at least 2, a destination of width x
// height output pixels, and a pattern code of 0..3 or 0xFFFFFFFF (which
// behaves as 3).
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

#include "bayer/chroma_filter.h"
#include "bayer/scratch_memory.h"
#include "bayer/yuv444_pixels.h"

namespace ostrel::bayer {

// Where the whole-image Y,Cb,Cr buffer lives.
enum class YcbcrPlacement {
  kScratch,      // in scratch, beside the pair buffer
  kDestination,  // in the BGR24 destination, which has exactly its size
};

using Raw8ChromaDriver = bool (*)(std::uint8_t* destination, const std::uint8_t* source,
                                  std::uint32_t width, std::uint32_t height,
                                  std::uint32_t patternCode) noexcept;

// Filter: void(pairs, ycbcr of the half, width, rows of the half) noexcept.
// Output: traits with kBytesPerPixel and Convert(destination, pairs, pixels).
// The Y,Cb,Cr buffer in the destination (BGR24 only, 3 bytes per pixel) is
// overwritten half by half, each half only after its filter has read it.
template <auto Filter, class Output, YcbcrPlacement Placement = YcbcrPlacement::kScratch>
bool DemosaicIntRaw8(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                     std::uint32_t height, std::uint32_t patternCode) noexcept {
  constexpr std::size_t kYcbcrBytes = 3;
  constexpr std::size_t kMax = std::numeric_limits<std::size_t>::max();
  static_assert(Placement == YcbcrPlacement::kScratch || Output::kBytesPerPixel == kYcbcrBytes,
                "only a 3-byte destination can hold the Y,Cb,Cr image");
  // Scratch: the pair buffer of one half (width x height / 2 pixels, 2 bytes
  // each), after the Y,Cb,Cr buffer unless that lives in the destination.
  // A size that cannot be addressed is memory that cannot be obtained.
  constexpr std::size_t kScratchPerPixel =
      Placement == YcbcrPlacement::kScratch ? kYcbcrBytes + 1 : 1;
  const std::uint64_t pixelCount = static_cast<std::uint64_t>(width) * height;
  if (pixelCount > kMax / kScratchPerPixel) return false;
  const auto pixels = static_cast<std::size_t>(pixelCount);
  ScratchBlock scratch(pixels * kScratchPerPixel);
  if (!scratch) return false;

  std::uint8_t* ycbcr =
      Placement == YcbcrPlacement::kScratch ? scratch.data() : destination;
  std::uint8_t* pairs =
      Placement == YcbcrPlacement::kScratch ? scratch.data() + pixels * kYcbcrBytes : scratch.data();

  Demosaic2x2Raw8ToYuv444Pixels(ycbcr, source, width, height, patternCode);

  const std::size_t halfPixels = pixels / 2;
  for (std::size_t half = 0; half < 2; ++half) {
    Filter(pairs, ycbcr + half * halfPixels * kYcbcrBytes, width, height / 2);
    Output::Convert(destination + half * halfPixels * Output::kBytesPerPixel, pairs, halfPixels);
  }
  return true;
}

}  // namespace ostrel::bayer
