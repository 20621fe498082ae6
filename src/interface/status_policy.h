// The status policies of the two exported families, shared by every route.
//
// A route checks the arguments in the documented order, calls one kernel and
// answers a Verdict; each family turns it into its own status:
//
//   outcome        main family   older family
//   done           0             0
//   bad argument   -7            0x88000001 + position of the argument
//   not served     -17           0x88000012 (output code, flag or layout)
//   refused        -1            0x88000001 (a kernel reported failure, or
//                                            the request as a whole is refused)
//   no launcher    -1            0x88000012 (an extended dispatcher has no
//                                            launcher for the sample layout)
//   out of memory  -14           0x8800001A
//
// Routes are templates over the family only where the two families check
// differently (Family::kIsMain); everything else is one code path.
#pragma once

#include <cstdint>

#include "interface/guard.h"
#include "ostrel/status.h"

namespace ostrel::interface {

enum class Outcome : std::uint8_t {
  kDone,
  kBadArgument,
  kNotServed,
  kRefused,
  kNoLauncher,
  kOutOfMemory,
};

struct Verdict {
  Outcome outcome;
  std::uint32_t position;  // of the invalid argument, for kBadArgument

  constexpr bool IsDone() const noexcept { return outcome == Outcome::kDone; }
};

constexpr Verdict Done() noexcept { return {Outcome::kDone, 0}; }
constexpr Verdict BadArgument(std::uint32_t position) noexcept {
  return {Outcome::kBadArgument, position};
}
constexpr Verdict NotServed() noexcept { return {Outcome::kNotServed, 0}; }
constexpr Verdict Refused() noexcept { return {Outcome::kRefused, 0}; }
constexpr Verdict NoLauncher() noexcept { return {Outcome::kNoLauncher, 0}; }
constexpr Verdict OutOfMemory() noexcept { return {Outcome::kOutOfMemory, 0}; }

// A kernel that reports failure with false.
constexpr Verdict FromKernel(bool ok) noexcept { return ok ? Done() : Refused(); }

// A driver whose false means it could not get its scratch memory.
constexpr Verdict FromDriver(bool ok) noexcept { return ok ? Done() : OutOfMemory(); }

// An extended dispatcher: false means no launcher serves the layout.
constexpr Verdict FromDispatcher(bool ok) noexcept { return ok ? Done() : NoLauncher(); }

// Main family: every invalid argument is -7.
struct MainFamily {
  using Status = OslErrorCode;
  static constexpr bool kIsMain = true;
  static constexpr Status From(Verdict verdict) noexcept {
    switch (verdict.outcome) {
      case Outcome::kDone: return OSL_ERR_SUCCESS;
      case Outcome::kBadArgument: return OSL_ERR_BAD_PARAMETER;
      case Outcome::kNotServed: return OSL_ERR_NOT_IMPLEMENTED;
      case Outcome::kOutOfMemory: return OSL_ERR_RESOURCES;
      case Outcome::kRefused:
      case Outcome::kNoLauncher: break;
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
      case Outcome::kNotServed:
      case Outcome::kNoLauncher: return OSL_LEGACY_NOT_IMPLEMENTED;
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

}  // namespace ostrel::interface

// Defines the export pair Osl<Name> and HTX_<Name> around one route call;
// Params is the parenthesised parameter list, Args the call's arguments.
#define OSTREL_EXPORT_PAIR(Name, Route, Params, Args)                                 \
  OSL_API OslErrorCode Osl##Name Params {                                             \
    return ::ostrel::interface::Answer<::ostrel::interface::MainFamily>(              \
        [&] { return Route Args; });                                                  \
  }                                                                                   \
  OSL_API LegacyStatus HTX_##Name Params {                                            \
    return ::ostrel::interface::Answer<::ostrel::interface::LegacyFamily>(            \
        [&] { return Route Args; });                                                  \
  }

// Osl<Name> or HTX_<Name> alone around a route that takes the family.
#define OSTREL_MAIN_EXPORT(Name, Route, Params, Args)                                 \
  OSL_API OslErrorCode Osl##Name Params {                                             \
    return ::ostrel::interface::Answer<::ostrel::interface::MainFamily>(              \
        [&] { return Route<::ostrel::interface::MainFamily> Args; });                 \
  }
#define OSTREL_LEGACY_EXPORT(Name, Route, Params, Args)                               \
  OSL_API LegacyStatus HTX_##Name Params {                                            \
    return ::ostrel::interface::Answer<::ostrel::interface::LegacyFamily>(            \
        [&] { return Route<::ostrel::interface::LegacyFamily> Args; });               \
  }

// Both around a route that takes the family (its checks differ).
#define OSTREL_EXPORT_PAIR_BY_FAMILY(Name, Route, Params, Args) \
  OSTREL_MAIN_EXPORT(Name, Route, Params, Args)                 \
  OSTREL_LEGACY_EXPORT(Name, Route, Params, Args)
