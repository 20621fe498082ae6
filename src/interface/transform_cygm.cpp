// Interlaced complementary-colour mosaic transforms of both families around
// the routes of cygm_routing.h. The main family takes byte pointers, the
// older one untyped pointers.
#include <cstdint>

#include "interface/cygm_routing.h"
#include "ostrel/legacy_transform.h"
#include "ostrel/transform_cygm.h"

using ostrel::interface::RouteCygm2x2;
using ostrel::interface::RouteCygm3x3;
using ostrel::interface::RouteCygmBinned;

// Each use emits one export per family around the same route. The parameter and argument lists
// stand in their own parentheses so that their commas do not split them into further macro
// arguments. Only the older family's list needs casts: its untyped pointers become the byte
// pointers the main family already passes, so the route sees the same argument types from both.
#define OSTREL_CYGM_TRANSFORMS(Name, Route)                                                     \
  OSTREL_MAIN_EXPORT(Name, Route,                                                               \
                     (uint8_t * destination, const uint8_t* source, uint32_t width,             \
                      uint32_t height, uint32_t outputCode),                                    \
                     (destination, source, width, height, outputCode))                          \
  OSTREL_LEGACY_EXPORT(Name, Route,                                                             \
                       (void* destination, const void* source, uint32_t width, uint32_t height, \
                        uint32_t outputFormat),                                                 \
                       (static_cast<std::uint8_t*>(destination),                                \
                        static_cast<const std::uint8_t*>(source), width, height, outputFormat))

extern "C" {

// A row added here appears in both families at once. It has to stay above the #undef, and inside
// this block for C linkage.
OSTREL_CYGM_TRANSFORMS(IRaw8CYGMImageTransform_Bin, RouteCygmBinned)
OSTREL_CYGM_TRANSFORMS(IRaw8CYGMImageTransform, RouteCygm2x2)
OSTREL_CYGM_TRANSFORMS(IRaw8CYGMImageTransform_3x3, RouteCygm3x3)

}  // extern "C"
#undef OSTREL_CYGM_TRANSFORMS
