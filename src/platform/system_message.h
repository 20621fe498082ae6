// The operating system's text for an error number.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel::platform {

// Writes the C library's message for error number code into buffer (always
// terminated) and returns true, or returns false when the C library has no
// message of its own for it. Thread-safe; touches no shared state.
bool SystemMessageText(std::int32_t code, char* buffer, std::size_t size) noexcept;

}  // namespace ostrel::platform
