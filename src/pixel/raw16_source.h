// The 16-bit sample sources: one 16-bit word per site, either byte order,
// significant bits moved up by a compile-time shift so that the top
// significant bit lands on bit 15 (v = (V << Shift) & 0xFFFF; bits above the
// declared significant bits are shifted out, nothing is clamped).
//
// Two forms of one word stream:
// - Raw16Source<Order, Shift>: the value v at a scale of 16 bits, for word
//   outputs and luma words;
// - Raw16TopByteSource<Order, Shift>: v >> 8 at a scale of 8 bits, for
//   sources whose 8-bit outputs cut every sample to its high byte before any
//   mean.
// Both follow the 2x2 engine's source contract (kScaleBits, Row, RowAt and
// the optional vector hooks) and offer Load(word) for per-pixel walks.
// Words are assembled through memcpy, so odd caller addresses stay legal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/cpu.h"

#if OSTREL_HAVE_X86_SIMD
#include <immintrin.h>
#endif

namespace ostrel::pixel {

enum class ByteOrder : std::uint32_t { Le = 0, Be = 1 };

// Shifts that have kernels: 16, 15, 14, 13, 12 and 10 significant bits when
// the samples sit in the low bits of their words.
constexpr bool IsAdmissibleShift(std::uint32_t shift) noexcept {
  return shift <= 4u || shift == 6u;
}

// One past the largest admissible shift: the length of a shift table.
inline constexpr std::size_t kShiftTableSize = 7;

constexpr bool HostIsLittleEndian() noexcept {
  return __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
}

// Stored value V of the word at p, in byte order Order. memcpy keeps odd
// addresses legal and still compiles to one (vectorisable) load.
template <ByteOrder Order>
inline std::uint16_t LoadStoredWord(const std::uint8_t* p) noexcept {
  std::uint16_t word;
  std::memcpy(&word, p, sizeof word);
  constexpr bool swap = (Order == ByteOrder::Le) != HostIsLittleEndian();
  if constexpr (swap) {
    return __builtin_bswap16(word);
  } else {
    return word;
  }
}

// A little-endian output word, low byte first.
inline void StoreLe16(std::uint8_t* p, std::uint32_t value) noexcept {
  std::uint16_t word = static_cast<std::uint16_t>(value);
  if constexpr (!HostIsLittleEndian()) word = __builtin_bswap16(word);
  std::memcpy(p, &word, sizeof word);
}

namespace raw16 {

// The normalised sample v of the word at p.
template <ByteOrder Order, unsigned Shift>
inline std::uint16_t Load(const std::uint8_t* word) noexcept {
  static_assert(Shift < 16, "a sample shift is below the word width");
  return static_cast<std::uint16_t>(LoadStoredWord<Order>(word) << Shift);
}

#if OSTREL_HAVE_X86_SIMD
// Eight or sixteen stored words as they lie in memory turned into their
// normalised values (v per 16-bit lane).
template <ByteOrder Order, unsigned Shift>
OSTREL_TARGET_SSSE3 inline __m128i Normalise(__m128i words) noexcept {
  if constexpr (Order == ByteOrder::Be) {
    const __m128i swap = _mm_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    words = _mm_shuffle_epi8(words, swap);
  }
  return Shift == 0 ? words : _mm_slli_epi16(words, Shift);
}
template <ByteOrder Order, unsigned Shift>
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline __m256i Normalise(__m256i words) noexcept {
  if constexpr (Order == ByteOrder::Be) {
    const __m256i swap = _mm256_setr_epi8(1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14,
                                          1, 0, 3, 2, 5, 4, 7, 6, 9, 8, 11, 10, 13, 12, 15, 14);
    words = _mm256_shuffle_epi8(words, swap);
  }
  return Shift == 0 ? words : _mm256_slli_epi16(words, Shift);
}

// The high bytes v >> 8 of eight or sixteen words, as 16-bit lanes. A
// big-endian word at full scale keeps its high byte first: masking is enough.
template <ByteOrder Order, unsigned Shift>
OSTREL_TARGET_SSSE3 inline __m128i TopBytes(__m128i words) noexcept {
  if constexpr (Order == ByteOrder::Be && Shift == 0) {
    return _mm_and_si128(words, _mm_set1_epi16(0x00FF));
  } else {
    return _mm_srli_epi16(Normalise<Order, Shift>(words), 8);
  }
}
template <ByteOrder Order, unsigned Shift>
OSTREL_TARGET_AVX2 inline __m256i TopBytes(__m256i words) noexcept {
  if constexpr (Order == ByteOrder::Be && Shift == 0) {
    return _mm256_and_si256(words, _mm256_set1_epi16(0x00FF));
  } else {
    return _mm256_srli_epi16(Normalise<Order, Shift>(words), 8);
  }
}
#endif

// Rows of one word per site in byte order Order, shifted by Shift: Row[x]
// is Source::Load of word x.
template <class Source, ByteOrder Order, unsigned Shift>
struct WordRows {
  static_assert(Shift < 16, "a sample shift is below the word width");
  static constexpr ByteOrder kOrder = Order;
  static constexpr unsigned kShift = Shift;
  struct Row {
    const std::uint8_t* bytes;
    std::uint32_t operator[](std::size_t x) const noexcept { return Source::Load(bytes + 2 * x); }
  };
  Row RowAt(const std::uint8_t* base, std::size_t width, std::size_t y) const noexcept {
    return Row{base + y * width * 2u};
  }
};

}  // namespace raw16

// The normalised value v at 16-bit scale.
template <ByteOrder Order, unsigned Shift>
struct Raw16Source : raw16::WordRows<Raw16Source<Order, Shift>, Order, Shift> {
  using Row = typename Raw16Source::Row;
  static constexpr int kScaleBits = 16;
  // Bits a value may carry: a shifted sample has its low Shift bits clear.
  static constexpr unsigned kBits = 16 - Shift;

  static std::uint16_t Load(const std::uint8_t* word) noexcept {
    return raw16::Load<Order, Shift>(word);
  }

#if OSTREL_HAVE_X86_SIMD
  // The 2x2 engine's 16-bit-lane path: Load(x) gives sites x .. x+7 and
  // x+16 .. x+23 of a row, as Row[x] .. gives them; Load<true>(x) the same
  // values right-aligned (v >> Shift), for outputs that weigh the sites;
  // LoadRun(x) sites x .. x+15 and LoadRun8(x) sites x .. x+7, from any x.
  static constexpr bool kHasWords16 = true;
  static constexpr bool kHasWordRuns16 = true;
  class WordsReader {
   public:
    explicit WordsReader(const Row& row) noexcept : bytes_(row.bytes) {}
    template <bool kRightAligned = false>
    [[gnu::always_inline]] OSTREL_TARGET_AVX2 __m256i Load(std::size_t x) const noexcept {
      const auto* at = bytes_ + 2 * x;
      const __m256i words = _mm256_inserti128_si256(
          _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at))),
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 32)), 1);
      const __m256i value = raw16::Normalise<Order, Shift>(words);
      if constexpr (kRightAligned && Shift != 0) {
        return _mm256_srli_epi16(value, static_cast<int>(Shift));
      } else {
        return value;
      }
    }

    [[gnu::always_inline]] OSTREL_TARGET_AVX2 __m256i LoadRun(std::size_t x) const noexcept {
      return raw16::Normalise<Order, Shift>(
          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes_ + 2 * x)));
    }
    // Sites x .. x+7 (the SSSE3 word path).
    OSTREL_TARGET_SSSE3 __m128i LoadRun8(std::size_t x) const noexcept {
      return raw16::Normalise<Order, Shift>(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes_ + 2 * x)));
    }

   private:
    const std::uint8_t* bytes_;
  };
  // Row y and those after it hold (height - y) x width sites; Load(x) reads
  // sites up to x + 23, LoadRun(x) up to x + 15.
  static std::size_t WordsLimit(std::size_t width, std::size_t height, std::size_t y) noexcept {
    return (height - y) * width;
  }
#endif
};

// The high byte v >> 8 of the normalised value, at 8-bit scale.
template <ByteOrder Order, unsigned Shift>
struct Raw16TopByteSource : raw16::WordRows<Raw16TopByteSource<Order, Shift>, Order, Shift> {
  using Row = typename Raw16TopByteSource::Row;
  static constexpr int kScaleBits = 8;

  static std::uint8_t Load(const std::uint8_t* word) noexcept {
    return static_cast<std::uint8_t>(raw16::Load<Order, Shift>(word) >> 8);
  }


#if OSTREL_HAVE_X86_SIMD
  // The high bytes of 16 words (32 bytes from word x).
  static constexpr bool kHasVector16 = true;
  OSTREL_TARGET_SSSE3 static __m128i Load16(const Row& row, std::size_t x) noexcept {
    const auto* words = reinterpret_cast<const __m128i*>(row.bytes + 2 * x);
    return _mm_packus_epi16(raw16::TopBytes<Order, Shift>(_mm_loadu_si128(words)),
                            raw16::TopBytes<Order, Shift>(_mm_loadu_si128(words + 1)));
  }
  // The high bytes of 32 words (64 bytes from word x); the pack works per
  // 128-bit half, the permute puts its quarters back in order.
  static constexpr bool kHasVector32 = true;
  OSTREL_TARGET_AVX2 static __m256i Load32(const Row& row, std::size_t x) noexcept {
    const auto* words = reinterpret_cast<const __m256i*>(row.bytes + 2 * x);
    const __m256i packed =
        _mm256_packus_epi16(raw16::TopBytes<Order, Shift>(_mm256_loadu_si256(words)),
                            raw16::TopBytes<Order, Shift>(_mm256_loadu_si256(words + 1)));
    return _mm256_permute4x64_epi64(packed, 0xD8);
  }
#endif
};

}  // namespace ostrel::pixel
