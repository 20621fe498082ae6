/* Other Bayer transforms: 3x3, 16-bit, 12Packed, 12p and 10p. */
#ifndef OSTREL_TRANSFORM_BAYER_H
#define OSTREL_TRANSFORM_BAYER_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

/* 8-bit Bayer, 3x3 bilinear interpolation. Output codes 0..5, 7, 8 (no YUV422).
 * Width and height must be non-zero and even. */
OSL_API OslErrorCode OslRaw8ImageTransform_3x3(void* destination, const void* source, uint32_t width,
                                               uint32_t height, uint32_t outputFormat,
                                               uint32_t bayerPattern);

/* 16-bit little-endian Bayer at full 16-bit scale, 2x2 interpolation.
 * Output codes 0..5, 7..10, 23 and 30. */
OSL_API OslErrorCode OslRaw16ImageTransform(void* destination, const void* source, uint32_t width,
                                            uint32_t height, uint32_t outputFormat,
                                            uint32_t bayerPattern);

/* Packed Bayer, 2x2 interpolation: 12Packed (3 bytes per 2 pixels), 12p and
 * 10p (LSB-first bit streams). The 10/12-bit colour outputs require bitsUsed
 * to equal the source depth. */
OSL_API OslErrorCode OslRaw12ImageTransform(void* destination, const void* source, uint32_t width,
                                            uint32_t height, uint32_t outputFormat,
                                            uint32_t bayerPattern, uint32_t bitsUsed);
OSL_API OslErrorCode OslRaw12pImageTransform(void* destination, const void* source, uint32_t width,
                                             uint32_t height, uint32_t outputFormat,
                                             uint32_t bayerPattern, uint32_t bitsUsed);
OSL_API OslErrorCode OslRaw10pImageTransform(void* destination, const void* source, uint32_t width,
                                             uint32_t height, uint32_t outputFormat,
                                             uint32_t bayerPattern, uint32_t bitsUsed);

OSL_EXTERN_C_END

#endif /* OSTREL_TRANSFORM_BAYER_H */
