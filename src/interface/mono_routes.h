// Routing of the mono word and packed-mono transforms: for each source and
// OutputFormat code, the one converter (or the 16-bit copy) that serves it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel::interface {

enum class MonoSource { kY10Le, kY12Le, kY14Le, kY16Le, kY16Be, kY12Packed, kY12p, kY10p };

struct MonoRoute {
  using Converter = void (*)(std::uint8_t*, const std::uint8_t*, std::size_t) noexcept;
  using CheckedConverter = bool (*)(std::uint8_t*, const std::uint8_t*, std::size_t) noexcept;
  std::uint32_t code;
  Converter kernel;                // a converter that reports nothing, or
  CheckedConverter checkedKernel;  // one that reports; both null: the 16-bit copy
};

// The row serving `outputFormat`, or null when the source has none (-17).
const MonoRoute* FindMonoRoute(MonoSource source, std::uint32_t outputFormat) noexcept;

// Runs a row on n pixels; false only when a reporting converter fails.
bool RunMonoRoute(const MonoRoute& route, void* destination, const void* source,
                  std::uint32_t pixelCount) noexcept;

}  // namespace ostrel::interface
