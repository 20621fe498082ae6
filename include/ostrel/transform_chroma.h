/* Chroma-filtered 8-bit Bayer transforms (YUV422, LCAA, LCAAV). */
#ifndef OSTREL_TRANSFORM_CHROMA_H
#define OSTREL_TRANSFORM_CHROMA_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

/* 8-bit Bayer through luma and smoothed chroma: a 2x2 demosaic to Y, Cb, Cr,
 * then the chroma halved horizontally and averaged over a window, then the
 * output made from the U, Y0, V, Y1 pairs. The window is the pair's own two
 * pixels (IntYUV422), the pair and the two pixels before it (IntLCAA), or
 * four pixels around the pair in two rows (IntLCAAV). Each half of the image
 * (top rows, bottom rows) is filtered on its own.
 *
 * Output codes 0..5, 7 and 8 (no YUV422). Width and height must be non-zero
 * and even; the destination holds width x height output pixels.
 * Returns 0; -7 for a null pointer, a bad size or (IntLCAA, IntLCAAV) a bad
 * pattern; -17 for an output code without a row or (IntYUV422) a bad
 * pattern; -14 when the per-call scratch memory (4 bytes per pixel) cannot
 * be obtained, with the destination unchanged. Pattern 0xFFFFFFFF is
 * accepted and converts as BG (code 3). */
OSL_API OslErrorCode OslRaw8ImageTransform_IntYUV422(void* destination, const void* source,
                                                     uint32_t width, uint32_t height,
                                                     uint32_t outputFormat, uint32_t bayerPattern);
OSL_API OslErrorCode OslRaw8ImageTransform_IntLCAA(void* destination, const void* source,
                                                   uint32_t width, uint32_t height,
                                                   uint32_t outputFormat, uint32_t bayerPattern);
OSL_API OslErrorCode OslRaw8ImageTransform_IntLCAAV(void* destination, const void* source,
                                                    uint32_t width, uint32_t height,
                                                    uint32_t outputFormat, uint32_t bayerPattern);

OSL_EXTERN_C_END

#endif /* OSTREL_TRANSFORM_CHROMA_H */
