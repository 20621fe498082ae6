/* The central image transform and its colour-matrix path. */
#ifndef OSTREL_IMAGE_TRANSFORM_H
#define OSTREL_IMAGE_TRANSFORM_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

OSL_EXTERN_C_END

#endif /* OSTREL_IMAGE_TRANSFORM_H */
