/* Bare-buffer conversions and colour-correction records. */
#ifndef OSTREL_BARE_BUFFER_H
#define OSTREL_BARE_BUFFER_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

OSL_EXTERN_C_END

#endif /* OSTREL_BARE_BUFFER_H */
