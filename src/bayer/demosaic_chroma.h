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
// - blocked: the workers take runs of blocks of rows of a half. A worker
//   keeps the Y,Cb,Cr rows its windows reach (two on each side) as planes in
//   a small ring, computing each row once as it walks down its run, and
//   writes one row at a time: straight into the destination where the
//   output allows (chroma_plane_output.h), else filtered into the block's
//   pairs, which the converter then writes. All of it stays in the worker's
//   cache; only where a run starts, or crosses into the other half, are the
//   rows above recomputed.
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
#include "bayer/chroma_plane_output.h"
#include "bayer/chroma_planes.h"
#include "bayer/scratch_memory.h"
#include "bayer/yuv444_pixels.h"
#include "platform/parallel.h"

namespace ostrel::bayer {

// Where the whole-image Y,Cb,Cr buffer lives.
enum class YcbcrPlacement {
  kScratch,      // in scratch, by the rows its blocks reach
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

// The Y,Cb,Cr rows of a half one worker holds: the rows a filtered row
// reaches, in kSlots slots of three planes each.
class YcbcrRowRing {
 public:
  static constexpr std::uint32_t kSlots = YcbcrPlaneRing::kSlots;
  static constexpr std::uint64_t Bytes(std::uint32_t width) noexcept {
    return kSlots * kYcbcrBytes * YcbcrPlaneRing::PlaneBytes(width);
  }

  YcbcrRowRing(std::uint8_t* slots, std::uint32_t width, std::uint32_t halfRows,
               const YcbcrPlaneRows& stage1) noexcept
      : ring_{slots, static_cast<std::size_t>(YcbcrPlaneRing::PlaneBytes(width))},
        halfRows_(halfRows),
        stage1_(stage1) {}

  // Afterwards rows [first, end) of half `half` are held (end - first <=
  // kSlots). Rows already held from the same half are kept; the others are
  // computed in order.
  void Hold(std::uint32_t half, std::uint32_t first, std::uint32_t end) noexcept {
    if (half != half_ || first < begin_ || first > end_) {
      half_ = half;
      begin_ = first;
      end_ = first;
    }
    for (; end_ < end; ++end_) {
      if (end_ - begin_ == kSlots) ++begin_;  // its slot is taken next
      stage1_.Row(ring_.Slot(end_), half * halfRows_ + end_);
    }
  }

  const YcbcrPlaneRing& Planes() const noexcept { return ring_; }

 private:
  YcbcrPlaneRing ring_;
  std::uint32_t halfRows_;
  const YcbcrPlaneRows& stage1_;
  std::uint32_t half_ = ~std::uint32_t{0};
  std::uint32_t begin_ = 0;
  std::uint32_t end_ = 0;
};

// One block, rows [rowBegin, rowEnd) of a half, each row as soon as the
// ring holds the rows it reaches: straight into the destination (pixelRows,
// see chroma_plane_output.h), or filtered into the block's pairs, which are
// then converted together.
template <ChromaWindow kWindow, class Output>
void ConvertBlock(std::uint8_t* destination, YcbcrRowRing& ring, std::uint8_t* pairs,
                  std::uint32_t width, std::uint32_t halfRows, std::uint32_t half,
                  std::uint32_t rowBegin, std::uint32_t rowEnd, bool pixelRows) noexcept {
  const std::size_t rowPairBytes = std::size_t{width} * kPairBytesPerPixel;
  std::uint8_t* const firstPixel =
      destination + (std::size_t{half} * halfRows + rowBegin) * width * Output::kBytesPerPixel;
  for (std::uint32_t row = rowBegin; row < rowEnd; ++row) {
    ring.Hold(half, row > kChromaReach ? row - kChromaReach : 0,
              std::min(halfRows, row + kChromaReach + 1));
    if constexpr (HasChromaPixelRows<Output>::value) {
      if (pixelRows) {
        ConvertChromaPlaneRow<kWindow, Output>(
            firstPixel + std::size_t{row - rowBegin} * width * Output::kBytesPerPixel, pairs,
            ring.Planes(), width, halfRows, row);
        continue;
      }
    }
    FilterChromaPlaneRow<kWindow>(pairs + (row - rowBegin) * rowPairBytes, ring.Planes(), width,
                                  halfRows, row);
  }
  if (!pixelRows) Output::Convert(firstPixel, pairs, std::size_t{rowEnd - rowBegin} * width);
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
  // One scratch slot per worker slot: a run of blocks uses the slot of the
  // worker that runs it, and a worker runs one run at a time.
  const std::uint64_t workers = static_cast<std::uint64_t>(std::max(1, platform::MaxWorkers()));
  const std::uint64_t ringBytes = YcbcrRowRing::Bytes(width);
  const std::uint64_t pairBytes = std::uint64_t{width} * kPairBytesPerPixel * blockRows;
  const std::uint64_t workerBytes = ringBytes + pairBytes;
  if (workerBytes > kMaxBytes / workers) return false;
  ScratchBlock scratch(static_cast<std::size_t>(workerBytes * workers));
  if (!scratch) return false;

  const YcbcrPlaneRows stage1(source, width, height, patternCode,
                              static_cast<std::size_t>(YcbcrPlaneRing::PlaneBytes(width)));
  const bool pixelRows = HasChromaPixelRows<Output>::value && UseChromaPixelRows();
  // The ring goes down the blocks of a run in order, so only the first block
  // of a run (or of the other half) recomputes the rows above it.
  platform::ParallelForRanges(
      std::uint64_t{0}, blocks,
      [&](std::uint64_t first, std::uint64_t last) {
        const auto slot = static_cast<std::size_t>(platform::WorkerSlot());
        std::uint8_t* slots = scratch.data() + static_cast<std::size_t>(workerBytes) * slot;
        std::uint8_t* pairs = slots + ringBytes;
        YcbcrRowRing ring(slots, width, halfRows, stage1);
        for (std::uint64_t block = first; block < last; ++block) {
          const auto half = static_cast<std::uint32_t>(block / blocksPerHalf);
          const auto rowBegin = static_cast<std::uint32_t>(block % blocksPerHalf) * blockRows;
          const std::uint32_t rowEnd = std::min(halfRows, rowBegin + blockRows);
          ConvertBlock<kWindow, Output>(destination, ring, pairs, width, halfRows, half,
                                        rowBegin, rowEnd, pixelRows);
        }
      },
      std::size_t{width} * blockRows * Output::kBytesPerPixel);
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
// Scratch placement takes the blocked arrangement, for one worker as for a
// team; the destination placement the staged one. Both write the same bytes.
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
    // Blocks of about 64 KiB of pairs: a block's pairs and the ring stay in
    // the worker's own cache, and the converter is called a few hundred
    // times per frame at most.
    const std::uint32_t halfRows = height / 2;
    const std::uint64_t budgetRows =
        (std::uint64_t{1} << 16) / (std::uint64_t{width} * kPairBytesPerPixel);
    const auto blockRows = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(halfRows, std::max<std::uint64_t>(budgetRows, 1)));
    return DemosaicIntRaw8InBlocks<kWindow, Output>(destination, source, width, height,
                                                    patternCode, blockRows);
  }
}

}  // namespace ostrel::bayer