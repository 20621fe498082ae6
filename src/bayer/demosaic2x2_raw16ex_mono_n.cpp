// Raw16Ex kernels and dispatchers: 10/12-bit mono outputs, a 16-bit luma
// reduced to the output depth.
#include "bayer/demosaic2x2_raw16ex_frame.h"

OSTREL_INSTANTIATE_RAW16EX(MONO10_REC601);
OSTREL_INSTANTIATE_RAW16EX(MONO10_REC709);
OSTREL_INSTANTIATE_RAW16EX(MONO12_REC601);
OSTREL_INSTANTIATE_RAW16EX(MONO12_REC709);
