/* Extended-depth 16-bit transforms. */
#ifndef OSTREL_TRANSFORM_EX_H
#define OSTREL_TRANSFORM_EX_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

OSL_EXTERN_C_END

#endif /* OSTREL_TRANSFORM_EX_H */
