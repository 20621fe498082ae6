// The image transform entry: validates the two records, takes the
// colour-matrix path when asked, otherwise selects the output format and
// hands the bare buffers to the route of the source's per-source-format
// transform (the same routes the exported transforms take, inside this
// call's one guard and with the main family's statuses).
#include "ostrel/image_transform.h"

#include <cstdint>

#include "interface/bayer_routes.h"
#include "interface/color_matrix_path.h"
#include "interface/ex_routes.h"
#include "interface/guard.h"
#include "interface/mono_routes.h"
#include "interface/pixel_count_routes.h"
#include "interface/transform_common.h"
#include "model/output_format_select.h"

namespace ostrel::interface {
namespace {

using Main = MainFamily;

// Turns one source record into one kernel run by successive choices: layout first, then bits per
// pixel, then bits used, byte order or debayer mode. ImageTransform settles the checks common to
// all layouts and packs the request into a Call; Dispatch and its helpers pick the transform, and
// the Run functions unpack the Call into the argument list of a route. Refusals travel back as a
// Verdict, which becomes a status in one place at the end. The helpers rely on the earlier checks
// and do not repeat them.
constexpr std::uint32_t kDebayerModes = OSL_DEBAYER_YUV422 + 1;

// The first entry of the given type, or null.
const OslTransformParameter* FindParameter(const OslTransformParameter* parameters,
                                           std::uint32_t count, std::uint32_t type) noexcept {
  // A null list counts as empty whatever count says, so a caller without parameters need not pass
  // zero.
  if (parameters == nullptr) return nullptr;
  // The first match wins: with two entries of one type, the later one is ignored.
  for (std::uint32_t i = 0; i < count; ++i) {
    if (parameters[i].type == type) return &parameters[i];
  }
  return nullptr;
}

// Debayer mode of the first type-1 entry; 0 when there is none.
std::uint32_t DebayerMode(const OslTransformParameter* parameters, std::uint32_t count) noexcept {
  const OslTransformParameter* entry =
      FindParameter(parameters, count, OSL_PARAMETER_DEBAYER_MODE);
  // An absent entry and an explicit mode 0 look the same to the callers.
  return entry == nullptr ? 0u : entry->payload.debayerMode;
}

// Lives for one call: in and out are references into the caller's records, so a Call must not
// outlive them. pixelCount is width x height, formed after the product is known to fit 32 bits. Of
// the dispatchers, DispatchMono alone reads out.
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

template <class Kernel>
Verdict RunBayer(const BayerTransform<Kernel>& transform, const Call& c,
                 std::uint32_t bitsUsed = 0) noexcept {
  // bitsUsed stays 0 for the 8-bit sources; the deeper ones pass their significant bits.
  return RouteBayerTransform<Main>(transform, c.destination, c.source, c.width, c.height, c.code,
                                   c.in.bayerPattern, bitsUsed);
}

template <class Kernel>
Verdict RunMono(const MonoTransform<Kernel>& transform, const Call& c) noexcept {
  return RouteMonoTransform<Main>(transform, c.destination, c.source, c.pixelCount, c.code);
}

Verdict RunPixelCount(PixelCountSource source, const Call& c) noexcept {
  // Width and height are dropped here, so a rule about whole pixel groups in a row must be tested
  // before this call.
  return RoutePixelCount<Main>(source, c.destination, c.source, c.pixelCount, c.code);
}

Verdict DispatchMono(const Call& c) noexcept {
  // Leaves before the output layout test below, which therefore applies to 16-bit sources alone.
  if (c.in.bitsPerPixel == 8) return RunPixelCount(PixelCountSource::kY8, c);
  // Position 0 because the refused value is a field inside a record, not an argument of its own.
  if (c.in.bitsPerPixel != 16) return BadArgument(0);
  if (c.out.byteOrder != 0 || c.out.alignment != 1) return NotServed();
  // The 10, 12 and 14 bit transforms need this layout. In any other, those depths are not served
  // and do not fall through to the general route in the default case.
  const bool littleLow = c.in.byteOrder == 0 && c.in.alignment == 1;
  switch (c.in.bitsUsed) {
    case 10:
      return littleLow ? RunMono(kY10LeTransform, c) : NotServed();
    case 12:
      return littleLow ? RunMono(kY12LeTransform, c) : NotServed();
    case 14:
      return littleLow ? RunMono(kY14LeTransform, c) : NotServed();
    case 16:
      // With all 16 bits in use there is no padding to align, so only the byte order is tested.
      return c.in.byteOrder == 0 ? RunMono(kY16LeTransform, c) : NotServed();
    default: {
      // Remaining depths, 11 for instance, carry their layout along for the route to judge. The
      // last field holds the Bayer pattern in DispatchBayer and is 0 for mono.
      const SampleInfo16 info{0, c.in.alignment, c.in.bitsUsed, c.in.byteOrder, 0};
      return RouteY16Ex<Main>(c.destination, c.source, c.pixelCount, c.code, &info);
    }
  }
}

Verdict DispatchBayer(const Call& c, const OslTransformParameter* parameters,
                      std::uint32_t count) noexcept {
  if (c.in.bitsPerPixel == 8) {
    switch (DebayerMode(parameters, count)) {
      case OSL_DEBAYER_2X2: return RunBayer(kRaw8Transform, c);
      case OSL_DEBAYER_3X3: return RunBayer(kRaw8_3x3Transform, c);
      case OSL_DEBAYER_LCAA: return RunBayer(kChromaTransform<bayer::ChromaWindow::kLcaa>, c);
      case OSL_DEBAYER_LCAAV: return RunBayer(kChromaTransform<bayer::ChromaWindow::kLcaav>, c);
      case OSL_DEBAYER_YUV422: return RunBayer(kChromaTransform<bayer::ChromaWindow::kPairs>, c);
      default: return BadArgument(0);
    }
  }
  if (c.in.bitsPerPixel != 16) return BadArgument(0);
  // Full-depth samples of byte order 0 take the direct transform, except for BGR48 output, which
  // goes through the general route like the other layouts.
  if (c.in.bitsUsed == 16 && c.in.byteOrder == 0 && c.code != BGR48) {
    return RunBayer(kRaw16Transform, c, 16);
  }
  const SampleInfo16 info{0, c.in.alignment, c.in.bitsUsed, c.in.byteOrder, c.in.bayerPattern};
  return RouteRaw16Ex<Main>(c.destination, c.source, c.width, c.height, c.code, &info);
}

Verdict DispatchBayerP(const Call& c, const OslTransformParameter* parameters,
                       std::uint32_t count) noexcept {
  if (c.in.bitsPerPixel != 10 && c.in.bitsPerPixel != 12) return BadArgument(0);
  // Only the 2x2 interpolation exists for these sources.
  const std::uint32_t mode = DebayerMode(parameters, count);
  // Modes the 8-bit branch knows are answered as not served, while values from kDebayerModes up
  // are bad arguments, so a caller can tell a missing combination from a meaningless number.
  if (mode >= 1 && mode < kDebayerModes) return NotServed();
  if (mode >= kDebayerModes) return BadArgument(0);
  return RunBayer(c.in.bitsPerPixel == 10 ? kRaw10pTransform : kRaw12pTransform, c,
                  c.in.bitsUsed);
}

// Being noexcept, this and its helpers must report failure through the Verdict; an exception
// thrown below would end the process before reaching the guard.
Verdict Dispatch(const Call& c, const OslTransformParameter* parameters,
                 std::uint32_t count) noexcept {
  switch (c.in.pixelLayout) {
    case OSL_LAYOUT_MONO:
      return DispatchMono(c);
    case OSL_LAYOUT_MONO_PACKED:
      // Byte order is tested before depth, so a record wrong in both is answered as not served.
      if (c.in.byteOrder != 0) return NotServed();
      if (c.in.bitsPerPixel != 12) return BadArgument(0);
      return RunMono(kY12PackedTransform, c);
    case OSL_LAYOUT_BAYER:
      return DispatchBayer(c, parameters, count);
    case OSL_LAYOUT_BAYER_PACKED:
      if (c.in.bitsPerPixel != 12) return BadArgument(0);
      return RunBayer(kRaw12Transform, c, c.in.bitsUsed);
    case OSL_LAYOUT_RGB:
    case OSL_LAYOUT_BGR:
      if (c.in.bitsPerPixel != 24) return BadArgument(0);
      return RunPixelCount(
          c.in.pixelLayout == OSL_LAYOUT_RGB ? PixelCountSource::kRgb8 : PixelCountSource::kBgr8,
          c);
    case OSL_LAYOUT_RGBA:
    case OSL_LAYOUT_BGRA:
      if (c.in.bitsPerPixel != 32) return BadArgument(0);
      return RunPixelCount(c.in.pixelLayout == OSL_LAYOUT_RGBA ? PixelCountSource::kRgba8
                                                               : PixelCountSource::kBgra8,
                           c);
    // The YUV rows test the record's depth like every other row: the
    // transforms read 12, 16 or 24 bits per pixel whatever the record says.
    case OSL_LAYOUT_YUV411:
      // Four pixels share 6 bytes, and the route sees only a count: 6 x 2 gives 12 pixels, a
      // multiple of 4, yet a group would straddle two rows. Hence the test on the width.
      if (c.in.bitsPerPixel != 12 || c.width % 4u != 0) return BadArgument(0);
      return RunPixelCount(PixelCountSource::kYuv411, c);
    case OSL_LAYOUT_YUV422:
      if (c.in.bitsPerPixel != 16 || c.width % 2u != 0) return BadArgument(0);
      return RunPixelCount(PixelCountSource::kYuv422, c);
    case OSL_LAYOUT_YUV444:
      if (c.in.bitsPerPixel != 24) return BadArgument(0);
      return RunPixelCount(PixelCountSource::kYuv444, c);
    case OSL_LAYOUT_MONO_P:
      if (c.in.byteOrder != 0) return NotServed();
      if (c.in.bitsPerPixel == 10) return RunMono(kY10pTransform, c);
      if (c.in.bitsPerPixel == 12) return RunMono(kY12pTransform, c);
      return BadArgument(0);
    case OSL_LAYOUT_BAYER_P:
      return DispatchBayerP(c, parameters, count);
    default:  // layout 12 is not assigned
      return BadArgument(0);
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
    // A matrix entry takes precedence: the output format selection and the debayer mode below are
    // not consulted.
    return TransformWithColorMatrix(*source, *destination, matrix->payload.matrix);
  }
  std::uint32_t code = 0;
  if (const OslErrorCode status = model::SelectOutputFormat(&code, *destination)) return status;
  // This output stores pixels in pairs, so a row of 5 would leave half a pair.
  if (code == YUV422 && in.width % 2u != 0) return OSL_ERR_BAD_PARAMETER;
  // The pixel-count transforms take a 32-bit count: an image with more
  // pixels is refused rather than converted in part (the colour-matrix
  // path makes the same test).
  if (!PixelCountFits32(in.width, in.height)) return OSL_ERR_BAD_PARAMETER;
  // The product cannot wrap after the test above; 65536 x 65536 would otherwise become 0.
  const Call call{destination->data, source->data,        in.width, in.height,
                  in.width * in.height, code, in.pixelInfo,
                  destination->imageInfo.pixelInfo};
  return Main::From(Dispatch(call, parameters, count));
}

}  // namespace
}  // namespace ostrel::interface

extern "C" OSL_API OslErrorCode OslImageTransform(const OslImage* source,
                                                  const OslImage* destination,
                                                  const OslTransformParameter* parameters,
                                                  uint32_t parameterCount) {
  // Capturing by reference is sound because the body runs before the guard returns.
  return ostrel::interface::GuardMain(
      [&] { return ostrel::interface::ImageTransform(source, destination, parameters, parameterCount); });
}
