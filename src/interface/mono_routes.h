// Per-source-format transforms of mono in 16-bit words and in the packed
// layouts, both families: one descriptor per source - its converters by
// output code, the codes each family converts and those it serves by
// copying the source's own words - and one route.
//
// Each main-family transform serves the word outputs of its own depth only,
// the mono codes of that depth being the 2-bytes-per-pixel copy for word
// sources. The older family serves fewer codes; its Y10 transform copies
// into the 12-bit mono codes instead of the 10-bit ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "convert/mono8_16.h"
#include "convert/mono_words.h"
#include "convert/packed_mono.h"
#include "interface/transform_common.h"
#include "model/output_kernels.h"

namespace ostrel::interface {

// What the main family asks of the pixel count.
enum class MonoCount : std::uint8_t {
  kNonZero,  // the word sources
  kEven,     // 12Packed and 12p, 0 accepted
  kAny,      // 10p
};

constexpr bool MonoCountAccepted(MonoCount rule, std::uint32_t n) noexcept {
  switch (rule) {
    case MonoCount::kNonZero: return n != 0;
    case MonoCount::kEven: return n % 2 == 0;
    case MonoCount::kAny: break;
  }
  return true;
}

template <class Kernel>
struct MonoTransform {
  const model::OutputKernelTable<Kernel>* kernels;
  ServedCodes converted;  // codes each family converts with the table's kernel
  ServedCodes copied;     // codes each family serves with the copy of the words
  MonoCount mainCount;
};

// Pointers, the main family's count rule, then the copy or the converter of
// the code. A converter that reports failure is refused.
template <class Family, class Kernel>
[[gnu::always_inline]] inline
Verdict RouteMonoTransform(const MonoTransform<Kernel>& transform, void* destination,
                           const void* source, std::uint32_t pixelCount,
                           std::uint32_t code) noexcept {
  if (destination == nullptr) return BadArgument(1);
  if (source == nullptr) return BadArgument(2);
  if constexpr (Family::kIsMain) {
    if (!MonoCountAccepted(transform.mainCount, pixelCount)) return BadArgument(3);
  }
  auto* out = static_cast<std::uint8_t*>(destination);
  const auto* in = static_cast<const std::uint8_t*>(source);
  const std::size_t n = pixelCount;
  if (transform.copied.template Of<Family>().Has(code)) {
    convert::CopyPixels16(in, in + 2 * n, out);
    return Done();
  }
  const Kernel kernel = transform.converted.template Of<Family>().Has(code)
                            ? transform.kernels->Find(code)
                            : nullptr;
  if (kernel == nullptr) return NotServed();
  if constexpr (std::is_same_v<decltype(kernel(out, in, n)), bool>) {
    return FromKernel(kernel(out, in, n));
  } else {
    kernel(out, in, n);
    return Done();
  }
}

// ---------------------------------------------------------------------------
// The sources

namespace detail {
template <class Codes>
inline constexpr model::OutputCodeSet kCodesOf = model::ToCodeSet(Codes{});
inline constexpr model::OutputCodeSet kMonoByteCodes = kCodesOf<model::ByteOutputs>;
template <unsigned kDepth>
inline constexpr model::OutputCodeSet kOwnMonoWords = kCodesOf<model::MonoWordOutputs<kDepth>>;
}  // namespace detail

// Little-endian words with the value in the low bits.
inline constexpr MonoTransform<convert::MonoConverter> kY10LeTransform{
    &convert::kMonoY10Le,
    ServedCodes{detail::kCodesOf<convert::MonoWordLeCodes<10>>,
                detail::kMonoByteCodes | model::OutputCodeSet{BGRA10, RGBA10}},
    ServedCodes{detail::kOwnMonoWords<10>, detail::kOwnMonoWords<12>}, MonoCount::kNonZero};

inline constexpr MonoTransform<convert::MonoConverter> kY12LeTransform{
    &convert::kMonoY12Le,
    ServedCodes{detail::kCodesOf<convert::MonoWordLeCodes<12>>,
                model::OutputCodeSet{MONO8, BGR24, RGB24, MONO8_REC709, BGRA12, RGBA12}},
    ServedCodes::Both(detail::kOwnMonoWords<12>), MonoCount::kNonZero};

inline constexpr MonoTransform<convert::MonoConverter> kY14LeTransform{
    &convert::kMonoY14Le,
    ServedCodes{detail::kCodesOf<convert::MonoWordLeCodes<14>>,
                detail::kMonoByteCodes | model::OutputCodeSet{BGRA14, RGBA14}},
    ServedCodes::Both(detail::kOwnMonoWords<14>), MonoCount::kNonZero};

// The main family reaches it through the image transform entry only.
inline constexpr MonoTransform<convert::MonoConverter> kY16LeTransform{
    &convert::kMonoY16Le,
    ServedCodes{detail::kCodesOf<convert::MonoY16LeCodes>, detail::kMonoByteCodes},
    ServedCodes{detail::kOwnMonoWords<16>, {}}, MonoCount::kNonZero};

// Main family only. The copy keeps the source's byte order: the words stay
// big-endian.
inline constexpr MonoTransform<convert::CheckedMonoConverter> kY16BeTransform{
    &convert::kMonoY16Be, ServedCodes{detail::kCodesOf<convert::MonoY16BeCodes>, {}},
    ServedCodes{detail::kOwnMonoWords<16>, {}}, MonoCount::kNonZero};

// 12Packed (the older family calls it Y12p: it reads 12Packed too).
inline constexpr MonoTransform<convert::PackedMonoConverter> kY12PackedTransform{
    &convert::kMonoY12Packed,
    ServedCodes{detail::kCodesOf<convert::PackedMonoCodes<12>>,
                model::OutputCodeSet{MONO8, BGR24, RGB24, MONO8_REC709, MONO12_REC601,
                                     MONO12_REC709, BGRA12, RGBA12}},
    {}, MonoCount::kEven};

// Main family only.
inline constexpr MonoTransform<convert::PackedMonoConverter> kY12pTransform{
    &convert::kMonoY12p, ServedCodes{detail::kCodesOf<convert::PackedMonoCodes<12>>, {}}, {},
    MonoCount::kEven};

inline constexpr MonoTransform<convert::PackedMonoConverter> kY10pTransform{
    &convert::kMonoY10p,
    ServedCodes{detail::kCodesOf<convert::PackedMonoCodes<10>>,
                detail::kMonoByteCodes | detail::kOwnMonoWords<10>},
    {}, MonoCount::kAny};

}  // namespace ostrel::interface
