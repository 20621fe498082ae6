// Raw16Ex kernels and dispatchers: 8-bit outputs. Each sample is cut to its
// high byte before the two greens are averaged.
#include "bayer/demosaic2x2_raw16ex_frame.h"

OSTREL_INSTANTIATE_RAW16EX(MONO8);
OSTREL_INSTANTIATE_RAW16EX(MONO8_REC709);
OSTREL_INSTANTIATE_RAW16EX(BGR24);
OSTREL_INSTANTIATE_RAW16EX(RGB24);
OSTREL_INSTANTIATE_RAW16EX(BGRA32);
OSTREL_INSTANTIATE_RAW16EX(RGBA32);
