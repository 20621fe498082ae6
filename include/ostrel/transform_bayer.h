/* Other Bayer transforms: 3x3, 16-bit, 12Packed, 12p and 10p. */
#ifndef OSTREL_TRANSFORM_BAYER_H
#define OSTREL_TRANSFORM_BAYER_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

OSL_EXTERN_C_END

#endif /* OSTREL_TRANSFORM_BAYER_H */
