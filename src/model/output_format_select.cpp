// Destination record -> OutputFormat code.
#include "model/output_format_select.h"

namespace ostrel::model {
namespace {

// The 16-bit-word outputs need little-endian, LSB-aligned samples.
constexpr bool WordOutputAccepted(const OslPixelInfo& info) noexcept {
  // Only these two exact values refuse: byteOrder 2, for instance, passes, as does any non-zero
  // alignment. Both callers settle their 8-bit output first, so it never depends on this test.
  return info.byteOrder != 1u && info.alignment != 0u;
}

// What SelectColour needs to know of one layout, so that a single function serves all four.
struct ColourFamily {
  std::uint32_t bitsPerPixel8;   // 8-bit form: 24 or 32
  std::uint32_t code8;           // its OutputFormat
  std::uint32_t bitsPerPixel16;  // word form: 48 or 64
  std::uint32_t channels;        // 3 or 4: bits used = channels x depth
  // Indexed by DepthIndex, so the order here must follow its cases.
  std::uint32_t codes[4];        // word outputs for 10, 12, 14, 16 bits per channel
};

constexpr ColourFamily kRgb{24, RGB24, 48, 3, {RGB10, RGB12, RGB14, RGB48}};
constexpr ColourFamily kBgr{24, BGR24, 48, 3, {BGR10, BGR12, BGR14, BGR48}};
constexpr ColourFamily kRgba{32, RGBA32, 64, 4, {RGBA10, RGBA12, RGBA14, RGBA16}};
constexpr ColourFamily kBgra{32, BGRA32, 64, 4, {BGRA10, BGRA12, BGRA14, BGRA16}};

// Index 0..3 of a depth 10, 12, 14, 16; -1 for any other.
constexpr int DepthIndex(std::uint32_t depth) noexcept {
  // The callers answer -1 differently: SelectMono with "not implemented", SelectColour with "bad
  // parameter".
  switch (depth) {
    case 10: return 0;
    case 12: return 1;
    case 14: return 2;
    case 16: return 3;
    default: return -1;
  }
}

// The colour standard is tested before the pixel size, so an unknown one is refused even for 8-bit
// mono.
OslErrorCode SelectMono(std::uint32_t* code, const OslPixelInfo& info) noexcept {
  bool rec709;
  switch (info.colorStandard) {
    // Standards 0 and 2 share the Rec.601 codes.
    case 0:
    case 2: rec709 = false; break;
    case 1: rec709 = true; break;
    default: return OSL_ERR_BAD_PARAMETER;
  }
  if (info.bitsPerPixel == 8) {
    *code = rec709 ? MONO8_REC709 : MONO8;
    return OSL_ERR_SUCCESS;
  }
  if (info.bitsPerPixel != 16) return OSL_ERR_BAD_PARAMETER;
  if (!WordOutputAccepted(info)) return OSL_ERR_NOT_IMPLEMENTED;
  static constexpr std::uint32_t kRec601[4] = {MONO10_REC601, MONO12_REC601, MONO14_REC601,
                                               MONO16};
  static constexpr std::uint32_t kRec709[4] = {MONO10_REC709, MONO12_REC709, MONO14_REC709,
                                               MONO16_REC709};
  // With one channel, bitsUsed is the depth itself: 12 gives index 1, hence MONO12_REC709 under
  // standard 1.
  const int depth = DepthIndex(info.bitsUsed);
  if (depth < 0) return OSL_ERR_NOT_IMPLEMENTED;
  *code = rec709 ? kRec709[depth] : kRec601[depth];
  return OSL_ERR_SUCCESS;
}

OslErrorCode SelectColour(std::uint32_t* code, const OslPixelInfo& info,
                          const ColourFamily& family) noexcept {
  // The 8-bit form is settled by bitsPerPixel alone; bitsUsed, byte order and alignment are not
  // looked at.
  if (info.bitsPerPixel == family.bitsPerPixel8) {
    *code = family.code8;
    return OSL_ERR_SUCCESS;
  }
  if (info.bitsPerPixel != family.bitsPerPixel16) return OSL_ERR_BAD_PARAMETER;
  if (!WordOutputAccepted(info)) return OSL_ERR_NOT_IMPLEMENTED;
  const std::uint32_t channels = family.channels;
  // Must precede the division, which truncates: 31 bits over 3 channels would become 10 and pass
  // as RGB10.
  if (info.bitsUsed % channels != 0) return OSL_ERR_BAD_PARAMETER;
  // For example, 36 bits over 3 channels is depth 12, index 1, so kRgb yields RGB12.
  const int depth = DepthIndex(info.bitsUsed / channels);
  if (depth < 0) return OSL_ERR_BAD_PARAMETER;
  *code = family.codes[depth];
  return OSL_ERR_SUCCESS;
}

}  // namespace

OslErrorCode SelectOutputFormat(std::uint32_t* code, const OslImage& destination) noexcept {
  const OslPixelInfo& info = destination.imageInfo.pixelInfo;
  // The layout is decided first, since it fixes how the other fields are read; colorStandard
  // matters for mono only.
  switch (info.pixelLayout) {
    case OSL_LAYOUT_MONO: return SelectMono(code, info);
    case OSL_LAYOUT_RGB: return SelectColour(code, info, kRgb);
    case OSL_LAYOUT_BGR: return SelectColour(code, info, kBgr);
    case OSL_LAYOUT_RGBA: return SelectColour(code, info, kRgba);
    case OSL_LAYOUT_BGRA: return SelectColour(code, info, kBgra);
    case OSL_LAYOUT_YUV422:
      // The YUV 4:2:2 writers store 16 bits per pixel; a record that says
      // otherwise describes a buffer they would overrun.
      if (info.bitsPerPixel != 16) return OSL_ERR_BAD_PARAMETER;
      *code = YUV422;
      return OSL_ERR_SUCCESS;
    default: return OSL_ERR_BAD_PARAMETER;
  }
}

}  // namespace ostrel::model
