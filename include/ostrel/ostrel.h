/* OstrelImageTransform: pixel-format transforms for machine-vision frames.
 * Include this header to get the whole C interface. */
#ifndef OSTREL_OSTREL_H
#define OSTREL_OSTREL_H

#include "ostrel/types.h"
#include "ostrel/info.h"
#include "ostrel/image_model.h"
#include "ostrel/transform_raw8.h"
#include "ostrel/transform_bayer.h"
#include "ostrel/transform_chroma.h"
#include "ostrel/transform_rgb_yuv.h"
#include "ostrel/transform_mono.h"
#include "ostrel/transform_ex.h"
#include "ostrel/transform_cygm.h"
#include "ostrel/geometry.h"
#include "ostrel/image_transform.h"
#include "ostrel/bare_buffer.h"
#include "ostrel/legacy_transform.h"

#endif /* OSTREL_OSTREL_H */
