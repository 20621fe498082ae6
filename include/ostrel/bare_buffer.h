/* Bare-buffer conversions and colour-correction records.
 *
 * Every conversion exists in both families: Osl... returns OslErrorCode
 * (-7 for any invalid argument), HTX_... returns LegacyStatus (0x88000001 + N
 * for invalid argument N, 0x88000006 for a bad Bayer pattern, 0x88000007 for
 * a refused colour-correction record). Buffers are packed rows, destination
 * first; the caller sizes them. Bayer patterns are the descriptor codes
 * 0 RG, 1 GB, 2 GR, 3 BG, or 0xFFFFFFFF.
 *
 * The older family tests pointers, patterns, flags and shifts; of the image
 * sizes it refuses only what the kernel cannot serve: a Bayer width below 2
 * (or odd, for 12Packed sources, the 3x3 kernel and the chroma-filtered
 * interpolations) gives 0x88000004, a Bayer height below 2 (or odd, for the
 * chroma-filtered interpolations) gives 0x88000005.
 */
#ifndef OSTREL_BARE_BUFFER_H
#define OSTREL_BARE_BUFFER_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

/* A colour-correction record made by a CreateColorCorrectionMatrix export;
 * null means no correction. Owned by the library until destroyed. */
typedef void* OslColorCorrectionHandle;

/* RGB8 to BGR24, pixelCount pixels. */
OSL_API OslErrorCode OslRGB8ToBGR(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);
OSL_API LegacyStatus HTX_RGB8ToBGR(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);

/* RGB8 to one grey byte per pixel: trunc(0.21 R + 0.72 G + 0.07 B). */
OSL_API OslErrorCode OslRGB8ToY8(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);
OSL_API LegacyStatus HTX_RGB8ToY8(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);

/* YUV 4:4:4 (U, Y, V) to BGR24. Main family: pixelCount non-zero. */
OSL_API OslErrorCode OslYUV444ToBGR(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);
OSL_API LegacyStatus HTX_YUV444ToBGR(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);

/* YUV 4:2:2 (U, Y0, V, Y1) to BGR24. Main family: pixelCount even and >= 2. */
OSL_API OslErrorCode OslYUV422ToBGR(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);
OSL_API LegacyStatus HTX_YUV422ToBGR(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);

/* YUV 4:1:1 (U, Y0, Y1, V, Y2, Y3) to BGR24. Main family: pixelCount a
 * non-zero multiple of 4. */
OSL_API OslErrorCode OslYUV411ToBGR(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);
OSL_API LegacyStatus HTX_YUV411ToBGR(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);

/* Mono8 to BGR24. Main family: pixelCount non-zero. */
OSL_API OslErrorCode OslY8ToBGR(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);
OSL_API LegacyStatus HTX_Y8ToBGR(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);

/* Big-endian Mono16 to BGR24 (the high byte, rounded). Main family:
 * pixelCount non-zero. */
OSL_API OslErrorCode OslY16ToBGR(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);
OSL_API LegacyStatus HTX_Y16ToBGR(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);

/* Mono16 of the given layout to BGR24: bigEndian and lsbAligned 0 or 1,
 * significantBits at most 16. */
OSL_API OslErrorCode OslY16ToBGREx(uint8_t* destination, const uint8_t* source, uint32_t pixelCount,
                               uint32_t bigEndian, uint32_t lsbAligned, uint32_t significantBits);
OSL_API LegacyStatus HTX_Y16ToBGREx(uint8_t* destination, const uint8_t* source, uint32_t pixelCount,
                                uint32_t bigEndian, uint32_t lsbAligned, uint32_t significantBits);

/* Big-endian Mono16 to Mono8 (the high byte, rounded). */
OSL_API OslErrorCode OslY16ToY8(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);
OSL_API LegacyStatus HTX_Y16ToY8(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);

/* Mono16 of the given layout to Mono8; arguments as Y16ToBGREx. */
OSL_API OslErrorCode OslY16ToY8Ex(uint8_t* destination, const uint8_t* source, uint32_t pixelCount,
                               uint32_t bigEndian, uint32_t lsbAligned, uint32_t significantBits);
OSL_API LegacyStatus HTX_Y16ToY8Ex(uint8_t* destination, const uint8_t* source, uint32_t pixelCount,
                                uint32_t bigEndian, uint32_t lsbAligned, uint32_t significantBits);

/* As Y16ToY8 for a pixelCount that is a multiple of 8 (main family: and
 * at least 8). */
OSL_API OslErrorCode OslY16ToY8_MMX(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);
OSL_API LegacyStatus HTX_Y16ToY8_MMX(uint8_t* destination, const uint8_t* source, uint32_t pixelCount);

/* 8-bit Bayer to BGR24 by 2x2 cells. Bayer sizes: main family width and
 * height non-zero and even; older family at least 2 (see the note below). */
OSL_API OslErrorCode OslRaw8ToBGR(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern);
OSL_API LegacyStatus HTX_Raw8ToBGR(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern);

/* The same, every pixel corrected by a record (null: none). */
OSL_API OslErrorCode OslRaw8ToBGR_CC(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern, OslColorCorrectionHandle correction);
OSL_API LegacyStatus HTX_Raw8ToBGR_CC(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern, OslColorCorrectionHandle correction);

/* 8-bit Bayer to a grey BGR24 image (Rec.601 luma in all three bytes). */
OSL_API OslErrorCode OslRaw8ToBGR_mono(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern);
OSL_API LegacyStatus HTX_Raw8ToBGR_mono(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern);

/* 8-bit Bayer to Mono8 (Rec.601 luma). */
OSL_API OslErrorCode OslRaw8ToY8(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern);
OSL_API LegacyStatus HTX_Raw8ToY8(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern);

/* The same with a colour-correction record. */
OSL_API OslErrorCode OslRaw8ToY8_CC(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern, OslColorCorrectionHandle correction);
OSL_API LegacyStatus HTX_Raw8ToY8_CC(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern, OslColorCorrectionHandle correction);

/* Big-endian 16-bit Bayer to BGR24 from the high bytes. */
OSL_API OslErrorCode OslRaw16ToBGR(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern);
OSL_API LegacyStatus HTX_Raw16ToBGR(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern);

/* Big-endian 16-bit Bayer, each sample shifted right by shift (at most
 * 16), to three 16-bit words B, G, R per pixel (little-endian). */
OSL_API OslErrorCode OslRaw16ToBGR16(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern, uint32_t shift);
OSL_API LegacyStatus HTX_Raw16ToBGR16(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern, uint32_t shift);

/* The same with a record; the shift is not tested (above 16 acts as 16). */
OSL_API OslErrorCode OslRaw16ToBGR16_CC(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern, uint32_t shift,
                               OslColorCorrectionHandle correction);
OSL_API LegacyStatus HTX_Raw16ToBGR16_CC(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern, uint32_t shift,
                                OslColorCorrectionHandle correction);

/* Big-endian 16-bit Bayer, shifted, to one Rec.601 luma word per pixel. */
OSL_API OslErrorCode OslRaw16ToY16(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern, uint32_t shift);
OSL_API LegacyStatus HTX_Raw16ToY16(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern, uint32_t shift);

/* The same with a record. */
OSL_API OslErrorCode OslRaw16ToY16_CC(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern, uint32_t shift,
                               OslColorCorrectionHandle correction);
OSL_API LegacyStatus HTX_Raw16ToY16_CC(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern, uint32_t shift,
                                OslColorCorrectionHandle correction);

/* 8-bit Bayer to BGR24 by 3x3 bilinear interpolation. */
OSL_API OslErrorCode OslRaw8ToBGR_3x3(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern);
OSL_API LegacyStatus HTX_Raw8ToBGR_3x3(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern);

/* Bayer 12Packed to BGR24 from the top bytes of the samples (main family:
 * width at least 4). */
OSL_API OslErrorCode OslRaw12ToBGR(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern);
OSL_API LegacyStatus HTX_Raw12ToBGR(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern);

/* The same with a record. */
OSL_API OslErrorCode OslRaw12ToBGR_CC(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern, OslColorCorrectionHandle correction);
OSL_API LegacyStatus HTX_Raw12ToBGR_CC(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern, OslColorCorrectionHandle correction);

/* Bayer 12Packed to three 16-bit words holding the 12-bit values. */
OSL_API OslErrorCode OslRaw12ToBGR16(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern);
OSL_API LegacyStatus HTX_Raw12ToBGR16(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern);

/* The same with a record. */
OSL_API OslErrorCode OslRaw12ToBGR16_CC(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern, OslColorCorrectionHandle correction);
OSL_API LegacyStatus HTX_Raw12ToBGR16_CC(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern, OslColorCorrectionHandle correction);
/* 8-bit Bayer to BGR24 by chroma-filtered interpolation (pair, LCAA and
 * LCAAV windows). Width and height even. A driver that cannot get its
 * scratch memory writes nothing: -14 / 0x8800001A. */
OSL_API OslErrorCode OslRaw8ToBGR_IntYUV422(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern);
OSL_API LegacyStatus HTX_Raw8ToBGR_IntYUV422(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern);
OSL_API OslErrorCode OslRaw8ToBGR_IntLCAA(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern);
OSL_API LegacyStatus HTX_Raw8ToBGR_IntLCAA(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern);
OSL_API OslErrorCode OslRaw8ToBGR_IntLCAAV(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t bayerPattern);
OSL_API LegacyStatus HTX_Raw8ToBGR_IntLCAAV(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t bayerPattern);

/* Interlaced complementary-colour mosaic (two fields) to BGR24. A refused
 * width is argument 3 (-7 / 0x88000004), a refused height argument 4
 * (-7 / 0x88000005). The main family takes: binned, width even and at
 * least 4, height a multiple of 4 and at least 4; 2x2, width even and at
 * least 2, height a multiple of 4 and at least 4; 3x3, as 2x2 with a
 * height of at least 8; mono, any width of at least 2, height a multiple
 * of 4 and at least 8. The older family takes every size its driver
 * serves: binned and 3x3, width even and at least 4, height a multiple of
 * 4 and at least 4; 2x2, width even and at least 2, height a multiple of 4
 * and at least 8; mono, any width of at least 2, an even height of at
 * least 2. The 3x3 form answers -14 / 0x8800001A when its row table cannot
 * be allocated. */
OSL_API OslErrorCode OslIRaw8CYGMToBGR_Bin(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height);
OSL_API LegacyStatus HTX_IRaw8CYGMToBGR_Bin(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height);
OSL_API OslErrorCode OslIRaw8CYGMToBGR(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height);
OSL_API LegacyStatus HTX_IRaw8CYGMToBGR(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height);
OSL_API OslErrorCode OslIRaw8CYGMToBGR_3x3(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height);
OSL_API LegacyStatus HTX_IRaw8CYGMToBGR_3x3(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height);
/* Grey BGR24 from the mosaic; mode 128..131 (-7 / 0x88000006). */
OSL_API OslErrorCode OslIRaw8CYGMToMono(uint8_t* destination, const uint8_t* source, uint32_t width,
                               uint32_t height, uint32_t mode);
OSL_API LegacyStatus HTX_IRaw8CYGMToMono(uint8_t* destination, const uint8_t* source, uint32_t width,
                                uint32_t height, uint32_t mode);

/* 12Packed mono (3 bytes per 2 pixels) unpacked: width x height samples to
 * one byte (the top 8 bits) or one big-endian 16-bit word (the 12-bit value
 * in its top 12 bits) per pixel. Main family: width even. */
OSL_API OslErrorCode OslPacked12BitTo8Bit(uint8_t* destination, const uint8_t* source,
                                          uint32_t width, uint32_t height);
OSL_API LegacyStatus HTX_Packed12BitTo8Bit(uint8_t* destination, const uint8_t* source,
                                           uint32_t width, uint32_t height);
OSL_API OslErrorCode OslPacked12BitTo16Bit(uint8_t* destination, const uint8_t* source,
                                           uint32_t width, uint32_t height);
OSL_API LegacyStatus HTX_Packed12BitTo16Bit(uint8_t* destination, const uint8_t* source,
                                            uint32_t width, uint32_t height);

/* Colour-correction records from nine row-major coefficients (R' from
 * entries 0..2, G' from 3..5, B' from 6..8), stored in Q10. The _Int8 record
 * serves the 8-bit outputs, the _Int16 record the 16-bit outputs. *handle
 * receives the record, or null when none could be made (the status is
 * still success). */
OSL_API OslErrorCode OslCreateColorCorrectionMatrix_Int8(const float* matrix,
                                                         OslColorCorrectionHandle* handle);
OSL_API LegacyStatus HTX_CreateColorCorrectionMatrix_Int8(const float* matrix,
                                                          OslColorCorrectionHandle* handle);
OSL_API OslErrorCode OslCreateColorCorrectionMatrix_Int16(const float* matrix,
                                                          OslColorCorrectionHandle* handle);
OSL_API LegacyStatus HTX_CreateColorCorrectionMatrix_Int16(const float* matrix,
                                                           OslColorCorrectionHandle* handle);

/* Frees a record. Null or unknown handles: -7 / 0x88000002; a record whose
 * kind was overwritten: -7 / 0x8800001E (no longer registered). */
OSL_API OslErrorCode OslDestroyColorCorrection(OslColorCorrectionHandle handle);
OSL_API LegacyStatus HTX_DestroyColorCorrection(OslColorCorrectionHandle handle);

OSL_EXTERN_C_END

#endif /* OSTREL_BARE_BUFFER_H */
