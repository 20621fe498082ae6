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

/* Product version packed as (major << 24) | (minor << 16) | (build << 8) | revision. */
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
 * build was compiled with; word B what the processor running it offers.
 *   bit 0: parallel kernels (A: built with OpenMP; B: more than one worker available)
 *   bit 1: 64-bit addressing (A: 64-bit build; B: same)
 *   bit 2: SSE2 vector code (A: compiled for it; B: the processor has it)
 *   bit 3: AVX2 vector code (A: compiled for it; B: the processor has it)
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
