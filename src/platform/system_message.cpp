#include "platform/system_message.h"

#include <cstring>

namespace ostrel::platform {

namespace {

// strerror_r comes in two flavours; both are handled without knowing which
// one the C library declared.
[[maybe_unused]] const char* MessageFrom(int result, const char* buffer) {
  return result == 0 ? buffer : nullptr;
}
[[maybe_unused]] const char* MessageFrom(const char* result, const char*) { return result; }

constexpr const char kUnknownPrefix[] = "Unknown error";

}  // namespace

bool SystemMessageText(std::int32_t code, char* buffer, std::size_t size) noexcept {
  if (buffer == nullptr || size == 0) return false;
  char local[256] = {};
  const char* text = MessageFrom(strerror_r(static_cast<int>(code), local, sizeof local), local);
  // The C library invents "Unknown error N" for numbers it does not know;
  // those have no message of their own.
  if (text == nullptr || text[0] == '\0' ||
      std::strncmp(text, kUnknownPrefix, sizeof kUnknownPrefix - 1) == 0) {
    return false;
  }
  const std::size_t length = std::strlen(text);
  const std::size_t kept = length < size ? length : size - 1;
  std::memmove(buffer, text, kept);
  buffer[kept] = '\0';
  return true;
}

}  // namespace ostrel::platform
