/* Mono 10..16-bit word and packed-mono transforms. */
#ifndef OSTREL_TRANSFORM_MONO_H
#define OSTREL_TRANSFORM_MONO_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

/* Per-source-format transforms with a pixel count: (destination, source,
 * pixel count, OutputFormat code). Images are one run of pixels without row
 * padding; the caller sizes the destination for the output code. Each
 * transform serves the 8-bit outputs (codes 0..5) and the 16-bit-word outputs
 * of its own depth; words are written little-endian and right-aligned, and
 * the fourth byte or word of BGRA/RGBA outputs keeps what the destination
 * held. Results: 0, -7 (null pointer or a count the source refuses), -17 (no
 * row for the code), -1 (the kernel failed). */

/* Little-endian Y10 / Y12, value in the low bits; count non-zero. The mono
 * codes of the source's own depth copy the 2n bytes (overlap-safe). */
OSL_API OslErrorCode OslY10ImageTransformLE(void* destination, const void* source,
                                            uint32_t pixelCount, uint32_t outputFormat);
OSL_API OslErrorCode OslY12ImageTransformLE(void* destination, const void* source,
                                            uint32_t pixelCount, uint32_t outputFormat);
/* Big-endian Y16 (high byte first); count non-zero; codes 0..5, and 7, 8 as a
 * copy that keeps the big-endian words. */
OSL_API OslErrorCode OslY16ImageTransform(void* destination, const void* source,
                                          uint32_t pixelCount, uint32_t outputFormat);
/* Mono12Packed (3 bytes per 2 pixels) and Mono12p (LSB-first 12-bit stream):
 * count even, 0 accepted. Mono10p (LSB-first 10-bit stream): any count. The
 * source is read only within the bytes that hold the count's samples. */
OSL_API OslErrorCode OslY12PackedImageTransform(void* destination, const void* source,
                                                uint32_t pixelCount, uint32_t outputFormat);
OSL_API OslErrorCode OslY12pImageTransform(void* destination, const void* source,
                                           uint32_t pixelCount, uint32_t outputFormat);
OSL_API OslErrorCode OslY10pImageTransform(void* destination, const void* source,
                                           uint32_t pixelCount, uint32_t outputFormat);

OSL_EXTERN_C_END

#endif /* OSTREL_TRANSFORM_MONO_H */
