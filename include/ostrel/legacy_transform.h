/* Per-source-format transforms of the older (HTX_) family. */
#ifndef OSTREL_LEGACY_TRANSFORM_H
#define OSTREL_LEGACY_TRANSFORM_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

OSL_EXTERN_C_END

#endif /* OSTREL_LEGACY_TRANSFORM_H */
