/* 8-bit Bayer transform with 2x2 interpolation. */
#ifndef OSTREL_TRANSFORM_RAW8_H
#define OSTREL_TRANSFORM_RAW8_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

/* Converts an 8-bit Bayer image (width x height bytes, rows packed) into the
 * output format outputFormat, each pixel from the 2x2 cell whose top-left
 * sample sits at the pixel's position; the last column and the last row
 * repeat their neighbours.
 *
 * outputFormat: MONO8, BGR24, BGRA32, RGB24, RGBA32, MONO8_REC709, YUV422,
 * MONO16 or MONO16_REC709 (the MONO16 codes hold the 8-bit luma in a 16-bit
 * little-endian word, not scaled). The BGRA32/RGBA32 fourth byte is not
 * written (the last row repeats the one above it whole).
 * bayerPattern: a BayerPattern value (0 RG, 1 GB, 2 GR, 3 BG) or
 * 0xFFFFFFFF, which is treated as BG.
 * The destination must hold width x height pixels of the output format.
 *
 * Returns 0; -7 for a null pointer, a zero or odd width or height, a size
 * that cannot be addressed, or a bad pattern; -17 for an output format not
 * listed above. Nothing is written unless the result is 0. */
OSL_API OslErrorCode OslRaw8ImageTransform(void* destination, const void* source, uint32_t width,
                                           uint32_t height, uint32_t outputFormat,
                                           uint32_t bayerPattern);

OSL_EXTERN_C_END

#endif /* OSTREL_TRANSFORM_RAW8_H */
