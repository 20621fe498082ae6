// Per-source-format Bayer transforms of both families: one descriptor per
// source family - its kernel table by output code, the codes each family
// serves, its size rules - and one route for all of them.
//
// The older family serves fewer codes of some sources (and two codes of
// 10p and 12p the main family does not), checks the pattern before the
// sizes, and of the sizes only what the kernels need (BayerRules).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "bayer/demosaic2x2_kernels.h"
#include "bayer/demosaic3x3.h"
#include "bayer/demosaic_chroma_kernels.h"
#include "interface/transform_common.h"
#include "model/output_kernels.h"

namespace ostrel::interface {

template <class Kernel>
struct BayerTransform {
  const model::OutputKernelTable<Kernel>* kernels;
  ServedCodes served;
  BayerRules rules;
  std::uint32_t depth;  // main family: the bits used its colour-word rows require; 0 none
  Verdict onFalse;      // a kernel that reports failure
};

// Main family: each row's own pixel is tested once the code is known
// (mainBytesPerPixel 0), unless the sizes are tested at the widest pixel
// up front. Older family: every image addressable at 8 bytes per pixel.
constexpr BayerRules TransformBayerRules(bool evenWidth, bool evenHeight,
                                         std::uint64_t mainBytesPerPixel = 0,
                                         Verdict mainBadPattern = BadArgument(kPatternPosition)) {
  return BayerRules{2, evenWidth, evenHeight, mainBytesPerPixel, 8, mainBadPattern};
}
// The sizes the older family's kernels serve:
// - the 8-bit, 16-bit, 12Packed and 3x3 kernels step over whole pixel
//   pairs, so their width is even;
// - the 10p/12p kernels find every sample by its own index: any parity;
// - the chroma-filtered drivers split the image into two halves of whole
//   row pairs and filter pixel pairs, so both sizes are even.
inline constexpr BayerRules kPixelPairRules = TransformBayerRules(true, false);
inline constexpr BayerRules kAnyParityRules = TransformBayerRules(false, false);

// The main family's colour-word rows serve a source whose bits used are
// the source's depth.
constexpr bool RowRequiresDepth(std::uint32_t code) noexcept {
  const model::OutputFormatInfo& format = model::OutputFormatTraits(code);
  return format.channels >= 3 && format.significantBits > 8;
}

// Inlined into each export, as every per-source route is, so that the
// descriptor's constants fold: the route costs what checks written out for
// the one source would.
template <class Family, class Kernel>
[[gnu::always_inline]] inline
Verdict RouteBayerTransform(const BayerTransform<Kernel>& transform, void* destination,
                            const void* source, std::uint32_t width, std::uint32_t height,
                            std::uint32_t code, std::uint32_t pattern,
                            std::uint32_t bitsUsed) noexcept {
  const Verdict checked =
      CheckBayer<Family>(transform.rules, destination, source, width, height, pattern);
  if (!checked.IsDone()) return checked;
  const Kernel kernel =
      transform.served.template Of<Family>().Has(code) ? transform.kernels->Find(code) : nullptr;
  if (kernel == nullptr) return NotServed();
  if constexpr (Family::kIsMain) {
    if (transform.depth != 0 && RowRequiresDepth(code) && bitsUsed != transform.depth) {
      return NotServed();
    }
    if (!ImageBytesRepresentable(width, height, model::OutputFormatTraits(code).bytesPerPixel)) {
      return BadArgument(3);
    }
  }
  auto* d = static_cast<std::uint8_t*>(destination);
  const auto* s = static_cast<const std::uint8_t*>(source);
  if constexpr (std::is_same_v<decltype(kernel(d, s, width, height, 0)), bool>) {
    return kernel(d, s, width, height, KernelPatternCode(pattern)) ? Done() : transform.onFalse;
  } else {
    kernel(d, s, width, height, KernelPatternCode(pattern));
    return Done();
  }
}

// ---------------------------------------------------------------------------
// The sources

namespace detail {

template <class Kernel, std::size_t kCodes>
constexpr model::OutputKernelTable<Kernel> ToKernelTable(
    const std::array<Kernel, kCodes>& kernels) noexcept {
  model::OutputKernelTable<Kernel> table{};
  for (std::size_t code = 0; code < kCodes; ++code) table.kernels[code] = kernels[code];
  return table;
}

inline constexpr model::OutputKernelTable<bayer::Demosaic3x3Kernel> k3x3Kernels = [] {
  model::OutputKernelTable<bayer::Demosaic3x3Kernel> table{};
  table.kernels[MONO8] = bayer::Demosaic3x3Raw8ToMono8;
  table.kernels[BGR24] = bayer::Demosaic3x3Raw8ToBgr24;
  table.kernels[BGRA32] = bayer::Demosaic3x3Raw8ToBgra32;
  table.kernels[RGB24] = bayer::Demosaic3x3Raw8ToRgb24;
  table.kernels[RGBA32] = bayer::Demosaic3x3Raw8ToRgba32;
  table.kernels[MONO8_REC709] = bayer::Demosaic3x3Raw8ToMono8Rec709;
  table.kernels[MONO16] = bayer::Demosaic3x3Raw8ToMono16;
  table.kernels[MONO16_REC709] = bayer::Demosaic3x3Raw8ToMono16Rec709;
  return table;
}();

template <bayer::ChromaWindow kWindow>
inline constexpr model::OutputKernelTable<bayer::Raw8ChromaDriver> kChromaKernels =
    ToKernelTable(bayer::kChromaDrivers<kWindow>);

}  // namespace detail

// Codes 0-5, 7, 8: every 8-bit Bayer interpolation but the 2x2 one has no
// YUV 4:2:2 row.
inline constexpr model::OutputCodeSet kRaw8InterpolatedCodes =
    model::ToCodeSet(model::JoinOutputCodes<model::ByteOutputs, model::Mono16Outputs>{});
inline constexpr model::OutputCodeSet kByteCodes = model::ToCodeSet(model::ByteOutputs{});
inline constexpr model::OutputCodeSet kMono16Codes = model::ToCodeSet(model::Mono16Outputs{});

inline constexpr BayerTransform<bayer::Demosaic2x2Kernel> kRaw8Transform{
    &bayer::kDemosaic2x2Raw8, ServedCodes::Both(model::ToCodeSet(bayer::Demosaic2x2Raw8Codes{})),
    TransformBayerRules(true, false, /*mainBytesPerPixel=*/4), 0, Refused()};

inline constexpr BayerTransform<bayer::Demosaic3x3Kernel> kRaw8_3x3Transform{
    &detail::k3x3Kernels, ServedCodes::Both(kRaw8InterpolatedCodes), kPixelPairRules, 0,
    Refused()};

// The chroma-filtered drivers: false means no scratch memory. The YUV
// 4:2:2 mode's main-family twin answers a refused pattern "not served".
template <bayer::ChromaWindow kWindow>
inline constexpr BayerTransform<bayer::Raw8ChromaDriver> kChromaTransform{
    &detail::kChromaKernels<kWindow>, ServedCodes::Both(kRaw8InterpolatedCodes),
    TransformBayerRules(true, true, 0,
                        kWindow == bayer::ChromaWindow::kPairs ? NotServed()
                                                               : BadArgument(kPatternPosition)),
    0, OutOfMemory()};

// The older family's 16-bit and 12Packed transforms serve the 8-bit outputs
// only; its 10p and 12p ones add Mono16, which the main family's do not
// serve.
inline constexpr BayerTransform<bayer::Demosaic2x2Kernel> kRaw16Transform{
    &bayer::kDemosaic2x2Raw16Le,
    ServedCodes{model::ToCodeSet(bayer::Demosaic2x2Raw16LeCodes{}), kByteCodes}, kPixelPairRules,
    16, Refused()};

inline constexpr BayerTransform<bayer::Demosaic2x2Kernel> kRaw12Transform{
    &bayer::kDemosaic2x2Raw12,
    ServedCodes{model::ToCodeSet(bayer::Demosaic2x2Raw12Codes{}), kByteCodes}, kPixelPairRules,
    12, Refused()};

inline constexpr BayerTransform<bayer::Demosaic2x2Kernel> kRaw12pTransform{
    &bayer::kDemosaic2x2Raw12p,
    ServedCodes{model::ToCodeSet(bayer::Demosaic2x2Raw12pCodes{}) - kMono16Codes,
                kByteCodes | kMono16Codes},
    kAnyParityRules, 12, Refused()};

inline constexpr BayerTransform<bayer::Demosaic2x2Kernel> kRaw10pTransform{
    &bayer::kDemosaic2x2Raw10p,
    ServedCodes{model::ToCodeSet(bayer::Demosaic2x2Raw10pCodes{}) - kMono16Codes,
                kByteCodes | kMono16Codes},
    kAnyParityRules, 10, Refused()};

}  // namespace ostrel::interface
