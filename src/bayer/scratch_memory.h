// Per-call scratch memory of the chroma-filtered demosaic drivers.
//
// The drivers obtain their intermediate images here and nowhere else, so that
// a failed allocation is one path with one answer (the driver reports false
// before writing anything), and so that a test can make the allocation fail on
// purpose through SetScratchAllocator.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel::bayer {

// An allocation strategy: allocate returns nullptr on failure and never throws;
// release takes what allocate returned.
struct ScratchAllocator {
  void* (*allocate)(std::size_t bytes) noexcept;
  void (*release)(void* block) noexcept;
};

// Installs an allocation strategy for every later scratch request and returns
// the one it replaces; nullptr restores the default heap strategy. Intended for
// tests: swap it only while no conversion runs.
const ScratchAllocator* SetScratchAllocator(const ScratchAllocator* allocator) noexcept;

// One scratch block, released when the object goes out of scope. Empty (and
// false) when the memory could not be obtained.
class ScratchBlock {
 public:
  explicit ScratchBlock(std::size_t bytes) noexcept;
  ~ScratchBlock();
  ScratchBlock(const ScratchBlock&) = delete;
  ScratchBlock& operator=(const ScratchBlock&) = delete;

  explicit operator bool() const noexcept { return data_ != nullptr; }
  std::uint8_t* data() const noexcept { return data_; }

 private:
  const ScratchAllocator* allocator_;
  std::uint8_t* data_;
};

}  // namespace ostrel::bayer
