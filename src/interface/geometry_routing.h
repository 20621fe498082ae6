// Routing of the geometry and utility exports, shared by both families.
//
// A route checks the arguments in the documented order, calls one kernel and
// answers a Verdict: done, an invalid argument (with its 1-based position in
// the export's argument list), exhausted memory, or a refusal of the request
// as a whole. Each family turns a Verdict into its own status; the routes are
// templates over the family only where the two families check differently.
#pragma once

#include <cstdint>

#include "interface/guard.h"
#include "ostrel/status.h"

namespace ostrel::interface::geometry {

enum class Outcome : std::uint8_t { kDone, kBadArgument, kOutOfMemory, kRefused };

struct Verdict {
  Outcome outcome;
  std::uint32_t position;  // of the invalid argument, for kBadArgument
};

constexpr Verdict Done() noexcept { return {Outcome::kDone, 0}; }
constexpr Verdict BadArgument(std::uint32_t position) noexcept {
  return {Outcome::kBadArgument, position};
}
constexpr Verdict OutOfMemory() noexcept { return {Outcome::kOutOfMemory, 0}; }
constexpr Verdict Refused() noexcept { return {Outcome::kRefused, 0}; }

// Main family: every invalid argument is -7.
struct MainFamily {
  using Status = OslErrorCode;
  static constexpr bool kIsMain = true;
  static constexpr Status From(Verdict verdict) noexcept {
    switch (verdict.outcome) {
      case Outcome::kDone: return OSL_ERR_SUCCESS;
      case Outcome::kBadArgument: return OSL_ERR_BAD_PARAMETER;
      case Outcome::kOutOfMemory: return OSL_ERR_RESOURCES;
      case Outcome::kRefused: break;
    }
    return OSL_ERR_INTERNAL_FAULT;
  }
  template <class Body>
  static Status Guard(Body&& body) noexcept {
    return GuardMain(static_cast<Body&&>(body));
  }
};

// Older family: an invalid argument N is 0x88000001 + N.
struct LegacyFamily {
  using Status = LegacyStatus;
  static constexpr bool kIsMain = false;
  static constexpr Status From(Verdict verdict) noexcept {
    switch (verdict.outcome) {
      case Outcome::kDone: return OSL_LEGACY_SUCCESS;
      case Outcome::kBadArgument: return OSL_LEGACY_INVALID_PARAMETER(verdict.position);
      case Outcome::kOutOfMemory: return OSL_LEGACY_OUT_OF_MEMORY;
      case Outcome::kRefused: break;
    }
    return OSL_LEGACY_UNCLASSIFIED;
  }
  template <class Body>
  static Status Guard(Body&& body) noexcept {
    return GuardLegacy(static_cast<Body&&>(body));
  }
};

// Runs a route inside the family's guard and answers the family's status.
template <class Family, class Route>
typename Family::Status Answer(Route&& route) noexcept {
  return Family::Guard([&]() -> typename Family::Status { return Family::From(route()); });
}

// Defines the export pair Osl<Name> and HTX_<Name> around one route call;
// Params is the parenthesised parameter list, Args the call's arguments.
#define OSTREL_GEOMETRY_EXPORT_PAIR(Name, Route, Params, Args)                              \
  OSL_API OslErrorCode Osl##Name Params {                                                  \
    return ::ostrel::interface::geometry::Answer<::ostrel::interface::geometry::MainFamily>( \
        [&] { return Route Args; });                                 \
  }                                                                                        \
  OSL_API LegacyStatus HTX_##Name Params {                                                 \
    return ::ostrel::interface::geometry::Answer<::ostrel::interface::geometry::LegacyFamily>( \
        [&] { return Route Args; });                               \
  }

// The same around a route that takes the family (its checks differ).
#define OSTREL_GEOMETRY_EXPORT_PAIR_BY_FAMILY(Name, Route, Params, Args)                    \
  OSL_API OslErrorCode Osl##Name Params {                                                  \
    return ::ostrel::interface::geometry::Answer<::ostrel::interface::geometry::MainFamily>( \
        [&] { return Route<::ostrel::interface::geometry::MainFamily> Args; });                     \
  }                                                                                        \
  OSL_API LegacyStatus HTX_##Name Params {                                                 \
    return ::ostrel::interface::geometry::Answer<::ostrel::interface::geometry::LegacyFamily>( \
        [&] { return Route<::ostrel::interface::geometry::LegacyFamily> Args; });                 \
  }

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
