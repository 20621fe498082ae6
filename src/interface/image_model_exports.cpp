// Exports of the image model: pixel-format queries, record setters, format
// names and parameter-list setters. Each forwards to the model under the
// main family's guard.
#include "ostrel/image_model.h"

#include "interface/guard.h"
#include "model/format_names.h"
#include "model/image_record.h"
#include "model/pixel_format_model.h"
#include "model/transform_parameters.h"

using ostrel::interface::GuardMain;
namespace model = ostrel::model;

extern "C" {

// Gives C callers access to the image model, one thin function per model operation. Each export
// wraps its arguments in a lambda that GuardMain runs at once, and the model's own status comes
// back unchanged. Only an exception alters the result: std::bad_alloc becomes OSL_ERR_RESOURCES
// and anything else OSL_ERR_INTERNAL_FAULT. No argument is checked at this layer, so null pointers
// and out-of-range values reach the model as the caller gave them. The exports share no state here
// and need no order among themselves.
OSL_API OslErrorCode OslBitsPerPixel(uint32_t* bitsPerPixel, OslPixelFormat format) {
  // Capturing by reference is enough because GuardMain calls the lambda before it returns, while
  // the parameters still exist.
  return GuardMain([&] { return model::BitsPerPixel(bitsPerPixel, format); });
}

OSL_API OslErrorCode OslBitsPerPixelUsed(uint32_t* bitsUsed, OslPixelFormat format) {
  return GuardMain([&] { return model::BitsPerPixelUsed(bitsUsed, format); });
}

OSL_API OslErrorCode OslHasBayerPattern(uint8_t* hasBayerPattern, OslPixelFormat format) {
  return GuardMain([&] { return model::HasBayerPattern(hasBayerPattern, format); });
}

OSL_API OslErrorCode OslGetBayerPattern(uint32_t* bayerPattern, OslPixelFormat format) {
  return GuardMain([&] { return model::GetBayerPattern(bayerPattern, format); });
}

OSL_API OslErrorCode OslIsColor(uint8_t* isColor, OslPixelFormat format) {
  return GuardMain([&] { return model::IsColor(isColor, format); });
}

// The input record comes first and the result pointer last, the reverse of the queries above.
OSL_API OslErrorCode OslGetPixelFormatFromPixelInfo(const OslPixelInfo* pixelInfo,
                                                    OslPixelFormat* format) {
  return GuardMain([&] { return model::GetPixelFormatFromPixelInfo(pixelInfo, format); });
}

OSL_API OslErrorCode OslGetCompatiblePixelFormat(OslPixelFormat* compatible,
                                                 OslPixelFormat inputFormat,
                                                 uint32_t destinationLayout,
                                                 uint32_t bitsPerChannel) {
  return GuardMain([&] {
    return model::GetCompatiblePixelFormat(compatible, inputFormat, destinationLayout,
                                           bitsPerChannel);
  });
}

// The record to fill is the last argument here and in the other SetImageInfo exports, after the
// values that describe it.
OSL_API OslErrorCode OslSetImageInfoFromPixelFormat(OslPixelFormat format, uint32_t width,
                                                    uint32_t height, OslImage* image) {
  return GuardMain([&] { return model::SetImageInfoFromPixelFormat(format, width, height, image); });
}

OSL_API OslErrorCode OslSetImageInfoOutput(uint32_t outputFormat, uint32_t width,
                                           uint32_t height, OslImage* image) {
  return GuardMain([&] { return model::SetImageInfoOutput(outputFormat, width, height, image); });
}

OSL_API OslErrorCode OslSetImageInfoFromInputParameters(OslPixelFormat inputFormat,
                                                        uint32_t width, uint32_t height,
                                                        uint32_t destinationLayout,
                                                        uint32_t bitsPerChannel,
                                                        OslImage* image) {
  return GuardMain([&] {
    return model::SetImageInfoFromInputParameters(inputFormat, width, height, destinationLayout,
                                                  bitsPerChannel, image);
  });
}

// The source record stands in for the separate format, width and height of
// OslSetImageInfoFromInputParameters; the two destination settings are the same.
OSL_API OslErrorCode OslSetImageInfoFromInputImage(const OslImage* source,
                                                   uint32_t destinationLayout,
                                                   uint32_t bitsPerChannel,
                                                   OslImage* destination) {
  return GuardMain([&] {
    return model::SetImageInfoFromInputImage(source, destinationLayout, bitsPerChannel,
                                             destination);
  });
}

// The name travels with an explicit length, and nothing here measures it or looks for a
// terminator.
OSL_API OslErrorCode OslSetImageInfoFromString(const char* name, uint32_t nameLength,
                                               uint32_t width, uint32_t height,
                                               OslImage* image) {
  return GuardMain(
      [&] { return model::SetImageInfoFromString(name, nameLength, width, height, image); });
}

// On the reading side, OslImageTransform uses the first debayer-mode entry of its list. Modes 0 to
// 4 select a conversion for 8-bit Bayer sources, while the OSL_LAYOUT_BAYER_P sources accept only
// 0.
OSL_API OslErrorCode OslSetDebayerMode(uint32_t debayerMode, OslTransformParameter* parameter) {
  return GuardMain([&] { return model::SetDebayerMode(debayerMode, parameter); });
}

// The matrix arrives as a bare pointer without an element count, so its size cannot be checked at
// this boundary. In OslImageTransform a matrix entry takes precedence over a debayer-mode entry,
// wherever each stands in the list.
OSL_API OslErrorCode OslSetColorCorrectionMatrix3x3(const float* matrix,
                                                    OslTransformParameter* parameter) {
  return GuardMain([&] { return model::SetColorCorrectionMatrix3x3(matrix, parameter); });
}

// Zero, negative and NaN values are passed on like any other float.
OSL_API OslErrorCode OslSetGammaCorrection(float gamma, OslTransformParameter* parameter) {
  return GuardMain([&] { return model::SetGammaCorrection(gamma, parameter); });
}

}  // extern "C"
