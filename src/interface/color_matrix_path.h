// The colour-matrix path of the image transform: taken when the parameter
// list carries a colour-correction matrix.
#pragma once

#include "ostrel/types.h"

namespace ostrel::interface {

// Converts source into destination and applies the row-major 3x3 matrix
// (rows give R', G', B' from R, G, B). The records are already validated
// (non-null, data set, equal sizes, record size 56). The matrix becomes Q10
// integers in a record on this call's stack. Returns 0, the status of the
// output-format selection, -7 for a layout, depth, size, pattern or output
// code with no kernel, or -17 for a 16-bit Bayer output whose depth does
// not match the source's bits used. Nothing is written on failure.
OslErrorCode TransformWithColorMatrix(const OslImage& source, const OslImage& destination,
                                      const float* matrix) noexcept;

}  // namespace ostrel::interface
