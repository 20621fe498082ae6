// Buffers that end flush against an inaccessible page, so a read or write
// of even one byte past the end faults in every build, not only under
// AddressSanitizer: a read-only copy of some source bytes, and a writable
// destination filled with a sentinel.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace ostrel::test {

// Pages holding `size` bytes that end where an inaccessible page begins.
class EndGuardedPages {
 public:
  explicit EndGuardedPages(std::size_t size) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    dataPages_ = (size + page - 1) / page + 1;
    length_ = (dataPages_ + 1) * page;
    void* map = mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) throw std::bad_alloc();
    base_ = static_cast<std::uint8_t*>(map);
    std::uint8_t* guard = base_ + dataPages_ * page;
    data_ = guard - size;
    mprotect(guard, page, PROT_NONE);
  }
  ~EndGuardedPages() { munmap(base_, length_); }
  EndGuardedPages(const EndGuardedPages&) = delete;
  EndGuardedPages& operator=(const EndGuardedPages&) = delete;

 protected:
  void MakeReadOnly() {
    mprotect(base_, length_ - static_cast<std::size_t>(sysconf(_SC_PAGESIZE)), PROT_READ);
  }
  std::uint8_t* base_ = nullptr;
  std::uint8_t* data_ = nullptr;  // never null, also for size 0 (then at the guard page)
  std::size_t dataPages_ = 0;
  std::size_t length_ = 0;
};

class EndGuardedSource : public EndGuardedPages {
 public:
  explicit EndGuardedSource(const std::vector<std::uint8_t>& bytes)
      : EndGuardedPages(bytes.size()) {
    if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
    MakeReadOnly();
  }
  const std::uint8_t* data() const { return data_; }
};

class EndGuardedDestination : public EndGuardedPages {
 public:
  explicit EndGuardedDestination(std::size_t size, std::uint8_t sentinel = 0xA5)
      : EndGuardedPages(size), size_(size) {
    std::memset(data_, sentinel, size);
  }
  std::uint8_t* data() { return data_; }
  std::vector<std::uint8_t> Contents() const { return {data_, data_ + size_}; }

 private:
  std::size_t size_;
};

}  // namespace ostrel::test
