// Routes of the geometry and utility exports.
#include "interface/geometry_routing.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "convert/deinterlace.h"
#include "convert/flip.h"
#include "convert/resample.h"
#include "interface/legacy_coding.h"

namespace ostrel::interface::geometry {

namespace {

constexpr std::uint32_t kSignedMax = static_cast<std::uint32_t>(
    std::numeric_limits<std::int32_t>::max());

// The kernels count pixels and lines in signed 32 bits; the exports pass
// their unsigned arguments through unchanged (so 2^31 and above, and a pitch
// meant to walk backwards, arrive negative).
constexpr std::int32_t AsSigned(std::uint32_t value) noexcept {
  return value <= kSignedMax ? static_cast<std::int32_t>(value)
                             : static_cast<std::int32_t>(value - kSignedMax - 1u) -
                                   std::numeric_limits<std::int32_t>::max() - 1;
}

constexpr bool IsUsableScale(float scale) noexcept {
  return scale != 0.0f && std::isfinite(scale);
}

// Both scales non-zero and finite, and their single-precision quotient a / b
// neither zero nor infinite. Answers the position of the offending scale
// (b for a quotient out of range), or 0 when both are usable.
std::uint32_t CheckScales(float a, float b, std::uint32_t positionOfA,
                          std::uint32_t positionOfB) noexcept {
  if (!IsUsableScale(b)) return positionOfB;
  if (!IsUsableScale(a)) return positionOfA;
  if (!IsUsableScale(a / b)) return positionOfB;
  return 0;
}

}  // namespace

Verdict RouteGetResampledScanlineLength(std::uint32_t* resampledLength, std::uint32_t length,
                                        float a, float b) noexcept {
  if (resampledLength == nullptr) return BadArgument(1);
  if (const std::uint32_t position = CheckScales(a, b, 3, 4)) return BadArgument(position);
  // length x b in single precision, then divided by a in double precision.
  const float product = static_cast<float>(AsSigned(length)) * b;
  const double quotient = static_cast<double>(product) / static_cast<double>(a);
  // The truncated quotient v must be a length whose next multiple of 4 still
  // fits the signed 32-bit result: 0 <= v <= 2^31 - 4.
  constexpr double kLargest = static_cast<double>(kSignedMax - 3u);
  if (!(quotient > -1.0 && quotient < kLargest + 1.0)) return BadArgument(2);
  const std::int32_t v = static_cast<std::int32_t>(quotient);
  *resampledLength = static_cast<std::uint32_t>(v % 4 == 0 ? v : (v / 4) * 4 + 4);
  return Done();
}

Verdict RouteResampleScanlinesEx(std::uint8_t* destination, const std::uint8_t* source,
                                 std::uint32_t destinationLength, std::uint32_t destinationPitch,
                                 std::uint32_t sourceLength, std::uint32_t sourcePitch,
                                 std::uint32_t lines, float a, float b,
                                 std::uint32_t bytesPerPixel, std::uint32_t mode) noexcept {
  if (destination == nullptr) return BadArgument(1);
  if (source == nullptr) return BadArgument(2);
  if (const std::uint32_t position = CheckScales(a, b, 8, 9)) return BadArgument(position);
  if (bytesPerPixel < 1u || bytesPerPixel > 6u) return BadArgument(10);
  if (mode > 1u) return BadArgument(11);
  // A source line needs at least one pixel, and its last index must be
  // representable for the kernels.
  if (sourceLength == 0 || sourceLength > kSignedMax) return BadArgument(5);
  // The per-call tables of a destination line this long cannot be had.
  if (destinationLength > kSignedMax) return OutOfMemory();
  const convert::ResampleKernel kernel = convert::SelectResampleKernel(mode, bytesPerPixel);
  const bool done = kernel(destination, source, AsSigned(destinationLength),
                           AsSigned(destinationPitch), AsSigned(sourceLength),
                           AsSigned(sourcePitch), AsSigned(lines), a, b);
  return done ? Done() : OutOfMemory();
}

Verdict RouteResampleScanlines(std::uint8_t* destination, const std::uint8_t* source,
                               std::uint32_t destinationLength, std::uint32_t sourceLength,
                               std::uint32_t lines, float a, float b,
                               std::uint32_t bytesPerPixel, std::uint32_t mode) noexcept {
  // The documented checks answer as the Ex form does (bytesPerPixel 10,
  // mode 11). The library's own refusals of a source length and of the
  // scales name the arguments of this list (the pitches, Ex positions 4
  // and 6, are never refused).
  static constexpr std::array<std::uint32_t, 12> kPosition = {0, 1, 2, 3, 0, 4, 0,
                                                              5, 6, 7, 10, 11};
  Verdict verdict = RouteResampleScanlinesEx(destination, source, destinationLength,
                                             destinationLength, sourceLength, sourceLength,
                                             lines, a, b, bytesPerPixel, mode);
  if (verdict.outcome == Outcome::kBadArgument) verdict.position = kPosition[verdict.position];
  return verdict;
}

Verdict RouteFlipVertical(std::uint8_t* buffer, std::uint32_t rowBytes,
                          std::uint32_t height) noexcept {
  if (buffer == nullptr) return BadArgument(1);
  if (rowBytes == 0) return BadArgument(2);
  if (height < 2) return BadArgument(3);
  return convert::FlipRowsVertical(buffer, rowBytes, height) ? Done() : OutOfMemory();
}

namespace {

// Row mirror (direction 1) or whole-image reversal (direction 3) of a code
// that IsMirrorCoding accepts.
convert::FlipKernel SelectFlipKernel(std::uint32_t direction, std::uint32_t code) noexcept {
  const bool mirror = direction == 1u;
  if (code == kCodingYuv411) {
    return mirror ? &convert::MirrorRowsYuv411 : &convert::ReversePixelsYuv411;
  }
  switch (LegacyCodeBytesPerPixel(code)) {
    case 2: return mirror ? convert::MirrorRows2Bytes : convert::ReversePixels2Bytes;
    case 3: return mirror ? convert::MirrorRows3Bytes : convert::ReversePixels3Bytes;
    case 6: return mirror ? convert::MirrorRows6Bytes : convert::ReversePixels6Bytes;
    default: return mirror ? convert::MirrorRows1Byte : convert::ReversePixels1Byte;
  }
}

}  // namespace

Verdict RouteFlip(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height,
                  std::uint32_t direction, std::uint32_t code) noexcept {
  if (buffer == nullptr) return BadArgument(1);
  if (width == 0 || height < 2) return BadArgument(3);
  // YUV 4:1:1 rows are whole groups of four pixels (6 bytes), so that no
  // flip touches more than width x height x 12 / 8 bytes.
  const bool groups = code == kCodingYuv411;
  switch (direction) {
    case 1:
    case 3: {
      if (!IsMirrorCoding(code)) return BadArgument(5);
      if (groups && width % 4u != 0) return BadArgument(2);
      SelectFlipKernel(direction, code)(buffer, width, height);
      return Done();
    }
    case 2: {
      if (groups && width % 4u != 0) return BadArgument(2);
      const std::size_t rowBytes =
          groups ? static_cast<std::size_t>(width / 4u) * 6u
                 : static_cast<std::size_t>(LegacyCodeBytesPerPixel(code)) * width;
      return convert::FlipRowsVertical(buffer, rowBytes, height) ? Done() : OutOfMemory();
    }
    default:
      return BadArgument(4);
  }
}

template <class Family>
Verdict RouteGetBitsPerPixel(std::uint32_t code, std::uint32_t* bitsPerPixel) noexcept {
  if (bitsPerPixel == nullptr) return BadArgument(2);
  const std::uint32_t bits = LegacyCodeBitsPerPixel(code, Family::kIsMain);
  if (bits == 0) return BadArgument(1);
  *bitsPerPixel = bits;
  return Done();
}

template <class Family>
Verdict RouteGetQTS(std::uint8_t* destination, const std::uint8_t* image, std::uint32_t width,
                    std::uint32_t height, std::uint32_t code, std::int32_t line,
                    std::uint32_t kind) noexcept {
  // Offsets in bits reach 48 x 2^64; they are formed exactly, never wrapped.
  __extension__ using Wide = __int128;
  if (destination == nullptr) return BadArgument(1);
  if (image == nullptr) return BadArgument(2);
  if (width == 0) return BadArgument(3);
  if (height == 0) return BadArgument(4);
  const std::uint32_t bits = LegacyCodeBitsPerPixel(code, Family::kIsMain);
  if (bits == 0) return BadArgument(5);
  const Wide pixels = static_cast<Wide>(width) * height;
  // A negative line counts pixels back from the end of the image.
  const Wide pixelOffset = line >= 0 ? static_cast<Wide>(width) * line : pixels + line;
  const Wide bitOffset = pixelOffset * bits;
  if (bitOffset % 8 != 0) return BadArgument(2);
  std::size_t blockBytes = 0;
  switch (kind) {
    case 1: blockBytes = 12; break;
    case 2: blockBytes = 52; break;
    default: return BadArgument(7);
  }
  // The block must start inside the image and end before its last byte,
  // and lie within what a pointer can address.
  const Wide byteOffset = bitOffset / 8;
  const Wide blockEnd = byteOffset + static_cast<Wide>(blockBytes);
  const Wide imageBytes = pixels * bits / 8;
  if (byteOffset < 0 || blockEnd >= imageBytes ||
      blockEnd > static_cast<Wide>(std::numeric_limits<std::size_t>::max())) {
    return Refused();
  }
  std::memcpy(destination, image + static_cast<std::size_t>(byteOffset), blockBytes);
  return Done();
}

template <class Family>
Verdict RouteInterlacedToProgressive(std::uint8_t* destination, const std::uint8_t* source,
                                     std::uint32_t width, std::uint32_t height) noexcept {
  if (destination == nullptr) return BadArgument(1);
  if (source == nullptr) return BadArgument(2);
  if constexpr (Family::kIsMain) {
    if (height % 2u != 0) return BadArgument(4);
  }
  if (destination == source) {
    return convert::DeinterlaceFieldsInPlace(destination, width, height) ? Done()
                                                                          : OutOfMemory();
  }
  convert::DeinterlaceFields(destination, source, width, height);
  return Done();
}

#define OSTREL_GEOMETRY_INSTANTIATE(Family)                                                 \
  template Verdict RouteGetBitsPerPixel<Family>(std::uint32_t, std::uint32_t*) noexcept;    \
  template Verdict RouteGetQTS<Family>(std::uint8_t*, const std::uint8_t*, std::uint32_t,   \
                                       std::uint32_t, std::uint32_t, std::int32_t,          \
                                       std::uint32_t) noexcept;                             \
  template Verdict RouteInterlacedToProgressive<Family>(std::uint8_t*, const std::uint8_t*, \
                                                        std::uint32_t, std::uint32_t) noexcept;
OSTREL_GEOMETRY_INSTANTIATE(MainFamily)
OSTREL_GEOMETRY_INSTANTIATE(LegacyFamily)
#undef OSTREL_GEOMETRY_INSTANTIATE

}  // namespace ostrel::interface::geometry
