// In-place flips: mirror every row, reverse the order of all pixels of the
// image (a turn by 180 degrees), or exchange the rows top to bottom. Pixels
// are opaque units moved whole; run on the calling thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ostrel::convert {

// A pixel of N opaque bytes.
template <std::size_t N>
struct OpaqueUnit {
  static constexpr std::size_t kBytes = N;
  static constexpr bool kPermutes = false;
  // Byte k of a moved unit is byte Inner(k) of the original.
  static constexpr std::size_t Inner(std::size_t k) noexcept { return k; }
  static void Move(std::uint8_t* to, const std::uint8_t* from) noexcept {
    std::memcpy(to, from, N);
  }
};

// A YUV 4:1:1 group of four pixels, U Y0 Y1 V Y2 Y3. Reversing pixel order
// moves whole groups and reverses the four lumas inside each, so that
// U Y0 Y1 V Y2 Y3 becomes U Y3 Y2 V Y1 Y0; the shared chroma stays in place.
struct Yuv411Group {
  static constexpr std::size_t kBytes = 6;
  static constexpr bool kPermutes = true;
  static constexpr std::uint32_t kPixels = 4;
  static constexpr std::size_t Inner(std::size_t k) noexcept {
    return k == 0 || k == 3 ? k : 6 - k;
  }
  static void Move(std::uint8_t* to, const std::uint8_t* from) noexcept {
    const std::uint8_t u = from[0], y0 = from[1], y1 = from[2], v = from[3], y2 = from[4],
                       y3 = from[5];
    to[0] = u;
    to[1] = y3;
    to[2] = y2;
    to[3] = v;
    to[4] = y1;
    to[5] = y0;
  }
};

// Reverses the order of `count` units starting at `first`, in place; with an
// odd count the middle unit keeps its place (a permuting unit is still
// mirrored within itself). Byte shuffles are used where the processor has
// them; both forms write the same bytes.
template <class Unit, bool kUseShuffles = true>
void ReverseUnits(std::uint8_t* first, std::size_t count) noexcept;

// Mirrors each of `height` rows of `width` units (rows without padding).
template <class Unit>
void MirrorRows(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height) noexcept;

// Reverses all width x height units of the image.
template <class Unit>
void ReversePixels(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height) noexcept;

// Width and height of these kernels count pixels; the YUV 4:1:1 ones need
// a width that is a multiple of 4 and touch width x height x 12 / 8 bytes.
using FlipKernel = void (*)(std::uint8_t*, std::uint32_t, std::uint32_t);

inline constexpr FlipKernel MirrorRows1Byte = &MirrorRows<OpaqueUnit<1>>;
inline constexpr FlipKernel MirrorRows2Bytes = &MirrorRows<OpaqueUnit<2>>;
inline constexpr FlipKernel MirrorRows3Bytes = &MirrorRows<OpaqueUnit<3>>;
inline constexpr FlipKernel MirrorRows6Bytes = &MirrorRows<OpaqueUnit<6>>;
void MirrorRowsYuv411(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height) noexcept;

inline constexpr FlipKernel ReversePixels1Byte = &ReversePixels<OpaqueUnit<1>>;
inline constexpr FlipKernel ReversePixels2Bytes = &ReversePixels<OpaqueUnit<2>>;
inline constexpr FlipKernel ReversePixels3Bytes = &ReversePixels<OpaqueUnit<3>>;
inline constexpr FlipKernel ReversePixels6Bytes = &ReversePixels<OpaqueUnit<6>>;
void ReversePixelsYuv411(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height) noexcept;

// Exchanges row i with row height - 1 - i for every i below height / 2,
// through one row buffer allocated for the call; false, with nothing
// written, when that buffer cannot be allocated.
bool FlipRowsVertical(std::uint8_t* buffer, std::size_t rowBytes, std::uint32_t height) noexcept;

}  // namespace ostrel::convert
