/* Resampling, flips, plane splitting, de-interlacing and utilities. */
#ifndef OSTREL_GEOMETRY_H
#define OSTREL_GEOMETRY_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

OSL_EXTERN_C_END

#endif /* OSTREL_GEOMETRY_H */
