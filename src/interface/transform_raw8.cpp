// The 8-bit Bayer transform with 2x2 interpolation.
#include "ostrel/transform_raw8.h"

#include "bayer/demosaic2x2_kernels.h"
#include "interface/guard.h"
#include "interface/transform_common.h"

namespace ostrel::interface {
namespace {

using bayer::Demosaic2x2Kernel;

// Handed to the size check before the output code is looked up, so it has to cover the widest
// pixel any kernel of the table writes.
constexpr std::uint64_t kLargestBytesPerPixel = 4;  // BGRA32 / RGBA32

}  // namespace
}  // namespace ostrel::interface

extern "C" OSL_API OslErrorCode OslRaw8ImageTransform(void* destination, const void* source,
                                                      uint32_t width, uint32_t height,
                                                      uint32_t outputFormat,
                                                      uint32_t bayerPattern) {
  using namespace ostrel::interface;
  // The return type is spelled out so that the checked status and the status constants leave the
  // lambda as one type.
  return GuardMain([&]() -> OslErrorCode {
    BayerArguments args;
    // Any non-zero status is returned as it is; args is read only after success.
    if (const OslErrorCode status = CheckBayerArguments(destination, source, width, height,
                                                        bayerPattern, kLargestBytesPerPixel, &args))
      return status;
    // Looked up after the argument check, so a bad argument is reported ahead of an output code
    // without a kernel.
    const Demosaic2x2Kernel kernel = ostrel::bayer::kDemosaic2x2Raw8.Find(outputFormat);
    if (kernel == nullptr) return OSL_ERR_NOT_IMPLEMENTED;
    kernel(args.destination, args.source, args.width, args.height, args.pattern);
    return OSL_ERR_SUCCESS;
  });
}
