// Raw16Ex launchers and dispatchers: 10/12-bit mono outputs, a 16-bit luma
// reduced to the output depth.
#include "ex16/raw16ex_frame.h"

OSTREL_EX16_INSTANTIATE_RAW16(Mono10Rec601);
OSTREL_EX16_INSTANTIATE_RAW16(Mono10Rec709);
OSTREL_EX16_INSTANTIATE_RAW16(Mono12Rec601);
OSTREL_EX16_INSTANTIATE_RAW16(Mono12Rec709);
