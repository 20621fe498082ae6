// 3x3 CYGM drivers: one instantiation per output.
#include "convert/cygm_driver_impl.h"

namespace ostrel::convert {

#define OSTREL_CYGM_INSTANTIATE(Name, Out) OSTREL_CYGM_DRIVER_INSTANCE(bool, Cygm3x3Driver, Out)
// YUV 4:2:2 stays out because edge columns are filled by copying whole pixels, and CopyPixel
// rejects its half-group pixels at compile time.
OSTREL_CYGM_EIGHT_BIT_OUTPUTS(OSTREL_CYGM_INSTANTIATE)
#undef OSTREL_CYGM_INSTANTIATE

bool Cygm3x3ToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                           std::uint32_t width, std::uint32_t height) noexcept {
  return Cygm3x3Driver<CygmDirectBgr24Out>(destination, source, width, height);
}

}  // namespace ostrel::convert
