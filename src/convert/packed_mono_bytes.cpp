// Packed mono to the 8-bit outputs: the sample's top eight bits as grey.
#include "pixel/byte_outputs.h"
#include "convert/packed_mono.h"

namespace ostrel::convert {

// The fixed 8 is the number of bits dropped from the sample after it is MSB-aligned in 16 bits, so
// one value suits both depths. A 10-bit 0x2A7 aligns to 0xA9C0 and gives 0xA9, the same as 0x2A7
// >> 2. Layout is pasted after bayer::, so rows pass the bare type name.
#define OSTREL_DEFINE_PACKED_MONO8(Name, Layout, Output) \
  OSTREL_DEFINE_PACKED_MONO(Name, bayer::Layout, 8, Output)

// Within a layout the rows differ only in the output policy. The _Legacy rows repeat the layout
// and output of their plain namesakes, so change both together to keep their bytes equal.
OSTREL_DEFINE_PACKED_MONO8(ConvertY10pToMono8, Packed10pSource, Mono8Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY10pToMono8Rec709, Packed10pSource, Mono8Rec709Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY10pToBgr24, Packed10pSource, Bgr24Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY10pToRgb24, Packed10pSource, Rgb24Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY10pToBgra32, Packed10pSource, Bgra32Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY10pToRgba32, Packed10pSource, Rgba32Out)

OSTREL_DEFINE_PACKED_MONO8(ConvertY12pToMono8, Packed12pSource, Mono8Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY12pToMono8Rec709, Packed12pSource, Mono8Rec709Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY12pToBgr24, Packed12pSource, Bgr24Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY12pToRgb24, Packed12pSource, Rgb24Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY12pToBgra32, Packed12pSource, Bgra32Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY12pToRgba32, Packed12pSource, Rgba32Out)

OSTREL_DEFINE_PACKED_MONO8(ConvertY12PackedToMono8, Packed12Source, Mono8Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY12PackedToMono8Rec709, Packed12Source, Mono8Rec709Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY12PackedToBgr24, Packed12Source, Bgr24Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY12PackedToRgb24, Packed12Source, Rgb24Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY12PackedToBgra32, Packed12Source, Bgra32Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY12PackedToRgba32, Packed12Source, Rgba32Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY12PackedToMono8_Legacy, Packed12Source, Mono8Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY12PackedToMono8Rec709_Legacy, Packed12Source, Mono8Rec709Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY12PackedToBgr24_Legacy, Packed12Source, Bgr24Out)
OSTREL_DEFINE_PACKED_MONO8(ConvertY12PackedToRgb24_Legacy, Packed12Source, Rgb24Out)

#undef OSTREL_DEFINE_PACKED_MONO8

// Whole groups only: the frame leaves the pixel of an odd count alone.
void UnpackY12PackedToMono8(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixelCount) noexcept {
  // Calls the frame directly, with no FinishPackedMono after it, so a partial group is left out.
  // Five pixels make two groups: source bytes 0, 2, 3 and 5 land in destination bytes 0 to 3, and
  // destination byte 4 keeps its value.
  RunPerPixel<PackedMonoSource<bayer::Packed12Source, 8>, Mono8Out>(destination, source, pixelCount);
}

}  // namespace ostrel::convert
