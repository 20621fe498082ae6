/* Shared descriptor types of OstrelImageTransform. */
#ifndef OSTREL_TYPES_H
#define OSTREL_TYPES_H

#include <stddef.h>
#include <stdint.h>

#include "ostrel/export.h"
#include "ostrel/status.h"

OSL_EXTERN_C_BEGIN

/* 32-bit pixel-format code (GenICam Pixel Format Naming Convention). */
typedef uint32_t OslPixelFormat;

/* How the pixels of an image are arranged. */
typedef enum {
  OSL_LAYOUT_MONO = 0,
  OSL_LAYOUT_MONO_PACKED = 1,
  OSL_LAYOUT_BAYER = 2,
  OSL_LAYOUT_BAYER_PACKED = 3,
  OSL_LAYOUT_RGB = 4,
  OSL_LAYOUT_BGR = 5,
  OSL_LAYOUT_RGBA = 6,
  OSL_LAYOUT_BGRA = 7,
  OSL_LAYOUT_YUV411 = 8,
  OSL_LAYOUT_YUV422 = 9,
  OSL_LAYOUT_YUV444 = 10,
  OSL_LAYOUT_MONO_P = 11,
  OSL_LAYOUT_UNASSIGNED = 12,
  OSL_LAYOUT_BAYER_P = 13
} PixelLayout;

/* Colours of the top-left 2x2 cell of a Bayer mosaic, first row then second. */
typedef enum {
  OSL_BAYER_RG = 0,
  OSL_BAYER_GB = 1,
  OSL_BAYER_GR = 2,
  OSL_BAYER_BG = 3,
  OSL_BAYER_NONE = 255
} BayerPattern;

/* Also accepted by the transforms as a pattern argument. */
#define OSL_BAYER_ANY ((uint32_t)0xFFFFFFFFu)

/* Destination format codes. Codes 7..30 hold one little-endian 16-bit word
 * per channel with the significant bits at the low end. */
typedef enum {
  MONO8 = 0,
  BGR24 = 1,
  BGRA32 = 2,
  RGB24 = 3,
  RGBA32 = 4,
  MONO8_REC709 = 5,
  YUV422 = 6,
  MONO16 = 7,
  MONO16_REC709 = 8,
  BGR48 = 9,
  RGB48 = 10,
  MONO10_REC601 = 11,
  MONO10_REC709 = 12,
  MONO12_REC601 = 13,
  MONO12_REC709 = 14,
  MONO14_REC601 = 15,
  MONO14_REC709 = 16,
  BGR10 = 17,
  BGR12 = 18,
  BGR14 = 19,
  BGRA10 = 20,
  BGRA12 = 21,
  BGRA14 = 22,
  BGRA16 = 23,
  RGB10 = 24,
  RGB12 = 25,
  RGB14 = 26,
  RGBA10 = 27,
  RGBA12 = 28,
  RGBA14 = 29,
  RGBA16 = 30
} OutputFormat;

/* Description of one pixel. */
typedef struct {
  uint32_t bitsPerPixel;  /* storage bits of one pixel */
  uint32_t bitsUsed;      /* significant bits, summed over the channels */
  uint32_t alignment;     /* 1: significant bits low (LSB-aligned), 0: high */
  uint32_t byteOrder;     /* 0 little-endian, 1 big-endian */
  uint32_t pixelLayout;   /* a PixelLayout value */
  uint32_t bayerPattern;  /* a BayerPattern value */
  uint32_t colorStandard; /* 0 unspecified, 1 Rec.709, 2 Rec.601 */
} OslPixelInfo;

typedef struct {
  uint32_t width;
  uint32_t height;
  uint32_t stride; /* written equal to width; rows are always packed */
  OslPixelInfo pixelInfo;
} OslImageInfo;

/* Image record. The caller sets size (56) and data. */
typedef struct {
  uint32_t size;
  void* data;
  OslImageInfo imageInfo;
} OslImage;

/* Parameter list entry types. */
enum {
  OSL_PARAMETER_DEBAYER_MODE = 1,
  OSL_PARAMETER_COLOR_MATRIX = 2,
  OSL_PARAMETER_GAMMA = 3
};

/* Debayer modes of a type-1 entry. */
enum {
  OSL_DEBAYER_2X2 = 0,
  OSL_DEBAYER_3X3 = 1,
  OSL_DEBAYER_LCAA = 2,
  OSL_DEBAYER_LCAAV = 3,
  OSL_DEBAYER_YUV422 = 4
};

/* One entry of a transform's parameter list: a type and nine 32-bit words. */
typedef struct {
  uint32_t type;
  union {
    uint32_t words[9];
    float matrix[9];
    uint32_t debayerMode;
    float gamma;
  } payload;
} OslTransformParameter;

/* Layout of 16-bit samples for the extended ("Ex") transforms. */
typedef struct {
  uint32_t debayerMode;     /* not read */
  uint32_t alignment;       /* 1 LSB-aligned, 0 MSB-aligned */
  uint32_t significantBits; /* significant bits per sample */
  uint32_t byteOrder;       /* 0 little-endian, 1 big-endian */
  uint32_t bayerPattern;    /* BayerPattern of the source, 0 for mono */
} SampleInfo16;

#if defined(__cplusplus)
#define OSL_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
#elif defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L
#define OSL_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#else
/* C99: a negative array size stops the build when the condition fails. */
#define OSL_STATIC_ASSERT_JOIN2(a, b) a##b
#define OSL_STATIC_ASSERT_JOIN(a, b) OSL_STATIC_ASSERT_JOIN2(a, b)
#define OSL_STATIC_ASSERT(cond, msg) \
  typedef char OSL_STATIC_ASSERT_JOIN(osl_static_assert_, __LINE__)[(cond) ? 1 : -1]
#endif

OSL_STATIC_ASSERT(sizeof(OslPixelInfo) == 28, "OslPixelInfo is seven u32");
OSL_STATIC_ASSERT(sizeof(OslImageInfo) == 40, "OslImageInfo is 40 bytes");
OSL_STATIC_ASSERT(offsetof(OslImageInfo, pixelInfo) == 12, "pixelInfo follows stride");
OSL_STATIC_ASSERT(sizeof(void*) != 8 || sizeof(OslImage) == 56, "OslImage is 56 bytes");
OSL_STATIC_ASSERT(sizeof(void*) != 8 || offsetof(OslImage, data) == 8, "data at offset 8");
OSL_STATIC_ASSERT(sizeof(void*) != 8 || offsetof(OslImage, imageInfo) == 16, "imageInfo at 16");
OSL_STATIC_ASSERT(sizeof(OslTransformParameter) == 40, "type and nine words");
OSL_STATIC_ASSERT(offsetof(OslTransformParameter, payload) == 4, "payload follows type");
OSL_STATIC_ASSERT(sizeof(SampleInfo16) == 20, "SampleInfo16 is five u32");

/* Size the library accepts in OslImage.size. */
#define OSL_IMAGE_RECORD_SIZE 56u

OSL_EXTERN_C_END

#endif /* OSTREL_TYPES_H */
