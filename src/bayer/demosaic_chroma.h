// Chroma-filtered demosaicing of 8-bit Bayer (modes YUV 4:2:2 interpolation,
// LCAA and LCAAV).
//
// A driver runs three stages: a 2x2 demosaic to full-range Y,Cb,Cr for every
// pixel, then, for the top half and the bottom half of the image, a chroma
// filter that halves the chroma horizontally into U, Y0, V, Y1 pairs, and a
// YUV 4:2:2 converter that writes the requested output. Each half is filtered
// as an image of its own, so no window crosses the middle row.
//
// Two arrangements write the same bytes:
// - blocked: the workers take blocks of rows of a half and run all three
//   stages per block in scratch of their own, so the intermediate images stay
//   in cache; each block recomputes the Y,Cb,Cr rows its windows reach beyond
//   it (two rows on each side);
// - staged: stage 1 over the whole image, then each half's filter into one
//   pair buffer and its converter. The BGR24 drivers of the bare-buffer
//   exports keep the Y,Cb,Cr image in the destination and always run staged.
//
// Drivers return false, having written nothing, when their scratch memory
// cannot be obtained; that is their only failure. Callers guarantee non-null
// buffers, even width and height of at least 2, a destination of width x
// height output pixels, and a pattern code of 0..3 or 0xFFFFFFFF (which
// behaves as 3).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "bayer/chroma_filter.h"
#include "bayer/scratch_memory.h"
#include "bayer/yuv444_pixels.h"
#include "platform/parallel.h"

namespace ostrel::bayer {

// Where the whole-image Y,Cb,Cr buffer lives.
enum class YcbcrPlacement {
  kScratch,      // in scratch: whole for one worker, by blocks of rows for several
  kDestination,  // in the BGR24 destination, which has exactly its size
};

using Raw8ChromaDriver = bool (*)(std::uint8_t* destination, const std::uint8_t* source,
                                  std::uint32_t width, std::uint32_t height,
                                  std::uint32_t patternCode) noexcept;

namespace chroma_detail {

constexpr std::size_t kYcbcrBytes = 3;
constexpr std::size_t kPairBytesPerPixel = 2;
constexpr std::uint64_t kMaxBytes = std::numeric_limits<std::size_t>::max();

// The whole-half filter of a window.
template <ChromaWindow kWindow>
constexpr auto kHalfFilter = kWindow == ChromaWindow::kPairs  ? &FilterChromaPairs
                             : kWindow == ChromaWindow::kLcaa ? &FilterChromaLcaa
                                                              : &FilterChromaLcaav;

// Rows of the Y,Cb,Cr image a window reaches beyond the rows it filters.
constexpr std::uint32_t kReach = 2;

// Y,Cb,Cr of image rows [first, end) into rows, through the 2x2 engine on
// the part of the mosaic they need; returns the image row that rows[0]
// holds (first, or one less where the engine needs two rows). The buffer
// holds end - first + 2 rows: the engine may add a copy of its last row.
inline std::uint32_t YcbcrRows(std::uint8_t* rows, const std::uint8_t* source,
                               std::uint32_t width, std::uint32_t height, std::uint32_t patternCode,
                               std::uint32_t first, std::uint32_t end) noexcept {
  if (end - first < 2) {
    if (end < height) {
      end = first + 2;
    } else {
      first = end - 2;
    }
  }
  // The last image row is a copy of the row above it; any other run also
  // computes its last row, from the mosaic row below it.
  const std::uint32_t engineRows = end < height ? end - first + 1 : end - first;
  // Same colour phase for the local row 0 as for image row `first`.
  const std::uint32_t redRow = ((patternCode >> 1) + first) & 1u;
  const std::uint32_t localCode = (patternCode & 1u) | (redRow << 1);
  Demosaic2x2Raw8ToYuv444Pixels(rows, source + static_cast<std::size_t>(first) * width, width,
                                engineRows, localCode);
  return first;
}

}  // namespace chroma_detail

// The blocked arrangement with blocks of blockRows rows (at least 1) of a
// half; any block size writes the same bytes.
template <ChromaWindow kWindow, class Output>
bool DemosaicIntRaw8InBlocks(std::uint8_t* destination, const std::uint8_t* source,
                             std::uint32_t width, std::uint32_t height, std::uint32_t patternCode,
                             std::uint32_t blockRows) noexcept {
  using namespace chroma_detail;
  const std::uint32_t halfRows = height / 2;
  const std::uint32_t blocksPerHalf = (halfRows + blockRows - 1) / blockRows;
  const std::uint64_t blocks = 2 * std::uint64_t{blocksPerHalf};
  // One scratch slot per worker slot; a block uses the slot of the worker
  // that runs it, and a worker runs one block at a time.
  const std::uint64_t workers = static_cast<std::uint64_t>(std::max(1, platform::MaxWorkers()));
  const std::uint64_t ycbcrBytes =
      std::uint64_t{width} * kYcbcrBytes * (blockRows + 2 * kReach + 2);
  const std::uint64_t pairBytes = std::uint64_t{width} * kPairBytesPerPixel * blockRows;
  const std::uint64_t workerBytes = ycbcrBytes + pairBytes;
  if (workerBytes > kMaxBytes / workers) return false;
  ScratchBlock scratch(static_cast<std::size_t>(workerBytes * workers));
  if (!scratch) return false;

  const std::size_t w = width;
  platform::ParallelFor(
      std::uint64_t{0}, blocks,
      [&](std::uint64_t block) {
        const auto slot = static_cast<std::size_t>(platform::WorkerSlot());
        std::uint8_t* ycbcr = scratch.data() + static_cast<std::size_t>(workerBytes) * slot;
        std::uint8_t* pairs = ycbcr + ycbcrBytes;
        const auto half = static_cast<std::uint32_t>(block / blocksPerHalf);
        const auto rowBegin = static_cast<std::uint32_t>(block % blocksPerHalf) * blockRows;
        const std::uint32_t rowEnd = std::min(halfRows, rowBegin + blockRows);
        const std::uint32_t needBegin = rowBegin > kReach ? rowBegin - kReach : 0;
        const std::uint32_t needEnd = std::min(halfRows, rowEnd + kReach);
        const std::uint32_t halfStart = half * halfRows;
        const std::uint32_t held = YcbcrRows(ycbcr, source, width, height, patternCode,
                                             halfStart + needBegin, halfStart + needEnd);
        // Rows of the half from needBegin on, wherever the engine started.
        const std::uint8_t* from =
            ycbcr + (std::size_t{halfStart} + needBegin - held) * w * kYcbcrBytes;
        FilterChromaRows<kWindow>(pairs, from, needBegin, width, halfRows, rowBegin, rowEnd);
        const std::size_t firstPixel = (std::size_t{halfStart} + rowBegin) * w;
        Output::Convert(destination + firstPixel * Output::kBytesPerPixel, pairs,
                        std::size_t{rowEnd - rowBegin} * w);
      });
  return true;
}

// The staged arrangement: stage 1 over the whole image into ycbcr (3 bytes
// per pixel), then for each half its filter into pairs (2 bytes per pixel
// of a half) and its converter. ycbcr may be the BGR24 destination itself:
// each half's converter overwrites only that half's Y,Cb,Cr bytes, after its
// filter has read them.
template <ChromaWindow kWindow, class Output>
void DemosaicIntRaw8Staged(std::uint8_t* destination, const std::uint8_t* source,
                           std::uint32_t width, std::uint32_t height, std::uint32_t patternCode,
                           std::uint8_t* ycbcr, std::uint8_t* pairs) noexcept {
  using namespace chroma_detail;
  Demosaic2x2Raw8ToYuv444Pixels(ycbcr, source, width, height, patternCode);
  const std::size_t halfPixels = std::size_t{width} * height / 2;
  for (std::size_t half = 0; half < 2; ++half) {
    kHalfFilter<kWindow>(pairs, ycbcr + half * halfPixels * kYcbcrBytes, width, height / 2);
    Output::Convert(destination + half * halfPixels * Output::kBytesPerPixel, pairs, halfPixels);
  }
}

// Output: traits with kBytesPerPixel and Convert(destination, pairs, pixels).
// Several workers take the blocked arrangement, whose intermediate rows
// stay in each worker's cache; a single worker gains nothing from blocks and
// takes the staged one. Both write the same bytes.
template <ChromaWindow kWindow, class Output, YcbcrPlacement kPlacement = YcbcrPlacement::kScratch>
bool DemosaicIntRaw8(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                     std::uint32_t height, std::uint32_t patternCode) noexcept {
  using namespace chroma_detail;
  // Scratch sizes are checked in 64 bits; a size that cannot be addressed is
  // memory that cannot be obtained.
  const std::uint64_t pixelCount = static_cast<std::uint64_t>(width) * height;
  if constexpr (kPlacement == YcbcrPlacement::kDestination) {
    static_assert(Output::kBytesPerPixel == kYcbcrBytes,
                  "only a 3-byte destination can hold the Y,Cb,Cr image");
    if (pixelCount > kMaxBytes) return false;
    ScratchBlock pairs(static_cast<std::size_t>(pixelCount));
    if (!pairs) return false;
    DemosaicIntRaw8Staged<kWindow, Output>(destination, source, width, height, patternCode,
                                           destination, pairs.data());
    return true;
  } else {
    if (platform::AvailableWorkers() <= 1) {
      constexpr std::uint64_t kBytesPerPixel = kYcbcrBytes + 1;
      if (pixelCount > kMaxBytes / kBytesPerPixel) return false;
      ScratchBlock scratch(static_cast<std::size_t>(pixelCount * kBytesPerPixel));
      if (!scratch) return false;
      std::uint8_t* ycbcr = scratch.data();
      DemosaicIntRaw8Staged<kWindow, Output>(destination, source, width, height, patternCode,
                                             ycbcr, ycbcr + pixelCount * kYcbcrBytes);
      return true;
    }
    // Blocks of about 128 KiB of pairs (with their Y,Cb,Cr rows, well inside
    // a core's own cache), and never fewer rows than four times the reach,
    // so recomputed rows stay a small part of the work.
    const std::uint32_t halfRows = height / 2;
    const std::uint64_t budgetRows =
        (std::uint64_t{1} << 17) / (std::uint64_t{width} * kPairBytesPerPixel);
    const auto blockRows = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(halfRows, std::max<std::uint64_t>(budgetRows, 4 * kReach)));
    return DemosaicIntRaw8InBlocks<kWindow, Output>(destination, source, width, height,
                                                    patternCode, blockRows);
  }
}

}  // namespace ostrel::bayer