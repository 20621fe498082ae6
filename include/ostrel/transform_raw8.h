/* 8-bit Bayer transform with 2x2 interpolation. */
#ifndef OSTREL_TRANSFORM_RAW8_H
#define OSTREL_TRANSFORM_RAW8_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

OSL_EXTERN_C_END

#endif /* OSTREL_TRANSFORM_RAW8_H */
