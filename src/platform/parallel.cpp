/*
 * Reads the OpenMP runtime's thread limit without forking a region.
 */
#include "platform/parallel.h"

#include <omp.h>

namespace ostrel::platform {

int MaxWorkers() noexcept { return omp_get_max_threads(); }

}  // namespace ostrel::platform
