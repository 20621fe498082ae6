// The library's own product version, packed into the word both version
// exports return.
#pragma once

#include <atomic>
#include <cstdint>

namespace ostrel::platform {

struct ProductVersion {
  std::uint32_t major;
  std::uint32_t minor;
  std::uint32_t build;
  std::uint32_t revision;
};

// Fills version and returns true, or returns false when the version cannot
// be read. May also throw; the caller treats that as a failed read.
using ProductVersionReader = bool (*)(ProductVersion* version);

// The fields are ORed without masking, so a field above 255 spills into the
// next one: 1.6.0.31977 and 1.6.124.233 give the same word.
constexpr std::uint32_t PackProductVersion(const ProductVersion& v) noexcept {
  return (v.major << 24) | (v.minor << 16) | (v.build << 8) | v.revision;
}

// Reads the version built into this library (from the project version).
bool ReadBuiltInProductVersion(ProductVersion* version) noexcept;

// The process-wide version word; 0 until a read succeeds.
std::atomic<std::uint32_t>& ModuleVersionWord() noexcept;

// Reads with reader and stores the packed word; a failed read (false or an
// exception) leaves the word as it was and reports nothing.
void InitModuleVersion(std::atomic<std::uint32_t>& word, ProductVersionReader reader) noexcept;

}  // namespace ostrel::platform
