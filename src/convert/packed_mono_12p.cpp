// Mono 12p converters.
#include "convert/packed_mono_family.h"

namespace ostrel::convert {

constexpr PackedMonoTable kMonoY12p =
    model::MakeOutputKernelTable<PackedMonoFamily<bayer::Packed12pSource>>(
        PackedMonoCodes<12>{});

}  // namespace ostrel::convert
