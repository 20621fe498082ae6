// Per-source-format transforms of mono in 16-bit words and in the packed
// layouts, both families: (destination, source, pixel count, OutputFormat
// code) around the one route of each source (mono_routes.h).
#include "interface/mono_routes.h"
#include "interface/transform_mono_internal.h"
#include "ostrel/legacy_transform.h"
#include "ostrel/transform_mono.h"

namespace itf = ostrel::interface;
using itf::RouteMonoTransform;

#define OSTREL_MONO_PARAMS \
  (void* destination, const void* source, uint32_t pixelCount, uint32_t outputFormat)
#define OSTREL_MONO_ARGS(transform) (transform, destination, source, pixelCount, outputFormat)
#define OSTREL_MAIN_MONO_TRANSFORM(Name, transform) \
  OSTREL_MAIN_EXPORT(Name, RouteMonoTransform, OSTREL_MONO_PARAMS, OSTREL_MONO_ARGS(transform))
#define OSTREL_LEGACY_MONO_TRANSFORM(Name, transform) \
  OSTREL_LEGACY_EXPORT(Name, RouteMonoTransform, OSTREL_MONO_PARAMS, OSTREL_MONO_ARGS(transform))
// One source's transforms of both families, by their names in each.
#define OSTREL_MONO_TRANSFORMS(MainName, LegacyName, transform) \
  OSTREL_MAIN_MONO_TRANSFORM(MainName, transform)               \
  OSTREL_LEGACY_MONO_TRANSFORM(LegacyName, transform)

namespace ostrel::interface {

#define OSTREL_INTERNAL_MONO_TRANSFORM(Name, transform)                                       \
  OslErrorCode Name(void* destination, const void* source, std::uint32_t pixelCount,         \
                    std::uint32_t outputFormat) noexcept {                                   \
    return Answer<MainFamily>([&] {                                                          \
      return RouteMonoTransform<MainFamily>(transform, destination, source, pixelCount,      \
                                            outputFormat);                                   \
    });                                                                                      \
  }
OSTREL_INTERNAL_MONO_TRANSFORM(Y14ImageTransformLE, kY14LeTransform)
OSTREL_INTERNAL_MONO_TRANSFORM(Y16ImageTransformLE, kY16LeTransform)
#undef OSTREL_INTERNAL_MONO_TRANSFORM

}  // namespace ostrel::interface

extern "C" {

// The older family's names carry no LE suffix, and its Y12p transform reads
// 12Packed.
OSTREL_MONO_TRANSFORMS(Y10ImageTransformLE, Y10ImageTransform, itf::kY10LeTransform)
OSTREL_MONO_TRANSFORMS(Y12ImageTransformLE, Y12ImageTransform, itf::kY12LeTransform)
OSTREL_MONO_TRANSFORMS(Y12PackedImageTransform, Y12pImageTransform, itf::kY12PackedTransform)
OSTREL_MONO_TRANSFORMS(Y10pImageTransform, Y10pImageTransform, itf::kY10pTransform)
// Big-endian Y16 and 12p: main family only.
OSTREL_MAIN_MONO_TRANSFORM(Y16ImageTransform, itf::kY16BeTransform)
OSTREL_MAIN_MONO_TRANSFORM(Y12pImageTransform, itf::kY12pTransform)
// Little-endian Y14 and Y16: the main family's twins are internal (above).
OSTREL_LEGACY_MONO_TRANSFORM(Y14ImageTransform, itf::kY14LeTransform)
OSTREL_LEGACY_MONO_TRANSFORM(Y16ImageTransform, itf::kY16LeTransform)

}  // extern "C"
