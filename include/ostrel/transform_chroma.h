/* Chroma-filtered 8-bit Bayer transforms (YUV422, LCAA, LCAAV). */
#ifndef OSTREL_TRANSFORM_CHROMA_H
#define OSTREL_TRANSFORM_CHROMA_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

OSL_EXTERN_C_END

#endif /* OSTREL_TRANSFORM_CHROMA_H */
