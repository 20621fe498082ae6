// The extended-depth transforms: check the call in order, read the sample
// layout, and hand the request to the one dispatcher of its output.
#include "ostrel/transform_ex.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "ex16/outputs.h"
#include "ex16/raw16ex.h"
#include "ex16/sample16.h"
#include "ex16/y16ex.h"
#include "interface/guard.h"
#include "interface/transform_common.h"

namespace ostrel::interface {
namespace {

using ex16::ByteOrder;

// Shift that moves the top significant bit to bit 15. The difference is
// unsigned on purpose: a count above 16 wraps to a shift no dispatcher has.
constexpr std::uint32_t SampleShift(std::uint32_t alignment, std::uint32_t significantBits) {
  return alignment == 1u ? 16u - significantBits : 0u;
}

constexpr bool IsAlignmentFlag(std::uint32_t alignment) { return alignment <= 1u; }

// Y16Ex support matrix, by output code.
constexpr std::size_t kOutputCodes = 31;

constexpr std::array<ex16::Y16Dispatcher, kOutputCodes> MakeY16Matrix() {
  std::array<ex16::Y16Dispatcher, kOutputCodes> m{};
  m[MONO8] = &ex16::DispatchConvertY16To<ex16::Mono8>;
  m[BGR24] = &ex16::DispatchConvertY16To<ex16::Bgr24>;
  m[BGRA32] = &ex16::DispatchConvertY16To<ex16::Bgra32>;
  m[RGB24] = &ex16::DispatchConvertY16To<ex16::Rgb24>;
  m[RGBA32] = &ex16::DispatchConvertY16To<ex16::Rgba32>;
  m[MONO8_REC709] = &ex16::DispatchConvertY16To<ex16::Mono8Rec709>;
  m[MONO16] = &ex16::DispatchConvertY16To<ex16::Mono16>;
  m[MONO16_REC709] = &ex16::DispatchConvertY16To<ex16::Mono16Rec709>;
  m[BGR48] = &ex16::DispatchConvertY16To<ex16::Bgr48>;
  return m;
}
constexpr auto kY16Matrix = MakeY16Matrix();

// Raw16Ex support matrix row: the dispatcher pair of one output and the
// significant bits it requires (0: any).
struct Raw16Row {
  ex16::Raw16Dispatcher littleEndian = nullptr;
  ex16::Raw16Dispatcher bigEndian = nullptr;
  std::uint32_t requiredBits = 0;
};

template <class Output>
constexpr Raw16Row RowOf(std::uint32_t requiredBits) {
  return {&ex16::DispatchDemosaic2x2Raw16To<Output, ByteOrder::Le>,
          &ex16::DispatchDemosaic2x2Raw16To<Output, ByteOrder::Be>, requiredBits};
}

constexpr std::array<Raw16Row, kOutputCodes> MakeRaw16Matrix() {
  std::array<Raw16Row, kOutputCodes> m{};
  m[MONO8] = RowOf<ex16::Mono8>(0);
  m[BGR24] = RowOf<ex16::Bgr24>(0);
  m[BGRA32] = RowOf<ex16::Bgra32>(0);
  m[RGB24] = RowOf<ex16::Rgb24>(0);
  m[RGBA32] = RowOf<ex16::Rgba32>(0);
  m[MONO8_REC709] = RowOf<ex16::Mono8Rec709>(0);
  m[MONO16] = RowOf<ex16::Mono16>(16);
  m[MONO16_REC709] = RowOf<ex16::Mono16Rec709>(16);
  m[BGR48] = RowOf<ex16::Bgr48>(16);
  m[RGB48] = RowOf<ex16::Rgb48>(16);
  // The Rec.601 codes get Rec.601 weights, as every other mono source does.
  m[MONO10_REC601] = RowOf<ex16::Mono10Rec601>(10);
  m[MONO10_REC709] = RowOf<ex16::Mono10Rec709>(10);
  m[MONO12_REC601] = RowOf<ex16::Mono12Rec601>(12);
  m[MONO12_REC709] = RowOf<ex16::Mono12Rec709>(12);
  m[BGR10] = RowOf<ex16::Bgr10>(10);
  m[BGR12] = RowOf<ex16::Bgr12>(12);
  m[BGR14] = RowOf<ex16::Bgr14>(14);
  m[BGRA10] = RowOf<ex16::Bgra10>(10);
  m[BGRA12] = RowOf<ex16::Bgra12>(12);
  m[BGRA14] = RowOf<ex16::Bgra14>(14);
  m[BGRA16] = RowOf<ex16::Bgra16>(16);
  m[RGB10] = RowOf<ex16::Rgb10>(10);
  m[RGB12] = RowOf<ex16::Rgb12>(12);
  m[RGB14] = RowOf<ex16::Rgb14>(14);
  m[RGBA10] = RowOf<ex16::Rgba10>(10);
  m[RGBA12] = RowOf<ex16::Rgba12>(12);
  m[RGBA14] = RowOf<ex16::Rgba14>(14);
  m[RGBA16] = RowOf<ex16::Rgba16>(16);
  return m;
}
constexpr auto kRaw16Matrix = MakeRaw16Matrix();

}  // namespace
}  // namespace ostrel::interface

using ostrel::interface::GuardMain;

OSL_API OslErrorCode OslY16ImageTransformEx(void* destination, const void* source,
                                            uint32_t pixelCount, uint32_t outputFormat,
                                            const SampleInfo16* info) {
  return GuardMain([&]() -> OslErrorCode {
    namespace itf = ostrel::interface;
    if (destination == nullptr || source == nullptr || pixelCount == 0) {
      return OSL_ERR_BAD_PARAMETER;
    }
    // Without a record the words are big-endian at full 16-bit scale.
    std::uint32_t byteOrder = 1;
    std::uint32_t shift = 0;
    if (info != nullptr) {
      if (!itf::IsAlignmentFlag(info->alignment)) return OSL_ERR_NOT_IMPLEMENTED;
      shift = itf::SampleShift(info->alignment, info->significantBits);
      byteOrder = info->byteOrder;  // the dispatcher refuses anything but 0 and 1
    }
    if (outputFormat >= itf::kY16Matrix.size() || itf::kY16Matrix[outputFormat] == nullptr) {
      return OSL_ERR_NOT_IMPLEMENTED;
    }
    const bool converted = itf::kY16Matrix[outputFormat](
        static_cast<std::uint8_t*>(destination), static_cast<const std::uint8_t*>(source),
        pixelCount, byteOrder, shift);
    return converted ? OSL_ERR_SUCCESS : OSL_ERR_INTERNAL_FAULT;
  });
}

OSL_API OslErrorCode OslRaw16ImageTransformEx(void* destination, const void* source,
                                              uint32_t width, uint32_t height,
                                              uint32_t outputFormat, const SampleInfo16* info) {
  return GuardMain([&]() -> OslErrorCode {
    namespace itf = ostrel::interface;
    if (destination == nullptr || source == nullptr || info == nullptr ||
        !itf::IsEvenNonZeroSize(width, height)) {
      return OSL_ERR_BAD_PARAMETER;
    }
    // The widest output has eight bytes per pixel.
    if (!itf::ImageBytesRepresentable(width, height, 8)) return OSL_ERR_BAD_PARAMETER;
    // Every pattern code is passed on; the kernels read only its two low bits.
    const std::uint32_t pattern = itf::KernelPatternCode(info->bayerPattern);
    if (!itf::IsAlignmentFlag(info->alignment)) return OSL_ERR_NOT_IMPLEMENTED;
    const std::uint32_t shift = itf::SampleShift(info->alignment, info->significantBits);
    if (outputFormat >= itf::kRaw16Matrix.size()) return OSL_ERR_NOT_IMPLEMENTED;
    const itf::Raw16Row& row = itf::kRaw16Matrix[outputFormat];
    if (row.littleEndian == nullptr) return OSL_ERR_NOT_IMPLEMENTED;
    if (row.requiredBits != 0 && info->significantBits != row.requiredBits) {
      return OSL_ERR_NOT_IMPLEMENTED;
    }
    ostrel::ex16::Raw16Dispatcher dispatcher = nullptr;
    if (info->byteOrder == 0) {
      dispatcher = row.littleEndian;
    } else if (info->byteOrder == 1) {
      dispatcher = row.bigEndian;
    } else {
      return OSL_ERR_INTERNAL_FAULT;
    }
    const bool converted =
        dispatcher(static_cast<std::uint8_t*>(destination),
                   static_cast<const std::uint8_t*>(source), width, height, pattern, shift);
    return converted ? OSL_ERR_SUCCESS : OSL_ERR_INTERNAL_FAULT;
  });
}
