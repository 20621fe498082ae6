// Interlaced complementary-colour mosaic transforms.
#include "ostrel/transform_cygm.h"

#include "interface/cygm_routing.h"
#include "interface/guard.h"

using ostrel::interface::GuardMain;

// Exposes three transforms of one mosaic source, binned, 2x2 and 3x3, each by handing its
// arguments unchanged to its own routing function inside GuardMain. No argument is checked at this
// level, so null pointers, sizes and output codes reach the route as the caller gave them.
OslErrorCode OslIRaw8CYGMImageTransform_Bin(uint8_t* destination, const uint8_t* source,
                                            uint32_t width, uint32_t height,
                                            uint32_t outputCode) {
  return GuardMain([&] {
    return ostrel::interface::RouteCygmBinned(destination, source, width, height, outputCode);
  });
}

OslErrorCode OslIRaw8CYGMImageTransform(uint8_t* destination, const uint8_t* source,
                                        uint32_t width, uint32_t height, uint32_t outputCode) {
  return GuardMain([&] {
    return ostrel::interface::RouteCygm2x2(destination, source, width, height, outputCode);
  });
}

OslErrorCode OslIRaw8CYGMImageTransform_3x3(uint8_t* destination, const uint8_t* source,
                                            uint32_t width, uint32_t height,
                                            uint32_t outputCode) {
  return GuardMain([&] {
    // The route is a template; the empty brackets leave its parameters to their defaults or to
    // deduction.
    return ostrel::interface::RouteCygm3x3<>(destination, source, width, height, outputCode);
  });
}
