// Routing of the geometry and utility exports, shared by both families: each
// route answers a Verdict that the family's policy (status_policy.h) turns
// into its status.
#pragma once

#include <cstdint>

#include "interface/status_policy.h"

namespace ostrel::interface::geometry {

Verdict RouteGetResampledScanlineLength(std::uint32_t* resampledLength, std::uint32_t length,
                                        float a, float b) noexcept;

Verdict RouteResampleScanlinesEx(std::uint8_t* destination, const std::uint8_t* source,
                                 std::uint32_t destinationLength, std::uint32_t destinationPitch,
                                 std::uint32_t sourceLength, std::uint32_t sourcePitch,
                                 std::uint32_t lines, float a, float b,
                                 std::uint32_t bytesPerPixel, std::uint32_t mode) noexcept;

// The Ex route with both pitches equal to their lengths. A refused
// bytesPerPixel or mode keeps the Ex form's status; the refusals of a
// source length or a scale name the arguments of the shorter list.
Verdict RouteResampleScanlines(std::uint8_t* destination, const std::uint8_t* source,
                               std::uint32_t destinationLength, std::uint32_t sourceLength,
                               std::uint32_t lines, float a, float b,
                               std::uint32_t bytesPerPixel, std::uint32_t mode) noexcept;

Verdict RouteFlipVertical(std::uint8_t* buffer, std::uint32_t rowBytes,
                          std::uint32_t height) noexcept;

Verdict RouteFlip(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                  std::uint32_t direction, std::uint32_t code) noexcept;

template <class Family>
Verdict RouteGetBitsPerPixel(std::uint32_t code, std::uint32_t* bitsPerPixel) noexcept;

template <class Family>
Verdict RouteGetQTS(std::uint8_t* destination, const std::uint8_t* image, std::uint32_t width,
                    std::uint32_t height, std::uint32_t code, std::int32_t line,
                    std::uint32_t kind) noexcept;

template <class Family>
Verdict RouteInterlacedToProgressive(std::uint8_t* destination, const std::uint8_t* source,
                                     std::uint32_t width, std::uint32_t height) noexcept;

}  // namespace ostrel::interface::geometry
