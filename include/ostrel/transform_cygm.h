/* Interlaced complementary-colour mosaic transforms.
 *
 * The source holds width x height one-byte samples of a cyan, yellow, green
 * and magenta mosaic, read out as two fields stored one after the other (the
 * first height/2 rows are the odd image rows, the next height/2 rows the even
 * ones). The destination receives width x height pixels in the output format
 * (0 MONO8, 1 BGR24, 2 BGRA32, 3 RGB24, 4 RGBA32, 5 MONO8_REC709, 6 YUV422);
 * the fourth byte of BGRA32 and RGBA32 pixels keeps what the caller had there,
 * except in rows and columns completed by copying a neighbouring pixel.
 *
 * Results: 0 on success; -7 (OSL_ERR_BAD_PARAMETER) for a null pointer or a
 * size the transform does not accept; -17 (OSL_ERR_NOT_IMPLEMENTED) for an
 * output code it does not serve; -14 (OSL_ERR_RESOURCES) when the 3x3
 * transform cannot allocate its row table. Nothing is written unless the
 * result is 0.
 */
#ifndef OSTREL_TRANSFORM_CYGM_H
#define OSTREL_TRANSFORM_CYGM_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

/* Binned frame. Width and height even and at least 4; codes 0..6. */
OSL_API OslErrorCode OslIRaw8CYGMImageTransform_Bin(uint8_t* destination, const uint8_t* source,
                                                    uint32_t width, uint32_t height,
                                                    uint32_t outputCode);

/* 2x2 interpolation. Width even and non-zero, height a non-zero multiple of
 * 4; codes 0..6. */
OSL_API OslErrorCode OslIRaw8CYGMImageTransform(uint8_t* destination, const uint8_t* source,
                                                uint32_t width, uint32_t height,
                                                uint32_t outputCode);

/* 3x3 interpolation. Width even and non-zero, height a non-zero multiple of
 * 4; codes 0..5. */
OSL_API OslErrorCode OslIRaw8CYGMImageTransform_3x3(uint8_t* destination, const uint8_t* source,
                                                    uint32_t width, uint32_t height,
                                                    uint32_t outputCode);

OSL_EXTERN_C_END

#endif /* OSTREL_TRANSFORM_CYGM_H */
