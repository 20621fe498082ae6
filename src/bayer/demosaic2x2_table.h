// Generation of the 2x2 kernel tables: the engine's output traits by output
// code, and a source's table built from the list of codes it serves. For the
// instantiation .cpp files; everyone else reads the tables and names of
// demosaic2x2_kernels.h.
#pragma once

#include <cstdint>

#include "bayer/demosaic2x2.h"
#include "bayer/demosaic2x2_kernels.h"
#include "bayer/output_words16.h"
#include "model/output_formats.h"
#include "pixel/output_codes.h"

namespace ostrel::bayer {

// The engine's output for an OutputFormat code (no definition: no 2x2
// kernel writes that code).
template <std::uint32_t kCode>
struct Demosaic2x2OutputOf;

#define OSTREL_2X2_OUTPUT(code, ...)                                                   \
  template <>                                                                          \
  struct Demosaic2x2OutputOf<code> {                                                   \
    using Type = __VA_ARGS__;                                                          \
    static_assert(pixel::StoresOutputCode(code, pixel::StorageOf<Type>()),              \
                  "the traits of " #code " store the bytes the code holds");            \
  };
OSTREL_2X2_OUTPUT(MONO8, Mono8Out<Rec601>)
OSTREL_2X2_OUTPUT(BGR24, Bgr24Out)
OSTREL_2X2_OUTPUT(BGRA32, Bgra32Out)
OSTREL_2X2_OUTPUT(RGB24, Rgb24Out)
OSTREL_2X2_OUTPUT(RGBA32, Rgba32Out)
OSTREL_2X2_OUTPUT(MONO8_REC709, Mono8Out<Rec709>)
OSTREL_2X2_OUTPUT(YUV422, Yuv422Out)
OSTREL_2X2_OUTPUT(MONO16, Mono16Out<Rec601>)
OSTREL_2X2_OUTPUT(MONO16_REC709, Mono16Out<Rec709>)
OSTREL_2X2_OUTPUT(BGR48, BgrWordsOut<0>)
OSTREL_2X2_OUTPUT(RGB48, RgbWordsOut<0>)
OSTREL_2X2_OUTPUT(MONO10_REC601, Mono10Rec601Out)
OSTREL_2X2_OUTPUT(MONO10_REC709, Mono10Rec709Out)
OSTREL_2X2_OUTPUT(MONO12_REC601, Mono12Rec601Out)
OSTREL_2X2_OUTPUT(MONO12_REC709, Mono12Rec709Out)
OSTREL_2X2_OUTPUT(BGR10, BgrWordsOut<6>)
OSTREL_2X2_OUTPUT(BGR12, BgrWordsOut<4>)
OSTREL_2X2_OUTPUT(BGR14, BgrWordsOut<2>)
OSTREL_2X2_OUTPUT(BGRA10, BgraWordsOut<6>)
OSTREL_2X2_OUTPUT(BGRA12, BgraWordsOut<4>)
OSTREL_2X2_OUTPUT(BGRA14, BgraWordsOut<2>)
OSTREL_2X2_OUTPUT(BGRA16, BgraWordsOut<0>)
OSTREL_2X2_OUTPUT(RGB10, RgbWordsOut<6>)
OSTREL_2X2_OUTPUT(RGB12, RgbWordsOut<4>)
OSTREL_2X2_OUTPUT(RGB14, RgbWordsOut<2>)
OSTREL_2X2_OUTPUT(RGBA10, RgbaWordsOut<6>)
OSTREL_2X2_OUTPUT(RGBA12, RgbaWordsOut<4>)
OSTREL_2X2_OUTPUT(RGBA14, RgbaWordsOut<2>)
OSTREL_2X2_OUTPUT(RGBA16, RgbaWordsOut<0>)
#undef OSTREL_2X2_OUTPUT

// The kernels of one source by output code: the reader and edge rule of
// the 8-bit outputs, and those of the word outputs (the same unless the
// source reads its 8-bit outputs from fewer bits).
template <class Source, class Edge, class WordSource = Source, class WordEdge = Edge>
struct Demosaic2x2Family {
  using Kernel = Demosaic2x2Kernel;
  template <std::uint32_t kCode>
  static void Run(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                  std::uint32_t height, std::uint32_t pattern) noexcept {
    using Output = typename Demosaic2x2OutputOf<kCode>::Type;
    if constexpr (model::BytesPerSample(kCode) == 1) {
      Demosaic2x2<Source, Output, Edge>(destination, source, width, height, pattern);
    } else {
      Demosaic2x2<WordSource, Output, WordEdge>(destination, source, width, height, pattern);
    }
  }
};

}  // namespace ostrel::bayer
