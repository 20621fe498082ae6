// One-time initialisation that is safe when several threads arrive together.
#pragma once

#include <mutex>

namespace ostrel::platform {

using OnceFlag = std::once_flag;

template <class Fn>
inline void CallOnce(OnceFlag& flag, Fn&& fn) {
  std::call_once(flag, static_cast<Fn&&>(fn));
}

}  // namespace ostrel::platform
