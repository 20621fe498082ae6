#include "platform/module_version.h"

#include "ostrel_build_config.h"

namespace ostrel::platform {

bool ReadBuiltInProductVersion(ProductVersion* version) noexcept {
  *version = ProductVersion{OSTREL_VERSION_MAJOR, OSTREL_VERSION_MINOR, OSTREL_VERSION_PATCH,
                            OSTREL_VERSION_TWEAK};
  return true;
}

std::atomic<std::uint32_t>& ModuleVersionWord() noexcept {
  static std::atomic<std::uint32_t> word{0};
  return word;
}

void InitModuleVersion(std::atomic<std::uint32_t>& word, ProductVersionReader reader) noexcept {
  try {
    ProductVersion version{};
    if (reader == nullptr || !reader(&version)) return;
    word.store(PackProductVersion(version), std::memory_order_relaxed);
  } catch (...) {
    // The load never fails over the version: the word keeps its value.
  }
}

namespace {

// Linux has no module entry notification: the word is stored by a static
// initialiser, which runs when the library is loaded, before any export.
struct ModuleVersionAtLoad {
  ModuleVersionAtLoad() noexcept { InitModuleVersion(ModuleVersionWord(), &ReadBuiltInProductVersion); }
};
const ModuleVersionAtLoad kModuleVersionAtLoad;

}  // namespace

}  // namespace ostrel::platform
