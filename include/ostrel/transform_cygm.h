/* Interlaced complementary-colour mosaic transforms. */
#ifndef OSTREL_TRANSFORM_CYGM_H
#define OSTREL_TRANSFORM_CYGM_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

OSL_EXTERN_C_END

#endif /* OSTREL_TRANSFORM_CYGM_H */
