// Bare-buffer conversions of both families: each export is its family's
// guard and status policy around one shared route (bare_buffer_routing.h).
#include "bayer/color_correction.h"
#include "bayer/demosaic2x2_kernels.h"
#include "bayer/demosaic2x2_legacy.h"
#include "bayer/demosaic3x3.h"
#include "bayer/demosaic_chroma_kernels.h"
#include "convert/cygm_drivers.h"
#include "convert/mono8_16.h"
#include "convert/packed_mono.h"
#include "convert/rgb_family.h"
#include "convert/yuv_convert.h"
#include "interface/bare_buffer_routing.h"
#include "interface/cygm_routing.h"
#include "ostrel/bare_buffer.h"

namespace ostrel::interface::bare {
namespace {

namespace b = ostrel::bayer;
namespace c = ostrel::convert;

// Changes only the type of the handle: a null handle stays a null record pointer, and nothing of
// the record is read here. The colour-correcting routes pass the result straight to their
// dispatcher and turn its answer into the verdict with FromDispatch.
inline const b::ColorCorrectionRecord* Record(OslColorCorrectionHandle handle) noexcept {
  return static_cast<const b::ColorCorrectionRecord*>(handle);
}

// --- Pixel-count conversions ------------------------------------------------

// What the main family asks of the pixel count.
enum class CountRule { kAny, kNonZero, kEvenPairs, kGroupsOfFour, kMultipleOf8 };

// Decides a pixel count by remainder. A count of 6 passes kEvenPairs (6 % 2 is 0) but fails
// kGroupsOfFour (6 % 4 is 2) and kMultipleOf8.
constexpr bool CountAccepted(CountRule rule, std::uint32_t n) noexcept {
  switch (rule) {
    // Zero is accepted too, so under this rule the kernel must cope with an empty run.
    case CountRule::kAny: return true;
    case CountRule::kNonZero: return n != 0;
    // Zero leaves no remainder for any divisor, so in this and the next two rules the test against
    // 2 is what refuses an empty run. A count of 1 would fail the remainder test anyway.
    case CountRule::kEvenPairs: return n >= 2 && n % 2u == 0;
    case CountRule::kGroupsOfFour: return n >= 2 && n % 4u == 0;
    case CountRule::kMultipleOf8: return n >= 2 && n % 8u == 0;
  }
  // Reached only by a value that is none of the enumerators. Such a rule refuses every count, and
  // a new enumerator without its own case would end here as well.
  return false;
}

using CountKernel = bool (*)(std::uint8_t*, const std::uint8_t*, std::size_t) noexcept;

// The older family tests only the pointers: every kernel here converts any
// count safely (whole elements only). Y16ToY8_MMX keeps its multiple-of-8
// rule in both families.
template <class Family>
Verdict RouteCount(CountRule rule, CountKernel kernel, std::uint8_t* destination,
                   const std::uint8_t* source, std::uint32_t n) noexcept {
  // The pointers are judged before the count, so a call with two null pointers and a bad count is
  // reported as argument 1. The number is the position in the export's parameter list and must
  // follow it if that list changes.
  if (destination == nullptr) return BadArgument(1);
  if (source == nullptr) return BadArgument(2);
  // The family is known at compile time, so each instantiation holds just one of the two count
  // policies.
  if constexpr (Family::kIsMain) {
    if (!CountAccepted(rule, n)) return BadArgument(3);
  } else {
    // The one rule that the older family enforces. Zero passes here, since 0 % 8 is 0, and reaches
    // the kernel, whereas the main family refuses it; a count of 12 is refused by both.
    if (rule == CountRule::kMultipleOf8 && n % 8u != 0) return BadArgument(3);
  }
  // Both families end in the same kernel call, so they can differ in what they refuse but not in
  // how an accepted run is converted. The count is in pixels, not bytes, and is widened to size_t
  // on the way.
  return FromKernel(kernel(destination, source, n));
}

using Y16Kernel = bool (*)(std::uint8_t*, const std::uint8_t*, std::size_t, std::uint32_t,
                           std::uint32_t, std::uint32_t) noexcept;

// Sample layout checks in argument order (positions 4, 5, 6), then the
// main family's count.
template <class Family>
Verdict RouteY16Ex(Y16Kernel kernel, std::uint8_t* destination, const std::uint8_t* source,
                   std::uint32_t n, std::uint32_t bigEndian, std::uint32_t lsbAligned,
                   std::uint32_t significantBits) noexcept {
  if (destination == nullptr) return BadArgument(1);
  if (source == nullptr) return BadArgument(2);
  // Only 0 and 1 are flags here: any other nonzero value is refused rather than taken as true.
  if (bigEndian > 1u) return BadArgument(4);
  if (lsbAligned > 1u) return BadArgument(5);
  // Zero is let through as well as 1 to 16. The fixed big-endian adapters below rely on the
  // kernels taking 0 for this argument.
  if (significantBits > 16u) return BadArgument(6);
  // The count is argument 3 but is tested last, so the order decides which fault is named: with n
  // of 0 and bigEndian of 2 the answer is argument 4. In the older family a zero count goes on to
  // the kernel.
  if (Family::kIsMain && n == 0) return BadArgument(3);
  return FromKernel(kernel(destination, source, n, bigEndian, lsbAligned, significantBits));
}

// Big-endian samples, the high byte (shift 8).
bool Y16ToBgr24BigEndian(std::uint8_t* d, const std::uint8_t* s, std::size_t n) noexcept {
  // Fits the six-argument kernel to CountKernel. The constants stand for bigEndian, lsbAligned and
  // significantBits, in the order RouteY16Ex passes them to this same kernel; stored bytes 0x12
  // 0x34 form the sample 0x1234 and give the grey value 0x12.
  return c::ConvertY16ToBgr24_Direct(d, s, n, 1, 0, 0);
}
// Serves both Y16ToY8 and Y16ToY8_MMX, which therefore write the same output for a count that both
// accept and differ only in their count rule.
bool Y16ToMono8BigEndian(std::uint8_t* d, const std::uint8_t* s, std::size_t n) noexcept {
  return c::ConvertY16ToMono8_Direct(d, s, n, 1, 0, 0);
}

}  // namespace

// Defines one route template per export. The Name given here must match the one given to
// OSTREL_PAIR further down, because the export is joined to its route by pasting that name after
// "Route".
#define OSTREL_COUNT_ROUTE(Name, rule, kernel)                                           \
  template <class Family>                                                                \
  Verdict Route##Name(std::uint8_t* destination, const std::uint8_t* source,            \
                      std::uint32_t n) noexcept {                                        \
    return RouteCount<Family>(rule, kernel, destination, source, n);                     \
  }
// In this table the rule binds the main family; RouteCount looks at it for the older family only
// when it is kMultipleOf8. Changing a rule here thus normally alters the answers of one family
// alone.
OSTREL_COUNT_ROUTE(RGB8ToBGR, CountRule::kAny, c::ConvertRgb8ToBgr24_Direct)
OSTREL_COUNT_ROUTE(RGB8ToY8, CountRule::kAny, c::ConvertRgb8ToMono8Rec709_Direct)
OSTREL_COUNT_ROUTE(YUV444ToBGR, CountRule::kNonZero, c::ConvertYuv444ToBgr24)
OSTREL_COUNT_ROUTE(YUV422ToBGR, CountRule::kEvenPairs, c::ConvertYuv422ToBgr24_Direct)
OSTREL_COUNT_ROUTE(YUV411ToBGR, CountRule::kGroupsOfFour, c::ConvertYuv411ToBgr24_Direct)
OSTREL_COUNT_ROUTE(Y8ToBGR, CountRule::kNonZero, c::ConvertY8ToBgr24_Direct)
OSTREL_COUNT_ROUTE(Y16ToBGR, CountRule::kNonZero, Y16ToBgr24BigEndian)
OSTREL_COUNT_ROUTE(Y16ToY8, CountRule::kAny, Y16ToMono8BigEndian)
OSTREL_COUNT_ROUTE(Y16ToY8_MMX, CountRule::kMultipleOf8, Y16ToMono8BigEndian)
#undef OSTREL_COUNT_ROUTE

#define OSTREL_Y16EX_ROUTE(Name, kernel)                                                  \
  template <class Family>                                                                \
  Verdict Route##Name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t n, \
                      std::uint32_t bigEndian, std::uint32_t lsbAligned,                 \
                      std::uint32_t significantBits) noexcept {                          \
    return RouteY16Ex<Family>(kernel, destination, source, n, bigEndian, lsbAligned,     \
                              significantBits);                                          \
  }
OSTREL_Y16EX_ROUTE(Y16ToBGREx, c::ConvertY16ToBgr24_Direct)
OSTREL_Y16EX_ROUTE(Y16ToY8Ex, c::ConvertY16ToMono8_Direct)
#undef OSTREL_Y16EX_ROUTE

// --- Bayer conversions --------------------------------------------------------

// kernel(d, s, w, h, kernelPattern) -> Verdict, for each kind of kernel.
#define OSTREL_BAYER_ROUTE(Name, rules, call)                                               \
  template <class Family>                                                                   \
  Verdict Route##Name(std::uint8_t* destination, const std::uint8_t* source,               \
                      std::uint32_t width, std::uint32_t height,                           \
                      std::uint32_t pattern) noexcept {                                     \
    return RouteBayer<Family>(rules, destination, source, width, height, pattern,          \
                              [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w,   \
                                 std::uint32_t h, std::uint32_t p) { return call; });       \
  }
#define OSTREL_BAYER_CC_ROUTE(Name, rules, dispatcher)                                      \
  template <class Family>                                                                   \
  Verdict Route##Name(std::uint8_t* destination, const std::uint8_t* source,               \
                      std::uint32_t width, std::uint32_t height, std::uint32_t pattern,    \
                      OslColorCorrectionHandle correction) noexcept {                      \
    return RouteBayer<Family>(rules, destination, source, width, height, pattern,          \
                              [&](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w,  \
                                  std::uint32_t h, std::uint32_t p) {                       \
                                return FromDispatch(dispatcher(d, s, w, h, p, Record(correction))); \
                              });                                                          \
  }

namespace {
// Adapts a kernel that takes a correction record to a route that has no handle to offer. The
// noexcept in the parameter's type is part of that type, so a kernel declared without it does not
// compile as an argument.
template <void (*kKernel)(std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t,
                          std::uint32_t, const b::ColorCorrectionRecord*) noexcept>
Verdict Uncorrected(std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h,
                    std::uint32_t p) noexcept {
  // The kernel returns nothing, so success is reported unconditionally afterwards. Whatever has to
  // be refused must be refused by RouteBayer before this call.
  kKernel(d, s, w, h, p, nullptr);
  return Done();
}
// The same adapter for kernels that have no record parameter at all; here too the verdict is Done
// once the kernel has returned.
template <void (*kKernel)(std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t,
                          std::uint32_t) noexcept>
Verdict Plain(std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h,
              std::uint32_t p) noexcept {
  kKernel(d, s, w, h, p);
  return Done();
}
}  // namespace

// The last macro argument is an expression written in d, s, w, h and p, the parameters of the
// lambda that the macro wraps around it. It has to use p, the code RouteBayer hands over, and not
// the export's own pattern. Commas inside round brackets are harmless, but one inside angle
// brackets alone would split the macro argument.
OSTREL_BAYER_ROUTE(Raw8ToBGR, kBayerAnyWidth,
                   Uncorrected<b::Demosaic2x2Raw8ToBgr24_NoCorrection>(d, s, w, h, p))
OSTREL_BAYER_ROUTE(Raw8ToBGR_mono, kBayerAnyWidth,
                   Plain<b::Demosaic2x2Raw8ToBgr24_Mono_Direct>(d, s, w, h, p))
OSTREL_BAYER_ROUTE(Raw8ToY8, kBayerAnyWidth,
                   Uncorrected<b::Demosaic2x2Raw8ToMono8_NoCorrection>(d, s, w, h, p))
OSTREL_BAYER_ROUTE(Raw16ToBGR, kBayerWords,
                   Plain<b::Demosaic2x2Raw16ToBgr24_Be_Direct>(d, s, w, h, p))
OSTREL_BAYER_ROUTE(Raw8ToBGR_3x3, kBayerPairs,
                   FromKernel(b::Demosaic3x3Raw8ToBgr24_Direct(d, s, w, h, p)))
OSTREL_BAYER_ROUTE(Raw12ToBGR, BareBayerRules(4, true, false, 3),
                   Uncorrected<b::Demosaic2x2Raw12ToBgr24_NoCorrection>(d, s, w, h, p))
OSTREL_BAYER_ROUTE(Raw12ToBGR16, kBayerPackedWords,
                   Uncorrected<b::Demosaic2x2Raw12ToBgr48_NoCorrection>(d, s, w, h, p))

OSTREL_BAYER_ROUTE(Raw8ToBGR_IntYUV422, kBayerHalfImages,
                   FromDriver(b::DemosaicIntYuv422Raw8ToBgr24_Direct(d, s, w, h, p)))
OSTREL_BAYER_ROUTE(Raw8ToBGR_IntLCAA, kBayerHalfImages,
                   FromDriver(b::DemosaicIntLcaaRaw8ToBgr24_Direct(d, s, w, h, p)))
OSTREL_BAYER_ROUTE(Raw8ToBGR_IntLCAAV, kBayerHalfImages,
                   FromDriver(b::DemosaicIntLcaavRaw8ToBgr24_Direct(d, s, w, h, p)))

OSTREL_BAYER_CC_ROUTE(Raw8ToBGR_CC, kBayerAnyWidth, b::DispatchDemosaic2x2Raw8ToBgr24_ColorCorrection)
OSTREL_BAYER_CC_ROUTE(Raw8ToY8_CC, kBayerAnyWidth, b::DispatchDemosaic2x2Raw8ToMono8_ColorCorrection)
OSTREL_BAYER_CC_ROUTE(Raw12ToBGR_CC, kBayerPairs, b::DispatchDemosaic2x2Raw12ToBgr24_ColorCorrection)
OSTREL_BAYER_CC_ROUTE(Raw12ToBGR16_CC, kBayerPackedWords,
                      b::DispatchDemosaic2x2Raw12ToBgr48_ColorCorrection)

// The 16-bit shifted exports: the plain ones test the shift first (at most
// 16; the older family as argument 6), the _CC ones pass it on.
#define OSTREL_BAYER_SHIFT_ROUTE(Name, direct)                                               \
  template <class Family>                                                                   \
  Verdict Route##Name(std::uint8_t* destination, const std::uint8_t* source,               \
                      std::uint32_t width, std::uint32_t height, std::uint32_t pattern,    \
                      std::uint32_t shift) noexcept {                                       \
    if (destination == nullptr) return BadArgument(1);                                      \
    if (source == nullptr) return BadArgument(2);                                           \
    if (shift > 16u) return BadArgument(kLegacyShiftPosition);                              \
    return RouteBayer<Family>(kBayerWords, destination, source, width, height, pattern,    \
                              [&](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w,  \
                                  std::uint32_t h, std::uint32_t p) {                       \
                                direct(d, s, w, h, p, shift);                               \
                                return Done();                                              \
                              });                                                          \
  }
#define OSTREL_BAYER_SHIFT_CC_ROUTE(Name, dispatcher)                                        \
  template <class Family>                                                                   \
  Verdict Route##Name(std::uint8_t* destination, const std::uint8_t* source,               \
                      std::uint32_t width, std::uint32_t height, std::uint32_t pattern,    \
                      std::uint32_t shift, OslColorCorrectionHandle correction) noexcept { \
    return RouteBayer<Family>(kBayerWords, destination, source, width, height, pattern,    \
                              [&](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w,  \
                                  std::uint32_t h, std::uint32_t p) {                       \
                                return FromDispatch(                                        \
                                    dispatcher(d, s, w, h, p, shift, Record(correction)));  \
                              });                                                          \
  }
OSTREL_BAYER_SHIFT_ROUTE(Raw16ToBGR16, b::Demosaic2x2Raw16ToBgr48_Be_Direct)
OSTREL_BAYER_SHIFT_ROUTE(Raw16ToY16, b::Demosaic2x2Raw16ToMono16_Be_Direct)
OSTREL_BAYER_SHIFT_CC_ROUTE(Raw16ToBGR16_CC, b::DispatchDemosaic2x2Raw16ToBgr48_Be_ColorCorrection)
OSTREL_BAYER_SHIFT_CC_ROUTE(Raw16ToY16_CC, b::DispatchDemosaic2x2Raw16ToMono16_Be_ColorCorrection)

#undef OSTREL_BAYER_SHIFT_CC_ROUTE
#undef OSTREL_BAYER_SHIFT_ROUTE
#undef OSTREL_BAYER_CC_ROUTE
#undef OSTREL_BAYER_ROUTE

// --- Complementary mosaic -----------------------------------------------------

// The main family keeps its own checks; the older family tests no sizes of
// its own and refuses only what the export's driver cannot serve:
// - binned and 3x3: width even and at least 4, height a multiple of 4 and
//   at least 4;
// - plain-pointer 2x2: width even and at least 2, height a multiple of 4
//   and at least 8 (its last four rows copy row h-5);
// - grey: any width of at least 2, an even height of at least 2.
struct CygmSizes {
  // The four initialisers in the tables below are the smallest width, whether the width must be
  // even, the smallest height and the number the height must be a multiple of.
  CygmRules main;
  CygmRules older;
};
// Both families agree here: 4 x 4 is the smallest image, 6 x 8 passes, and 6 x 6 fails because 6
// is not a multiple of 4.
constexpr CygmSizes kCygmBinnedSizes{{4, true, 4, 4}, {4, true, 4, 4}};
// The older family's minimum height of 8 keeps the copied row inside the image: at height 8, row h
// - 5 is row 3, directly above the four rows 4 to 7 that are filled from it.
constexpr CygmSizes kCygm2x2Sizes{{2, true, 4, 4}, {2, true, 8, 4}};
// Neither set contains the other: a 4 x 4 image passes only in the older family, a 2 x 8 image
// only in the main one. One set cannot stand in for both.
constexpr CygmSizes kCygm3x3Sizes{{2, true, 8, 4}, {4, true, 4, 4}};
// Odd widths are allowed in both families, and the height tells them apart: 3 x 8 passes in both,
// 3 x 6 only in the older one.
constexpr CygmSizes kCygmGreySizes{{2, false, 8, 4}, {2, false, 2, 2}};

// The kernel arrives as a callable without arguments, so this guard needs no knowledge of extra
// parameters such as the grey mode. It is called at most once, before this function returns, which
// is why the callers' lambdas may capture by reference.
template <class Family, class Kernel>
Verdict RouteCygm(const CygmSizes& sizes, std::uint8_t* destination, const std::uint8_t* source,
                  std::uint32_t width, std::uint32_t height, const Kernel& kernel) noexcept {
  if (destination == nullptr) return BadArgument(1);
  if (source == nullptr) return BadArgument(2);
  // The 3 is the position of the width in the exports' parameter lists. The sizes are judged only
  // once both pointers are known to be non-null.
  const Verdict checked =
      CheckCygmSizes(Family::kIsMain ? sizes.main : sizes.older, width, height, 3);
  // A refusal is returned exactly as the size check worded it, and the kernel does not run, so
  // nothing has been written by then.
  return checked.IsDone() ? kernel() : checked;
}

// The call expression is evaluated inside a lambda that captures by reference, so it names the
// route's own parameters in full, unlike the Bayer table with its short names.
#define OSTREL_CYGM_ROUTE(Name, sizes, call)                                                \
  template <class Family>                                                                   \
  Verdict Route##Name(std::uint8_t* destination, const std::uint8_t* source,               \
                      std::uint32_t width, std::uint32_t height) noexcept {                \
    return RouteCygm<Family>(sizes, destination, source, width, height, [&] { return call; }); \
  }
// This kernel's result is not used, so the comma operator runs it and then yields Done() as the
// value of the expression. The outer brackets are needed: without them the macro would read that
// comma as the start of another argument. The 3x3 entry needs no such form, since its driver's
// result is converted by FromDriver.
OSTREL_CYGM_ROUTE(IRaw8CYGMToBGR_Bin, kCygmBinnedSizes,
                  (c::CygmBinnedToBgr24_Direct(destination, source, width, height), Done()))
OSTREL_CYGM_ROUTE(IRaw8CYGMToBGR, kCygm2x2Sizes,
                  (c::Cygm2x2ToBgr24_Direct(destination, source, width, height), Done()))
OSTREL_CYGM_ROUTE(IRaw8CYGMToBGR_3x3, kCygm3x3Sizes,
                  FromDriver(c::Cygm3x3ToBgr24_Direct(destination, source, width, height)))
#undef OSTREL_CYGM_ROUTE

// The pointers are tested first, then the mode (128..131), then the sizes;
// the older family names the mode as the fifth argument.
template <class Family>
Verdict RouteIRaw8CYGMToMono(std::uint8_t* destination, const std::uint8_t* source,
                             std::uint32_t width, std::uint32_t height,
                             std::uint32_t mode) noexcept {
  // RouteCygm tests the pointers again, but they have to be tested here as well: otherwise a null
  // pointer together with a bad mode would be reported as argument 5 instead of 1 or 2.
  if (destination == nullptr) return BadArgument(1);
  if (source == nullptr) return BadArgument(2);
  // Both ends are included: 128 and 131 pass, 127 and 132 do not. As this comes before the size
  // check, a call with a bad mode and a width of 1 is blamed on the mode.
  if (mode < 128u || mode > 131u) return BadArgument(5);
  // The mode reaches the kernel through the capture, because RouteCygm knows only the two pointers
  // and the sizes.
  return RouteCygm<Family>(kCygmGreySizes, destination, source, width, height, [&] {
    c::Cygm2x2ToBgr24_Mono_Direct(destination, source, width, height, mode);
    return Done();
  });
}

// --- 12Packed unpackers --------------------------------------------------------

// width x height samples; the main family asks for an even width (rows of
// whole groups). Every count is safe for the unpackers.
template <class Family, void (*kUnpack)(std::uint8_t*, const std::uint8_t*, std::size_t) noexcept>
Verdict RouteUnpack(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                    std::uint32_t height) noexcept {
  if (destination == nullptr) return BadArgument(1);
  if (source == nullptr) return BadArgument(2);
  // A width of 0 passes, since its remainder is 0, and the height is not tested in either family.
  // Either one being zero gives a sample count of 0.
  if (Family::kIsMain && width % 2u != 0) return BadArgument(3);
  // The width is widened before the multiplication, so where size_t has 64 bits 65536 x 65536
  // gives 4294967296 samples instead of wrapping to 0. The unpacker is told only the total: rows
  // follow each other without a break, so an odd width in the older family, say 3 x 3, is one run
  // of 9 samples.
  kUnpack(destination, source, std::size_t{width} * height);
  return Done();
}
template <class Family>
Verdict RoutePacked12BitTo8Bit(std::uint8_t* destination, const std::uint8_t* source,
                               std::uint32_t width, std::uint32_t height) noexcept {
  // The unpacker is a template argument, so its signature, noexcept included, is checked when this
  // is compiled.
  return RouteUnpack<Family, c::UnpackY12PackedToMono8>(destination, source, width, height);
}
template <class Family>
Verdict RoutePacked12BitTo16Bit(std::uint8_t* destination, const std::uint8_t* source,
                                std::uint32_t width, std::uint32_t height) noexcept {
  // Has the same guard and the same count as the 8-bit route; only the unpacker differs.
  return RouteUnpack<Family, c::UnpackY12PackedToMono16_Be>(destination, source, width, height);
}

// --- Colour-correction records ---------------------------------------------

// A null matrix or handle pointer is refused; otherwise the (possibly null)
// new record is stored and the call succeeds.
template <class Family, b::ColorCorrectionRecord* (*kCreate)(const float*) noexcept>
Verdict RouteCreate(const float* matrix, OslColorCorrectionHandle* handle) noexcept {
  if (matrix == nullptr) return BadArgument(1);
  // Both pointers are tested before kCreate runs, so no record is made that could not be handed
  // back to the caller.
  if (handle == nullptr) return BadArgument(2);
  *handle = kCreate(matrix);
  // Success says only that the handle was written. A caller has to look at the stored handle
  // itself to learn whether there is a record.
  return Done();
}
// Family does not affect the work here; it is present because the export macro expects each route
// to be a template over the family. Both families create their records through the same function,
// and both destroy exports below release them through one function too.
template <class Family>
Verdict RouteCreateColorCorrectionMatrix_Int8(const float* matrix,
                                              OslColorCorrectionHandle* handle) noexcept {
  return RouteCreate<Family, b::CreateColorCorrectionInt8>(matrix, handle);
}
template <class Family>
Verdict RouteCreateColorCorrectionMatrix_Int16(const float* matrix,
                                               OslColorCorrectionHandle* handle) noexcept {
  return RouteCreate<Family, b::CreateColorCorrectionInt16>(matrix, handle);
}

}  // namespace ostrel::interface::bare

namespace bare = ostrel::interface::bare;

// Params and Args are bracketed lists, so their commas survive as single macro arguments. They
// must agree with each other and with the route's parameter order: width, height and pattern share
// one type, so swapping two of them would still compile.
#define OSTREL_PAIR(Name, Params, Args) \
  OSTREL_EXPORT_PAIR_BY_FAMILY(Name, bare::Route##Name, Params, Args)
// The order fixes the positions that the routes report: destination is 1, source 2 and pixelCount
// 3.
#define OSTREL_COUNT_PARAMS (uint8_t * destination, const uint8_t* source, uint32_t pixelCount)
#define OSTREL_COUNT_ARGS (destination, source, pixelCount)
// The three layout values follow as arguments 4, 5 and 6, matching the numbers in RouteY16Ex.
#define OSTREL_Y16EX_PARAMS                                                      \
  (uint8_t * destination, const uint8_t* source, uint32_t pixelCount, uint32_t bigEndian, \
   uint32_t lsbAligned, uint32_t significantBits)
#define OSTREL_Y16EX_ARGS (destination, source, pixelCount, bigEndian, lsbAligned, significantBits)
// The width is argument 3, the height 4 and the pattern 5 in each of the Bayer lists; further
// arguments are appended after these, so those positions stay the same.
#define OSTREL_BAYER_PARAMS                                                           \
  (uint8_t * destination, const uint8_t* source, uint32_t width, uint32_t height, \
   uint32_t bayerPattern)
#define OSTREL_BAYER_ARGS (destination, source, width, height, bayerPattern)
#define OSTREL_BAYER_CC_PARAMS                                                        \
  (uint8_t * destination, const uint8_t* source, uint32_t width, uint32_t height, \
   uint32_t bayerPattern, OslColorCorrectionHandle correction)
#define OSTREL_BAYER_CC_ARGS (destination, source, width, height, bayerPattern, correction)
// The shift comes sixth, the position under which the older family reports a shift above 16.
#define OSTREL_SHIFT_PARAMS                                                           \
  (uint8_t * destination, const uint8_t* source, uint32_t width, uint32_t height, \
   uint32_t bayerPattern, uint32_t shift)
#define OSTREL_SHIFT_ARGS (destination, source, width, height, bayerPattern, shift)
// The shift keeps its sixth place and the correction handle moves to seventh, which is also the
// order in which the _CC shift routes take them.
#define OSTREL_SHIFT_CC_PARAMS                                                        \
  (uint8_t * destination, const uint8_t* source, uint32_t width, uint32_t height, \
   uint32_t bayerPattern, uint32_t shift, OslColorCorrectionHandle correction)
#define OSTREL_SHIFT_CC_ARGS (destination, source, width, height, bayerPattern, shift, correction)

extern "C" {

// An export takes two entries: a route defined above and a line here with the same name and the
// parameter list of that route's shape. With C linkage functions cannot be overloaded, so each
// exported name has to be unique.
OSTREL_PAIR(RGB8ToBGR, OSTREL_COUNT_PARAMS, OSTREL_COUNT_ARGS)
OSTREL_PAIR(RGB8ToY8, OSTREL_COUNT_PARAMS, OSTREL_COUNT_ARGS)
OSTREL_PAIR(YUV444ToBGR, OSTREL_COUNT_PARAMS, OSTREL_COUNT_ARGS)
OSTREL_PAIR(YUV422ToBGR, OSTREL_COUNT_PARAMS, OSTREL_COUNT_ARGS)
OSTREL_PAIR(YUV411ToBGR, OSTREL_COUNT_PARAMS, OSTREL_COUNT_ARGS)
OSTREL_PAIR(Y8ToBGR, OSTREL_COUNT_PARAMS, OSTREL_COUNT_ARGS)
OSTREL_PAIR(Y16ToBGR, OSTREL_COUNT_PARAMS, OSTREL_COUNT_ARGS)
OSTREL_PAIR(Y16ToY8, OSTREL_COUNT_PARAMS, OSTREL_COUNT_ARGS)
OSTREL_PAIR(Y16ToY8_MMX, OSTREL_COUNT_PARAMS, OSTREL_COUNT_ARGS)
OSTREL_PAIR(Y16ToBGREx, OSTREL_Y16EX_PARAMS, OSTREL_Y16EX_ARGS)
OSTREL_PAIR(Y16ToY8Ex, OSTREL_Y16EX_PARAMS, OSTREL_Y16EX_ARGS)

OSTREL_PAIR(Raw8ToBGR, OSTREL_BAYER_PARAMS, OSTREL_BAYER_ARGS)
OSTREL_PAIR(Raw8ToBGR_mono, OSTREL_BAYER_PARAMS, OSTREL_BAYER_ARGS)
OSTREL_PAIR(Raw8ToY8, OSTREL_BAYER_PARAMS, OSTREL_BAYER_ARGS)
OSTREL_PAIR(Raw16ToBGR, OSTREL_BAYER_PARAMS, OSTREL_BAYER_ARGS)
OSTREL_PAIR(Raw8ToBGR_3x3, OSTREL_BAYER_PARAMS, OSTREL_BAYER_ARGS)
OSTREL_PAIR(Raw12ToBGR, OSTREL_BAYER_PARAMS, OSTREL_BAYER_ARGS)
OSTREL_PAIR(Raw12ToBGR16, OSTREL_BAYER_PARAMS, OSTREL_BAYER_ARGS)
OSTREL_PAIR(Raw8ToBGR_IntYUV422, OSTREL_BAYER_PARAMS, OSTREL_BAYER_ARGS)
OSTREL_PAIR(Raw8ToBGR_IntLCAA, OSTREL_BAYER_PARAMS, OSTREL_BAYER_ARGS)
OSTREL_PAIR(Raw8ToBGR_IntLCAAV, OSTREL_BAYER_PARAMS, OSTREL_BAYER_ARGS)
OSTREL_PAIR(Raw8ToBGR_CC, OSTREL_BAYER_CC_PARAMS, OSTREL_BAYER_CC_ARGS)
OSTREL_PAIR(Raw8ToY8_CC, OSTREL_BAYER_CC_PARAMS, OSTREL_BAYER_CC_ARGS)
OSTREL_PAIR(Raw12ToBGR_CC, OSTREL_BAYER_CC_PARAMS, OSTREL_BAYER_CC_ARGS)
OSTREL_PAIR(Raw12ToBGR16_CC, OSTREL_BAYER_CC_PARAMS, OSTREL_BAYER_CC_ARGS)
OSTREL_PAIR(Raw16ToBGR16, OSTREL_SHIFT_PARAMS, OSTREL_SHIFT_ARGS)
OSTREL_PAIR(Raw16ToY16, OSTREL_SHIFT_PARAMS, OSTREL_SHIFT_ARGS)
OSTREL_PAIR(Raw16ToBGR16_CC, OSTREL_SHIFT_CC_PARAMS, OSTREL_SHIFT_CC_ARGS)
OSTREL_PAIR(Raw16ToY16_CC, OSTREL_SHIFT_CC_PARAMS, OSTREL_SHIFT_CC_ARGS)

#define OSTREL_CYGM_PARAMS \
  (uint8_t * destination, const uint8_t* source, uint32_t width, uint32_t height)
#define OSTREL_CYGM_ARGS (destination, source, width, height)
OSTREL_PAIR(IRaw8CYGMToBGR_Bin, OSTREL_CYGM_PARAMS, OSTREL_CYGM_ARGS)
OSTREL_PAIR(IRaw8CYGMToBGR, OSTREL_CYGM_PARAMS, OSTREL_CYGM_ARGS)
OSTREL_PAIR(IRaw8CYGMToBGR_3x3, OSTREL_CYGM_PARAMS, OSTREL_CYGM_ARGS)
OSTREL_PAIR(IRaw8CYGMToMono,
            (uint8_t * destination, const uint8_t* source, uint32_t width, uint32_t height,
             uint32_t mode),
            (destination, source, width, height, mode))

OSTREL_PAIR(Packed12BitTo8Bit, OSTREL_CYGM_PARAMS, OSTREL_CYGM_ARGS)
OSTREL_PAIR(Packed12BitTo16Bit, OSTREL_CYGM_PARAMS, OSTREL_CYGM_ARGS)

OSTREL_PAIR(CreateColorCorrectionMatrix_Int8,
            (const float* matrix, OslColorCorrectionHandle* handle), (matrix, handle))
OSTREL_PAIR(CreateColorCorrectionMatrix_Int16,
            (const float* matrix, OslColorCorrectionHandle* handle), (matrix, handle))

// The registry's answers map differently per family: -1 (null or not
// registered) is the handle's fault, -2 (a kind it cannot free) is -7 in the
// main family and "aborted" in the older one.
OSL_API OslErrorCode OslDestroyColorCorrection(OslColorCorrectionHandle handle) {
  // The return type of the lambda is spelled out so that all its return statements convert to the
  // one status type, whatever types the constants have.
  return ostrel::interface::GuardMain([&]() -> OslErrorCode {
    const std::int32_t result =
        ostrel::bayer::DestroyColorCorrectionRecord(static_cast<ostrel::bayer::ColorCorrectionRecord*>(handle));
    if (result == 0) return OSL_ERR_SUCCESS;
    // The two refusals share one code here, so a caller of the main family cannot tell an unknown
    // handle from a record of a kind that cannot be freed.
    if (result == -1 || result == -2) return OSL_ERR_BAD_PARAMETER;
    return OSL_ERR_INTERNAL_FAULT;
  });
}

// Written out by hand, like its main counterpart, because the two families translate the
// registry's answer differently, and the shared pair macro has a single route for both.
OSL_API LegacyStatus HTX_DestroyColorCorrection(OslColorCorrectionHandle handle) {
  return ostrel::interface::GuardLegacy([&]() -> LegacyStatus {
    const std::int32_t result =
        ostrel::bayer::DestroyColorCorrectionRecord(static_cast<ostrel::bayer::ColorCorrectionRecord*>(handle));
    if (result == 0) return OSL_LEGACY_SUCCESS;
    // The handle is the only parameter, hence position 1. Unlike in the main family, this answer
    // and the next one keep separate statuses.
    if (result == -1) return OSL_LEGACY_INVALID_PARAMETER(1);
    if (result == -2) return OSL_LEGACY_ABORTED;
    return result > 0 ? OSL_LEGACY_UNCLASSIFIED : OSL_LEGACY_SUCCESS;
  });
}

}  // extern "C"
