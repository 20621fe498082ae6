// Main-family per-source-format transforms of mono in 16-bit words and in
// the packed layouts: (destination, source, pixel count, OutputFormat code).
// Checks run in order - null pointers, the source's count rule (-7), the
// output code (-17) - and nothing is written before they pass.
#include "ostrel/transform_mono.h"

#include "interface/guard.h"
#include "interface/mono_routes.h"
#include "interface/transform_mono_internal.h"

namespace ostrel::interface {
namespace {

// Converts mono pixels by finding a route for the pair of source layout and output code, then
// running it over the pixel count. The exported entries and the two internal ones differ only in
// the MonoSource they name; the shared runner does the checks, the lookup and the mapping of
// results to statuses. The count rule belongs to the source alone: the two 12-bit packed layouts
// need an even count, kY10p takes any count, and the word sources refuse only 0.
bool CountAccepted(MonoSource source, std::uint32_t n) noexcept {
  switch (source) {
    case MonoSource::kY12Packed:
    case MonoSource::kY12p: return n % 2 == 0;  // 0 accepted
    case MonoSource::kY10p: return true;
    default: return n != 0;  // the word sources
  }
}

// Declared noexcept, so an exception that got past GuardMain would end the process; keep work that
// can throw inside the lambda.
OslErrorCode RunMonoTransform(MonoSource source, void* destination, const void* sourceData,
                              std::uint32_t pixelCount, std::uint32_t outputFormat) noexcept {
  return GuardMain([&]() -> OslErrorCode {
    if (destination == nullptr || sourceData == nullptr) return OSL_ERR_BAD_PARAMETER;
    // The count is judged before the output code, so an odd kY12p count with an unsupported code
    // gives OSL_ERR_BAD_PARAMETER, not OSL_ERR_NOT_IMPLEMENTED.
    if (!CountAccepted(source, pixelCount)) return OSL_ERR_BAD_PARAMETER;
    const MonoRoute* route = FindMonoRoute(source, outputFormat);
    // A null route means this source has no conversion to the requested code; it must be caught
    // before the dereference below.
    if (route == nullptr) return OSL_ERR_NOT_IMPLEMENTED;
    return RunMonoRoute(*route, destination, sourceData, pixelCount) ? OSL_ERR_SUCCESS
                                                                     : OSL_ERR_INTERNAL_FAULT;
  });
}

}  // namespace

// Has C++ linkage inside the namespace, unlike the entries in the extern "C" block, and is reached
// through its own header.
OslErrorCode Y14ImageTransformLE(void* destination, const void* source, std::uint32_t pixelCount,
                                 std::uint32_t outputFormat) noexcept {
  return RunMonoTransform(MonoSource::kY14Le, destination, source, pixelCount, outputFormat);
}

OslErrorCode Y16ImageTransformLE(void* destination, const void* source, std::uint32_t pixelCount,
                                 std::uint32_t outputFormat) noexcept {
  return RunMonoTransform(MonoSource::kY16Le, destination, source, pixelCount, outputFormat);
}

}  // namespace ostrel::interface

using ostrel::interface::MonoSource;
using ostrel::interface::RunMonoTransform;

extern "C" {

OSL_API OslErrorCode OslY10ImageTransformLE(void* destination, const void* source,
                                            uint32_t pixelCount, uint32_t outputFormat) {
  return RunMonoTransform(MonoSource::kY10Le, destination, source, pixelCount, outputFormat);
}

OSL_API OslErrorCode OslY12ImageTransformLE(void* destination, const void* source,
                                            uint32_t pixelCount, uint32_t outputFormat) {
  return RunMonoTransform(MonoSource::kY12Le, destination, source, pixelCount, outputFormat);
}

// The name carries no byte order, but the source is the big-endian one; little-endian Y16 goes
// through Y16ImageTransformLE.
OSL_API OslErrorCode OslY16ImageTransform(void* destination, const void* source,
                                          uint32_t pixelCount, uint32_t outputFormat) {
  return RunMonoTransform(MonoSource::kY16Be, destination, source, pixelCount, outputFormat);
}

// kY12Packed and kY12p are separate sources with separate routes, though both follow the same
// even-count rule: 6 passes, 7 is refused, and 0 goes on to the lookup.
OSL_API OslErrorCode OslY12PackedImageTransform(void* destination, const void* source,
                                                uint32_t pixelCount, uint32_t outputFormat) {
  return RunMonoTransform(MonoSource::kY12Packed, destination, source, pixelCount, outputFormat);
}

OSL_API OslErrorCode OslY12pImageTransform(void* destination, const void* source,
                                           uint32_t pixelCount, uint32_t outputFormat) {
  return RunMonoTransform(MonoSource::kY12p, destination, source, pixelCount, outputFormat);
}

// The one entry here whose count is not restricted at all, so both 0 and odd counts reach the
// route.
OSL_API OslErrorCode OslY10pImageTransform(void* destination, const void* source,
                                           uint32_t pixelCount, uint32_t outputFormat) {
  return RunMonoTransform(MonoSource::kY10p, destination, source, pixelCount, outputFormat);
}

}  // extern "C"
