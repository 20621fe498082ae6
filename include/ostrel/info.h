/* Error texts, version and build information. */
#ifndef OSTREL_INFO_H
#define OSTREL_INFO_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

/* Text of a main-family status code. The buffer always ends up terminated;
 * -9 when the text was cut, -7 for a null buffer or a size of 0. */
OSL_API OslErrorCode OslGetErrorInfo(int32_t code, char* text, uint32_t size);
/* Text of an older-family status code; a cut text is still success. */
OSL_API LegacyStatus HTX_GetErrorInfo(uint32_t code, char* text, uint32_t size);

/* Product version in one word: (major << 24) | (minor << 16) | (build << 8)
 * | revision, the four fields ORed without masking. A field above 255 does
 * not fit its byte and spills into the bits of the next higher field.
 *
 * This release, 1.6.0.31977, gives 0x01067CE9: major 1 fills bits 24..31,
 * minor 6 bits 16..23, build 0 would fill bits 8..15, and the revision 31977
 * (0x7CE9) fills bits 0..15, so its high byte 0x7C lands in the build's
 * byte. Read byte by byte the word looks like 1.6.124.233, which packs to
 * the same word. Decode it as major = word >> 24, minor = (word >> 16) &
 * 0xFF and (build << 8) + revision = word & 0xFFFF; with build 0, as here,
 * word & 0xFFFF is the revision. */
OSL_API OslErrorCode OslGetVersion(uint32_t* version);
OSL_API LegacyStatus HTX_GetVersion(uint32_t* version);

/* Twelve bytes, each 0 or 1: pairs (A, B) of the build's feature flags for
 * bits 0, 1, 2, 3, 4 and 8 (see OSL_TECHNO_* below). */
OSL_API OslErrorCode OslGetTechnoInfo(uint8_t* record);
OSL_API LegacyStatus HTX_GetTechnoInfo(uint8_t* record);

/* Build description by selector: 0 "Release X64 OpenMP", 1 "X64",
 * 2 "Release", 3 "OpenMP", any other an empty text; cut to size - 1. */
OSL_API OslErrorCode OslGetApiInfoString(int32_t selector, char* buffer, uint32_t size);
OSL_API LegacyStatus HTX_GetApiInfoString(int32_t selector, char* buffer, uint32_t size);

/* Bits of the technology-information flag words. Word A says what this
 * build can use; word B what the processor running it offers.
 *   bit 0: parallel kernels (A: built with the parallel runtime; B: more than one worker available)
 *   bit 1: 64-bit addressing (A: 64-bit build; B: same)
 *   bit 2: SSE2 vector code (A: compiled for it; B: the processor has it)
 *   bit 3: AVX2 vector code (A: AVX2 kernels are built in, chosen at run
 *          time; B: the processor has AVX2, so they run)
 *   bit 4: ARM NEON vector code (A: compiled for it; B: the processor has it)
 *   bit 8: optimised release build (A: built without assertions; B: same) */
#define OSL_TECHNO_PARALLEL (1u << 0)
#define OSL_TECHNO_64BIT (1u << 1)
#define OSL_TECHNO_SSE2 (1u << 2)
#define OSL_TECHNO_AVX2 (1u << 3)
#define OSL_TECHNO_NEON (1u << 4)
#define OSL_TECHNO_RELEASE (1u << 8)

OSL_EXTERN_C_END

#endif /* OSTREL_INFO_H */
