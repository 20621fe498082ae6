// Mono 12Packed converters and the bare-buffer unpackers.
#include "convert/packed_mono_family.h"

namespace ostrel::convert {

constexpr PackedMonoTable kMonoY12Packed =
    model::MakeOutputKernelTable<PackedMonoFamily<bayer::Packed12Source>>(
        PackedMonoCodes<12>{});

// Whole groups only: the frame leaves the pixel of an odd count alone.
void UnpackY12PackedToMono8(std::uint8_t* destination, const std::uint8_t* source,
                            std::size_t pixelCount) noexcept {
  RunPerPixel<PackedMonoSource<bayer::Packed12Source, 8>, Mono8Out>(destination, source,
                                                                    pixelCount);
}

// Whole groups only; each sample MSB-aligned (value << 4), high byte first.
void UnpackY12PackedToMono16_Be(std::uint8_t* destination, const std::uint8_t* source,
                                std::size_t pixelCount) noexcept {
  RunPerPixel<PackedMonoSource<bayer::Packed12Source, 0>, MonoWordBeOut>(destination, source,
                                                                         pixelCount);
}

}  // namespace ostrel::convert
