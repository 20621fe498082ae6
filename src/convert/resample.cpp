// Scanline resamplers: one template per method over the pixel size.
#include "convert/resample.h"

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace ostrel::convert {

namespace {

// Table of `count` entries, or null when it cannot be allocated.
template <class T>
std::unique_ptr<T[]> AllocateTable(std::int32_t count) noexcept {
  // The entries of integer tables start uninitialised, so callers fill them all before reading. A
  // negative count would turn into a huge size, which is why callers reject it first.
  return std::unique_ptr<T[]>(new (std::nothrow) T[static_cast<std::size_t>(count)]);
}

// Calls lineBody(destinationLine, sourceLine) for each line; pointers step
// by whole pitches (negative pitches walk backwards) and are formed only for
// the lines that exist.
template <std::size_t BytesPerPixel, class LineBody>
void ForEachLine(std::uint8_t* destination, const std::uint8_t* source,
                 std::int32_t destinationPitch, std::int32_t sourcePitch, std::int32_t lines,
                 const LineBody& lineBody) noexcept {
  // Pitches count pixels. Both factors are made signed and wide before multiplying, so a pitch of
  // -640 with 3-byte pixels steps by -1920 bytes.
  const std::ptrdiff_t destinationStep =
      static_cast<std::ptrdiff_t>(destinationPitch) * static_cast<std::ptrdiff_t>(BytesPerPixel);
  const std::ptrdiff_t sourceStep =
      static_cast<std::ptrdiff_t>(sourcePitch) * static_cast<std::ptrdiff_t>(BytesPerPixel);
  // The body runs before the first test, so at least one line is required; both resamplers return
  // early otherwise.
  for (std::int32_t line = 0;;) {
    lineBody(destination, source);
    if (++line >= lines) break;
    destination += destinationStep;
    source += sourceStep;
  }
}

// The ratio of the two scales: divided in single precision, then widened.
double ResampleRatio(float a, float b) noexcept { return static_cast<double>(a / b); }

}  // namespace

std::uint32_t NearestSourceIndex(double t, std::int32_t last) noexcept {
  // This must come first: NaN fails both comparisons below and would reach the integer cast, which
  // is undefined for it. A ratio of 0 / 0 arrives here as NaN.
  if (!std::isfinite(t)) return 0;
  // Halves go up: t = 1.5 selects pixel 2.
  const double rounded = t + 0.5;
  // trunc(rounded) is then negative, or at least `last`: both clamp to `last`.
  if (rounded <= -1.0 || rounded >= static_cast<double>(last)) {
    return static_cast<std::uint32_t>(last);
  }
  // Here rounded lies strictly between -1 and last, so the casts are in range. A t of -1 gives
  // -0.5, which truncates to 0.
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(rounded));
}

void BuildResampleLinearTables(std::int32_t* index, const std::int32_t* indexEnd,
                               std::int32_t* fraction, double ratio,
                               std::int32_t sourceLength) noexcept {
  const std::int32_t last = sourceLength - 1;
  const std::ptrdiff_t count = indexEnd - index;
  for (std::ptrdiff_t i = 0; i < count; ++i) {
    // Computed afresh from i, so rounding errors do not build up along the line.
    const double t = static_cast<double>(i) * ratio;
    const std::int32_t k = static_cast<std::int32_t>(NearestSourceIndex(t, last));
    // The zero fraction at both ends keeps the blend from reaching pixel -1 or last + 1. It also
    // covers clamped and non-finite positions, whose distance from k could be too large to cast.
    index[i] = k;
    // Between the two ends |t - k| <= 0.5, so the product is within +-512.
    fraction[i] = (k == 0 || k == last) ? 0
                                        : static_cast<std::int32_t>((t - k) * 1024.0);
  }
}

template <std::size_t BytesPerPixel>
bool ResampleNearest(std::uint8_t* destination, const std::uint8_t* source,
                     std::int32_t destinationLength, std::int32_t destinationPitch,
                     std::int32_t sourceLength, std::int32_t sourcePitch, std::int32_t lines,
                     float a, float b) noexcept {
  // Tested before the negative length, so an empty job succeeds whatever the other sizes are. Past
  // this line last is at least 0.
  if (lines <= 0 || destinationLength == 0 || sourceLength <= 0) return true;
  if (destinationLength < 0) return false;
  auto index = AllocateTable<std::uint32_t>(destinationLength);
  if (!index) return false;
  const double ratio = ResampleRatio(a, b);
  const std::int32_t last = sourceLength - 1;
  for (std::int32_t i = 0; i < destinationLength; ++i) {
    // With ratio 0.5 and 4 source pixels, 8 destination pixels take 0, 1, 1, 2, 2, 3, 3, 3.
    index[i] = NearestSourceIndex(static_cast<double>(i) * ratio, last);
  }
  const std::uint32_t* const table = index.get();
  ForEachLine<BytesPerPixel>(
      destination, source, destinationPitch, sourcePitch, lines,
      [&](std::uint8_t* out, const std::uint8_t* in) {
        for (std::int32_t i = 0; i < destinationLength; ++i) {
          // Whole pixels are copied, so channel layout does not matter. The source and destination
          // must not overlap.
          std::memcpy(out + static_cast<std::size_t>(i) * BytesPerPixel,
                      in + static_cast<std::size_t>(table[i]) * BytesPerPixel, BytesPerPixel);
        }
      });
  return true;
}

// One destination pixel of the linear resampler: the byte offsets of the
// nearest source pixel and of the neighbour it blends toward, and their
// weights in 1/1024 (the neighbour is the pixel itself when f = 0, so the
// blend is (1024 x p[k]) >> 10 = p[k] and the line loop needs no branch).
struct ResampleLinearTap {
  // Offsets count from the start of a line, so one table serves every line.
  std::size_t nearOffset;
  std::size_t farOffset;
  // The two weights add up to 1024, with the near one never below 512.
  std::uint32_t nearWeight;
  std::uint32_t farWeight;
};

template <std::size_t BytesPerPixel>
bool ResampleLinear(std::uint8_t* destination, const std::uint8_t* source,
                    std::int32_t destinationLength, std::int32_t destinationPitch,
                    std::int32_t sourceLength, std::int32_t sourcePitch, std::int32_t lines,
                    float a, float b) noexcept {
  if (lines <= 0 || destinationLength == 0 || sourceLength <= 0) return true;
  if (destinationLength < 0) return false;
  auto index = AllocateTable<std::int32_t>(destinationLength);
  auto fraction = AllocateTable<std::int32_t>(destinationLength);
  auto taps = AllocateTable<ResampleLinearTap>(destinationLength);
  // All three tables are checked before any pixel is written, so a failure leaves the destination
  // untouched.
  if (!index || !fraction || !taps) return false;
  BuildResampleLinearTables(index.get(), index.get() + destinationLength, fraction.get(),
                            ResampleRatio(a, b), sourceLength);
  for (std::int32_t i = 0; i < destinationLength; ++i) {
    const std::int32_t k = index[i];
    const std::int32_t f = fraction[i];
    // f < 0 blends toward pixel k - 1, f > 0 toward k + 1.
    const std::int32_t neighbour = k + (f > 0) - (f < 0);
    // For k = 1, f = -256 and 3-byte pixels, the tap is offsets 3 and 0 with weights 768 and 256.
    const auto far = static_cast<std::uint32_t>(f < 0 ? -f : f);
    taps[i] = ResampleLinearTap{static_cast<std::size_t>(k) * BytesPerPixel,
                                static_cast<std::size_t>(neighbour) * BytesPerPixel, 1024u - far,
                                far};
  }
  const ResampleLinearTap* const tapTable = taps.get();
  ForEachLine<BytesPerPixel>(
      destination, source, destinationPitch, sourcePitch, lines,
      [&](std::uint8_t* out, const std::uint8_t* in) {
        for (std::int32_t i = 0; i < destinationLength; ++i) {
          const ResampleLinearTap tap = tapTable[i];
          const std::uint8_t* const p = in + tap.nearOffset;
          const std::uint8_t* const q = in + tap.farOffset;
          std::uint8_t* const o = out + static_cast<std::size_t>(i) * BytesPerPixel;
          for (std::size_t c = 0; c < BytesPerPixel; ++c) {
            // The sum is at most 1024 x 255, so it fits 32 bits and the result fits a byte. Bytes
            // 100 and 50 with weights 768 and 256 give 89600 >> 10 = 87, rounded down.
            o[c] = static_cast<std::uint8_t>((tap.nearWeight * p[c] + tap.farWeight * q[c]) >> 10);
          }
        }
      });
  return true;
}

// The template bodies live in this source file, so other units can link only to the sizes
// instantiated here.
#define OSTREL_RESAMPLE_INSTANTIATE(N)                                                         \
  template bool ResampleNearest<N>(std::uint8_t*, const std::uint8_t*, std::int32_t,           \
                                   std::int32_t, std::int32_t, std::int32_t, std::int32_t,      \
                                   float, float) noexcept;                                      \
  template bool ResampleLinear<N>(std::uint8_t*, const std::uint8_t*, std::int32_t,            \
                                  std::int32_t, std::int32_t, std::int32_t, std::int32_t, float, \
                                  float) noexcept;
OSTREL_RESAMPLE_INSTANTIATE(1)
OSTREL_RESAMPLE_INSTANTIATE(2)
OSTREL_RESAMPLE_INSTANTIATE(3)
OSTREL_RESAMPLE_INSTANTIATE(4)
OSTREL_RESAMPLE_INSTANTIATE(5)
OSTREL_RESAMPLE_INSTANTIATE(6)
#undef OSTREL_RESAMPLE_INSTANTIATE

namespace {

// Row 0 is nearest and row 1 linear, matching the mode number; column n holds pixel size n + 1.
template <std::size_t... Sizes>
constexpr std::array<std::array<ResampleKernel, sizeof...(Sizes)>, 2> MakeResampleKernelTable(
    std::index_sequence<Sizes...>) {
  return {{{&ResampleNearest<Sizes + 1>...}, {&ResampleLinear<Sizes + 1>...}}};
}

constexpr auto kResampleKernels = MakeResampleKernelTable(std::make_index_sequence<6>{});

}  // namespace

ResampleKernel SelectResampleKernel(std::uint32_t mode, std::uint32_t bytesPerPixel) noexcept {
  // These limits must match the table's dimensions. Size 0 has to be refused because subtracting 1
  // would wrap.
  if (mode > 1u || bytesPerPixel < 1u || bytesPerPixel > 6u) return nullptr;
  return kResampleKernels[mode][bytesPerPixel - 1u];
}

}  // namespace ostrel::convert
