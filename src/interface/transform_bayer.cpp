// The per-source-format Bayer transforms of both families: each export is
// its family's guard and status policy around the one route of its source
// (bayer_routes.h).
#include "interface/bayer_routes.h"
#include "ostrel/legacy_transform.h"
#include "ostrel/transform_bayer.h"
#include "ostrel/transform_chroma.h"
#include "ostrel/transform_raw8.h"

namespace itf = ostrel::interface;
using itf::RouteBayerTransform;

#define OSTREL_BAYER_PARAMS                                                \
  (void* destination, const void* source, uint32_t width, uint32_t height, \
   uint32_t outputFormat, uint32_t bayerPattern)
#define OSTREL_BAYER_ARGS(transform) \
  (transform, destination, source, width, height, outputFormat, bayerPattern, 0)
#define OSTREL_PACKED_PARAMS                                               \
  (void* destination, const void* source, uint32_t width, uint32_t height, \
   uint32_t outputFormat, uint32_t bayerPattern, uint32_t bitsUsed)

extern "C" {

OSTREL_EXPORT_PAIR_BY_FAMILY(Raw8ImageTransform, RouteBayerTransform, OSTREL_BAYER_PARAMS,
                             OSTREL_BAYER_ARGS(itf::kRaw8Transform))
OSTREL_EXPORT_PAIR_BY_FAMILY(Raw8ImageTransform_3x3, RouteBayerTransform, OSTREL_BAYER_PARAMS,
                             OSTREL_BAYER_ARGS(itf::kRaw8_3x3Transform))
OSTREL_EXPORT_PAIR_BY_FAMILY(
    Raw8ImageTransform_IntYUV422, RouteBayerTransform, OSTREL_BAYER_PARAMS,
    OSTREL_BAYER_ARGS(itf::kChromaTransform<ostrel::bayer::ChromaWindow::kPairs>))
OSTREL_EXPORT_PAIR_BY_FAMILY(
    Raw8ImageTransform_IntLCAA, RouteBayerTransform, OSTREL_BAYER_PARAMS,
    OSTREL_BAYER_ARGS(itf::kChromaTransform<ostrel::bayer::ChromaWindow::kLcaa>))
OSTREL_EXPORT_PAIR_BY_FAMILY(
    Raw8ImageTransform_IntLCAAV, RouteBayerTransform, OSTREL_BAYER_PARAMS,
    OSTREL_BAYER_ARGS(itf::kChromaTransform<ostrel::bayer::ChromaWindow::kLcaav>))
// Little-endian words at full scale: the depth is 16 whatever the caller.
OSTREL_MAIN_EXPORT(Raw16ImageTransform, RouteBayerTransform, OSTREL_BAYER_PARAMS,
                   (itf::kRaw16Transform, destination, source, width, height, outputFormat,
                    bayerPattern, 16))
OSTREL_LEGACY_EXPORT(Raw16ImageTransform, RouteBayerTransform, OSTREL_BAYER_PARAMS,
                     OSTREL_BAYER_ARGS(itf::kRaw16Transform))

// The packed sources: the main family's colour-word rows ask for bits used
// equal to the source depth; the older family passes no bits used.
#define OSTREL_PACKED_BAYER_TRANSFORMS(Name, transform)                                      \
  OSTREL_MAIN_EXPORT(Name, RouteBayerTransform, OSTREL_PACKED_PARAMS,                       \
                     (transform, destination, source, width, height, outputFormat,          \
                      bayerPattern, bitsUsed))                                              \
  OSTREL_LEGACY_EXPORT(Name, RouteBayerTransform, OSTREL_BAYER_PARAMS,                      \
                       OSTREL_BAYER_ARGS(transform))
OSTREL_PACKED_BAYER_TRANSFORMS(Raw12ImageTransform, itf::kRaw12Transform)
OSTREL_PACKED_BAYER_TRANSFORMS(Raw12pImageTransform, itf::kRaw12pTransform)
OSTREL_PACKED_BAYER_TRANSFORMS(Raw10pImageTransform, itf::kRaw10pTransform)
#undef OSTREL_PACKED_BAYER_TRANSFORMS

}  // extern "C"
