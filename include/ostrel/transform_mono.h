/* Mono 10..16-bit word and packed-mono transforms. */
#ifndef OSTREL_TRANSFORM_MONO_H
#define OSTREL_TRANSFORM_MONO_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

OSL_EXTERN_C_END

#endif /* OSTREL_TRANSFORM_MONO_H */
