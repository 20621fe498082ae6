// The six kind dispatchers: each family's kernels by kind, and one switch
// (kind_dispatch.h) that picks among them.
#include "bayer/demosaic2x2_legacy.h"
#include "bayer/kind_dispatch.h"

namespace ostrel::bayer {
namespace {

// Runs the kernel a record selects with the dispatcher's arguments and the
// record.
template <class Kernel, class... Arguments>
std::int32_t Dispatch(const KindTable<Kernel>& table, const ColorCorrectionRecord* record,
                      Arguments... arguments) noexcept {
  return ToInt(DispatchByKind(table, record, [&](Kernel kernel) { kernel(arguments..., record); }));
}

}  // namespace

// Dispatch<prefix>_ColorCorrection over the five kernels <prefix>_<variant>;
// the extra arguments (the sample shift) come between the pattern and the
// record.
#define OSTREL_KIND_DISPATCHER(prefix, intKind, extraParameters, extraArguments)              \
  std::int32_t Dispatch##prefix##_ColorCorrection(                                             \
      std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,             \
      std::uint32_t height, std::uint32_t pattern OSTREL_UNPACK extraParameters,               \
      const ColorCorrectionRecord* record) noexcept {                                         \
    static constexpr KindTable<decltype(&prefix##_NoCorrection)> kTable{                      \
        &prefix##_NoCorrection, &prefix##_FloatMatrix, &prefix##_IntMatrix, &prefix##_Gamma,  \
        &prefix##_GammaMatrix,  ColorCorrectionKind::intKind};                                \
    return Dispatch(kTable, record, destination, source, width, height,                       \
                    pattern OSTREL_UNPACK extraArguments);                                     \
  }
#define OSTREL_UNPACK(...) __VA_ARGS__

OSTREL_KIND_DISPATCHER(Demosaic2x2Raw8ToMono8, kInt8Matrix, (), ())
OSTREL_KIND_DISPATCHER(Demosaic2x2Raw8ToBgr24, kInt8Matrix, (), ())
OSTREL_KIND_DISPATCHER(Demosaic2x2Raw12ToBgr24, kInt8Matrix, (), ())
OSTREL_KIND_DISPATCHER(Demosaic2x2Raw12ToBgr48, kInt16Matrix, (), ())
OSTREL_KIND_DISPATCHER(Demosaic2x2Raw16ToMono16_Be, kInt16Matrix, (, std::uint32_t shift),
                       (, shift))
OSTREL_KIND_DISPATCHER(Demosaic2x2Raw16ToBgr48_Be, kInt16Matrix, (, std::uint32_t shift),
                       (, shift))

#undef OSTREL_UNPACK
#undef OSTREL_KIND_DISPATCHER

}  // namespace ostrel::bayer
