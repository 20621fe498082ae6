// A read-only copy of some bytes that ends flush against an inaccessible
// page, so a read of even one byte past the end faults in every build, not
// only under AddressSanitizer.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace ostrel::test {

class EndGuardedSource {
 public:
  explicit EndGuardedSource(const std::vector<std::uint8_t>& bytes) {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t dataPages = (bytes.size() + page - 1) / page + 1;
    length_ = (dataPages + 1) * page;
    void* map = mmap(nullptr, length_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (map == MAP_FAILED) throw std::bad_alloc();
    base_ = static_cast<std::uint8_t*>(map);
    std::uint8_t* guard = base_ + dataPages * page;
    data_ = guard - bytes.size();
    if (!bytes.empty()) std::memcpy(data_, bytes.data(), bytes.size());
    mprotect(base_, dataPages * page, PROT_READ);
    mprotect(guard, page, PROT_NONE);
  }
  ~EndGuardedSource() { munmap(base_, length_); }
  EndGuardedSource(const EndGuardedSource&) = delete;
  EndGuardedSource& operator=(const EndGuardedSource&) = delete;

  // Never null, also for an empty source: it then points at the guard page.
  const std::uint8_t* data() const { return data_; }

 private:
  std::uint8_t* base_ = nullptr;
  std::uint8_t* data_ = nullptr;
  std::size_t length_ = 0;
};

}  // namespace ostrel::test
