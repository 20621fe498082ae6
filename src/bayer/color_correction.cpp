#include "bayer/color_correction.h"

#include <cstdint>
#include <new>
#include <set>

#include "platform/mutex.h"

namespace ostrel::bayer {
namespace {

// Addresses of the records the create operations made and nobody destroyed
// yet, with the lock that guards them. Built during static initialisation,
// before any export can run. At unload the set releases its own storage;
// records still listed are not freed (their owners may still hold them).
class ColorCorrectionRegistry {
 public:
  bool Insert(const ColorCorrectionRecord* record) noexcept {
    try {
      platform::LockGuard lock(mutex_);
      return records_.insert(Key(record)).second;
    } catch (...) {  // no memory for the entry
      return false;
    }
  }

  // Removes the address; false when it was not registered. Throws only
  // when the lock cannot be taken.
  bool Remove(const ColorCorrectionRecord* record) {
    platform::LockGuard lock(mutex_);
    return records_.erase(Key(record)) != 0;
  }

  bool Contains(const ColorCorrectionRecord* record) noexcept {
    try {
      platform::LockGuard lock(mutex_);
      return records_.count(Key(record)) != 0;
    } catch (...) {
      return false;
    }
  }

 private:
  static std::uintptr_t Key(const ColorCorrectionRecord* record) noexcept {
    return reinterpret_cast<std::uintptr_t>(record);
  }

  platform::Mutex mutex_;
  std::set<std::uintptr_t> records_;
};

ColorCorrectionRegistry gRegistry;

ColorCorrectionRecord* CreateIntMatrix(ColorCorrectionKind kind, const float* matrix) noexcept {
  // Allocation and the Q10 conversion run outside the lock.
  auto* record = new (std::nothrow) IntMatrixRecord(MakeIntMatrixRecord(kind, matrix));
  if (record == nullptr) return nullptr;
  if (!RegisterColorCorrection(&record->header)) {
    delete record;
    return nullptr;
  }
  return &record->header;
}

}  // namespace

ColorCorrectionRecord* CreateColorCorrectionInt8(const float* matrix) noexcept {
  return CreateIntMatrix(ColorCorrectionKind::kInt8Matrix, matrix);
}

ColorCorrectionRecord* CreateColorCorrectionInt16(const float* matrix) noexcept {
  return CreateIntMatrix(ColorCorrectionKind::kInt16Matrix, matrix);
}

bool RegisterColorCorrection(ColorCorrectionRecord* record) noexcept {
  return gRegistry.Insert(record);
}

std::int32_t DestroyColorCorrectionRecord(ColorCorrectionRecord* record) noexcept {
  if (record == nullptr) return -1;
  try {
    if (!gRegistry.Remove(record)) return -1;
  } catch (...) {
    return -2;
  }
  // Every registered block was made by a create operation as an integer
  // record, so it is freed as one whatever its kind now says: once out of
  // the registry nothing else could ever free it. A kind beyond the known
  // ones (a caller overwrote the tag) is still reported.
  const auto kind = static_cast<std::uint32_t>(record->kind);
  delete reinterpret_cast<IntMatrixRecord*>(record);
  return kind > static_cast<std::uint32_t>(ColorCorrectionKind::kLastKnown) ? -2 : 0;
}

bool IsRegisteredColorCorrection(const ColorCorrectionRecord* record) noexcept {
  return gRegistry.Contains(record);
}

}  // namespace ostrel::bayer
