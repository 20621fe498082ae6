/* Image records, pixel-format codes, output-format selection and format names. */
#ifndef OSTREL_IMAGE_MODEL_H
#define OSTREL_IMAGE_MODEL_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

/* Queries on a pixel-format code. Each returns 0 and writes its result, or
 * -7 (null pointer, or a code the query does not know) and writes nothing. */

/* Bits 16..23 of the code, when they are 8, 10, 12, 14, 16, 24, 32, 48 or 64. */
OSL_API OslErrorCode OslBitsPerPixel(uint32_t* bitsPerPixel, OslPixelFormat format);
/* Significant bits of one pixel, summed over its channels. */
OSL_API OslErrorCode OslBitsPerPixelUsed(uint32_t* bitsUsed, OslPixelFormat format);
/* One byte: 1 for Bayer codes, 0 otherwise. */
OSL_API OslErrorCode OslHasBayerPattern(uint8_t* hasBayerPattern, OslPixelFormat format);
/* The BayerPattern of the code; 255 for non-Bayer codes. */
OSL_API OslErrorCode OslGetBayerPattern(uint32_t* bayerPattern, OslPixelFormat format);
/* One byte: 1 for YUV, YCbCr, RGB, BGR, RGBA and BGRA codes, 0 for mono and Bayer. */
OSL_API OslErrorCode OslIsColor(uint8_t* isColor, OslPixelFormat format);

/* The pixel-format code a source descriptor describes. */
OSL_API OslErrorCode OslGetPixelFormatFromPixelInfo(const OslPixelInfo* pixelInfo,
                                                    OslPixelFormat* format);
/* The code of a destination of the given PixelLayout and bits per channel
 * (8 or 16) for a source of the given code; -17 when there is none. */
OSL_API OslErrorCode OslGetCompatiblePixelFormat(OslPixelFormat* compatible,
                                                 OslPixelFormat inputFormat,
                                                 uint32_t destinationLayout,
                                                 uint32_t bitsPerChannel);

/* Record setters. The record's size must be 56 (else -8); its data pointer
 * is never touched. Fields are written step by step: on a failure the
 * width, height and stride (and possibly bits per pixel) already written
 * keep their new values. */

/* Source record for a pixel-format code. */
OSL_API OslErrorCode OslSetImageInfoFromPixelFormat(OslPixelFormat format, uint32_t width,
                                                    uint32_t height, OslImage* image);
/* Destination record for an OutputFormat code 0..16. */
OSL_API OslErrorCode OslSetImageInfoOutput(uint32_t outputFormat, uint32_t width,
                                           uint32_t height, OslImage* image);
/* Destination record of the given layout and depth that suits a source code. */
OSL_API OslErrorCode OslSetImageInfoFromInputParameters(OslPixelFormat inputFormat,
                                                        uint32_t width, uint32_t height,
                                                        uint32_t destinationLayout,
                                                        uint32_t bitsPerChannel,
                                                        OslImage* image);
/* Destination record of the given layout and depth that suits a source
 * record, with the source's width and height. */
OSL_API OslErrorCode OslSetImageInfoFromInputImage(const OslImage* source,
                                                   uint32_t destinationLayout,
                                                   uint32_t bitsPerChannel,
                                                   OslImage* destination);
/* Record from a name: an output name such as "BGR24" or a camera name such
 * as "PixelFormatBayerRG8", case-sensitive, optionally preceded by "OSL" in
 * any case. nameLength only gates the prefix test; the name itself is read
 * up to its terminating zero. */
OSL_API OslErrorCode OslSetImageInfoFromString(const char* name, uint32_t nameLength,
                                               uint32_t width, uint32_t height,
                                               OslImage* image);

/* Transform parameter-list entries. A null entry (or matrix) gives -7. */
OSL_API OslErrorCode OslSetDebayerMode(uint32_t debayerMode, OslTransformParameter* parameter);
/* Nine coefficients, row-major: rows give R', G', B' from R, G, B. */
OSL_API OslErrorCode OslSetColorCorrectionMatrix3x3(const float* matrix,
                                                    OslTransformParameter* parameter);
/* Accepted in a parameter list; no transform applies it. */
OSL_API OslErrorCode OslSetGammaCorrection(float gamma, OslTransformParameter* parameter);

OSL_EXTERN_C_END

#endif /* OSTREL_IMAGE_MODEL_H */
