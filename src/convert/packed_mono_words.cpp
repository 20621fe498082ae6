// Packed mono to the 16-bit-word outputs: the sample at its own depth.
#include "convert/packed_mono.h"
#include "convert/word_outputs.h"

namespace ostrel::convert {

// The drop depends on the layout here, since the sample must end up right-aligned at its own
// depth: from the top of 16 bits a 12-bit sample moves down by 4 (0xABC0 to 0xABC) and a 10-bit
// one by 6 (0xAAC0 to 0x2AB). One fixed number would misplace one of the two depths.
#define OSTREL_DEFINE_PACKED_MONO_WORDS(Name, Layout, Output) \
  OSTREL_DEFINE_PACKED_MONO(Name, bayer::Layout, kOwnDepthDrop<bayer::Layout>, Output)

// Rec601 and Rec709 names share one output, as do the Bgr and Rgb orders: with grey in every
// colour word there is nothing to weight and swapping channels changes no byte. The 12Packed rows
// have no vector path for words, because MakeOwnDepthLanes accepts bit streams only.
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY10pToMono10Rec601, Packed10pSource, MonoWordOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY10pToMono10Rec709, Packed10pSource, MonoWordOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY10pToBgr10, Packed10pSource, GreyColourWordsOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY10pToRgb10, Packed10pSource, GreyColourWordsOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY10pToBgra10, Packed10pSource, GreyColourAlphaWordsOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY10pToRgba10, Packed10pSource, GreyColourAlphaWordsOut)

OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12pToMono12Rec601, Packed12pSource, MonoWordOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12pToMono12Rec709, Packed12pSource, MonoWordOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12pToBgr12, Packed12pSource, GreyColourWordsOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12pToRgb12, Packed12pSource, GreyColourWordsOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12pToBgra12, Packed12pSource, GreyColourAlphaWordsOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12pToRgba12, Packed12pSource, GreyColourAlphaWordsOut)

OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12PackedToMono12Rec601, Packed12Source, MonoWordOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12PackedToMono12Rec709, Packed12Source, MonoWordOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12PackedToBgr12, Packed12Source, GreyColourWordsOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12PackedToRgb12, Packed12Source, GreyColourWordsOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12PackedToBgra12, Packed12Source, GreyColourAlphaWordsOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12PackedToRgba12, Packed12Source, GreyColourAlphaWordsOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12PackedToMono12Rec601_Legacy, Packed12Source, MonoWordOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12PackedToMono12Rec709_Legacy, Packed12Source, MonoWordOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12PackedToBgra12_Legacy, Packed12Source, GreyColourAlphaWordsOut)
OSTREL_DEFINE_PACKED_MONO_WORDS(ConvertY12PackedToRgba12_Legacy, Packed12Source, GreyColourAlphaWordsOut)

#undef OSTREL_DEFINE_PACKED_MONO_WORDS

// Whole groups only; each sample MSB-aligned (value << 4), high byte first.
void UnpackY12PackedToMono16_Be(std::uint8_t* destination, const std::uint8_t* source,
                                std::size_t pixelCount) noexcept {
  // A drop of 0 keeps the sample at the top of its word, so 0xABC is stored as the bytes AB C0,
  // unlike the right-aligned words of the converters above. With a pixelCount of 3 the frame
  // converts one group, reading 3 bytes and writing 4; the third pixel's word keeps its old
  // content, so a caller needing it must handle it separately.
  RunPerPixel<PackedMonoSource<bayer::Packed12Source, 0>, MonoWordBeOut>(destination, source, pixelCount);
}

}  // namespace ostrel::convert
