/* RGB-family, YUV and 8-bit mono transforms. */
#ifndef OSTREL_TRANSFORM_RGB_YUV_H
#define OSTREL_TRANSFORM_RGB_YUV_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

OSL_EXTERN_C_END

#endif /* OSTREL_TRANSFORM_RGB_YUV_H */
