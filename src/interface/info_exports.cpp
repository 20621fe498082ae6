// Error texts, version and build information, in both families.
#include <oneapi/tbb/info.h>

#include <cstring>

#include "interface/error_tables.h"
#include "interface/guard.h"
#include "ostrel/info.h"
#include "platform/cpu.h"
#include "platform/module_version.h"

namespace ostrel::interface {
namespace {

// Flag word A: what this build was compiled with.
constexpr std::uint32_t BuildFlags() noexcept {
  std::uint32_t flags = 0;
  flags |= OSL_TECHNO_PARALLEL;  // every build runs its loops on a worker pool
  if (sizeof(void*) == 8) flags |= OSL_TECHNO_64BIT;
#if defined(__SSE2__)
  flags |= OSL_TECHNO_SSE2;
#endif
  // The AVX2 kernels are compiled beside the baseline ones and chosen per
  // call when the processor has AVX2 (word B), so the build can use AVX2
  // whether or not the compiler's baseline includes it.
#if OSTREL_HAVE_X86_SIMD
  flags |= OSL_TECHNO_AVX2;
#endif
#if defined(__ARM_NEON)
  flags |= OSL_TECHNO_NEON;
#endif
#if defined(NDEBUG)
  flags |= OSL_TECHNO_RELEASE;
#endif
  return flags;
}

// Flag word B: what the processor running the library offers.
std::uint32_t ProcessorFlags() noexcept {
  std::uint32_t flags = BuildFlags() & (OSL_TECHNO_64BIT | OSL_TECHNO_RELEASE | OSL_TECHNO_NEON);
  if (oneapi::tbb::info::default_concurrency() > 1) flags |= OSL_TECHNO_PARALLEL;
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("sse2")) flags |= OSL_TECHNO_SSE2;
  if (__builtin_cpu_supports("avx2")) flags |= OSL_TECHNO_AVX2;
#endif
  return flags;
}

// Fills 12 bytes, two per feature: the even byte takes the build bit and the odd byte the
// processor bit. The caller's record must hold all 12, since only null is checked.
LegacyStatus TechnoInfo(std::uint8_t* record) noexcept {
  if (record == nullptr) return OSL_LEGACY_INVALID_PARAMETER(1);
  // Bit positions in output order. They are not contiguous: the sixth entry is bit 8, which lands
  // in bytes 10 and 11.
  static constexpr unsigned kBits[] = {0, 1, 2, 3, 4, 8};
  const std::uint32_t a = BuildFlags();
  const std::uint32_t b = ProcessorFlags();
  for (std::size_t i = 0; i < 6; ++i) {
    record[2 * i] = static_cast<std::uint8_t>((a >> kBits[i]) & 1u);
    record[2 * i + 1] = static_cast<std::uint8_t>((b >> kBits[i]) & 1u);
  }
  return OSL_LEGACY_SUCCESS;
}

LegacyStatus Version(std::uint32_t* version) noexcept {
  if (version == nullptr) return OSL_LEGACY_INVALID_PARAMETER(1);
  *version = platform::ModuleVersionWord().load(std::memory_order_relaxed);
  return OSL_LEGACY_SUCCESS;
}

// Writes the build text for selector: n = min(length + 1, size) bytes are
// zeroed and all but the last of them take the text.
void ApiInfoString(std::int32_t selector, char* buffer, std::uint32_t size) noexcept {
  // The longest text, "Release X64 OpenMP", is 18 characters, so 32 bytes leave room for the
  // terminator. Check this size before adding a word, because append has no bound of its own.
  char text[32] = {};
  std::size_t length = 0;
  const auto append = [&](const char* word) {
    if (length != 0) text[length++] = ' ';
    const std::size_t n = std::strlen(word);
    std::memcpy(text + length, word, n);
    length += n;
  };
  if (selector == 0 || selector == 2) append("Release");
  if (selector == 0 || selector == 1) append("X64");
  if (selector == 0 || selector == 3) append("OpenMP");
  // A short buffer cuts the text but keeps the terminator: selector 1 gives "X64", and with size
  // 3, n is 3 and the buffer receives "X6" and a zero. A selector outside 0..3 leaves length 0 and
  // writes just the terminator.
  const std::size_t n = length + 1 < size ? length + 1 : size;
  // Reached with size 0; without this return, n - 1 would wrap to a huge copy length.
  if (n == 0) return;
  std::memset(buffer, 0, n);
  std::memcpy(buffer, text, n - 1);
}

}  // namespace
}  // namespace ostrel::interface

using namespace ostrel::interface;

extern "C" {

// A text that does not fit answers OSL_ERR_MORE_DATA, while an unlisted code goes to the system
// message fallback and still counts as success.
OSL_API OslErrorCode OslGetErrorInfo(int32_t code, char* text, uint32_t size) {
  return GuardMain([&]() -> OslErrorCode {
    if (text == nullptr || size == 0) return OSL_ERR_BAD_PARAMETER;
    const LookupResult result = LookupErrorText(code, text, size);
    if (result == LookupResult::kFound) return OSL_ERR_SUCCESS;
    if (result == LookupResult::kCut) return OSL_ERR_MORE_DATA;
    ApplySystemMessageFallback(code, text, size);
    return OSL_ERR_SUCCESS;
  });
}

// Unlike the main family's export, this one has no status for a cut text: once the arguments pass,
// the answer is success.
OSL_API LegacyStatus HTX_GetErrorInfo(uint32_t code, char* text, uint32_t size) {
  return GuardLegacy([&]() -> LegacyStatus {
    if (text == nullptr) return OSL_LEGACY_INVALID_PARAMETER(2);
    if (size == 0) return OSL_LEGACY_INVALID_PARAMETER(3);
    const auto signedCode = static_cast<std::int32_t>(code);
    if (!LookupLegacyErrorText(signedCode, text, size)) {
      ApplySystemMessageFallback(signedCode, text, size);
    }
    return OSL_LEGACY_SUCCESS;
  });
}

OSL_API OslErrorCode OslGetVersion(uint32_t* version) {
  return GuardMain([&] { return TranslateLegacyStatus(Version(version)); });
}

OSL_API LegacyStatus HTX_GetVersion(uint32_t* version) {
  return GuardLegacy([&] { return Version(version); });
}

OSL_API OslErrorCode OslGetTechnoInfo(uint8_t* record) {
  return GuardMain([&] { return TranslateLegacyStatus(TechnoInfo(record)); });
}

OSL_API LegacyStatus HTX_GetTechnoInfo(uint8_t* record) {
  return GuardLegacy([&] { return TechnoInfo(record); });
}

OSL_API OslErrorCode OslGetApiInfoString(int32_t selector, char* buffer, uint32_t size) {
  return GuardMain([&]() -> OslErrorCode {
    if (buffer == nullptr) return OSL_ERR_BAD_PARAMETER;
    ApiInfoString(selector, buffer, size);
    return OSL_ERR_SUCCESS;
  });
}

OSL_API LegacyStatus HTX_GetApiInfoString(int32_t selector, char* buffer, uint32_t size) {
  return GuardLegacy([&]() -> LegacyStatus {
    if (buffer == nullptr) return OSL_LEGACY_INVALID_PARAMETER(1);
    ApiInfoString(selector, buffer, size);
    return OSL_LEGACY_SUCCESS;
  });
}

}  // extern "C"
