// LegacyColorCoding, the pixel-format code of the older interfaces: the IIDC
// colour codings 0..10 and a few camera-specific codes known only by size.
#pragma once

#include <cstdint>

namespace ostrel::interface {

inline constexpr std::uint32_t kCodingMono8 = 0;
inline constexpr std::uint32_t kCodingYuv411 = 1;

// Bits per pixel of a listed code, 0 for an unlisted one. The codes 144,
// 145, 148 and 149 are listed only when `withMainFamilyCodes` is set.
constexpr std::uint32_t LegacyCodeBitsPerPixel(std::uint32_t code,
                                               bool withMainFamilyCodes) noexcept {
  switch (code) {
    case 0: case 9: case 128: case 129: case 130:
      return 8;
    case 1: case 132: case 134: case 136:
      return 12;
    case 2: case 5: case 7: case 10:
      return 16;
    case 3: case 4:
      return 24;
    case 6: case 8:
      return 48;
    case 141:
      return 32;
    case 133: case 135:
      return 36;
    case 144: case 145: case 148: case 149:
      return withMainFamilyCodes ? 12u : 0u;
    default:
      return 0;
  }
}

// Unit size of the flips: 1 for every code without a size of its own, codes
// outside the table included. YUV 4:1:1 (code 1) moves 6-byte groups of four
// pixels instead and is handled apart.
constexpr std::uint32_t LegacyCodeBytesPerPixel(std::uint32_t code) noexcept {
  switch (code) {
    case 2: case 5: case 7: case 10:
      return 2;
    case 3: case 4:
      return 3;
    case 6: case 8:
      return 6;
    default:
      return 1;
  }
}

// Codes the row mirror and the 180-degree turn accept.
constexpr bool IsMirrorCoding(std::uint32_t code) noexcept {
  return code <= 10u || (code >= 128u && code <= 130u);
}

}  // namespace ostrel::interface
