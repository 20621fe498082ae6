// Chroma filters of the chroma-filtered demosaic drivers.
//
// Each filter reads one half image of Y,Cb,Cr pixels (3 bytes per pixel, rows
// packed) and writes its U, Y0, V, Y1 pixel pairs (4 bytes per 2 pixels). The
// luma passes through; U and V are averages of Cb and Cr over a window that
// tells the filters apart. The pixels of the half form one sequence: a window
// that runs off the start of a row continues at the end of the row above.
//
// Callers guarantee an even width of at least 2 and at least one row; nothing
// outside the half is ever read, whatever the size.
#pragma once

#include <cstdint>

namespace ostrel::bayer {

// U, V of a pair: the floor average of its own two pixels.
void FilterChromaPairs(std::uint8_t* pairs, const std::uint8_t* ycbcr, std::uint32_t width,
                       std::uint32_t rows) noexcept;

// U, V of a pair: the floor average of its own two pixels and the two before
// them; the first pair of the half has no pixels before it and uses its own.
void FilterChromaLcaa(std::uint8_t* pairs, const std::uint8_t* ycbcr, std::uint32_t width,
                      std::uint32_t rows) noexcept;

// U, V of a pair: the rounded average of the four pixels from one before the
// pair to one after it, and the same four columns one row below (one row
// above, for the last row of the half and the last pair of the row before
// it). The last two pairs of the half keep the chroma of their first pixel.
void FilterChromaLcaav(std::uint8_t* pairs, const std::uint8_t* ycbcr, std::uint32_t width,
                       std::uint32_t rows) noexcept;

// The three windows, for code that picks a filter at compile time.
enum class ChromaWindow {
  kPairs,  // the pair's own two pixels, floor average
  kLcaa,   // the two pixels before the pair and its own two, floor average
  kLcaav,  // pixels m-1 .. m+2 in this row and in the row LCAAV looks at, (sum + 4) >> 3
};

}  // namespace ostrel::bayer
