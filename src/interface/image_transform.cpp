// The image transform entry: validates the two records, takes the
// colour-matrix path when asked, otherwise selects the output format and
// hands the bare buffers to the per-source-format transform of the source.
#include "ostrel/image_transform.h"

#include <cstdint>

#include "interface/color_matrix_path.h"
#include "interface/guard.h"
#include "interface/transform_common.h"
#include "interface/transform_mono_internal.h"
#include "model/output_format_select.h"
#include "ostrel/transform_bayer.h"
#include "ostrel/transform_chroma.h"
#include "ostrel/transform_ex.h"
#include "ostrel/transform_mono.h"
#include "ostrel/transform_raw8.h"
#include "ostrel/transform_rgb_yuv.h"

namespace ostrel::interface {
namespace {

using PixelCountTransform = OslErrorCode (*)(void*, const void*, std::uint32_t, std::uint32_t);
using BayerTransform = OslErrorCode (*)(void*, const void*, std::uint32_t, std::uint32_t,
                                        std::uint32_t, std::uint32_t);

// 8-bit Bayer by debayer mode.
constexpr BayerTransform kRaw8ByMode[] = {
    &OslRaw8ImageTransform, &OslRaw8ImageTransform_3x3, &OslRaw8ImageTransform_IntLCAA,
    &OslRaw8ImageTransform_IntLCAAV, &OslRaw8ImageTransform_IntYUV422};
constexpr std::uint32_t kDebayerModes = sizeof(kRaw8ByMode) / sizeof(kRaw8ByMode[0]);

// The first entry of the given type, or null.
const OslTransformParameter* FindParameter(const OslTransformParameter* parameters,
                                           std::uint32_t count, std::uint32_t type) noexcept {
  if (parameters == nullptr) return nullptr;
  for (std::uint32_t i = 0; i < count; ++i) {
    if (parameters[i].type == type) return &parameters[i];
  }
  return nullptr;
}

// Debayer mode of the first type-1 entry; 0 when there is none.
std::uint32_t DebayerMode(const OslTransformParameter* parameters, std::uint32_t count) noexcept {
  const OslTransformParameter* entry =
      FindParameter(parameters, count, OSL_PARAMETER_DEBAYER_MODE);
  return entry == nullptr ? 0u : entry->payload.debayerMode;
}

struct Call {
  void* destination;
  const void* source;
  std::uint32_t width;
  std::uint32_t height;
  std::uint32_t pixelCount;
  std::uint32_t code;
  const OslPixelInfo& in;
  const OslPixelInfo& out;
};

OslErrorCode DispatchMono(const Call& c) {
  if (c.in.bitsPerPixel == 8) return OslY8ImageTransform(c.destination, c.source, c.pixelCount, c.code);
  if (c.in.bitsPerPixel != 16) return OSL_ERR_BAD_PARAMETER;
  if (c.out.byteOrder != 0 || c.out.alignment != 1) return OSL_ERR_NOT_IMPLEMENTED;
  const bool littleLow = c.in.byteOrder == 0 && c.in.alignment == 1;
  switch (c.in.bitsUsed) {
    case 10:
    case 12:
    case 14: {
      if (!littleLow) return OSL_ERR_NOT_IMPLEMENTED;
      const PixelCountTransform t = c.in.bitsUsed == 10   ? &OslY10ImageTransformLE
                                    : c.in.bitsUsed == 12 ? &OslY12ImageTransformLE
                                                          : &Y14ImageTransformLE;
      return t(c.destination, c.source, c.pixelCount, c.code);
    }
    case 16:
      if (c.in.byteOrder != 0) return OSL_ERR_NOT_IMPLEMENTED;
      return Y16ImageTransformLE(c.destination, c.source, c.pixelCount, c.code);
    default: {
      const SampleInfo16 info{0, c.in.alignment, c.in.bitsUsed, c.in.byteOrder, 0};
      return OslY16ImageTransformEx(c.destination, c.source, c.pixelCount, c.code, &info);
    }
  }
}

OslErrorCode DispatchBayer(const Call& c, const OslTransformParameter* parameters,
                           std::uint32_t count) {
  const std::uint32_t pattern = c.in.bayerPattern;
  if (c.in.bitsPerPixel == 8) {
    const std::uint32_t mode = DebayerMode(parameters, count);
    if (mode >= kDebayerModes) return OSL_ERR_BAD_PARAMETER;
    return kRaw8ByMode[mode](c.destination, c.source, c.width, c.height, c.code, pattern);
  }
  if (c.in.bitsPerPixel != 16) return OSL_ERR_BAD_PARAMETER;
  if (c.in.bitsUsed == 16 && c.in.byteOrder == 0 && c.code != BGR48) {
    return OslRaw16ImageTransform(c.destination, c.source, c.width, c.height, c.code, pattern);
  }
  const SampleInfo16 info{0, c.in.alignment, c.in.bitsUsed, c.in.byteOrder, pattern};
  return OslRaw16ImageTransformEx(c.destination, c.source, c.width, c.height, c.code, &info);
}

OslErrorCode DispatchBayerP(const Call& c, const OslTransformParameter* parameters,
                            std::uint32_t count) {
  if (c.in.bitsPerPixel != 10 && c.in.bitsPerPixel != 12) return OSL_ERR_BAD_PARAMETER;
  // Only the 2x2 interpolation exists for these sources.
  const std::uint32_t mode = DebayerMode(parameters, count);
  if (mode >= 1 && mode < kDebayerModes) return OSL_ERR_NOT_IMPLEMENTED;
  if (mode >= kDebayerModes) return OSL_ERR_BAD_PARAMETER;
  const auto transform = c.in.bitsPerPixel == 10 ? &OslRaw10pImageTransform : &OslRaw12pImageTransform;
  return transform(c.destination, c.source, c.width, c.height, c.code, c.in.bayerPattern,
                   c.in.bitsUsed);
}

OslErrorCode Dispatch(const Call& c, const OslTransformParameter* parameters,
                      std::uint32_t count) {
  switch (c.in.pixelLayout) {
    case OSL_LAYOUT_MONO:
      return DispatchMono(c);
    case OSL_LAYOUT_MONO_PACKED:
      if (c.in.byteOrder != 0) return OSL_ERR_NOT_IMPLEMENTED;
      if (c.in.bitsPerPixel != 12) return OSL_ERR_BAD_PARAMETER;
      return OslY12PackedImageTransform(c.destination, c.source, c.pixelCount, c.code);
    case OSL_LAYOUT_BAYER:
      return DispatchBayer(c, parameters, count);
    case OSL_LAYOUT_BAYER_PACKED:
      if (c.in.bitsPerPixel != 12) return OSL_ERR_BAD_PARAMETER;
      return OslRaw12ImageTransform(c.destination, c.source, c.width, c.height, c.code,
                                    c.in.bayerPattern, c.in.bitsUsed);
    case OSL_LAYOUT_RGB:
    case OSL_LAYOUT_BGR:
      if (c.in.bitsPerPixel != 24) return OSL_ERR_BAD_PARAMETER;
      return (c.in.pixelLayout == OSL_LAYOUT_RGB ? &OslRGB8ImageTransform : &OslBGR8ImageTransform)(
          c.destination, c.source, c.pixelCount, c.code);
    case OSL_LAYOUT_RGBA:
    case OSL_LAYOUT_BGRA:
      if (c.in.bitsPerPixel != 32) return OSL_ERR_BAD_PARAMETER;
      return (c.in.pixelLayout == OSL_LAYOUT_RGBA ? &OslRGBA8ImageTransform : &OslBGRA8ImageTransform)(
          c.destination, c.source, c.pixelCount, c.code);
    // The YUV rows test the record's depth like every other row: the
    // transforms read 12, 16 or 24 bits per pixel whatever the record says.
    case OSL_LAYOUT_YUV411:
      if (c.in.bitsPerPixel != 12 || c.width % 4u != 0) return OSL_ERR_BAD_PARAMETER;
      return OslYUV411ImageTransform(c.destination, c.source, c.pixelCount, c.code);
    case OSL_LAYOUT_YUV422:
      if (c.in.bitsPerPixel != 16 || c.width % 2u != 0) return OSL_ERR_BAD_PARAMETER;
      return OslYUV422ImageTransform(c.destination, c.source, c.pixelCount, c.code);
    case OSL_LAYOUT_YUV444:
      if (c.in.bitsPerPixel != 24) return OSL_ERR_BAD_PARAMETER;
      return OslYUV444ImageTransform(c.destination, c.source, c.pixelCount, c.code);
    case OSL_LAYOUT_MONO_P:
      if (c.in.byteOrder != 0) return OSL_ERR_NOT_IMPLEMENTED;
      if (c.in.bitsPerPixel == 10) return OslY10pImageTransform(c.destination, c.source, c.pixelCount, c.code);
      if (c.in.bitsPerPixel == 12) return OslY12pImageTransform(c.destination, c.source, c.pixelCount, c.code);
      return OSL_ERR_BAD_PARAMETER;
    case OSL_LAYOUT_BAYER_P:
      return DispatchBayerP(c, parameters, count);
    default:  // layout 12 is not assigned
      return OSL_ERR_BAD_PARAMETER;
  }
}

OslErrorCode ImageTransform(const OslImage* source, const OslImage* destination,
                            const OslTransformParameter* parameters, std::uint32_t count) {
  if (destination == nullptr || source == nullptr) return OSL_ERR_BAD_PARAMETER;
  if (destination->data == nullptr || source->data == nullptr) return OSL_ERR_BAD_PARAMETER;
  const OslImageInfo& in = source->imageInfo;
  if (destination->imageInfo.height != in.height || destination->imageInfo.width != in.width) {
    return OSL_ERR_BAD_PARAMETER;
  }
  if (source->size != OSL_IMAGE_RECORD_SIZE || destination->size != OSL_IMAGE_RECORD_SIZE) {
    return OSL_ERR_STRUCT_SIZE;
  }
  if (const OslTransformParameter* matrix =
          FindParameter(parameters, count, OSL_PARAMETER_COLOR_MATRIX)) {
    return TransformWithColorMatrix(*source, *destination, matrix->payload.matrix);
  }
  std::uint32_t code = 0;
  if (const OslErrorCode status = model::SelectOutputFormat(&code, *destination)) return status;
  if (code == YUV422 && in.width % 2u != 0) return OSL_ERR_BAD_PARAMETER;
  // The pixel-count transforms take a 32-bit count: an image with more
  // pixels is refused rather than converted in part (the colour-matrix
  // path makes the same test).
  if (!PixelCountFits32(in.width, in.height)) return OSL_ERR_BAD_PARAMETER;
  const Call call{destination->data, source->data,        in.width, in.height,
                  in.width * in.height, code, in.pixelInfo,
                  destination->imageInfo.pixelInfo};
  return Dispatch(call, parameters, count);
}

}  // namespace
}  // namespace ostrel::interface

extern "C" OSL_API OslErrorCode OslImageTransform(const OslImage* source,
                                                  const OslImage* destination,
                                                  const OslTransformParameter* parameters,
                                                  uint32_t parameterCount) {
  return ostrel::interface::GuardMain(
      [&] { return ostrel::interface::ImageTransform(source, destination, parameters, parameterCount); });
}
