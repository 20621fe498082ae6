// Image-record setters.
#include "model/image_record.h"

#include "model/output_formats.h"
#include "model/pixel_format_model.h"
#include "model/pixel_formats.h"

namespace ostrel::model {
namespace {

// Fills the imageInfo part of a caller's record from a format code. SetImageInfoFromPixelFormat
// takes its values from the pixel-format table and SetImageInfoOutput from the row table below;
// both run CheckRecord first, so the caller must have set the record's size beforehand. The two
// FromInput setters write nothing themselves: they work out a compatible pixel-format code and
// pass it down to SetImageInfoFromPixelFormat.
constexpr OslErrorCode CheckRecord(const OslImage* image) noexcept {
  if (image == nullptr) return OSL_ERR_BAD_PARAMETER;
  if (image->size != OSL_IMAGE_RECORD_SIZE) return OSL_ERR_STRUCT_SIZE;
  return OSL_ERR_SUCCESS;
}

// Destination descriptors of the output codes a record can be set to directly.
struct OutputRecordRow {
  std::uint8_t bitsPerPixel;
  // Total over the channels of a pixel, not per channel: YUV422 has 2 samples of 8 bits, so 16.
  std::uint8_t bitsUsed;
  std::uint8_t layout;
  std::uint8_t colorStandard;
};

// Indexed directly by output code, so rows must stay in code order. The check below compares bit
// counts only; rows of equal size, such as BGR24 and RGB24, differ just in layout and their order
// must be kept by hand.
constexpr OutputRecordRow kOutputRecords[] = {
    {8, 8, 0, 2},     // MONO8
    {24, 24, 5, 0},   // BGR24
    {32, 32, 7, 0},   // BGRA32
    {24, 24, 4, 0},   // RGB24
    {32, 32, 6, 0},   // RGBA32
    {8, 8, 0, 1},     // MONO8_REC709
    {16, 16, 9, 2},   // YUV422
    {16, 16, 0, 2},   // MONO16
    {16, 16, 0, 1},   // MONO16_REC709
    {48, 48, 5, 0},   // BGR48
    {48, 48, 4, 0},   // RGB48
    {16, 10, 0, 2},   // MONO10_REC601
    {16, 10, 0, 1},   // MONO10_REC709
    {16, 12, 0, 2},   // MONO12_REC601
    {16, 12, 0, 1},   // MONO12_REC709
    {16, 14, 0, 2},   // MONO14_REC601
    {16, 14, 0, 1},   // MONO14_REC709
};
constexpr std::uint32_t kOutputRecordCount = sizeof kOutputRecords / sizeof kOutputRecords[0];
static_assert(kOutputRecordCount == MONO14_REC709 + 1, "records for codes 0..16");

// The descriptor a record gets must describe what the output code writes.
constexpr bool OutputRecordsMatchFormats() noexcept {
  for (std::uint32_t code = 0; code < kOutputRecordCount; ++code) {
    const OutputFormatInfo& format = OutputFormatTraits(code);
    const OutputRecordRow& row = kOutputRecords[code];
    // Example: MONO10_REC601 has 2 bytes and 1 channel of 10 bits, so its row must say 16 and 10.
    if (row.bitsPerPixel != format.bytesPerPixel * 8u) return false;
    if (row.bitsUsed != format.channels * format.significantBits) return false;
  }
  return true;
}
static_assert(OutputRecordsMatchFormats(), "record rows agree with the output-format table");

}  // namespace

OslErrorCode SetImageInfoFromPixelFormat(std::uint32_t code, std::uint32_t width,
                                         std::uint32_t height, OslImage* image) noexcept {
  if (const OslErrorCode status = CheckRecord(image)) return status;
  OslImageInfo& info = image->imageInfo;
  OslPixelInfo& pixel = info.pixelInfo;
  info.width = width;
  // The stride counts pixels, not bytes, and has no padding: a 640 pixel wide BGR24 image gets
  // 640, not 1920.
  info.stride = width;
  info.height = height;
  // This step reads only the bits inside the code, so an unlisted code such as 0x01080099 passes
  // with 8 and is stopped by the table lookup on the next line, after bitsPerPixel has changed.
  if (const OslErrorCode status = BitsPerPixel(&pixel.bitsPerPixel, code)) return status;
  if (const OslErrorCode status = BitsPerPixelUsed(&pixel.bitsUsed, code)) return status;
  // A code with bits used has a row, so neither lookup below can fail.
  const PixelFormatRow& row = *FindPixelFormat(code);
  pixel.bayerPattern = row.pattern;
  pixel.pixelLayout = row.layout;
  pixel.colorStandard = row.colorStandard;
  // Alignment 1 and byte order 0 are values GetPixelFormatFromPixelInfo accepts, which lets a
  // record written here be turned back into a code.
  pixel.alignment = 1u;
  pixel.byteOrder = 0u;
  return OSL_ERR_SUCCESS;
}

OslErrorCode SetImageInfoOutput(std::uint32_t outputFormat, std::uint32_t width,
                                std::uint32_t height, OslImage* image) noexcept {
  if (const OslErrorCode status = CheckRecord(image)) return status;
  OslImageInfo& info = image->imageInfo;
  info.height = height;
  info.width = width;
  info.stride = width;
  // Guards the table index. It comes after the size writes, so code 17 returns an error with
  // width, height and stride already changed and pixelInfo untouched.
  if (outputFormat >= kOutputRecordCount) return OSL_ERR_BAD_PARAMETER;
  const OutputRecordRow& row = kOutputRecords[outputFormat];
  OslPixelInfo& pixel = info.pixelInfo;
  pixel.bitsPerPixel = row.bitsPerPixel;
  pixel.bitsUsed = row.bitsUsed;
  pixel.pixelLayout = row.layout;
  pixel.colorStandard = row.colorStandard;
  pixel.bayerPattern = OSL_BAYER_NONE;
  pixel.alignment = 1u;
  pixel.byteOrder = 0u;
  return OSL_ERR_SUCCESS;
}

OslErrorCode SetImageInfoFromInputParameters(std::uint32_t inputCode, std::uint32_t width,
                                             std::uint32_t height, std::uint32_t layout,
                                             std::uint32_t bitsPerChannel,
                                             OslImage* image) noexcept {
  std::uint32_t code = 0;
  // The code is resolved before the image is looked at, so an unsupported combination leaves the
  // record as it was. Example: Mono12 with OSL_LAYOUT_RGB and 16 bits per channel gives Rgb12,
  // whose record has 48 bits per pixel and 36 used.
  if (const OslErrorCode status = GetCompatiblePixelFormat(&code, inputCode, layout,
                                                           bitsPerChannel))
    return status;
  return SetImageInfoFromPixelFormat(code, width, height, image);
}

OslErrorCode SetImageInfoFromInputImage(const OslImage* source, std::uint32_t layout,
                                        std::uint32_t bitsPerChannel,
                                        OslImage* destination) noexcept {
  if (source == nullptr) return OSL_ERR_BAD_PARAMETER;
  // Copy what is read: the destination may be the source record itself.
  const std::uint32_t width = source->imageInfo.width;
  const std::uint32_t height = source->imageInfo.height;
  std::uint32_t sourceCode = 0;
  // A descriptor that matches no pixel format ends here, before the destination is touched.
  if (const OslErrorCode status =
          GetPixelFormatFromPixelInfo(&source->imageInfo.pixelInfo, &sourceCode))
    return status;
  return SetImageInfoFromInputParameters(sourceCode, width, height, layout, bitsPerChannel,
                                         destination);
}

}  // namespace ostrel::model
