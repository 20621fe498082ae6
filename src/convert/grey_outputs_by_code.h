// The per-pixel frame's outputs of a grey source, by output code: the
// tables of the mono word and packed-mono converters are generated from
// them. For the instantiation .cpp files.
#pragma once

#include <cstdint>
#include <tuple>
#include <type_traits>

#include "convert/byte_outputs.h"
#include "convert/word_outputs.h"
#include "model/output_kernels.h"

namespace ostrel::convert {

// The 8-bit outputs in code order (MONO8 .. MONO8_REC709); the 16-bit-word
// outputs follow from the code's channels: one luma word, three grey words,
// or three grey words and an untouched fourth.
using GreyByteOutputs =
    std::tuple<Mono8Out, Bgr24Out, Bgra32Out, Rgb24Out, Rgba32Out, Mono8Rec709Out>;
static_assert(MONO8 == 0 && BGR24 == 1 && BGRA32 == 2 && RGB24 == 3 && RGBA32 == 4 &&
                  MONO8_REC709 == 5,
              "the 8-bit codes come first, in this order");

template <std::uint32_t kCode, bool kByte = model::BytesPerSample(kCode) == 1>
struct GreyOutputOf {
  using Type = std::tuple_element_t<kCode, GreyByteOutputs>;
};
template <std::uint32_t kCode>
struct GreyOutputOf<kCode, false> {
  using Type = std::conditional_t<
      model::OutputFormatTraits(kCode).channels == 1, MonoWordOut,
      std::conditional_t<model::OutputFormatTraits(kCode).channels == 3, GreyColourWordsOut,
                         GreyColourAlphaWordsOut>>;
};

template <std::uint32_t kCode>
using GreyOutput = typename GreyOutputOf<kCode>::Type;

// Every output of the map stores the bytes its code holds.
template <std::uint32_t... kCodes>
constexpr bool GreyOutputsMatchCodes(model::OutputCodes<kCodes...>) noexcept {
  return ((GreyOutput<kCodes>::kBytesPerPixel == model::OutputFormatTraits(kCodes).bytesPerPixel) &&
          ...);
}
static_assert(GreyOutputsMatchCodes(model::ByteOutputs{}) &&
                  GreyOutputsMatchCodes(model::MonoWordOutputs<10>{}) &&
                  GreyOutputsMatchCodes(model::ColourWordOutputs<10>{}) &&
                  GreyOutputsMatchCodes(model::ColourWordOutputs<16>{}),
              "grey outputs store the bytes of their codes");

}  // namespace ostrel::convert
