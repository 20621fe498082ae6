// The camera pixel formats the library knows, one row per code. Every
// property a query answers is read from the row; only the bits per pixel
// are also decoded from the code itself (bits 16..23), and the table is
// checked to agree.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ostrel/types.h"

namespace ostrel::model {

// Holds the constant pixel-format table and the small helpers that read it. A caller turns a code
// into a row with FindPixelFormat, or scans the rows itself to go from properties back to a code,
// and uses the row's kind to decide whether the row may answer. ChannelDepth and IsBayerLayout
// derive facts from a row or layout so that callers need not repeat the arithmetic. The
// compile-time checks at the end compare the redundant columns with each other, so a contradictory
// row stops the build.
enum class PixelFormatKind : std::uint8_t {
  kPlain,               // a full member: every query answers, it has a name
  kAlias,               // YCbCr twin of a Yuv row: a record of it reads back as the Yuv code
  kFourteenBitColour,   // 14-bit RGB/BGR/RGBA/BGRA: known to the bit, layout and pattern
                        // queries only; no name, never the inverse of a record
};

// Rows are filled by position, so a field added or moved here means editing every row of the
// table.
struct PixelFormatRow {
  // The key: no two rows may share a code.
  std::uint32_t code;
  const char* name;  // without the "PixelFormat" prefix; null when unnamed
  // Storage size, padding included: Rgb10 keeps three samples in 16-bit words, so 48, of which 30
  // are used.
  std::uint8_t bitsPerPixel;
  // Sum over all channels; ChannelDepth turns it into bits per channel.
  std::uint8_t bitsUsed;
  std::uint8_t layout;
  // 0 to 3 for Bayer rows, kNone for the others.
  std::uint8_t pattern;
  // Repeats what the layout already tells; the table check keeps the two in step.
  bool bayer;
  // False for Bayer rows too, so IsColor answers 0 for a raw Bayer code.
  bool colour;
  std::uint8_t colorStandard;  // written by the source-record setter
  PixelFormatKind kind;
};

namespace detail {
using K = PixelFormatKind;
// Must be above 3, because the table check takes any pattern from 0 to 3 as a sign of a Bayer row.
constexpr std::uint8_t kNone = OSL_BAYER_NONE;
}  // namespace detail

// A new row needs a distinct code whose bits 16..23 equal its bpp column, and a new total in the
// count check below. It must also differ from the other plain rows of its layout in bits used or,
// for Bayer, pattern; searches by descriptor return the first match, so a later twin would never
// be found unless it is marked as an alias or comes first.
inline constexpr PixelFormatRow kPixelFormats[] = {
    // code       name                    bpp used layout pattern bayer colour std kind
    {0x01080001u, "Mono8", 8, 8, 0, detail::kNone, false, false, 0, detail::K::kPlain},
    {0x01100003u, "Mono10", 16, 10, 0, detail::kNone, false, false, 0, detail::K::kPlain},
    {0x01100005u, "Mono12", 16, 12, 0, detail::kNone, false, false, 0, detail::K::kPlain},
    {0x01100025u, "Mono14", 16, 14, 0, detail::kNone, false, false, 0, detail::K::kPlain},
    {0x01100007u, "Mono16", 16, 16, 0, detail::kNone, false, false, 0, detail::K::kPlain},
    {0x010C0006u, "Mono12Packed", 12, 12, 1, detail::kNone, false, false, 0, detail::K::kPlain},
    {0x010A0046u, "Mono10p", 10, 10, 11, detail::kNone, false, false, 0, detail::K::kPlain},
    {0x010C0047u, "Mono12p", 12, 12, 11, detail::kNone, false, false, 0, detail::K::kPlain},

    {0x01080008u, "BayerGR8", 8, 8, 2, 2, true, false, 0, detail::K::kPlain},
    {0x01080009u, "BayerRG8", 8, 8, 2, 0, true, false, 0, detail::K::kPlain},
    {0x0108000Au, "BayerGB8", 8, 8, 2, 1, true, false, 0, detail::K::kPlain},
    {0x0108000Bu, "BayerBG8", 8, 8, 2, 3, true, false, 0, detail::K::kPlain},
    {0x0110000Cu, "BayerGR10", 16, 10, 2, 2, true, false, 0, detail::K::kPlain},
    {0x0110000Du, "BayerRG10", 16, 10, 2, 0, true, false, 0, detail::K::kPlain},
    {0x0110000Eu, "BayerGB10", 16, 10, 2, 1, true, false, 0, detail::K::kPlain},
    {0x0110000Fu, "BayerBG10", 16, 10, 2, 3, true, false, 0, detail::K::kPlain},
    {0x01100010u, "BayerGR12", 16, 12, 2, 2, true, false, 0, detail::K::kPlain},
    {0x01100011u, "BayerRG12", 16, 12, 2, 0, true, false, 0, detail::K::kPlain},
    {0x01100012u, "BayerGB12", 16, 12, 2, 1, true, false, 0, detail::K::kPlain},
    {0x01100013u, "BayerBG12", 16, 12, 2, 3, true, false, 0, detail::K::kPlain},
    {0x0110002Eu, "BayerGR16", 16, 16, 2, 2, true, false, 0, detail::K::kPlain},
    {0x0110002Fu, "BayerRG16", 16, 16, 2, 0, true, false, 0, detail::K::kPlain},
    {0x01100030u, "BayerGB16", 16, 16, 2, 1, true, false, 0, detail::K::kPlain},
    {0x01100031u, "BayerBG16", 16, 16, 2, 3, true, false, 0, detail::K::kPlain},
    {0x010C002Au, "BayerGR12Packed", 12, 12, 3, 2, true, false, 0, detail::K::kPlain},
    {0x010C002Bu, "BayerRG12Packed", 12, 12, 3, 0, true, false, 0, detail::K::kPlain},
    {0x010C002Cu, "BayerGB12Packed", 12, 12, 3, 1, true, false, 0, detail::K::kPlain},
    {0x010C002Du, "BayerBG12Packed", 12, 12, 3, 3, true, false, 0, detail::K::kPlain},
    {0x010A0056u, "BayerGR10p", 10, 10, 13, 2, true, false, 0, detail::K::kPlain},
    {0x010A0058u, "BayerRG10p", 10, 10, 13, 0, true, false, 0, detail::K::kPlain},
    {0x010A0054u, "BayerGB10p", 10, 10, 13, 1, true, false, 0, detail::K::kPlain},
    {0x010A0052u, "BayerBG10p", 10, 10, 13, 3, true, false, 0, detail::K::kPlain},
    {0x010C0057u, "BayerGR12p", 12, 12, 13, 2, true, false, 0, detail::K::kPlain},
    {0x010C0059u, "BayerRG12p", 12, 12, 13, 0, true, false, 0, detail::K::kPlain},
    {0x010C0055u, "BayerGB12p", 12, 12, 13, 1, true, false, 0, detail::K::kPlain},
    {0x010C0053u, "BayerBG12p", 12, 12, 13, 3, true, false, 0, detail::K::kPlain},

    {0x020C001Eu, "Yuv411", 12, 12, 8, detail::kNone, false, true, 2, detail::K::kPlain},
    {0x020C003Cu, "YCbCr411_8_CbYYCrYY", 12, 12, 8, detail::kNone, false, true, 2,
     detail::K::kAlias},
    {0x0210001Fu, "Yuv422", 16, 16, 9, detail::kNone, false, true, 2, detail::K::kPlain},
    {0x02100043u, "YCbCr422_8_CbYCrY", 16, 16, 9, detail::kNone, false, true, 2,
     detail::K::kAlias},
    {0x02180020u, "Yuv444", 24, 24, 10, detail::kNone, false, true, 2, detail::K::kPlain},
    {0x0218003Au, "YCbCr8_CbYCr", 24, 24, 10, detail::kNone, false, true, 2, detail::K::kAlias},

    {0x02180014u, "Rgb8", 24, 24, 4, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x02180015u, "Bgr8", 24, 24, 5, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x02200016u, "Rgba8", 32, 32, 6, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x02200017u, "Bgra8", 32, 32, 7, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x02300018u, "Rgb10", 48, 30, 4, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x02300019u, "Bgr10", 48, 30, 5, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x0230001Au, "Rgb12", 48, 36, 4, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x0230001Bu, "Bgr12", 48, 36, 5, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x02300033u, "Rgb16", 48, 48, 4, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x0230004Bu, "Bgr16", 48, 48, 5, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x0230005Eu, nullptr, 48, 42, 4, detail::kNone, false, true, 0,
     detail::K::kFourteenBitColour},
    {0x0230004Au, nullptr, 48, 42, 5, detail::kNone, false, true, 0,
     detail::K::kFourteenBitColour},
    {0x0240005Fu, "Rgba10", 64, 40, 6, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x0240004Cu, "Bgra10", 64, 40, 7, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x02400061u, "Rgba12", 64, 48, 6, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x0240004Eu, "Bgra12", 64, 48, 7, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x02400063u, nullptr, 64, 56, 6, detail::kNone, false, true, 0,
     detail::K::kFourteenBitColour},
    {0x02400050u, nullptr, 64, 56, 7, detail::kNone, false, true, 0,
     detail::K::kFourteenBitColour},
    {0x02400064u, "Rgba16", 64, 64, 6, detail::kNone, false, true, 0, detail::K::kPlain},
    {0x02400051u, "Bgra16", 64, 64, 7, detail::kNone, false, true, 0, detail::K::kPlain},
};

inline constexpr std::size_t kPixelFormatCount = sizeof kPixelFormats / sizeof kPixelFormats[0];
// Makes adding or dropping a row a deliberate change in two places.
static_assert(kPixelFormatCount == 62, "62 known pixel-format codes");

// Extra name of a code that has a name of its own as well.
struct PixelFormatAlias {
  const char* name;
  std::uint32_t code;
};
// "Argb8" leads to the code of the Rgba8 row, so it takes on all of that row's properties, RGBA
// layout included.
inline constexpr PixelFormatAlias kPixelFormatAliases[] = {{"Argb8", 0x02200016u}};

constexpr const PixelFormatRow* FindPixelFormat(std::uint32_t code) noexcept {
  // A plain scan, usable at compile time. The pointer refers to the constant table, so it stays
  // valid for the whole run and needs no release; an unknown code gives null, which callers must
  // test for.
  for (const PixelFormatRow& row : kPixelFormats) {
    if (row.code == code) return &row;
  }
  return nullptr;
}

// Bits 16..23 of a code: its storage bits per pixel.
constexpr std::uint32_t CodedBitsPerPixel(std::uint32_t code) noexcept {
  // Example: 0x0230001A shifted right by 16 is 0x0230, and its low byte 0x30 is 48. The code is
  // not checked, so an unknown one can yield any value from 0 to 255; BitsPerPixel filters the
  // result.
  return (code >> 16) & 0xFFu;
}

// Significant bits of one channel of a row's pixels.
constexpr std::uint32_t ChannelDepth(const PixelFormatRow& row) noexcept {
  // Bits used cover the whole pixel, so colour layouts divide by their channel count: Bgr12 gives
  // 36 / 3 = 12 and Rgba10 gives 40 / 4 = 10.
  switch (row.layout) {
    case OSL_LAYOUT_RGB:
    case OSL_LAYOUT_BGR: return row.bitsUsed / 3u;
    case OSL_LAYOUT_RGBA:
    case OSL_LAYOUT_BGRA: return row.bitsUsed / 4u;
    case OSL_LAYOUT_YUV411:
    case OSL_LAYOUT_YUV422:
    // YUV samples are 8 bits, but chroma shared between pixels makes bits used an average: 12 for
    // Yuv411. Dividing it by a channel count would give a wrong depth.
    case OSL_LAYOUT_YUV444: return 8u;
    // Mono and Bayer pixels hold a single sample, so all used bits belong to it.
    default: return row.bitsUsed;
  }
}

constexpr bool IsBayerLayout(std::uint32_t layout) noexcept {
  // Covers the three ways Bayer samples are stored; a further Bayer layout must be added here or
  // its rows fail the table check.
  return layout == OSL_LAYOUT_BAYER || layout == OSL_LAYOUT_BAYER_PACKED ||
         layout == OSL_LAYOUT_BAYER_P;
}

namespace detail {
constexpr bool TableIsConsistent() noexcept {
  for (std::size_t i = 0; i < kPixelFormatCount; ++i) {
    const PixelFormatRow& row = kPixelFormats[i];
    // BitsPerPixel answers from the code while other users read the column, so the two must never
    // disagree.
    if (CodedBitsPerPixel(row.code) != row.bitsPerPixel) return false;
    if (row.bayer != IsBayerLayout(row.layout)) return false;
    // A Bayer row with kNone fails here, as does a non-Bayer row with a pattern from 0 to 3.
    if (row.bayer != (row.pattern <= 3u)) return false;
    // Ties a missing name to the 14-bit colour kind in both directions: a plain or alias row must
    // have a name, and a 14-bit colour row must not.
    if ((row.kind == K::kFourteenBitColour) != (row.name == nullptr)) return false;
    // Starting at i + 1 compares each pair once. Of two rows with the same code, FindPixelFormat
    // would only ever return the first.
    for (std::size_t j = i + 1; j < kPixelFormatCount; ++j) {
      if (kPixelFormats[j].code == row.code) return false;
    }
  }
  return true;
}
static_assert(TableIsConsistent(), "codes distinct, coded bits agree, Bayer rows carry a pattern");
}  // namespace detail

}  // namespace ostrel::model
