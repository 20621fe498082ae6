#include "pixel/yuv_tables.h"

#include "platform/once.h"

namespace ostrel::convert {
namespace {

YuvLookupTables lookupStorage;  // zero until built
YuvByteTables byteStorage;
platform::OnceFlag buildOnce;

// Truncation toward zero of a finite double in int range.
inline std::int32_t Trunc(double value) noexcept { return static_cast<std::int32_t>(value); }

inline double Clamp(double value, double lo, double hi) noexcept {
  return value < lo ? lo : value > hi ? hi : value;
}

void Build() noexcept {
  for (int i = 0; i < 256; ++i) {
    const double d = static_cast<double>(i - 128);
    lookupStorage.uTerms[i] = PackYuvEntry(Trunc(d * 1.771), Trunc(d * -0.3457));
    lookupStorage.vTerms[i] = PackYuvEntry(Trunc(d * 1.4022), Trunc(d * -0.7144));
  }
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      const int index = (a << 8) | b;
      const double chromaB = static_cast<double>(b - 128);
      // Products first, then the sum: the build never fuses them.
      const double redProduct = chromaB * 1.4022;
      const double blueProduct = chromaB * 1.771;
      byteStorage.red[index] = static_cast<std::uint8_t>(Trunc(Clamp(a + redProduct, 0.0, 255.0)));
      byteStorage.blue[index] =
          static_cast<std::uint8_t>(Trunc(Clamp(a + blueProduct, 0.0, 255.0)));
      const double uProduct = static_cast<double>(a - 128) * -0.3457;
      const double vProduct = chromaB * 0.7144;
      byteStorage.greenChroma[index] =
          static_cast<std::int8_t>(Trunc(Clamp(uProduct - vProduct, -128.0, 127.0)));
      const int signedB = b < 128 ? b : b - 256;
      const int sum = a + signedB;
      byteStorage.addClamped[index] = static_cast<std::uint8_t>(sum < 0     ? 0
                                                                : sum > 255 ? 255
                                                                            : sum);
    }
  }
}

// Built while the library loads, before any export is reachable.
struct BuildAtLoad {
  BuildAtLoad() noexcept { BuildYuvLookupTables(); }
} buildAtLoad;

}  // namespace

const YuvLookupTables& yuvLookupTables = lookupStorage;
const YuvByteTables& yuvByteTables = byteStorage;

void BuildYuvLookupTables() noexcept {
  // call_once can only throw when the system cannot run it at all; the
  // tables then stay as they are rather than an exception leaving here.
  try {
    platform::CallOnce(buildOnce, Build);
  } catch (...) {
  }
}

}  // namespace ostrel::convert
