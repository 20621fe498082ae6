// Flip kernels: one reversal template over the unit type.
#include "convert/flip.h"

#include <memory>
#include <new>

#include "platform/cpu.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <tmmintrin.h>
// The vector path needs x86-64 and a GCC-style compiler, because its functions carry a target
// attribute. That lets them use SSSE3 without building the rest of the file for it.
#define OSTREL_FLIP_HAVE_SSSE3 1
#else
#define OSTREL_FLIP_HAVE_SSSE3 0
#endif

namespace ostrel::convert {

namespace {

// Reversal works on blocks of 48 bytes, a whole number of units of every
// size: byte m of a reversed block is byte kBlockReversal<Unit>[m] of the
// original block (units in reverse order, each moved by Unit::Inner).
inline constexpr std::size_t kBlockBytes = 48;

template <class Unit>
struct BlockReversal {
  // Because a block ends on a unit boundary, reversing a run block by block never splits a unit:
  // 48 bytes are 16 units of 3 bytes or 8 units of 6.
  static_assert(kBlockBytes % Unit::kBytes == 0, "a block holds whole units");
  static constexpr std::size_t kUnits = kBlockBytes / Unit::kBytes;
  std::uint8_t from[kBlockBytes];
  constexpr BlockReversal() : from{} {
    for (std::size_t m = 0; m < kBlockBytes; ++m) {
      const std::size_t unit = m / Unit::kBytes;
      // The outer term picks the mirrored unit and Inner the byte inside it. With 3-byte units, m
      // = 0 gives 15 * 3 + 0 = 45 and m = 47 gives 0 + 2 = 2. For Yuv411Group, m = 1 gives 7 * 6 +
      // 5 = 47, the last luma of the last group.
      from[m] = static_cast<std::uint8_t>((kUnits - 1 - unit) * Unit::kBytes +
                                          Unit::Inner(m % Unit::kBytes));
    }
  }
};

// Writes the reversal of the block at `back` to `front` and of the block at
// `front` to `back`; the blocks do not overlap.
template <class Unit>
void SwapReversedBlocksPortable(std::uint8_t* front, std::uint8_t* back) noexcept {
  static constexpr BlockReversal<Unit> kReversal{};
  std::uint8_t heldFront[kBlockBytes];
  std::uint8_t heldBack[kBlockBytes];
  // Both blocks are copied out before either is written, since each one is the source of the
  // other.
  std::memcpy(heldFront, front, kBlockBytes);
  std::memcpy(heldBack, back, kBlockBytes);
  for (std::size_t m = 0; m < kBlockBytes; ++m) front[m] = heldBack[kReversal.from[m]];
  for (std::size_t m = 0; m < kBlockBytes; ++m) back[m] = heldFront[kReversal.from[m]];
}

#if OSTREL_FLIP_HAVE_SSSE3
// The same with byte shuffles: each 16-byte lane of a reversed block is the
// union of one shuffle of each of the block's three lanes.
template <class Unit>
struct BlockShuffleMasks {
  alignas(16) std::uint8_t lane[3][3][16];
  constexpr BlockShuffleMasks() : lane{} {
    constexpr BlockReversal<Unit> reversal{};
    for (std::size_t out = 0; out < 3; ++out) {
      for (std::size_t in = 0; in < 3; ++in) {
        for (std::size_t j = 0; j < 16; ++j) {
          const std::size_t from = reversal.from[out * 16 + j];
          // A mask byte with its top bit set makes the shuffle write zero, so for each output byte
          // exactly one of the three lanes supplies a value and OR can merge them. With 3-byte
          // units, output byte 0 comes from byte 45: lane 2 gets index 13, lanes 0 and 1 get 0x80.
          lane[out][in][j] = from / 16 == in ? static_cast<std::uint8_t>(from % 16) : 0x80;
        }
      }
    }
  }
};

template <class Unit>
__attribute__((target("ssse3"))) inline __m128i ReversedLaneSsse3(__m128i l0, __m128i l1,
                                                                  __m128i l2,
                                                                  std::size_t out) noexcept {
  static constexpr BlockShuffleMasks<Unit> kMasks{};
  // The three masks of one output lane lie next to each other, 16 bytes apart, so the alignment of
  // the table holds for masks + 1 and masks + 2 and the aligned loads are valid.
  const auto* masks = reinterpret_cast<const __m128i*>(kMasks.lane[out]);
  return _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(l0, _mm_load_si128(masks)),
                                   _mm_shuffle_epi8(l1, _mm_load_si128(masks + 1))),
                      _mm_shuffle_epi8(l2, _mm_load_si128(masks + 2)));
}

template <class Unit>
__attribute__((target("ssse3"))) inline void ReverseBlockSsse3(__m128i& l0, __m128i& l1,
                                                               __m128i& l2) noexcept {
  const __m128i r0 = ReversedLaneSsse3<Unit>(l0, l1, l2, 0);
  const __m128i r1 = ReversedLaneSsse3<Unit>(l0, l1, l2, 1);
  const __m128i r2 = ReversedLaneSsse3<Unit>(l0, l1, l2, 2);
  // The inputs are replaced only after all three results exist, because each result draws on all
  // three original lanes.
  l0 = r0;
  l1 = r1;
  l2 = r2;
}

// Takes one block from each end per step and moves low and high inwards through the references, so
// the caller carries on with whatever is left between them.
template <class Unit>
__attribute__((target("ssse3"))) void ReverseUnitBlocksSsse3(std::uint8_t* first,
                                                             std::size_t& low,
                                                             std::size_t& high) noexcept {
  constexpr std::size_t kUnits = BlockReversal<Unit>::kUnits;
  // With exactly two blocks left, front and back touch but do not overlap. The test also keeps
  // high from dropping below low, which would wrap the unsigned difference.
  while (high - low >= 2 * kUnits) {
    std::uint8_t* const front = first + low * Unit::kBytes;
    std::uint8_t* const back = first + (high - kUnits) * Unit::kBytes;
    // All six lanes are loaded before the first store. The loads are unaligned because a row or a
    // block can start at any address.
    __m128i f0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(front));
    __m128i f1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(front + 16));
    __m128i f2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(front + 32));
    __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(back));
    __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(back + 16));
    __m128i b2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(back + 32));
    ReverseBlockSsse3<Unit>(f0, f1, f2);
    ReverseBlockSsse3<Unit>(b0, b1, b2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(front), b0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(front + 16), b1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(front + 32), b2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(back), f0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(back + 16), f1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(back + 32), f2);
    low += kUnits;
    high -= kUnits;
  }
}
#endif

}  // namespace

// The untouched units are those in [low, high), and each stage shrinks that range from both ends.
// For 100 units of 3 bytes, three block steps take 32 units each and leave [48, 52), which the
// unit loop finishes with two swaps.
template <class Unit, bool kUseShuffles>
void ReverseUnits(std::uint8_t* first, std::size_t count) noexcept {
  constexpr std::size_t kUnit = Unit::kBytes;
  constexpr std::size_t kUnits = BlockReversal<Unit>::kUnits;
  // Whole blocks from both ends while two remain, then the middle unit by
  // unit; every step reads both ends before it writes them.
  std::size_t low = 0;
  std::size_t high = count;
#if OSTREL_FLIP_HAVE_SSSE3
  if constexpr (kUseShuffles) {
    // The processor is asked at run time, as running these shuffles without SSSE3 would raise an
    // illegal instruction.
    if (platform::IsaAvailable(platform::Isa::kSsse3)) {
      ReverseUnitBlocksSsse3<Unit>(first, low, high);
    }
  }
#endif
  // Does the whole block stage when the shuffles did not run. After them fewer than two blocks
  // remain, so this loop ends at once.
  while (high - low >= 2 * kUnits) {
    SwapReversedBlocksPortable<Unit>(first + low * kUnit, first + (high - kUnits) * kUnit);
    low += kUnits;
    high -= kUnits;
  }
  while (high - low >= 2) {
    // high is one past the last untouched unit, so it steps down before use, while low steps up
    // after it.
    --high;
    std::uint8_t held[kUnit];
    std::memcpy(held, first + low * kUnit, kUnit);
    Unit::Move(first + low * kUnit, first + high * kUnit);
    Unit::Move(first + high * kUnit, held);
    ++low;
  }
  // Swapping never reaches the middle unit of an odd count, yet a permuting unit still has to be
  // reversed within itself. With 5 groups, 0 and 4 then 1 and 3 are swapped, and group 2 is
  // mirrored here.
  if constexpr (Unit::kPermutes) {
    if (high - low == 1) {
      std::uint8_t held[kUnit];
      std::memcpy(held, first + low * kUnit, kUnit);
      Unit::Move(first + low * kUnit, held);
    }
  }
}

namespace {

// Units per row: pixels, or 4-pixel groups.
template <class Unit>
constexpr std::size_t UnitsPerRow(std::uint32_t width) noexcept {
  if constexpr (Unit::kPermutes) {
    // A width of 640 gives 160 groups, or 960 bytes per row. The division rounds down, and the row
    // stride is derived from it, hence the need for a multiple of 4.
    return width / Unit::kPixels;
  } else {
    return width;
  }
}

}  // namespace

template <class Unit>
void MirrorRows(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height) noexcept {
  const std::size_t units = UnitsPerRow<Unit>(width);
  const std::size_t rowBytes = units * Unit::kBytes;
  for (std::uint32_t row = 0; row < height; ++row) {
    // The row offset is computed in size_t so that large images do not overflow 32 bits.
    ReverseUnits<Unit>(buffer + static_cast<std::size_t>(row) * rowBytes, units);
  }
}

template <class Unit>
void ReversePixels(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height) noexcept {
  // Rows have no padding, so the image is one run of units and reversing it turns rows and columns
  // together. In a 3 x 2 image, unit 1 (row 0, column 1) trades places with unit 4 (row 1, column
  // 1).
  ReverseUnits<Unit>(buffer, UnitsPerRow<Unit>(width) * static_cast<std::size_t>(height));
}

// The template bodies live in this file, so other files can link only against the instantiations
// listed here; a new unit type needs its own lines.
template void ReverseUnits<OpaqueUnit<1>, false>(std::uint8_t*, std::size_t) noexcept;
template void ReverseUnits<OpaqueUnit<2>, false>(std::uint8_t*, std::size_t) noexcept;
template void ReverseUnits<OpaqueUnit<3>, false>(std::uint8_t*, std::size_t) noexcept;
template void ReverseUnits<OpaqueUnit<6>, false>(std::uint8_t*, std::size_t) noexcept;
template void ReverseUnits<Yuv411Group, false>(std::uint8_t*, std::size_t) noexcept;
template void ReverseUnits<OpaqueUnit<1>, true>(std::uint8_t*, std::size_t) noexcept;
template void ReverseUnits<OpaqueUnit<2>, true>(std::uint8_t*, std::size_t) noexcept;
template void ReverseUnits<OpaqueUnit<3>, true>(std::uint8_t*, std::size_t) noexcept;
template void ReverseUnits<OpaqueUnit<6>, true>(std::uint8_t*, std::size_t) noexcept;
template void ReverseUnits<Yuv411Group, true>(std::uint8_t*, std::size_t) noexcept;
template void MirrorRows<OpaqueUnit<1>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
template void MirrorRows<OpaqueUnit<2>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
template void MirrorRows<OpaqueUnit<3>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
template void MirrorRows<OpaqueUnit<6>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
template void ReversePixels<OpaqueUnit<1>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
template void ReversePixels<OpaqueUnit<2>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
template void ReversePixels<OpaqueUnit<3>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;
template void ReversePixels<OpaqueUnit<6>>(std::uint8_t*, std::uint32_t, std::uint32_t) noexcept;

void MirrorRowsYuv411(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height) noexcept {
  MirrorRows<Yuv411Group>(buffer, width, height);
}

void ReversePixelsYuv411(std::uint8_t* buffer, std::uint32_t width, std::uint32_t height) noexcept {
  ReversePixels<Yuv411Group>(buffer, width, height);
}

bool FlipRowsVertical(std::uint8_t* buffer, std::size_t rowBytes, std::uint32_t height) noexcept {
  // Leaving early for heights below 2 also keeps height - 1 from wrapping at zero.
  if (height < 2 || rowBytes == 0) return true;
  std::unique_ptr<std::uint8_t[]> held(new (std::nothrow) std::uint8_t[rowBytes]);
  if (!held) return false;
  // The indices meet in the middle: with 5 rows, 0 and 4 then 1 and 3 are exchanged, and row 2
  // stays.
  for (std::uint32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::uint8_t* const upper = buffer + static_cast<std::size_t>(top) * rowBytes;
    std::uint8_t* const lower = buffer + static_cast<std::size_t>(bottom) * rowBytes;
    std::memcpy(held.get(), upper, rowBytes);
    std::memcpy(upper, lower, rowBytes);
    std::memcpy(lower, held.get(), rowBytes);
  }
  return true;
}

}  // namespace ostrel::convert
