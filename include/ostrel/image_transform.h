/* The central image transform and its colour-matrix path. */
#ifndef OSTREL_IMAGE_TRANSFORM_H
#define OSTREL_IMAGE_TRANSFORM_H

#include "ostrel/types.h"

OSL_EXTERN_C_BEGIN

/* Converts the pixels of source into destination (source first). Both
 * records must have size 56, non-null data and the same width and height;
 * the destination's pixel description selects the output format.
 *
 * parameters / parameterCount: an optional list (null or 0 for none). The
 * first colour-matrix entry (type 2) applies that 3x3 matrix during the
 * conversion (8-bit, 16-bit and 12Packed Bayer and the 8-bit RGB family
 * only); otherwise the first debayer-mode entry (type 1) picks the
 * interpolation of an 8-bit Bayer source. Gamma entries are accepted and
 * not applied.
 *
 * Returns 0; -7 for a null pointer, differing sizes, a width that the
 * source or output layout refuses, or a layout or depth with no
 * conversion; -8 for a record size other than 56; -17 for a combination
 * that is not supported; or the status of the conversion (-1, -14).
 * Nothing is written unless the result is 0. */
OSL_API OslErrorCode OslImageTransform(const OslImage* source, const OslImage* destination,
                                       const OslTransformParameter* parameters,
                                       uint32_t parameterCount);

OSL_EXTERN_C_END

#endif /* OSTREL_IMAGE_TRANSFORM_H */
