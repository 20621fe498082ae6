// The lock that guards process-wide registries. Conversions never take it.
#pragma once

#include <mutex>

namespace ostrel::platform {

using Mutex = std::mutex;
using LockGuard = std::lock_guard<std::mutex>;

}  // namespace ostrel::platform
