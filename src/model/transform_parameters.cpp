// Parameter-list entry setters. The payload is written byte-wise through its
// word array, so the unused words stay as the caller left them.
#include "model/transform_parameters.h"

#include <cstring>

namespace ostrel::model {

OslErrorCode SetDebayerMode(std::uint32_t mode, OslTransformParameter* entry) noexcept {
  // The mode is range-tested where a transform uses it, not here.
  if (entry == nullptr) return OSL_ERR_BAD_PARAMETER;
  entry->type = OSL_PARAMETER_DEBAYER_MODE;
  entry->payload.words[0] = mode;
  return OSL_ERR_SUCCESS;
}

OslErrorCode SetColorCorrectionMatrix3x3(const float* matrix,
                                         OslTransformParameter* entry) noexcept {
  if (entry == nullptr || matrix == nullptr) return OSL_ERR_BAD_PARAMETER;
  entry->type = OSL_PARAMETER_COLOR_MATRIX;
  static_assert(sizeof entry->payload.words == 9 * sizeof(float), "nine coefficients");
  std::memmove(entry->payload.words, matrix, sizeof entry->payload.words);
  return OSL_ERR_SUCCESS;
}

OslErrorCode SetGammaCorrection(float gamma, OslTransformParameter* entry) noexcept {
  if (entry == nullptr) return OSL_ERR_BAD_PARAMETER;
  std::memcpy(&entry->payload.words[0], &gamma, sizeof gamma);
  entry->type = OSL_PARAMETER_GAMMA;
  return OSL_ERR_SUCCESS;
}

}  // namespace ostrel::model
