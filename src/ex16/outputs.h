// Output traits of the extended-depth grey family (Y16Ex) and its writer.
//
// An output is fixed by its channel layout and the width of one channel (an
// 8-bit byte or a little-endian 16-bit word). Four-channel outputs never
// touch their fourth channel.
#pragma once

#include <cstdint>
#include <cstring>
#include <tuple>

#include "pixel/luma_weights.h"
#include "pixel/output_codes.h"
#include "pixel/raw16_source.h"

namespace ostrel::ex16 {

using pixel::ByteOrder;
using pixel::Rec601;
using pixel::Rec709;

enum class ChannelOrder { Bgr, Rgb };

template <unsigned WordBits>
struct OutputDepth {
  static_assert(WordBits == 8 || WordBits == 16, "a channel is a byte or a word");
  static constexpr unsigned kWordBits = WordBits;
  static constexpr unsigned kWordBytes = WordBits / 8;
  static constexpr unsigned kSignificantBits = WordBits;

  // A normalised sample at the output's depth: its high byte for 8-bit
  // outputs, the whole 16-bit value otherwise.
  static constexpr std::uint16_t Reduce(std::uint16_t v) noexcept {
    return static_cast<std::uint16_t>(WordBits == 8 ? v >> 8 : v);
  }
};

template <class Weights, unsigned WordBits>
struct MonoOutput : OutputDepth<WordBits> {
  using Luma = Weights;
  static constexpr bool kMono = true;
  static constexpr unsigned kStoredChannels = 1;
  static constexpr unsigned kBytesPerPixel = WordBits / 8;
};

template <ChannelOrder Order, unsigned Channels, unsigned WordBits>
struct ColourOutput : OutputDepth<WordBits> {
  static_assert(Channels == 3 || Channels == 4, "three colours, maybe a fourth channel");
  static constexpr bool kMono = false;
  static constexpr ChannelOrder kOrder = Order;
  static constexpr unsigned kChannels = Channels;
  static constexpr unsigned kStoredChannels = Channels;
  static constexpr unsigned kBytesPerPixel = Channels * WordBits / 8;
};

// The output tokens. Each is its own type so that kernel names read as
// ConvertY16To<Bgr24, ByteOrder::Be, 3>.
struct Mono8 : MonoOutput<Rec601, 8> {};
struct Mono8Rec709 : MonoOutput<Rec709, 8> {};
struct Bgr24 : ColourOutput<ChannelOrder::Bgr, 3, 8> {};
struct Rgb24 : ColourOutput<ChannelOrder::Rgb, 3, 8> {};
struct Bgra32 : ColourOutput<ChannelOrder::Bgr, 4, 8> {};
struct Rgba32 : ColourOutput<ChannelOrder::Rgb, 4, 8> {};
struct Mono16 : MonoOutput<Rec601, 16> {};
struct Mono16Rec709 : MonoOutput<Rec709, 16> {};
struct Bgr48 : ColourOutput<ChannelOrder::Bgr, 3, 16> {};

// The tokens keyed by output code; the grey family writes codes 0..5 and 7..9.
using OutputTokens = std::tuple<Mono8, Bgr24, Bgra32, Rgb24, Rgba32, Mono8Rec709, void, Mono16,
                                Mono16Rec709, Bgr48>;
template <std::uint32_t kCode>
using OutputTokenOf = pixel::OutputOfCode<OutputTokens, kCode>;
static_assert(pixel::EveryOutputStoresItsCode<OutputTokens>(), "tokens follow the codes");

// One channel: a byte, or a little-endian word.
template <class Out>
inline void PutChannel(std::uint8_t* p, std::uint32_t value) noexcept {
  if constexpr (Out::kWordBits == 8) {
    *p = static_cast<std::uint8_t>(value);
  } else {
    pixel::StoreLe16(p, value);
  }
}

namespace detail {

// The three colour channels of one pixel in address order, packed into the
// low 3 x 8 or 3 x 16 bits of an integer as a little-endian host stores it.
template <class Out>
inline std::uint64_t PackColour(std::uint32_t r, std::uint32_t g, std::uint32_t b) noexcept {
  constexpr unsigned bits = Out::kWordBits;
  const bool bgr = Out::kOrder == ChannelOrder::Bgr;
  return std::uint64_t{bgr ? b : r} | (std::uint64_t{g} << bits) |
         (std::uint64_t{bgr ? r : b} << (2 * bits));
}

}  // namespace detail

// The colour-word writer: three channels in the output's order; a fourth
// channel stays as it was. Writing the three channels as one packed block
// saves stores.
template <class Out>
inline void PutColourWords(std::uint8_t* pixel, std::uint32_t r, std::uint32_t g,
                           std::uint32_t b) noexcept {
  if constexpr (pixel::HostIsLittleEndian()) {
    const std::uint64_t packed = detail::PackColour<Out>(r, g, b);
    std::memcpy(pixel, &packed, 3 * Out::kWordBytes);
  } else {
    constexpr unsigned step = Out::kWordBytes;
    const bool bgr = Out::kOrder == ChannelOrder::Bgr;
    PutChannel<Out>(pixel, bgr ? b : r);
    PutChannel<Out>(pixel + step, g);
    PutChannel<Out>(pixel + 2 * step, bgr ? r : b);
  }
}

// One pixel of a grey source: every channel carries the same value, and a
// luma of equal channels is that value under either set of weights.
template <class Out>
inline void PutGrey(std::uint8_t* pixel, std::uint32_t grey) noexcept {
  if constexpr (Out::kMono) {
    PutChannel<Out>(pixel, grey);
  } else {
    PutColourWords<Out>(pixel, grey, grey, grey);
  }
}

}  // namespace ostrel::ex16
