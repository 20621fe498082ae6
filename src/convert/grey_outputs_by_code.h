// The per-pixel frame's outputs of a grey source, by output code: the
// tables of the mono word and packed-mono converters are generated from
// them. For the instantiation .cpp files.
#pragma once

#include <cstdint>
#include <type_traits>

#include "convert/word_outputs.h"
#include "model/output_kernels.h"
#include "pixel/byte_outputs.h"
#include "pixel/output_codes.h"

namespace ostrel::convert {

// The 8-bit outputs by code (pixel/byte_outputs.h); the 16-bit-word
// outputs follow from the code's channels: one luma word, three grey words,
// or three grey words and an untouched fourth.
template <std::uint32_t kCode, bool kByte = model::BytesPerSample(kCode) == 1>
struct GreyOutputOf {
  using Type = ByteOutputOf<kCode>;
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
  return (pixel::StoresOutputCode(kCodes, pixel::StorageOf<GreyOutput<kCodes>>()) && ...);
}
static_assert(GreyOutputsMatchCodes(model::ByteOutputs{}) &&
                  GreyOutputsMatchCodes(model::MonoWordOutputs<10>{}) &&
                  GreyOutputsMatchCodes(model::ColourWordOutputs<10>{}) &&
                  GreyOutputsMatchCodes(model::ColourWordOutputs<16>{}),
              "grey outputs store the bytes of their codes");

}  // namespace ostrel::convert
