// Raw16Ex launchers and dispatchers: 8-bit outputs. Each sample is cut to its
// high byte before the two greens are averaged.
#include "ex16/raw16ex_frame.h"

OSTREL_EX16_INSTANTIATE_RAW16(Mono8);
OSTREL_EX16_INSTANTIATE_RAW16(Mono8Rec709);
OSTREL_EX16_INSTANTIATE_RAW16(Bgr24);
OSTREL_EX16_INSTANTIATE_RAW16(Rgb24);
OSTREL_EX16_INSTANTIATE_RAW16(Bgra32);
OSTREL_EX16_INSTANTIATE_RAW16(Rgba32);
