/* Per-source-format transforms of the older (HTX_) family.
 *
 * Each takes the arguments of its main-family twin and calls the same
 * kernels for the output codes (OutputFormat) it serves. Statuses
 * (LegacyStatus): 0 success; 0x88000002 null destination; 0x88000003 null
 * source; 0x88000006 Bayer pattern outside 0..3 and 0xFFFFFFFF; 0x88000012
 * output code not served (or a layout flag other than 0 and 1, or an
 * extended dispatcher that refused); 0x88000001 a kernel reported failure.
 * Sizes are not checked beyond what the kernels need; a Bayer size they
 * cannot serve gives 0x88000004 for the width and 0x88000005 for the
 * height. Every Bayer transform needs a width and height of at least 2;
 * the 8-bit, 16-bit, 12Packed and 3x3 ones an even width; the chroma-
 * filtered ones an even width and height. 10p, 12p and Raw16Ex serve any
 * parity.
 */
#ifndef OSTREL_LEGACY_TRANSFORM_H
#define OSTREL_LEGACY_TRANSFORM_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

/* RGB8, codes 0-5 (3 is the copy). */
OSL_API LegacyStatus HTX_RGB8ImageTransform(void* destination, const void* source, uint32_t pixelCount,
                                  uint32_t outputFormat);

/* RGBA8, codes 0-5 (4 is the copy). */
OSL_API LegacyStatus HTX_RGBA8ImageTransform(void* destination, const void* source, uint32_t pixelCount,
                                  uint32_t outputFormat);

/* YUV 4:4:4, codes 0-5. */
OSL_API LegacyStatus HTX_YUV444ImageTransform(void* destination, const void* source, uint32_t pixelCount,
                                  uint32_t outputFormat);

/* YUV 4:2:2, codes 0-5 (an odd count converts count - 1 pixels). */
OSL_API LegacyStatus HTX_YUV422ImageTransform(void* destination, const void* source, uint32_t pixelCount,
                                  uint32_t outputFormat);

/* YUV 4:1:1, codes 0-5. */
OSL_API LegacyStatus HTX_YUV411ImageTransform(void* destination, const void* source, uint32_t pixelCount,
                                  uint32_t outputFormat);

/* Mono8, codes 0-6. */
OSL_API LegacyStatus HTX_Y8ImageTransform(void* destination, const void* source, uint32_t pixelCount,
                                  uint32_t outputFormat);

/* Little-endian Mono16 (the high byte), codes 0-5. */
OSL_API LegacyStatus HTX_Y16ImageTransform(void* destination, const void* source, uint32_t pixelCount,
                                  uint32_t outputFormat);

/* Little-endian mono words with the value in the low bits. Y10: codes 0-5,
 * 20, 27, and 13, 14 (the samples copied unchanged); Y12: 0, 1, 3, 5, 13,
 * 14 (copies), 21, 28; Y14: 0-5, 15, 16 (copies), 22, 29. */
OSL_API LegacyStatus HTX_Y10ImageTransform(void* destination, const void* source,
                                           uint32_t pixelCount, uint32_t outputFormat);
OSL_API LegacyStatus HTX_Y12ImageTransform(void* destination, const void* source,
                                           uint32_t pixelCount, uint32_t outputFormat);
OSL_API LegacyStatus HTX_Y14ImageTransform(void* destination, const void* source,
                                           uint32_t pixelCount, uint32_t outputFormat);
/* Mono 10p, codes 0-5, 11, 12. */
OSL_API LegacyStatus HTX_Y10pImageTransform(void* destination, const void* source,
                                            uint32_t pixelCount, uint32_t outputFormat);
/* Mono 12Packed (3 bytes per 2 pixels, not the 12p bit stream), codes 0, 1,
 * 3, 5, 13, 14, 21, 28. */
OSL_API LegacyStatus HTX_Y12pImageTransform(void* destination, const void* source,
                                            uint32_t pixelCount, uint32_t outputFormat);

/* 16-bit mono of any layout, codes 0-5, 7, 8, 9; a null info reads
 * big-endian words at full scale. */
OSL_API LegacyStatus HTX_Y16ImageTransformEx(void* destination, const void* source,
                                             uint32_t pixelCount, uint32_t outputFormat,
                                             const SampleInfo16* info);

/* 8-bit Bayer, 2x2, codes 0-8. */
OSL_API LegacyStatus HTX_Raw8ImageTransform(void* destination, const void* source, uint32_t width,
                                  uint32_t height, uint32_t outputFormat, uint32_t bayerPattern);

/* 8-bit Bayer, 3x3 bilinear, codes 0-5, 7, 8. */
OSL_API LegacyStatus HTX_Raw8ImageTransform_3x3(void* destination, const void* source, uint32_t width,
                                  uint32_t height, uint32_t outputFormat, uint32_t bayerPattern);

/* Little-endian 16-bit Bayer, 2x2, codes 0-5. */
OSL_API LegacyStatus HTX_Raw16ImageTransform(void* destination, const void* source, uint32_t width,
                                  uint32_t height, uint32_t outputFormat, uint32_t bayerPattern);

/* Bayer 12Packed, 2x2, codes 0-5. */
OSL_API LegacyStatus HTX_Raw12ImageTransform(void* destination, const void* source, uint32_t width,
                                  uint32_t height, uint32_t outputFormat, uint32_t bayerPattern);

/* Bayer 10p, 2x2, codes 0-5, 7, 8. */
OSL_API LegacyStatus HTX_Raw10pImageTransform(void* destination, const void* source, uint32_t width,
                                  uint32_t height, uint32_t outputFormat, uint32_t bayerPattern);

/* Bayer 12p, 2x2, codes 0-5, 7, 8. */
OSL_API LegacyStatus HTX_Raw12pImageTransform(void* destination, const void* source, uint32_t width,
                                  uint32_t height, uint32_t outputFormat, uint32_t bayerPattern);

/* 8-bit Bayer, chroma-filtered interpolation, codes 0-5, 7, 8. A driver
 * that cannot get its scratch memory writes nothing: 0x8800001A. */
OSL_API LegacyStatus HTX_Raw8ImageTransform_IntYUV422(void* destination, const void* source,
                                                      uint32_t width, uint32_t height,
                                                      uint32_t outputFormat, uint32_t bayerPattern);
OSL_API LegacyStatus HTX_Raw8ImageTransform_IntLCAA(void* destination, const void* source,
                                                    uint32_t width, uint32_t height,
                                                    uint32_t outputFormat, uint32_t bayerPattern);
OSL_API LegacyStatus HTX_Raw8ImageTransform_IntLCAAV(void* destination, const void* source,
                                                     uint32_t width, uint32_t height,
                                                     uint32_t outputFormat, uint32_t bayerPattern);

/* Interlaced complementary-colour mosaic, codes 0-6 (3x3: 0-5). Sizes the
 * drivers need: binned, width and height even and >= 4; the others, width
 * even and non-zero, height a non-zero multiple of 4 (0x88000004 for the
 * width, 0x88000005 for the height). The 3x3 form answers 0x8800001A when
 * its row table cannot be allocated. */
OSL_API LegacyStatus HTX_IRaw8CYGMImageTransform_Bin(void* destination, const void* source,
                                                     uint32_t width, uint32_t height,
                                                     uint32_t outputFormat);
OSL_API LegacyStatus HTX_IRaw8CYGMImageTransform(void* destination, const void* source,
                                                 uint32_t width, uint32_t height,
                                                 uint32_t outputFormat);
OSL_API LegacyStatus HTX_IRaw8CYGMImageTransform_3x3(void* destination, const void* source,
                                                     uint32_t width, uint32_t height,
                                                     uint32_t outputFormat);

/* 16-bit Bayer of any layout, 2x2, codes 0-5, 7, 8, 9; info is required
 * (0x88000007 when null) and gives the pattern. */
OSL_API LegacyStatus HTX_Raw16ImageTransformEx(void* destination, const void* source,
                                               uint32_t width, uint32_t height,
                                               uint32_t outputFormat, const SampleInfo16* info);

OSL_EXTERN_C_END

#endif /* OSTREL_LEGACY_TRANSFORM_H */
