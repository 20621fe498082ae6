// Mono 10p converters.
#include "convert/packed_mono_family.h"

namespace ostrel::convert {

constexpr PackedMonoTable kMonoY10p =
    model::MakeOutputKernelTable<PackedMonoFamily<bayer::Packed10pSource>>(
        PackedMonoCodes<10>{});

}  // namespace ostrel::convert
