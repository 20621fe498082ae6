#include "bayer/scratch_memory.h"

#include <atomic>
#include <cstdlib>

namespace ostrel::bayer {
namespace {

void* HeapAllocate(std::size_t bytes) noexcept { return std::malloc(bytes == 0 ? 1 : bytes); }
void HeapRelease(void* block) noexcept { std::free(block); }

constexpr ScratchAllocator kHeapAllocator{&HeapAllocate, &HeapRelease};

std::atomic<const ScratchAllocator*> gAllocator{&kHeapAllocator};

}  // namespace

const ScratchAllocator* SetScratchAllocator(const ScratchAllocator* allocator) noexcept {
  return gAllocator.exchange(allocator != nullptr ? allocator : &kHeapAllocator);
}

// The strategy is read once, so a block is always released by the strategy
// that allocated it.
ScratchBlock::ScratchBlock(std::size_t bytes) noexcept
    : allocator_(gAllocator.load()),
      data_(static_cast<std::uint8_t*>(allocator_->allocate(bytes))) {}

ScratchBlock::~ScratchBlock() {
  if (data_ != nullptr) allocator_->release(data_);
}

}  // namespace ostrel::bayer
