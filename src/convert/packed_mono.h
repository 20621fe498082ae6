// Converters from mono images in the packed layouts 12Packed, 10p and 12p,
// and the two bare-buffer unpackers of 12Packed.
//
// The packed readers (pixel/packed_readers.h) fix the layouts; here they are
// source policies of the per-pixel frame. A frame element is one packing
// group - the fewest pixels that fill whole bytes: four 10p pixels in five
// bytes, two 12p or 12Packed pixels in three - so the parallel body reads
// each group's bytes once and, with the group's phases fixed at compile time,
// runs without a per-pixel branch. A count that ends inside a group leaves
// one to three pixels; the launcher finishes them on the calling thread after
// the parallel part, each through a PackedPixelCursor, reading only the bytes
// that hold their bits (an odd 12Packed count reads the last group's first
// two bytes, never a third). Counts, stream indices and bit positions are
// 64-bit throughout, so a count past 2^31 is converted whole.
//
// Where the processor has SSSE3, the grey outputs run 16-pixel blocks instead
// (packed_mono_simd.h), with the same bytes; the baseline path stays for
// other processors.
//
// Output pixels are those of the mono word converters: the 8-bit grey (the
// sample's top eight bits) in every colour channel, or the sample at its own
// depth in 16-bit words; the fourth byte or word of four-channel outputs
// keeps what the destination held.
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/packed_readers.h"
#include "convert/packed_mono_simd.h"
#include "pixel/per_pixel.h"
#include "model/output_kernels.h"
#include "platform/cpu.h"

namespace ostrel::convert {

// Pixels of one packing group: the fewest samples whose bits fill whole bytes.
template <class Layout>
constexpr std::size_t PackedGroupPixels() noexcept {
  std::size_t pixels = 1;
  while (Layout::StreamBytes(pixels) * 8u != pixels * Layout::kBits) ++pixels;
  return pixels;
}

// The value a packed pixel hands its output: the MSB-aligned 16-bit sample s
// shifted right by kDropBits: 8 for the 8-bit grey, 16 - depth for the
// sample at its own depth (kOwnDepthDrop), 0 for s itself.
template <class Layout, unsigned kDropBits>
struct PackedMonoSource {
  static_assert(kDropBits <= 8, "the 8-bit grey drops the most");
  static constexpr std::size_t kPixelsPerElement = PackedGroupPixels<Layout>();
  static constexpr std::size_t kElementBytes = Layout::StreamBytes(kPixelsPerElement);

  static GreyPixel Sample(const std::uint8_t* base, std::uint64_t n) noexcept {
    if constexpr (kDropBits == 8) {
      return GreyPixel{Layout::ReadMsb(base, n)};  // 12Packed: the top byte alone
    } else {
      return GreyPixel{static_cast<std::uint32_t>(Layout::Read(base, n)) >> kDropBits};
    }
  }
  // One whole group starting at its first byte.
  PixelGroup<GreyPixel, kPixelsPerElement> Decode(const std::uint8_t* group) const noexcept {
    PixelGroup<GreyPixel, kPixelsPerElement> pixels{};
    for (std::size_t k = 0; k < kPixelsPerElement; ++k) pixels[k] = Sample(group, k);
    return pixels;
  }
  // The pixel a cursor designates.
  static PixelGroup<GreyPixel, 1> Decode(const bayer::PackedPixelCursor& cursor) noexcept {
    return {{Sample(cursor.base, cursor.index)}};
  }
};

template <class Layout>
inline constexpr unsigned kOwnDepthDrop = 16u - Layout::kBits;

// Pixels [first, pixelCount), one by one through a cursor, on the calling
// thread: the pixels of a last, partial group (or whatever a wider path left).
template <class Layout, unsigned kDropBits, class Output>
inline void FinishPackedMono(std::uint8_t* destination, const std::uint8_t* source, std::size_t first,
                             std::size_t pixelCount) noexcept {
  using Source = PackedMonoSource<Layout, kDropBits>;
  for (bayer::PackedPixelCursor cursor{source, first, pixelCount}; cursor.index < cursor.count; ++cursor.index) {
    Output::Store(destination + static_cast<std::size_t>(cursor.index) * Output::kBytesPerPixel,
                  Source::Decode(cursor));
  }
}

// All pixelCount pixels on the baseline instruction set: whole groups over
// the workers, the pixels of a last, partial group on the calling thread.
template <class Layout, unsigned kDropBits, class Output>
inline void RunPackedMonoScalar(std::uint8_t* destination, const std::uint8_t* source,
                                std::size_t pixelCount) noexcept {
  using Source = PackedMonoSource<Layout, kDropBits>;
  RunPerPixel<Source, Output>(destination, source, pixelCount);
  FinishPackedMono<Layout, kDropBits, Output>(destination, source,
                                              pixelCount - pixelCount % Source::kPixelsPerElement, pixelCount);
}

#if OSTREL_HAVE_X86_SIMD
// Whole 16-pixel blocks whose loads stay inside the stream, in runs over
// the workers, with 256-bit vectors where the processor has AVX2 (and the
// frame's vector bodies are allowed); returns the pixels done.
template <class Layout, std::size_t kUnitBytes, std::size_t kUnitsPerPixel>
inline std::size_t RunGreyBlocks(std::uint8_t* destination, const std::uint8_t* source,
                                 std::size_t pixelCount) noexcept {
  const std::size_t blocks = simd::SafeBlocks<Layout>(pixelCount);
  const auto run = platform::IsaAvailable(platform::Isa::kAvx2)
                       ? &simd::GreyBlocksAvx2<Layout, kUnitBytes, kUnitsPerPixel>
                       : &simd::GreyBlocks<Layout, kUnitBytes, kUnitsPerPixel>;
  platform::ParallelForRanges(
      std::size_t{0}, blocks,
      [&](std::size_t first, std::size_t last) { run(destination, source, first, last); },
      simd::kBlockPixels * kUnitBytes * kUnitsPerPixel);
  return blocks * simd::kBlockPixels;
}

// Which outputs the SSSE3 path serves: the 8-bit grey outputs from every
// layout (1, 3 or 4 bytes per pixel), and from 10p and 12p the little-endian
// grey word outputs at the sample's own depth.
template <class Layout, unsigned kDropBits, class Output>
constexpr std::size_t GreyUnitBytes() noexcept {
  if constexpr (kDropBits == 8) {
    return 1;
  } else if constexpr (kDropBits == kOwnDepthDrop<Layout> && simd::kIsBitStream<Layout>) {
    return Output::kLittleEndianGrey ? 2 : 0;
  } else {
    return 0;
  }
}
#endif

// All pixelCount pixels. The grey outputs take the SSSE3 path where the
// processor has it (the same bytes as the baseline path).
template <class Layout, unsigned kDropBits, class Output>
inline void RunPackedMono(std::uint8_t* destination, const std::uint8_t* source,
                          std::size_t pixelCount) noexcept {
#if OSTREL_HAVE_X86_SIMD
  constexpr std::size_t kUnitBytes = GreyUnitBytes<Layout, kDropBits, Output>();
  if constexpr (kUnitBytes != 0) {
    if (platform::IsaAvailable(platform::Isa::kSsse3) &&
        simd::SafeBlocks<Layout>(pixelCount) != 0) {
      constexpr std::size_t kUnits = Output::kBytesPerPixel / kUnitBytes;
      const std::size_t done = RunGreyBlocks<Layout, kUnitBytes, kUnits>(destination, source, pixelCount);
      FinishPackedMono<Layout, kDropBits, Output>(destination, source, done, pixelCount);
      return;
    }
  }
#endif
  RunPackedMonoScalar<Layout, kDropBits, Output>(destination, source, pixelCount);
}

using PackedMonoConverter = void (*)(std::uint8_t*, const std::uint8_t*, std::size_t) noexcept;
using PackedMonoTable = model::OutputKernelTable<PackedMonoConverter>;

// Each layout's converters by output code. 8-bit outputs take the sample's
// top eight bits (10p, 12p: s >> 8; 12Packed: v >> 4, the group's byte 0 or
// byte 2), word outputs the sample at its own depth. The main family passes
// even 12Packed counts only; an odd count is converted whole all the same.
extern const PackedMonoTable kMonoY10p;       // codes 0-5, 11, 12, 17, 20, 24, 27
extern const PackedMonoTable kMonoY12p;       // 0-5, 13, 14, 18, 21, 25, 28
extern const PackedMonoTable kMonoY12Packed;  // 0-5, 13, 14, 18, 21, 25, 28
template <unsigned kDepth>
using PackedMonoCodes = model::JoinOutputCodes<model::ByteOutputs, model::MonoWordOutputs<kDepth>,
                                               model::ColourWordOutputs<kDepth>>;

// The converters by name.
#define OSTREL_NAMED_PACKED_MONO(name, table, code) \
  inline constexpr const PackedMonoConverter& name = table.kernels[code]
OSTREL_NAMED_PACKED_MONO(ConvertY10pToMono8, kMonoY10p, MONO8);
OSTREL_NAMED_PACKED_MONO(ConvertY10pToMono8Rec709, kMonoY10p, MONO8_REC709);
OSTREL_NAMED_PACKED_MONO(ConvertY10pToBgr24, kMonoY10p, BGR24);
OSTREL_NAMED_PACKED_MONO(ConvertY10pToRgb24, kMonoY10p, RGB24);
OSTREL_NAMED_PACKED_MONO(ConvertY10pToBgra32, kMonoY10p, BGRA32);
OSTREL_NAMED_PACKED_MONO(ConvertY10pToRgba32, kMonoY10p, RGBA32);
OSTREL_NAMED_PACKED_MONO(ConvertY10pToMono10Rec601, kMonoY10p, MONO10_REC601);
OSTREL_NAMED_PACKED_MONO(ConvertY10pToMono10Rec709, kMonoY10p, MONO10_REC709);
OSTREL_NAMED_PACKED_MONO(ConvertY10pToBgr10, kMonoY10p, BGR10);
OSTREL_NAMED_PACKED_MONO(ConvertY10pToRgb10, kMonoY10p, RGB10);
OSTREL_NAMED_PACKED_MONO(ConvertY10pToBgra10, kMonoY10p, BGRA10);
OSTREL_NAMED_PACKED_MONO(ConvertY10pToRgba10, kMonoY10p, RGBA10);

OSTREL_NAMED_PACKED_MONO(ConvertY12pToMono8, kMonoY12p, MONO8);
OSTREL_NAMED_PACKED_MONO(ConvertY12pToMono8Rec709, kMonoY12p, MONO8_REC709);
OSTREL_NAMED_PACKED_MONO(ConvertY12pToBgr24, kMonoY12p, BGR24);
OSTREL_NAMED_PACKED_MONO(ConvertY12pToRgb24, kMonoY12p, RGB24);
OSTREL_NAMED_PACKED_MONO(ConvertY12pToBgra32, kMonoY12p, BGRA32);
OSTREL_NAMED_PACKED_MONO(ConvertY12pToRgba32, kMonoY12p, RGBA32);
OSTREL_NAMED_PACKED_MONO(ConvertY12pToMono12Rec601, kMonoY12p, MONO12_REC601);
OSTREL_NAMED_PACKED_MONO(ConvertY12pToMono12Rec709, kMonoY12p, MONO12_REC709);
OSTREL_NAMED_PACKED_MONO(ConvertY12pToBgr12, kMonoY12p, BGR12);
OSTREL_NAMED_PACKED_MONO(ConvertY12pToRgb12, kMonoY12p, RGB12);
OSTREL_NAMED_PACKED_MONO(ConvertY12pToBgra12, kMonoY12p, BGRA12);
OSTREL_NAMED_PACKED_MONO(ConvertY12pToRgba12, kMonoY12p, RGBA12);

OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToMono8, kMonoY12Packed, MONO8);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToMono8Rec709, kMonoY12Packed, MONO8_REC709);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToBgr24, kMonoY12Packed, BGR24);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToRgb24, kMonoY12Packed, RGB24);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToBgra32, kMonoY12Packed, BGRA32);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToRgba32, kMonoY12Packed, RGBA32);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToMono12Rec601, kMonoY12Packed, MONO12_REC601);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToMono12Rec709, kMonoY12Packed, MONO12_REC709);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToBgr12, kMonoY12Packed, BGR12);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToRgb12, kMonoY12Packed, RGB12);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToBgra12, kMonoY12Packed, BGRA12);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToRgba12, kMonoY12Packed, RGBA12);
// The older family's names of the 12Packed converters it serves (it passes
// any count): the same converters.
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToMono8_Legacy, kMonoY12Packed, MONO8);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToMono8Rec709_Legacy, kMonoY12Packed, MONO8_REC709);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToBgr24_Legacy, kMonoY12Packed, BGR24);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToRgb24_Legacy, kMonoY12Packed, RGB24);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToMono12Rec601_Legacy, kMonoY12Packed, MONO12_REC601);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToMono12Rec709_Legacy, kMonoY12Packed, MONO12_REC709);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToBgra12_Legacy, kMonoY12Packed, BGRA12);
OSTREL_NAMED_PACKED_MONO(ConvertY12PackedToRgba12_Legacy, kMonoY12Packed, RGBA12);
#undef OSTREL_NAMED_PACKED_MONO

// Bare-buffer unpackers of 12Packed, whole groups only: with an odd count
// the last pixel is not written (and its bytes are not read).
// Mono8: bytes 2g, 2g + 1 = the group's bytes 0 and 2.
void UnpackY12PackedToMono8(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;
// Mono16, big-endian words with the 12-bit value in their top 12 bits.
void UnpackY12PackedToMono16_Be(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept;

}  // namespace ostrel::convert
