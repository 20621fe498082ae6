// The 8-bit Bayer transforms with chroma-filtered interpolation.
#include <cstdint>

#include "bayer/demosaic_chroma_kernels.h"
#include "interface/guard.h"
#include "interface/transform_common.h"
#include "model/output_formats.h"
#include "ostrel/transform_chroma.h"

namespace ostrel::interface {
namespace {

// The checks and the call shared by the three modes; only the driver table
// and the status of a refused pattern differ.
OslErrorCode TransformChroma(const bayer::ChromaDriverTable& drivers, OslErrorCode badPattern,
                             void* destination, const void* source, std::uint32_t width,
                             std::uint32_t height, std::uint32_t outputFormat,
                             std::uint32_t bayerPattern) {
  // The order of the checks decides the status when several arguments are bad: a null pointer or
  // an odd size is reported before a refused pattern, and a refused pattern before an unsupported
  // output code.
  if (destination == nullptr || source == nullptr) return OSL_ERR_BAD_PARAMETER;
  if (!IsEvenNonZeroSize(width, height)) return OSL_ERR_BAD_PARAMETER;
  if (!IsAcceptedPattern(bayerPattern)) return badPattern;
  // The bound test must come before the index. A code inside the table can still have a null
  // driver, which counts as unsupported too.
  if (outputFormat >= bayer::kChromaOutputCodes || drivers[outputFormat] == nullptr) {
    return OSL_ERR_NOT_IMPLEMENTED;
  }
  // This follows the driver check, so the traits are only asked for codes that have a driver. The
  // bytes per pixel are those of the output, not of the one-byte source.
  if (!ImageBytesRepresentable(width, height, model::OutputFormatTraits(outputFormat).bytesPerPixel)) {
    return OSL_ERR_BAD_PARAMETER;
  }
  // The driver expects the kernel numbering, in which 1 and 2 are swapped: a caller's pattern 1
  // arrives as 2, while 0, 3 and OSL_BAYER_ANY arrive unchanged.
  const bool done = drivers[outputFormat](static_cast<std::uint8_t*>(destination),
                                          static_cast<const std::uint8_t*>(source), width, height,
                                          KernelPatternCode(bayerPattern));
  // A false driver result is reported as OSL_ERR_RESOURCES, unlike the 3x3 transform, which gives
  // OSL_ERR_INTERNAL_FAULT.
  return done ? OSL_ERR_SUCCESS : OSL_ERR_RESOURCES;
}

}  // namespace
}  // namespace ostrel::interface

// A refused pattern gives OSL_ERR_NOT_IMPLEMENTED here, the same status as an output code without
// a driver, so a caller cannot tell the two apart by status alone.
extern "C" OSL_API OslErrorCode OslRaw8ImageTransform_IntYUV422(void* destination,
                                                                const void* source,
                                                                uint32_t width, uint32_t height,
                                                                uint32_t outputFormat,
                                                                uint32_t bayerPattern) {
  using namespace ostrel::interface;
  return GuardMain([&] {
    return TransformChroma(ostrel::bayer::kIntYuv422Drivers, OSL_ERR_NOT_IMPLEMENTED, destination,
                           source, width, height, outputFormat, bayerPattern);
  });
}

// Differs from the YUV422 entry in its driver table and in giving OSL_ERR_BAD_PARAMETER for a
// refused pattern.
extern "C" OSL_API OslErrorCode OslRaw8ImageTransform_IntLCAA(void* destination, const void* source,
                                                              uint32_t width, uint32_t height,
                                                              uint32_t outputFormat,
                                                              uint32_t bayerPattern) {
  using namespace ostrel::interface;
  return GuardMain([&] {
    return TransformChroma(ostrel::bayer::kIntLcaaDrivers, OSL_ERR_BAD_PARAMETER, destination,
                           source, width, height, outputFormat, bayerPattern);
  });
}

// Treats a refused pattern as the IntLCAA entry does; only the driver table is different.
extern "C" OSL_API OslErrorCode OslRaw8ImageTransform_IntLCAAV(void* destination,
                                                               const void* source, uint32_t width,
                                                               uint32_t height,
                                                               uint32_t outputFormat,
                                                               uint32_t bayerPattern) {
  using namespace ostrel::interface;
  return GuardMain([&] {
    return TransformChroma(ostrel::bayer::kIntLcaavDrivers, OSL_ERR_BAD_PARAMETER, destination,
                           source, width, height, outputFormat, bayerPattern);
  });
}
