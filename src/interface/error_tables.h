// Status codes and their texts, for both exported families.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ostrel/status.h"

namespace ostrel::interface {

struct ErrorRow {
  std::int64_t code;
  const char* text;  // null in the end row
};

// The two constant tables, each ending with a row whose text is null.
extern const ErrorRow kErrorTable[];
extern const ErrorRow kLegacyErrorTable[];

// Result of LookupErrorText.
enum class LookupResult : int { kFound = 0, kNotFound = 1, kCut = 2 };

// Copies the text of code into buffer (always terminated, cut to size - 1
// characters when longer). Without a row the buffer gets "return code not
// found" under the same rule.
LookupResult LookupErrorText(std::int32_t code, char* buffer, std::uint64_t size) noexcept;

// The same on the older family's table: true when the code has a row.
bool LookupLegacyErrorText(std::int32_t code, char* buffer, std::uint64_t size) noexcept;

// Main-family status for an older-family status.
OslErrorCode TranslateLegacyStatus(LegacyStatus status) noexcept;

// Fallback for codes neither table holds: the C library's text for the code
// taken as an error number, if it has one, then a trailing CR LF removed.
// The buffer already holds "return code not found".
void ApplySystemMessageFallback(std::int32_t code, char* buffer, std::uint64_t size) noexcept;

}  // namespace ostrel::interface
