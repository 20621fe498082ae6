// Readers of the packed sample layouts: 12Packed, 10p and 12p.
//
// All three hold a stream of samples in row order with no row padding, so
// pixel (x, y) of a w-wide image is stream index y * w + x. A reader returns
// the sample MSB-aligned in a 16-bit word (a 10-bit v becomes v << 6, a
// 12-bit v becomes v << 4); the 8-bit sample is that word's high byte, the
// value's top bits, truncated.
//
// Stream indices, bit positions and byte offsets are 64-bit, so any image an
// export accepts is addressed correctly. Every reader touches only bytes that
// hold bits of the sample it returns, so reading the last sample of a stream
// never reads past the stream's last byte.
//
// The layouts are policy types (Packed12Source, Packed10pSource,
// Packed12pSource) with the same static interface, so one kernel template
// serves all three without a per-sample branch on the layout:
//   kBits                 significant bits of a sample (10 or 12)
//   Read(base, n)         the MSB-aligned 16-bit sample n
//   ReadMsb(base, n)      its high byte
//   StreamBytes(count)    bytes a stream of count samples occupies
// and they are source policies of the 2x2 engine (bayer/demosaic2x2.h):
// RowAt(base, width, y) gives a reader of image row y whose [x] is the
// sample at 16-bit scale. Packed12TopByteSource is the 8-bit view of
// 12Packed that reads only the top bytes (never the nibble byte).
#pragma once

#include <cstddef>
#include <cstdint>

#include "pixel/packed_lanes.h"
#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD
#include <immintrin.h>
#endif

namespace ostrel::bayer {

// Designates one sample of a packed stream. A plain value that owns nothing;
// kernels derive copies by adding stream offsets to index (+x to move x
// pixels right, +w to move one row down). count travels with every copy for
// checks in debug code; the readers never consult it.
struct PackedPixelCursor {
  const std::uint8_t* base;  // first byte of the stream (sample 0)
  std::uint64_t index;       // stream index of the designated sample
  std::uint64_t count;       // samples in the stream (w * h for an image)
};

namespace detail {

inline std::uint32_t LoadLe16(const std::uint8_t* p) noexcept {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8);
}

// The LSB-first bit-stream layouts (10p, 12p): sample n occupies stream bits
// bits*n .. bits*n + bits - 1, stream bit b being bit b % 8 of byte b / 8.
// For both depths the sample starts at a bit offset of at most 8 - 2 and
// ends inside the next byte, so the two bytes at the sample's first byte
// hold it whole and both hold bits of it.
template <unsigned Bits>
struct BitStreamSource {
  static_assert(Bits == 10 || Bits == 12, "bit-stream layouts are 10p and 12p");
  static constexpr unsigned kBits = Bits;
  static constexpr std::uint32_t kMask = (1u << Bits) - 1u;
  static constexpr int kScaleBits = 16;

  static constexpr std::uint64_t BitPosition(std::uint64_t n) noexcept { return n * Bits; }

  // The sample whose first bit is stream bit `bit`.
  static std::uint32_t AtBit(const std::uint8_t* base, std::uint64_t bit) noexcept {
    const std::uint32_t word = LoadLe16(base + (bit >> 3));
    return ((word >> (bit & 7u)) & kMask) << (16u - Bits);
  }

  static std::uint16_t Read(const std::uint8_t* base, std::uint64_t n) noexcept {
    return static_cast<std::uint16_t>(AtBit(base, BitPosition(n)));
  }

  // Image row y: the row's first bit is found once; sample x is then
  // bits * x further on, wherever in a byte the row begins.
  struct Row {
    const std::uint8_t* base;
    std::uint64_t firstBit;
    std::uint32_t operator[](std::size_t x) const noexcept {
      return AtBit(base, firstBit + static_cast<std::uint64_t>(x) * Bits);
    }
  };
  Row RowAt(const std::uint8_t* base, std::size_t width, std::size_t y) const noexcept {
    return Row{base, BitPosition(static_cast<std::uint64_t>(y) * width)};
  }

  static std::uint8_t ReadMsb(const std::uint8_t* base, std::uint64_t n) noexcept {
    return static_cast<std::uint8_t>(Read(base, n) >> 8);
  }

#if OSTREL_HAVE_X86_SIMD
  // The 2x2 engine's 16-bit-lane path: Load(x) gives sites x .. x+7 and
  // x+16 .. x+23 of a row (x a multiple of 8) MSB-aligned in the sixteen
  // lanes of a vector, the values Row[x] .. would give. Eight samples fill
  // Bits whole bytes and are decoded from one 16-byte load by the tables for
  // the bit at which the row starts: bit 0 or 4, as every row of an
  // even-width frame does (odd widths start 10p rows on any even bit; the
  // others take the per-pixel path, see WordsLimit). Load<true>(x) gives
  // the same samples right-aligned (the sample's value), for outputs that
  // weigh the sites themselves.
  static constexpr bool kHasWords16 = true;
  class WordsReader {
   public:
    OSTREL_TARGET_AVX2 explicit WordsReader(const Row& row) noexcept
        : bytes_(row.base + row.firstBit / 8) {
      const lanes::Lanes& table = (row.firstBit & 7u) == 0 ? lanes::kOwnDepthLanes<Bits, 0>
                                                           : lanes::kOwnDepthLanes<Bits, 4>;
      index_ = lanes::Broadcast(table.index.data());
      multiplier_ = lanes::Broadcast(table.multiplier.data());
    }
    template <bool kRightAligned = false>
    [[gnu::always_inline]] OSTREL_TARGET_AVX2 __m256i Load(std::size_t x) const noexcept {
      const std::uint8_t* at = bytes_ + x / 8u * Bits;
      const __m256i lanes = lanes::BlockLanes(at, at + 2u * Bits, index_, multiplier_);
      if constexpr (kRightAligned) {
        // The top bit sits at bit 15: the shift drops the neighbours' bits.
        return _mm256_srli_epi16(lanes, 16 - static_cast<int>(Bits));
      } else {
        const __m256i sample = _mm256_set1_epi16(static_cast<short>(0xFFFFu << (16u - Bits)));
        return _mm256_and_si256(lanes, sample);
      }
    }

   private:
    const std::uint8_t* bytes_;
    __m256i index_;
    __m256i multiplier_;
  };

  // Loads of row y stay inside a stream of width x height samples while
  // x + 24 <= the count returned (Load(x) reads 2 x Bits + 16 bytes from the
  // byte of site x); 0 for a row that starts on a bit the reader has no
  // tables for.
  static std::size_t WordsLimit(std::size_t width, std::size_t height, std::size_t y) noexcept {
    const std::uint64_t rowBit = BitPosition(static_cast<std::uint64_t>(y) * width);
    if ((rowBit & 3u) != 0) return 0;
    const std::uint64_t available = StreamBytes(static_cast<std::uint64_t>(width) * height) - rowBit / 8u;
    constexpr std::uint64_t kReach = 2u * Bits + lanes::kLoadBytes;
    if (available < kReach) return 0;
    return static_cast<std::size_t>((available - kReach) / Bits * 8u + 24u);
  }
#endif

  static constexpr std::uint64_t StreamBytes(std::uint64_t count) noexcept {
    // ceil(bits * count / 8) without forming bits * count + 7 in one go.
    return count / 8u * Bits + (count % 8u * Bits + 7u) / 8u;
  }
};

#if OSTREL_HAVE_X86_SIMD
// Shuffles that gather the top bytes of 16 consecutive 12Packed sites from
// two loads at the group of the first site: bytes 0 .. 15 and 9 .. 24.
inline constexpr unsigned kTopByteHighLoad = 9;
struct TopByteMasks {
  alignas(16) std::uint8_t bytes[2][2][16];  // [first site odd][low/high load][site]
};
constexpr TopByteMasks MakeTopByteMasks() noexcept {
  TopByteMasks m{};
  for (unsigned odd = 0; odd < 2; ++odd) {
    for (unsigned i = 0; i < 16; ++i) {
      const unsigned n = i + odd;  // site index from the group's even site
      const unsigned offset = (n >> 1) * 3u + 2u * (n & 1u);
      m.bytes[odd][0][i] = static_cast<std::uint8_t>(offset < 16 ? offset : 0x80);
      m.bytes[odd][1][i] = static_cast<std::uint8_t>(offset >= 16 ? offset - kTopByteHighLoad : 0x80);
    }
  }
  return m;
}
inline constexpr TopByteMasks kTopByteMasks = MakeTopByteMasks();
#endif

}  // namespace detail

// 10p: four samples in five bytes, LSB first.
struct Packed10pSource : detail::BitStreamSource<10> {};

// 12p: two samples in three bytes, LSB first: byte 0 holds the even sample's
// low 8 bits, byte 1 its top 4 bits (low nibble) and the odd sample's low 4
// bits (high nibble), byte 2 the odd sample's top 8 bits.
struct Packed12pSource : detail::BitStreamSource<12> {};

// 12Packed: samples 2k and 2k+1 share the three bytes at 3k. Byte 0 and
// byte 2 are the top 8 bits of the even and the odd sample; byte 1 holds the
// even sample's low nibble in its low half and the odd sample's in its high
// half. The 8-bit sample therefore never needs byte 1.
struct Packed12Source {
  static constexpr unsigned kBits = 12;
  static constexpr int kScaleBits = 16;

  static constexpr std::uint64_t GroupOffset(std::uint64_t n) noexcept { return (n >> 1) * 3u; }

  static std::uint16_t Read(const std::uint8_t* base, std::uint64_t n) noexcept {
    const std::uint8_t* group = base + GroupOffset(n);
    const unsigned odd = static_cast<unsigned>(n & 1u);
    const std::uint32_t top = group[2u * odd];
    const std::uint32_t low = (static_cast<std::uint32_t>(group[1]) >> (4u * odd)) & 0x0Fu;
    return static_cast<std::uint16_t>((top << 8) | (low << 4));
  }

  static std::uint8_t ReadMsb(const std::uint8_t* base, std::uint64_t n) noexcept {
    return base[GroupOffset(n) + 2u * (n & 1u)];
  }

  // An odd count ends with a two-byte half group: byte 0 and the nibble byte.
  static constexpr std::uint64_t StreamBytes(std::uint64_t count) noexcept {
    return count / 2u * 3u + (count % 2u) * 2u;
  }

  struct Row {
    const std::uint8_t* base;
    std::uint64_t first;  // stream index of the row's pixel 0
    std::uint32_t operator[](std::size_t x) const noexcept { return Read(base, first + x); }
  };
  Row RowAt(const std::uint8_t* base, std::size_t width, std::size_t y) const noexcept {
    return Row{base, static_cast<std::uint64_t>(y) * width};
  }
};

// 12Packed seen at 8-bit scale: each sample's top byte, byte 0 or byte 2 of
// its group. Rows hold whole groups, so the width must be even (the 12Packed
// paths require it); row y then starts at byte 3 * (w / 2) * y.
struct Packed12TopByteSource {
  static constexpr int kScaleBits = 8;
  struct Row {
    const std::uint8_t* bytes;
    std::uint32_t operator[](std::size_t x) const noexcept { return bytes[(x >> 1) * 3u + 2u * (x & 1u)]; }
  };
  Row RowAt(const std::uint8_t* base, std::size_t width, std::size_t y) const noexcept {
    return Row{base + (width / 2u) * 3u * y};
  }
#if OSTREL_HAVE_X86_SIMD
  // The top bytes of sites x .. x+15 (the 2x2 engine's 16-pixel path). They
  // lie within 25 bytes from the group of site x, the last one being site
  // x+15's (odd x) or site x+16's byte 0 (even x), which the engine reads
  // anyway; two overlapping loads and one shuffle each gather them.
  static constexpr bool kHasVector16 = true;
  OSTREL_TARGET_SSSE3 static __m128i Load16(const Row& row, std::size_t x) noexcept {
    const std::uint8_t* group = row.bytes + (x >> 1) * 3u;
    const auto& masks = detail::kTopByteMasks.bytes[x & 1u];
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(group + detail::kTopByteHighLoad));
    return _mm_or_si128(
        _mm_shuffle_epi8(low, _mm_load_si128(reinterpret_cast<const __m128i*>(masks[0]))),
        _mm_shuffle_epi8(high, _mm_load_si128(reinterpret_cast<const __m128i*>(masks[1]))));
  }

  // The top bytes of sites x .. x+31 (the 32-pixel path): Load16's bytes of
  // sites x .. x+15 in the low half and, 24 bytes on, of sites x+16 .. x+31
  // in the high half, through the same shuffles. It reads what those two
  // Load16 calls would.
  static constexpr bool kHasVector32 = true;
  OSTREL_TARGET_AVX2 static __m256i Load32(const Row& row, std::size_t x) noexcept {
    const std::uint8_t* group = row.bytes + (x >> 1) * 3u;
    const auto& masks = detail::kTopByteMasks.bytes[x & 1u];
    __m256i gathered[2];
    for (unsigned load = 0; load < 2; ++load) {
      const std::uint8_t* first = group + load * detail::kTopByteHighLoad;
      const __m256i bytes = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(first + 24)), 1);
      const __m256i mask =
          _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(masks[load])));
      gathered[load] = _mm256_shuffle_epi8(bytes, mask);
    }
    return _mm256_or_si256(gathered[0], gathered[1]);
  }

#endif
};

// Cursor forms of the readers.
inline std::uint16_t ReadSample10p(const PackedPixelCursor& c) noexcept {
  return Packed10pSource::Read(c.base, c.index);
}
inline std::uint16_t ReadSample12p(const PackedPixelCursor& c) noexcept {
  return Packed12pSource::Read(c.base, c.index);
}
inline std::uint16_t ReadSample12Packed(const PackedPixelCursor& c) noexcept {
  return Packed12Source::Read(c.base, c.index);
}

}  // namespace ostrel::bayer
