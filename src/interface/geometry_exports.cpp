// Geometry and utility exports of both families: each is its family's guard
// and status policy around the shared route.
#include "interface/geometry_routing.h"
#include "ostrel/geometry.h"

namespace route = ostrel::interface::geometry;

extern "C" {

// Binds exported names to the shared geometry routes. An entry gives the export's name, its route,
// the typed parameter list and the same arguments in call order, while the plain form takes a
// route common to both families and the BY_FAMILY form a route templated on the family. Parameter
// order matters beyond the call itself, because the routes report a bad argument by its position:
// in the first entry a is 3 and b is 4, the numbers its route hands to CheckScales. Reordering or
// inserting a parameter therefore means changing the positions in the route as well.
OSTREL_EXPORT_PAIR(GetResampledScanlineLength, route::RouteGetResampledScanlineLength,
                            (uint32_t * resampledLength, uint32_t length, float a, float b),
                            (resampledLength, length, a, b))

OSTREL_EXPORT_PAIR(ResampleScanlinesEx, route::RouteResampleScanlinesEx,
                            (uint8_t * destination, const uint8_t* source,
                             uint32_t destinationLength, uint32_t destinationPitch,
                             uint32_t sourceLength, uint32_t sourcePitch, uint32_t lines, float a,
                             float b, uint32_t bytesPerPixel, uint32_t mode),
                            (destination, source, destinationLength, destinationPitch,
                             sourceLength, sourcePitch, lines, a, b, bytesPerPixel, mode))

OSTREL_EXPORT_PAIR(ResampleScanlines, route::RouteResampleScanlines,
                            (uint8_t * destination, const uint8_t* source,
                             uint32_t destinationLength, uint32_t sourceLength, uint32_t lines,
                             float a, float b, uint32_t bytesPerPixel, uint32_t mode),
                            (destination, source, destinationLength, sourceLength, lines, a, b,
                             bytesPerPixel, mode))

OSTREL_EXPORT_PAIR(FlipVertical, route::RouteFlipVertical,
                            (uint8_t * buffer, uint32_t rowBytes, uint32_t height),
                            (buffer, rowBytes, height))

OSTREL_EXPORT_PAIR(Flip, route::RouteFlip,
                            (uint8_t * buffer, uint32_t width, uint32_t height, uint32_t direction,
                             LegacyColorCoding code),
                            (buffer, width, height, direction, code))

OSTREL_EXPORT_PAIR_BY_FAMILY(GetBitsPerPixel, route::RouteGetBitsPerPixel,
                                      (LegacyColorCoding code, uint32_t * bitsPerPixel),
                                      (code, bitsPerPixel))

OSTREL_EXPORT_PAIR_BY_FAMILY(GetQTS, route::RouteGetQTS,
                                      (uint8_t * destination, const uint8_t* image,
                                       uint32_t width, uint32_t height, LegacyColorCoding code,
                                       int32_t line, uint32_t kind),
                                      (destination, image, width, height, code, line, kind))

OSTREL_EXPORT_PAIR_BY_FAMILY(InterlacedToProgressive,
                                      route::RouteInterlacedToProgressive,
                                      (uint8_t * destination, const uint8_t* source,
                                       uint32_t width, uint32_t height),
                                      (destination, source, width, height))

}  // extern "C"
