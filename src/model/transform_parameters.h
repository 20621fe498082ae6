// Setters of transform parameter-list entries. Each writes the entry only
// on success; payload words the entry's type does not use keep their bytes.
#pragma once

#include <cstdint>

#include "ostrel/types.h"

namespace ostrel::model {

OslErrorCode SetDebayerMode(std::uint32_t mode, OslTransformParameter* entry) noexcept;
OslErrorCode SetColorCorrectionMatrix3x3(const float* matrix,
                                         OslTransformParameter* entry) noexcept;
OslErrorCode SetGammaCorrection(float gamma, OslTransformParameter* entry) noexcept;

}  // namespace ostrel::model
