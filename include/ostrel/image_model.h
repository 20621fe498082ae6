/* Image records, pixel-format codes, output-format selection and format names. */
#ifndef OSTREL_IMAGE_MODEL_H
#define OSTREL_IMAGE_MODEL_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

OSL_EXTERN_C_END

#endif /* OSTREL_IMAGE_MODEL_H */
