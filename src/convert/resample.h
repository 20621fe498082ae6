// Horizontal resampling of every line of an image region, by nearest-
// neighbour selection or linear interpolation, for opaque pixels of 1 to 6
// bytes. Runs on the calling thread.
//
// Destination pixel i samples the source at t = i x r, where the ratio
// r = a / b is formed in single precision and then widened to double; the
// per-pixel floating point is done once per call, into tables, and the line
// loops use only table look-ups, integer multiplies and shifts.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel::convert {

// Nearest source pixel of position t on a line whose last pixel is `last`
// (>= 0): trunc(t + 0.5), with every value at or beyond `last`, and every
// negative one (only a negative ratio gives those), landing on `last`; a
// position that is not finite gives 0.
std::uint32_t NearestSourceIndex(double t, std::int32_t last) noexcept;

// Fills index[i] and fraction[i] for i in [0, indexEnd - index): the nearest
// source pixel and the signed distance from it in 1/1024 of a pixel,
// truncated toward zero, 0 at both ends of the source line.
void BuildResampleLinearTables(std::int32_t* index, const std::int32_t* indexEnd,
                               std::int32_t* fraction, double ratio,
                               std::int32_t sourceLength) noexcept;

// Resampler arguments: destination, source, destination length, destination
// pitch, source length, source pitch, line count (pixels and lines, signed;
// negative pitches walk backwards), a, b. True when done, false when the
// tables cannot be allocated (then nothing is written). A line count or
// destination length <= 0, or a source length <= 0, writes nothing.
using ResampleKernel = bool (*)(std::uint8_t*, const std::uint8_t*, std::int32_t, std::int32_t,
                                std::int32_t, std::int32_t, std::int32_t, float, float);

template <std::size_t BytesPerPixel>
bool ResampleNearest(std::uint8_t* destination, const std::uint8_t* source,
                     std::int32_t destinationLength, std::int32_t destinationPitch,
                     std::int32_t sourceLength, std::int32_t sourcePitch, std::int32_t lines,
                     float a, float b) noexcept;

template <std::size_t BytesPerPixel>
bool ResampleLinear(std::uint8_t* destination, const std::uint8_t* source,
                    std::int32_t destinationLength, std::int32_t destinationPitch,
                    std::int32_t sourceLength, std::int32_t sourcePitch, std::int32_t lines,
                    float a, float b) noexcept;

inline constexpr ResampleKernel ResampleNearest1Byte = &ResampleNearest<1>;
inline constexpr ResampleKernel ResampleNearest2Bytes = &ResampleNearest<2>;
inline constexpr ResampleKernel ResampleNearest3Bytes = &ResampleNearest<3>;
inline constexpr ResampleKernel ResampleNearest4Bytes = &ResampleNearest<4>;
inline constexpr ResampleKernel ResampleNearest5Bytes = &ResampleNearest<5>;
inline constexpr ResampleKernel ResampleNearest6Bytes = &ResampleNearest<6>;
inline constexpr ResampleKernel ResampleLinear1Byte = &ResampleLinear<1>;
inline constexpr ResampleKernel ResampleLinear2Bytes = &ResampleLinear<2>;
inline constexpr ResampleKernel ResampleLinear3Bytes = &ResampleLinear<3>;
inline constexpr ResampleKernel ResampleLinear4Bytes = &ResampleLinear<4>;
inline constexpr ResampleKernel ResampleLinear5Bytes = &ResampleLinear<5>;
inline constexpr ResampleKernel ResampleLinear6Bytes = &ResampleLinear<6>;

// Kernel of a mode (0 nearest, 1 linear) and pixel size (1..6); null outside.
ResampleKernel SelectResampleKernel(std::uint32_t mode, std::uint32_t bytesPerPixel) noexcept;

}  // namespace ostrel::convert
