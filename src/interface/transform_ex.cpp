// The extended-depth transforms of both families around their shared
// routes (ex_routes.h), and the dispatcher tables by output code.
#include "interface/ex_routes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "bayer/demosaic2x2_raw16ex.h"
#include "ex16/outputs.h"
#include "ex16/y16ex.h"
#include "interface/transform_common.h"
#include "model/output_formats.h"
#include "ostrel/legacy_transform.h"
#include "ostrel/transform_ex.h"
#include "pixel/raw16_source.h"

namespace ostrel::interface {
namespace {

using pixel::ByteOrder;

// Shift that moves the top significant bit to bit 15. The difference is
// unsigned on purpose: a count above 16 wraps to a shift no dispatcher has.
constexpr std::uint32_t SampleShift(std::uint32_t alignment, std::uint32_t significantBits) {
  return alignment == 1u ? 16u - significantBits : 0u;
}

constexpr bool IsAlignmentFlag(std::uint32_t alignment) { return alignment <= 1u; }

// Y16Ex dispatchers, by output code; the same rows in both families.
constexpr std::array<ex16::Y16Dispatcher, model::kOutputFormatCount> MakeY16Matrix() {
  std::array<ex16::Y16Dispatcher, model::kOutputFormatCount> m{};
  m[MONO8] = &ex16::DispatchConvertY16To<ex16::Mono8>;
  m[BGR24] = &ex16::DispatchConvertY16To<ex16::Bgr24>;
  m[BGRA32] = &ex16::DispatchConvertY16To<ex16::Bgra32>;
  m[RGB24] = &ex16::DispatchConvertY16To<ex16::Rgb24>;
  m[RGBA32] = &ex16::DispatchConvertY16To<ex16::Rgba32>;
  m[MONO8_REC709] = &ex16::DispatchConvertY16To<ex16::Mono8Rec709>;
  m[MONO16] = &ex16::DispatchConvertY16To<ex16::Mono16>;
  m[MONO16_REC709] = &ex16::DispatchConvertY16To<ex16::Mono16Rec709>;
  m[BGR48] = &ex16::DispatchConvertY16To<ex16::Bgr48>;
  return m;
}
constexpr auto kY16Matrix = MakeY16Matrix();

// Raw16Ex dispatchers of one output, by byte order.
struct Raw16Row {
  bayer::Raw16Dispatcher littleEndian = nullptr;
  bayer::Raw16Dispatcher bigEndian = nullptr;
};

template <std::uint32_t kCode>
constexpr Raw16Row RowOf() {
  if constexpr (bayer::IsRaw16ExCode(kCode)) {
    return {&bayer::DispatchDemosaic2x2Raw16To<kCode, ByteOrder::Le>,
            &bayer::DispatchDemosaic2x2Raw16To<kCode, ByteOrder::Be>};
  } else {
    return {};
  }
}

// Every code the family serves, by code (the Rec.601 mono codes get Rec.601
// weights, as every other mono source does).
template <std::size_t... kCode>
constexpr std::array<Raw16Row, model::kOutputFormatCount> MakeRaw16Matrix(
    std::index_sequence<kCode...>) {
  return {{RowOf<static_cast<std::uint32_t>(kCode)>()...}};
}
constexpr auto kRaw16Matrix =
    MakeRaw16Matrix(std::make_index_sequence<model::kOutputFormatCount>{});

// The older family's Raw16Ex serves the codes of its Y16Ex.
constexpr model::OutputCodeSet kLegacyRaw16Codes{MONO8,  BGR24,  BGRA32, RGB24,        RGBA32,
                                                 MONO8_REC709, MONO16, MONO16_REC709, BGR48};

// The main family's word rows ask for significant bits equal to their
// depth; the 8-bit rows take any.
constexpr std::uint32_t RequiredBits(std::uint32_t code) noexcept {
  const std::uint32_t bits = model::OutputFormatTraits(code).significantBits;
  return bits > 8 ? bits : 0u;
}

// The older family's sizes: a 2x2 cell of any parity.
constexpr BayerRules kRaw16ExRules =
    BayerRules{2, false, false, 8, 8, BadArgument(kPatternPosition)};

}  // namespace

template <class Family>
Verdict RouteY16Ex(void* destination, const void* source, std::uint32_t pixelCount,
                   std::uint32_t code, const SampleInfo16* info) noexcept {
  if (destination == nullptr) return BadArgument(1);
  if (source == nullptr) return BadArgument(2);
  if (Family::kIsMain && pixelCount == 0) return BadArgument(3);
  std::uint32_t byteOrder = 1;
  std::uint32_t shift = 0;
  if (info != nullptr) {
    if (!IsAlignmentFlag(info->alignment)) return NotServed();
    shift = SampleShift(info->alignment, info->significantBits);
    byteOrder = info->byteOrder;  // the dispatcher refuses anything but 0 and 1
  }
  if (code >= kY16Matrix.size() || kY16Matrix[code] == nullptr) return NotServed();
  return FromDispatcher(kY16Matrix[code](static_cast<std::uint8_t*>(destination),
                                         static_cast<const std::uint8_t*>(source), pixelCount,
                                         byteOrder, shift));
}

template <class Family>
Verdict RouteRaw16Ex(void* destination, const void* source, std::uint32_t width,
                     std::uint32_t height, std::uint32_t code, const SampleInfo16* info) noexcept {
  if (destination == nullptr) return BadArgument(1);
  if (source == nullptr) return BadArgument(2);
  if (info == nullptr) return BadArgument(6);
  // Main family: non-zero and even, addressable at the widest output.
  if (const Verdict sizes = CheckBayerSizes<Family>(kRaw16ExRules, width, height);
      !sizes.IsDone()) {
    return sizes;
  }
  if (!IsAlignmentFlag(info->alignment)) return NotServed();
  const bool served = Family::kIsMain ? code < kRaw16Matrix.size() : kLegacyRaw16Codes.Has(code);
  if (!served || kRaw16Matrix[code].littleEndian == nullptr) return NotServed();
  if (Family::kIsMain && RequiredBits(code) != 0 && info->significantBits != RequiredBits(code)) {
    return NotServed();
  }
  if (info->byteOrder > 1u) return NoLauncher();
  const Raw16Row& row = kRaw16Matrix[code];
  const bayer::Raw16Dispatcher dispatcher = info->byteOrder == 0 ? row.littleEndian : row.bigEndian;
  return FromDispatcher(dispatcher(static_cast<std::uint8_t*>(destination),
                                   static_cast<const std::uint8_t*>(source), width, height,
                                   KernelPatternCode(info->bayerPattern),
                                   SampleShift(info->alignment, info->significantBits)));
}

template Verdict RouteY16Ex<MainFamily>(void*, const void*, std::uint32_t, std::uint32_t,
                                        const SampleInfo16*) noexcept;
template Verdict RouteY16Ex<LegacyFamily>(void*, const void*, std::uint32_t, std::uint32_t,
                                          const SampleInfo16*) noexcept;
template Verdict RouteRaw16Ex<MainFamily>(void*, const void*, std::uint32_t, std::uint32_t,
                                          std::uint32_t, const SampleInfo16*) noexcept;
template Verdict RouteRaw16Ex<LegacyFamily>(void*, const void*, std::uint32_t, std::uint32_t,
                                            std::uint32_t, const SampleInfo16*) noexcept;

}  // namespace ostrel::interface

using ostrel::interface::RouteRaw16Ex;
using ostrel::interface::RouteY16Ex;

extern "C" {

OSTREL_EXPORT_PAIR_BY_FAMILY(Y16ImageTransformEx, RouteY16Ex,
                             (void* destination, const void* source, uint32_t pixelCount,
                              uint32_t outputFormat, const SampleInfo16* info),
                             (destination, source, pixelCount, outputFormat, info))
OSTREL_EXPORT_PAIR_BY_FAMILY(Raw16ImageTransformEx, RouteRaw16Ex,
                             (void* destination, const void* source, uint32_t width,
                              uint32_t height, uint32_t outputFormat, const SampleInfo16* info),
                             (destination, source, width, height, outputFormat, info))

}  // extern "C"
