/* RGB-family, YUV and 8-bit mono transforms. */
#ifndef OSTREL_TRANSFORM_RGB_YUV_H
#define OSTREL_TRANSFORM_RGB_YUV_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

/* Per-source-format transforms with a pixel count: (destination, source,
 * pixel count, OutputFormat code). Rows are packed; the caller sizes the
 * destination for the output code. Results: 0, -7 (null pointer or a count
 * the source refuses), -17 (no row for the code), -1 (the kernel failed). */
OSL_API OslErrorCode OslRGB8ImageTransform(void* destination, const void* source,
                                           uint32_t pixelCount, uint32_t outputFormat);
OSL_API OslErrorCode OslBGR8ImageTransform(void* destination, const void* source,
                                           uint32_t pixelCount, uint32_t outputFormat);
OSL_API OslErrorCode OslRGBA8ImageTransform(void* destination, const void* source,
                                            uint32_t pixelCount, uint32_t outputFormat);
OSL_API OslErrorCode OslBGRA8ImageTransform(void* destination, const void* source,
                                            uint32_t pixelCount, uint32_t outputFormat);
/* YUV 4:4:4 (U,Y,V), 4:2:2 (U,Y0,V,Y1; count even, at least 2) and 4:1:1
 * (U,Y0,Y1,V,Y2,Y3; count a multiple of 4, at least 4). */
OSL_API OslErrorCode OslYUV444ImageTransform(void* destination, const void* source,
                                             uint32_t pixelCount, uint32_t outputFormat);
OSL_API OslErrorCode OslYUV422ImageTransform(void* destination, const void* source,
                                             uint32_t pixelCount, uint32_t outputFormat);
OSL_API OslErrorCode OslYUV411ImageTransform(void* destination, const void* source,
                                             uint32_t pixelCount, uint32_t outputFormat);
/* 8-bit mono; count non-zero, and even for YUV422 output. */
OSL_API OslErrorCode OslY8ImageTransform(void* destination, const void* source,
                                         uint32_t pixelCount, uint32_t outputFormat);

OSL_EXTERN_C_END

#endif /* OSTREL_TRANSFORM_RGB_YUV_H */
