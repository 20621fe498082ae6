// Sizes around the older family's rule for the Bayer sources whose kernels
// find every sample by its own index (10p, 12p, Raw16Ex): every width and
// height of at least 2, odd ones included, converts; a width below 2 is
// refused as 0x88000004 (tested first), a height below 2 as 0x88000005.
#pragma once

#include <cstdint>

#include "ostrel/types.h"

namespace ostrel::test {

struct LegacySizeCase {
  std::uint32_t w, h;
  LegacyStatus status;
};

// 37 columns reach the widest vector runs of the kernels and their tails.
inline constexpr LegacySizeCase kAnyParityBayerSizes[] = {
    {2, 2, 0},           {3, 2, 0},           {2, 3, 0},           {3, 3, 0},
    {5, 4, 0},           {7, 6, 0},           {9, 2, 0},           {11, 3, 0},
    {13, 7, 0},          {37, 5, 0},          {0, 4, 0x88000004u}, {1, 4, 0x88000004u},
    {1, 1, 0x88000004u}, {0, 0, 0x88000004u}, {4, 1, 0x88000005u}, {4, 0, 0x88000005u},
    {3, 1, 0x88000005u},
};

}  // namespace ostrel::test
