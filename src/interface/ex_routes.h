// Routes of the extended-depth transforms, shared by both families: check
// the call in order, read the sample layout, and hand the request to the one
// dispatcher of its output.
#pragma once

#include <cstdint>

#include "interface/status_policy.h"
#include "ostrel/types.h"

namespace ostrel::interface {

// 16-bit mono of any layout. A null record means big-endian samples at full
// scale. The byte order is left to the dispatcher; a dispatcher without a
// launcher for the layout answers "no launcher".
template <class Family>
Verdict RouteY16Ex(void* destination, const void* source, std::uint32_t pixelCount,
                   std::uint32_t code, const SampleInfo16* info) noexcept;

// 16-bit Bayer of any layout. The pattern comes from the record and is
// passed on unchecked (the kernels read its two low bits); the main family's
// word rows ask for the significant bits of their depth.
template <class Family>
Verdict RouteRaw16Ex(void* destination, const void* source, std::uint32_t width,
                     std::uint32_t height, std::uint32_t code, const SampleInfo16* info) noexcept;

}  // namespace ostrel::interface
