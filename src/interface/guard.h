// The export boundary: no exception leaves an exported function.
//
// Each family has one guard. Exhausted memory becomes the family's
// out-of-memory status; anything else becomes its unclassified status.
#pragma once

#include <new>

#include "ostrel/status.h"

namespace ostrel::interface {

template <class Body>
inline OslErrorCode GuardMain(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return OSL_ERR_RESOURCES;
  } catch (...) {
    return OSL_ERR_INTERNAL_FAULT;
  }
}

template <class Body>
inline LegacyStatus GuardLegacy(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return OSL_LEGACY_OUT_OF_MEMORY;
  } catch (...) {
    return OSL_LEGACY_UNCLASSIFIED;
  }
}

}  // namespace ostrel::interface
