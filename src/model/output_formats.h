// The destination formats a conversion can write, one row per OutputFormat
// code. Kernels check their output traits against this table at compile
// time, so the table is the one place that says what each code holds.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ostrel/types.h"

namespace ostrel::model {

struct OutputFormatInfo {
  std::uint8_t bytesPerPixel;    // storage of one pixel (YUV422: 4 bytes per 2 pixels)
  std::uint8_t channels;         // samples per pixel in memory (YUV422: chroma + luma)
  std::uint8_t significantBits;  // per channel; above 8 the sample is one LE word
};

inline constexpr std::size_t kOutputFormatCount = 31;

inline constexpr OutputFormatInfo kOutputFormats[kOutputFormatCount] = {
    {1, 1, 8},   // MONO8
    {3, 3, 8},   // BGR24
    {4, 4, 8},   // BGRA32
    {3, 3, 8},   // RGB24
    {4, 4, 8},   // RGBA32
    {1, 1, 8},   // MONO8_REC709
    {2, 2, 8},   // YUV422: U, Y0, V, Y1 per pixel pair
    {2, 1, 16},  // MONO16
    {2, 1, 16},  // MONO16_REC709
    {6, 3, 16},  // BGR48
    {6, 3, 16},  // RGB48
    {2, 1, 10},  // MONO10_REC601
    {2, 1, 10},  // MONO10_REC709
    {2, 1, 12},  // MONO12_REC601
    {2, 1, 12},  // MONO12_REC709
    {2, 1, 14},  // MONO14_REC601
    {2, 1, 14},  // MONO14_REC709
    {6, 3, 10},  // BGR10
    {6, 3, 12},  // BGR12
    {6, 3, 14},  // BGR14
    {8, 4, 10},  // BGRA10
    {8, 4, 12},  // BGRA12
    {8, 4, 14},  // BGRA14
    {8, 4, 16},  // BGRA16
    {6, 3, 10},  // RGB10
    {6, 3, 12},  // RGB12
    {6, 3, 14},  // RGB14
    {8, 4, 10},  // RGBA10
    {8, 4, 12},  // RGBA12
    {8, 4, 14},  // RGBA14
    {8, 4, 16},  // RGBA16
};

constexpr bool IsOutputFormatCode(std::uint32_t code) noexcept {
  return code < kOutputFormatCount;
}

// Row of a code; callers pass a code below kOutputFormatCount.
constexpr const OutputFormatInfo& OutputFormatTraits(std::uint32_t code) noexcept {
  return kOutputFormats[code];
}

constexpr std::uint32_t BytesPerSample(std::uint32_t code) noexcept {
  return kOutputFormats[code].significantBits > 8 ? 2u : 1u;
}

// Every row stores its channels as whole bytes or whole 16-bit words.
constexpr bool RowsAreConsistent() noexcept {
  for (std::uint32_t code = 0; code < kOutputFormatCount; ++code) {
    const OutputFormatInfo& row = kOutputFormats[code];
    if (row.bytesPerPixel != row.channels * BytesPerSample(code)) return false;
  }
  return true;
}
static_assert(RowsAreConsistent(), "bytes per pixel = channels x sample size");
static_assert(kOutputFormatCount == RGBA16 + 1, "one row per OutputFormat code");
static_assert(OutputFormatTraits(MONO14_REC709).significantBits == 14, "rows follow codes");
static_assert(OutputFormatTraits(BGRA16).bytesPerPixel == 8, "rows follow codes");
static_assert(OutputFormatTraits(RGB48).channels == 3, "rows follow codes");

}  // namespace ostrel::model
