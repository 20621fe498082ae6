/* Extended-depth 16-bit transforms. */
#ifndef OSTREL_TRANSFORM_EX_H
#define OSTREL_TRANSFORM_EX_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

/* 16-bit mono source of any layout to output code outputFormat (one of 0..5,
 * 7, 8, 9). pixelCount pixels, one 16-bit word each. A null info reads
 * big-endian words at full 16-bit scale. Returns 0, -7 (null pointer, zero
 * count), -17 (output code, alignment flag) or -1 (byte order other than 0
 * and 1, or a significant-bit count without a kernel). */
OSL_API OslErrorCode OslY16ImageTransformEx(void* destination, const void* source,
                                            uint32_t pixelCount, uint32_t outputFormat,
                                            const SampleInfo16* info);

/* 16-bit Bayer source of any layout, 2x2 interpolation, to output code
 * outputFormat (0..30 except 6, 15, 16). width x height words, rows packed.
 * info is required; its Bayer pattern is read. Outputs of 10..16 bits need
 * significantBits equal to their depth. Returns 0, -7 (null pointer, zero
 * or odd size), -17 (output code, alignment flag, significant bits) or -1
 * (byte order other than 0 and 1, or a significant-bit count without a
 * kernel). */
OSL_API OslErrorCode OslRaw16ImageTransformEx(void* destination, const void* source,
                                              uint32_t width, uint32_t height,
                                              uint32_t outputFormat, const SampleInfo16* info);

OSL_EXTERN_C_END

#endif /* OSTREL_TRANSFORM_EX_H */
