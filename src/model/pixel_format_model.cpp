// Queries on the pixel-format table.
#include "model/pixel_format_model.h"

#include "model/pixel_formats.h"

namespace ostrel::model {
namespace {

// Answers questions about a pixel-format code and translates between codes and pixel descriptors.
// The simple queries find the code's row and copy one field, except BitsPerPixel, which decodes
// the code and needs no row. GetPixelFormatFromPixelInfo goes the other way, scanning the rows for
// the first that matches a descriptor, and GetCompatiblePixelFormat picks a destination row from a
// source code, a layout and a channel depth. The functions share only the constant table and keep
// no state.
constexpr bool IsStorageBits(std::uint32_t bits) noexcept {
  switch (bits) {
    case 8: case 10: case 12: case 14: case 16: case 24: case 32: case 48: case 64:
      return true;
    default:
      return false;
  }
}

// Rows whose Bayer and colour flags can be asked for.
const PixelFormatRow* FindFlaggedRow(std::uint32_t code) noexcept {
  const PixelFormatRow* row = FindPixelFormat(code);
  // Unknown codes and 14-bit colour codes both become null, so HasBayerPattern and IsColor refuse
  // them alike, although GetPixelLayout still answers for the 14-bit ones.
  return row != nullptr && row->kind != PixelFormatKind::kFourteenBitColour ? row : nullptr;
}

// Does a row answer for a descriptor of its layout? The layout is already
// equal; what else counts depends on it.
bool RowMatchesInfo(const PixelFormatRow& row, const OslPixelInfo& info) noexcept {
  // A YCbCr twin has the same descriptor as its Yuv row; skipping it makes the answer the Yuv
  // code.
  if (row.kind != PixelFormatKind::kPlain) return false;
  switch (info.pixelLayout) {
    case OSL_LAYOUT_YUV411:
    case OSL_LAYOUT_YUV422:
    case OSL_LAYOUT_YUV444:
      return true;
    case OSL_LAYOUT_MONO:
      // An 8-bit mono record is Mono8 whatever its bits used say.
      if (info.bitsPerPixel != row.bitsPerPixel) return false;
      // For 16-bit storage the bits used are what tells Mono10, Mono12, Mono14 and Mono16 apart.
      return info.bitsPerPixel == 8u || info.bitsUsed == row.bitsUsed;
    default:
      // Bits per pixel need no test, because within each of these layouts the bits used fix the
      // storage size. Bayer rows come in fours that differ only in pattern, hence the second test.
      if (info.bitsUsed != row.bitsUsed) return false;
      return !row.bayer || info.bayerPattern == row.pattern;
  }
}

// The plain row of a layout with the given channel depth.
const PixelFormatRow* FindByLayoutAndDepth(std::uint32_t layout, std::uint32_t depth) noexcept {
  for (const PixelFormatRow& row : kPixelFormats) {
    // Only aliases are skipped, so 14-bit colour rows can be found: OSL_LAYOUT_RGB with depth 14
    // gives 0x0230005E, as 42 / 3 = 14.
    if (row.layout == layout && row.kind != PixelFormatKind::kAlias && ChannelDepth(row) == depth)
      return &row;
  }
  return nullptr;
}

constexpr bool IsCompatibleTargetLayout(std::uint32_t layout) noexcept {
  // The range test relies on RGB, BGR, RGBA and BGRA having consecutive layout values.
  return layout == OSL_LAYOUT_MONO || (layout >= OSL_LAYOUT_RGB && layout <= OSL_LAYOUT_BGRA);
}

constexpr bool IsMonoOrBayerLayout(std::uint32_t layout) noexcept {
  return layout == OSL_LAYOUT_MONO || layout == OSL_LAYOUT_MONO_PACKED ||
         layout == OSL_LAYOUT_MONO_P || IsBayerLayout(layout);
}

}  // namespace

OslErrorCode BitsPerPixel(std::uint32_t* bitsPerPixel, std::uint32_t code) noexcept {
  if (bitsPerPixel == nullptr) return OSL_ERR_BAD_PARAMETER;
  const std::uint32_t bits = CodedBitsPerPixel(code);
  // Success does not prove that the code is known, only that its coded size is in the list;
  // callers that need a row must look it up as well.
  if (!IsStorageBits(bits)) return OSL_ERR_BAD_PARAMETER;
  *bitsPerPixel = bits;
  return OSL_ERR_SUCCESS;
}

OslErrorCode BitsPerPixelUsed(std::uint32_t* bitsUsed, std::uint32_t code) noexcept {
  const PixelFormatRow* row = FindPixelFormat(code);
  if (bitsUsed == nullptr || row == nullptr) return OSL_ERR_BAD_PARAMETER;
  *bitsUsed = row->bitsUsed;
  return OSL_ERR_SUCCESS;
}

OslErrorCode HasBayerPattern(std::uint8_t* flag, std::uint32_t code) noexcept {
  const PixelFormatRow* row = FindFlaggedRow(code);
  if (flag == nullptr || row == nullptr) return OSL_ERR_BAD_PARAMETER;
  *flag = row->bayer ? 1u : 0u;
  return OSL_ERR_SUCCESS;
}

OslErrorCode IsColor(std::uint8_t* flag, std::uint32_t code) noexcept {
  const PixelFormatRow* row = FindFlaggedRow(code);
  if (flag == nullptr || row == nullptr) return OSL_ERR_BAD_PARAMETER;
  *flag = row->colour ? 1u : 0u;
  return OSL_ERR_SUCCESS;
}

OslErrorCode GetBayerPattern(std::uint32_t* pattern, std::uint32_t code) noexcept {
  const PixelFormatRow* row = FindPixelFormat(code);
  // A known code without a Bayer pattern is no error: it yields OSL_BAYER_NONE.
  if (pattern == nullptr || row == nullptr) return OSL_ERR_BAD_PARAMETER;
  *pattern = row->pattern;
  return OSL_ERR_SUCCESS;
}

OslErrorCode GetPixelLayout(std::uint32_t* layout, std::uint32_t code) noexcept {
  const PixelFormatRow* row = FindPixelFormat(code);
  if (layout == nullptr || row == nullptr) return OSL_ERR_BAD_PARAMETER;
  *layout = row->layout;
  return OSL_ERR_SUCCESS;
}

OslErrorCode GetPixelFormatFromPixelInfo(const OslPixelInfo* info, std::uint32_t* code) noexcept {
  if (info == nullptr || code == nullptr) return OSL_ERR_BAD_PARAMETER;
  // Applies to every layout, 8-bit ones included, unlike SelectOutputFormat, which checks these
  // fields only for 16-bit words.
  if (info->alignment == 0u || info->byteOrder == 1u) return OSL_ERR_BAD_PARAMETER;
  for (const PixelFormatRow& row : kPixelFormats) {
    if (row.layout == info->pixelLayout && RowMatchesInfo(row, *info)) {
      *code = row.code;
      return OSL_ERR_SUCCESS;
    }
  }
  return OSL_ERR_BAD_PARAMETER;
}

OslErrorCode GetCompatiblePixelFormat(std::uint32_t* result, std::uint32_t inputCode,
                                      std::uint32_t layout, std::uint32_t bitsPerChannel) noexcept {
  if (result == nullptr) return OSL_ERR_BAD_PARAMETER;
  if (layout == OSL_LAYOUT_YUV411 || layout == OSL_LAYOUT_YUV444) return OSL_ERR_NOT_IMPLEMENTED;
  // May be null for an unknown code. That is not refused here, since the 8-bit branch accepts such
  // codes, so each branch tests the pointer before using it.
  const PixelFormatRow* input = FindPixelFormat(inputCode);
  const PixelFormatRow* target = nullptr;
  if (layout == OSL_LAYOUT_YUV422) {
    // Only 8-bit mono and 8-bit Bayer sources have a 4:2:2 destination.
    const bool eightBitMonoOrBayer =
        input != nullptr && input->bitsUsed == 8u &&
        (input->layout == OSL_LAYOUT_MONO || input->layout == OSL_LAYOUT_BAYER);
    // bitsPerChannel plays no part in this branch.
    if (!eightBitMonoOrBayer) return OSL_ERR_NOT_IMPLEMENTED;
    target = FindPixelFormat(0x0210001Fu);  // Yuv422
  } else if (bitsPerChannel == 8u) {
    // Colour sources deeper than 8 bits per channel are refused; every other
    // value passes, codes outside the table and the 14-bit colour codes too.
    const bool deepColour = input != nullptr && input->kind == PixelFormatKind::kPlain &&
                            input->layout >= OSL_LAYOUT_RGB && input->layout <= OSL_LAYOUT_BGRA &&
                            ChannelDepth(*input) > 8u;
    if (deepColour || !IsCompatibleTargetLayout(layout)) return OSL_ERR_NOT_IMPLEMENTED;
    // Example: BayerRG8 with OSL_LAYOUT_BGR gives Bgr8, as 24 / 3 = 8.
    target = FindByLayoutAndDepth(layout, 8u);
  } else if (bitsPerChannel == 16u) {
    const bool deepMonoOrBayer =
        input != nullptr && IsMonoOrBayerLayout(input->layout) && input->bitsUsed > 8u;
    // This test also protects the next line, which reads input without a null check.
    if (!deepMonoOrBayer || !IsCompatibleTargetLayout(layout)) return OSL_ERR_NOT_IMPLEMENTED;
    // The 16 names the word size; the source's own depth is kept. BayerRG12Packed with
    // OSL_LAYOUT_BGRA gives Bgra12, as 48 / 4 = 12.
    target = FindByLayoutAndDepth(layout, input->bitsUsed);
  }
  // A bitsPerChannel other than 8 or 16 matches no branch and arrives here with target still null.
  if (target == nullptr) return OSL_ERR_NOT_IMPLEMENTED;
  *result = target->code;
  return OSL_ERR_SUCCESS;
}

}  // namespace ostrel::model
