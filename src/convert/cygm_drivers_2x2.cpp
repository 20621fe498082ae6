// 2x2 CYGM drivers: one instantiation per output, the bare-buffer BGR24 and
// grey drivers.
#include "convert/cygm_driver_impl.h"

namespace ostrel::convert {

// Name goes unused because the traits type alone picks the instance.
#define OSTREL_CYGM_INSTANTIATE(Name, Out) OSTREL_CYGM_DRIVER_INSTANCE(void, Cygm2x2Driver, Out)
OSTREL_CYGM_EIGHT_BIT_OUTPUTS(OSTREL_CYGM_INSTANTIATE)
OSTREL_CYGM_INSTANTIATE(Yuv422, CygmYuv422Out)
#undef OSTREL_CYGM_INSTANTIATE

void Cygm2x2ToBgr24_Direct(std::uint8_t* destination, const std::uint8_t* source,
                           std::uint32_t width, std::uint32_t height) noexcept {
  // Calls RunCygmDriver itself to choose the last-row rule: at height 8, row 3 also fills rows 4
  // to 7.
  RunCygmDriver<Cygm2x2Reconstruction, CygmDirectBgr24Out, CygmLastRows::kCopyOfRowHMinus5,
                CygmHeapRowTable>(destination, source, width, height);
}

void Cygm2x2ToBgr24_Mono_Direct(std::uint8_t* destination, const std::uint8_t* source,
                                std::uint32_t width, std::uint32_t height,
                                std::uint32_t /*mode*/) noexcept {
  // The grey traits store luma only: samples 10, 20, 30 and 41 sum to 101, and 101 >> 2 puts 25 in
  // each byte.
  Cygm2x2Driver<CygmGreyBgr24Out>(destination, source, width, height);
}

}  // namespace ostrel::convert
