/* Resampling, flips, plane splitting, de-interlacing and utilities. */
#ifndef OSTREL_GEOMETRY_H
#define OSTREL_GEOMETRY_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

/* Pixel-format code of the older interfaces: 0..10 the IIDC colour codings
 * (0 Mono8, 1 YUV 4:1:1, 2 YUV 4:2:2, 3 YUV 4:4:4, 4 RGB8, 5 Mono16,
 * 6 RGB16, 7 signed Mono16, 8 signed RGB16, 9 Raw8, 10 Raw16), 128..149
 * camera-specific codes known only by their size. */
typedef uint32_t LegacyColorCoding;

/* Resampling modes. */
#define OSL_RESAMPLE_NEAREST 0u
#define OSL_RESAMPLE_LINEAR 1u

/* Flip directions. */
#define OSL_FLIP_HORIZONTAL 1u
#define OSL_FLIP_VERTICAL 2u
#define OSL_FLIP_ROTATE_180 3u

/* Block sizes of the block copy. */
#define OSL_QTS_KIND_12_BYTES 1u
#define OSL_QTS_KIND_52_BYTES 2u

/* Suggested destination length for resampling a line of `length` pixels by
 * the scales a (source) and b (destination): length x b / a, rounded up to a
 * multiple of 4. */
OSL_API OslErrorCode OslGetResampledScanlineLength(uint32_t* resampledLength, uint32_t length,
                                                   float a, float b);
OSL_API LegacyStatus HTX_GetResampledScanlineLength(uint32_t* resampledLength, uint32_t length,
                                                    float a, float b);

/* Resamples `lines` lines horizontally; destination pixel i samples source
 * position i x a / b. Lengths and pitches count pixels of bytesPerPixel
 * (1..6) bytes; mode OSL_RESAMPLE_NEAREST or OSL_RESAMPLE_LINEAR. */
OSL_API OslErrorCode OslResampleScanlinesEx(uint8_t* destination, const uint8_t* source,
                                            uint32_t destinationLength,
                                            uint32_t destinationPitch, uint32_t sourceLength,
                                            uint32_t sourcePitch, uint32_t lines, float a, float b,
                                            uint32_t bytesPerPixel, uint32_t mode);
OSL_API LegacyStatus HTX_ResampleScanlinesEx(uint8_t* destination, const uint8_t* source,
                                             uint32_t destinationLength,
                                             uint32_t destinationPitch, uint32_t sourceLength,
                                             uint32_t sourcePitch, uint32_t lines, float a, float b,
                                             uint32_t bytesPerPixel, uint32_t mode);

/* As the Ex form, with each pitch equal to its line length. */
OSL_API OslErrorCode OslResampleScanlines(uint8_t* destination, const uint8_t* source,
                                          uint32_t destinationLength, uint32_t sourceLength,
                                          uint32_t lines, float a, float b,
                                          uint32_t bytesPerPixel, uint32_t mode);
OSL_API LegacyStatus HTX_ResampleScanlines(uint8_t* destination, const uint8_t* source,
                                           uint32_t destinationLength, uint32_t sourceLength,
                                           uint32_t lines, float a, float b,
                                           uint32_t bytesPerPixel, uint32_t mode);

/* Exchanges the rows of an image of `height` rows of rowBytes bytes, in place. */
OSL_API OslErrorCode OslFlipVertical(uint8_t* buffer, uint32_t rowBytes, uint32_t height);
OSL_API LegacyStatus HTX_FlipVertical(uint8_t* buffer, uint32_t rowBytes, uint32_t height);

/* Flips an image of width x height pixels of the given LegacyColorCoding in
 * place: mirrors the rows, exchanges them top to bottom, or both (a turn by
 * 180 degrees). YUV 4:1:1 images need a width that is a multiple of 4. */
OSL_API OslErrorCode OslFlip(uint8_t* buffer, uint32_t width, uint32_t height,
                             uint32_t direction, LegacyColorCoding code);
OSL_API LegacyStatus HTX_Flip(uint8_t* buffer, uint32_t width, uint32_t height,
                              uint32_t direction, LegacyColorCoding code);

/* Bits per pixel of a LegacyColorCoding. */
OSL_API OslErrorCode OslGetBitsPerPixel(LegacyColorCoding code, uint32_t* bitsPerPixel);
OSL_API LegacyStatus HTX_GetBitsPerPixel(LegacyColorCoding code, uint32_t* bitsPerPixel);

/* Copies a block of 12 (kind 1) or 52 (kind 2) bytes out of an image,
 * starting at the first pixel of `line`, or, for a negative line, -line
 * pixels before the end of the image. The block must end before the image's
 * last byte. */
OSL_API OslErrorCode OslGetQTS(uint8_t* destination, const uint8_t* image, uint32_t width,
                               uint32_t height, LegacyColorCoding code, int32_t line,
                               uint32_t kind);
OSL_API LegacyStatus HTX_GetQTS(uint8_t* destination, const uint8_t* image, uint32_t width,
                                uint32_t height, LegacyColorCoding code, int32_t line,
                                uint32_t kind);

/* Weaves a frame stored as two fields (first field, then second field, each
 * height / 2 rows of `width` bytes) into a progressive frame: rows 0, 2, 4...
 * from the second field, rows 1, 3, 5... from the first. The destination may
 * be the source itself. */
OSL_API OslErrorCode OslInterlacedToProgressive(uint8_t* destination, const uint8_t* source,
                                                uint32_t width, uint32_t height);
OSL_API LegacyStatus HTX_InterlacedToProgressive(uint8_t* destination, const uint8_t* source,
                                                 uint32_t width, uint32_t height);

/* Splits a packed image of width x height pixels into red, green and blue
 * planes of one byte per pixel. */
OSL_API OslErrorCode OslYUV444ToRGBPlanes(uint8_t* red, uint8_t* green, uint8_t* blue,
                                          const uint8_t* source, uint32_t width, uint32_t height);
OSL_API LegacyStatus HTX_YUV444ToRGBPlanes(uint8_t* red, uint8_t* green, uint8_t* blue,
                                           const uint8_t* source, uint32_t width, uint32_t height);
OSL_API OslErrorCode OslYUV422ToRGBPlanes(uint8_t* red, uint8_t* green, uint8_t* blue,
                                          const uint8_t* source, uint32_t width, uint32_t height);
OSL_API LegacyStatus HTX_YUV422ToRGBPlanes(uint8_t* red, uint8_t* green, uint8_t* blue,
                                           const uint8_t* source, uint32_t width, uint32_t height);
OSL_API OslErrorCode OslYUV411ToRGBPlanes(uint8_t* red, uint8_t* green, uint8_t* blue,
                                          const uint8_t* source, uint32_t width, uint32_t height);
OSL_API LegacyStatus HTX_YUV411ToRGBPlanes(uint8_t* red, uint8_t* green, uint8_t* blue,
                                           const uint8_t* source, uint32_t width, uint32_t height);

/* As above, and a luma plane when `luma` is not null. */
OSL_API OslErrorCode OslYUV444ToRGBYPlanes(uint8_t* red, uint8_t* green, uint8_t* blue,
                                           uint8_t* luma, const uint8_t* source, uint32_t width,
                                           uint32_t height);
OSL_API LegacyStatus HTX_YUV444ToRGBYPlanes(uint8_t* red, uint8_t* green, uint8_t* blue,
                                            uint8_t* luma, const uint8_t* source, uint32_t width,
                                            uint32_t height);
OSL_API OslErrorCode OslYUV422ToRGBYPlanes(uint8_t* red, uint8_t* green, uint8_t* blue,
                                           uint8_t* luma, const uint8_t* source, uint32_t width,
                                           uint32_t height);
OSL_API LegacyStatus HTX_YUV422ToRGBYPlanes(uint8_t* red, uint8_t* green, uint8_t* blue,
                                            uint8_t* luma, const uint8_t* source, uint32_t width,
                                            uint32_t height);
OSL_API OslErrorCode OslYUV411ToRGBYPlanes(uint8_t* red, uint8_t* green, uint8_t* blue,
                                           uint8_t* luma, const uint8_t* source, uint32_t width,
                                           uint32_t height);
OSL_API LegacyStatus HTX_YUV411ToRGBYPlanes(uint8_t* red, uint8_t* green, uint8_t* blue,
                                            uint8_t* luma, const uint8_t* source, uint32_t width,
                                            uint32_t height);
OSL_API OslErrorCode OslRGB8ToRGBYPlanes(uint8_t* red, uint8_t* green, uint8_t* blue,
                                         uint8_t* luma, const uint8_t* source, uint32_t width,
                                         uint32_t height);
OSL_API LegacyStatus HTX_RGB8ToRGBYPlanes(uint8_t* red, uint8_t* green, uint8_t* blue,
                                          uint8_t* luma, const uint8_t* source, uint32_t width,
                                          uint32_t height);

OSL_EXTERN_C_END

#endif /* OSTREL_GEOMETRY_H */
