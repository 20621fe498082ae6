// Binned CYGM drivers: one instantiation per output.
#include "convert/cygm_driver_impl.h"

namespace ostrel::convert {

#define OSTREL_CYGM_INSTANTIATE(Name, Out) OSTREL_CYGM_DRIVER_INSTANCE(void, CygmBinnedDriver, Out)
// YUV 4:2:2 can join these because the last column is written again from the window at w-2, not
// copied as bytes.
OSTREL_CYGM_EIGHT_BIT_OUTPUTS(OSTREL_CYGM_INSTANTIATE)
OSTREL_CYGM_INSTANTIATE(Yuv422, CygmYuv422Out)
#undef OSTREL_CYGM_INSTANTIATE

void CygmBinnedToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                              std::uint32_t width, std::uint32_t height) noexcept {
  // These traits select CygmPointerDest, which steps three bytes per pixel without a cursor.
  CygmBinnedDriver<CygmDirectBgr24Out>(destination, source, width, height);
}

}  // namespace ostrel::convert
