/* Error texts, version and build information. */
#ifndef OSTREL_INFO_H
#define OSTREL_INFO_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

OSL_EXTERN_C_END

#endif /* OSTREL_INFO_H */
