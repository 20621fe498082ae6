// Lookup tables of the YUV-to-RGB decodes, built once while the library loads
// and read-only afterwards.
//
// Coefficients: 1.4022 for V in red, 1.771 for U in blue, -0.3457 for U and
// -0.7144 for V in green, applied to the chroma byte minus 128; the luma byte
// is added unscaled. Every value is formed in IEEE double precision and
// truncated toward zero (the build never contracts a multiply-add).
//
// Two decodes are built on the tables and they are not bit-identical:
// - packed-table decode (DecodeYuvPacked): per-channel signed offsets from
//   YuvLookupTables, added to Y and clamped to 0..255;
// - byte-table decode (DecodeYuvBytes): finished channel bytes from
//   YuvByteTables, which truncate after adding Y and clamp the green chroma
//   to -128..127 first.
#pragma once

#include <cstdint>

namespace ostrel::convert {

// One entry: a signed 16-bit channel offset in the high half and a signed
// 16-bit green term in the low half.
struct YuvLookupTables {
  std::uint32_t uTerms[256];  // offset: blue term of U; low half: green term of U
  std::uint32_t vTerms[256];  // offset: red term of V;  low half: green term of V
};

constexpr std::int32_t YuvEntryOffset(std::uint32_t entry) noexcept {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(entry >> 16));
}
constexpr std::int32_t YuvEntryGreenTerm(std::uint32_t entry) noexcept {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(entry & 0xFFFFu));
}
constexpr std::uint32_t PackYuvEntry(std::int32_t offset, std::int32_t greenTerm) noexcept {
  return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(offset)) << 16) |
         static_cast<std::uint16_t>(greenTerm);
}

// Four byte tables indexed by (a << 8) | b.
struct YuvByteTables {
  std::uint8_t red[65536];   // (Y, V): trunc(clamp(Y + (V - 128) x 1.4022, 0, 255))
  std::uint8_t blue[65536];  // (Y, U): trunc(clamp(Y + (U - 128) x 1.771, 0, 255))
  std::int8_t
      greenChroma[65536];  // (U, V): trunc(clamp(-0.3457 (U-128) - 0.7144 (V-128), -128, 127))
  std::uint8_t addClamped[65536];  // (Y, c): clamp(Y + (c as a signed byte), 0, 255)
};

// The tables. Complete before any export can be called; code that itself
// runs during static initialisation must call BuildYuvLookupTables() first.
extern const YuvLookupTables& yuvLookupTables;
extern const YuvByteTables& yuvByteTables;

// Fills both table sets the first time it is called (safe when several
// threads call it together); later calls do nothing.
void BuildYuvLookupTables() noexcept;

// The three chroma offsets one U, V pair adds to every luma byte it serves.
struct YuvChromaOffsets {
  std::int32_t red;
  std::int32_t green;
  std::int32_t blue;
};

inline YuvChromaOffsets LookUpYuvChroma(const YuvLookupTables& tables, std::uint8_t u,
                                        std::uint8_t v) noexcept {
  const std::uint32_t uEntry = tables.uTerms[u];
  const std::uint32_t vEntry = tables.vTerms[v];
  return YuvChromaOffsets{YuvEntryOffset(vEntry),
                          YuvEntryGreenTerm(uEntry) + YuvEntryGreenTerm(vEntry),
                          YuvEntryOffset(uEntry)};
}

constexpr std::int32_t ClampToByte(std::int32_t value) noexcept {
  return value < 0 ? 0 : value > 255 ? 255 : value;
}

struct DecodedRgb {
  std::int32_t r;
  std::int32_t g;
  std::int32_t b;
};

// Packed-table decode of one luma byte with its pair's chroma offsets.
constexpr DecodedRgb DecodeYuvPacked(std::int32_t y, const YuvChromaOffsets& chroma) noexcept {
  return DecodedRgb{ClampToByte(y + chroma.red), ClampToByte(y + chroma.green),
                    ClampToByte(y + chroma.blue)};
}

// Byte-table decode of one pixel.
inline DecodedRgb DecodeYuvBytes(const YuvByteTables& tables, std::uint8_t y, std::uint8_t u,
                                 std::uint8_t v) noexcept {
  const std::uint32_t yHigh = static_cast<std::uint32_t>(y) << 8;
  const auto greenChroma =
      static_cast<std::uint8_t>(tables.greenChroma[(static_cast<std::uint32_t>(u) << 8) | v]);
  return DecodedRgb{tables.red[yHigh | v], tables.addClamped[yHigh | greenChroma],
                    tables.blue[yHigh | u]};
}

}  // namespace ostrel::convert
