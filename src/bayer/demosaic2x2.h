// The 2x2 demosaic engine: every 2x2 Bayer kernel of the library is an
// instantiation of Demosaic2x2<Source, Output, Edge>.
//
// Output pixel (x, y) comes from the 2x2 cell of sites (x, y) .. (x+1, y+1):
// its red, its blue and G = (G1 + G2) >> 1. The kernel pattern code (2 x row
// of red + column of red in the top-left cell; only bits 0 and 1 are read, so
// 0xFFFFFFFF acts as 3) gives each row and column its phase from its absolute
// index, so any split of rows over workers writes the same bytes. Rows
// 0 .. height-2 are computed in one parallel loop (LaunchRowsCopyLast, or
// LaunchRowGroupsCopyLast for row pairs); row height-1 is then a copy of row
// height-2, made on the calling thread.
//
// The axes, each a compile-time parameter, so the inner loop has no branch
// on pattern, format or byte order:
// - Source: reads the sites of a row at a scale of 8 or 16 bits (Raw8Source
//   below, the 16-bit word sources of raw16_source.h with their byte order
//   and compile-time shift, the packed readers of packed_readers.h).
// - Output: turns a cell's R, G, B at the source's scale into pixel bytes,
//   one pixel or one even-odd pair at a time (the 8-bit outputs below, the
//   word outputs of output_words16.h, the colour-matrix outputs). Sources
//   and outputs may hold state; they are passed by const reference.
// - Edge: what the last pair of a row gets (see the edge policies).
// - kTeam: the parallel loop, or the rows in order on the calling thread.
// Where source and output both offer them, rows run in vector blocks of 16
// (SSSE3) or 32 (AVX2) pixels of 8-bit channels, or on 16-bit lanes for
// sources at scale 16: 32 pixels (AVX2), two rows at a time, or 8 pixels
// (SSSE3) from sources that read runs of words, as far as
// platform::WidestIsa() allows; every path writes the bytes of the
// per-pixel one.
//
// Callers guarantee non-null buffers, width and height >= 2 and even, except
// for the older family's exports and the Raw16Ex kernels, which serve any
// parity (an odd width's last pair starts on an odd pixel and takes that
// pixel's column phase; an odd height's last row copies the one above, as
// every last row does), a destination of
// width x height x Output::kBytesPerPixel bytes and a size that fits size_t.
// The engine checks nothing and allocates nothing. A source's kernels are one
// table by output code (Demosaic2x2Family, demosaic2x2_table.h), their names
// entries of it (demosaic2x2_kernels.h); a kernel outside the tables is
// defined with OSTREL_DEFINE_DEMOSAIC2X2(name, Source, Output, Edge).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "pixel/byte_outputs.h"
#include "pixel/cell_values.h"
#include "pixel/destination_cursor.h"
#include "pixel/luma_weights.h"
#include "pixel/output_codes.h"
#include "pixel/raw16_source.h"
#include "pixel/vector16.h"
#include "pixel/yuv422_pixel.h"
#include "platform/cpu.h"
#include "platform/parallel.h"
#include "pixel/vector32.h"

#if OSTREL_HAVE_X86_SIMD
#include <immintrin.h>
#endif

namespace ostrel::bayer {

// The cell's colours at the source's scale, and the steps outputs take
// from them.
using pixel::Luma;
using pixel::PutWordLe;
using pixel::Rgb;
using pixel::TopByte;

// ---------------------------------------------------------------------------
// Source policies: kScaleBits (8: values 0..255, 16: 0..65535), a Row type
// whose [x] is site x of its row at that scale, and RowAt(base, width, y).
// The engine reads only sites 0 .. width-1 of rows 0 .. height-1. Sources of
// 8-bit sites may add kHasVector16 / Load16(row, x) (16 sites from x) and
// kHasVector32 / Load32(row, x) (32 sites). Sources at scale 16 may add
// kHasWords16, a WordsReader built from a Row whose Load(x) gives sites
// x .. x+7 and x+16 .. x+23 (x a multiple of 8) in the 16-bit lanes of an
// __m256i (Load<true>(x): the same samples right-aligned),
// WordsLimit(width, height, y): loads of row y read nothing past the source
// while x + 24 <= that count, and kBits (values of more than 15 bits may be
// odd). Such a source may add kHasWordRuns16 and WordsReader::LoadRun(x):
// sites x .. x+15 of the row, for any x, read while x + 16 <= that count.

// One byte per site.
struct Raw8Source {
  static constexpr int kScaleBits = 8;
  struct Row {
    const std::uint8_t* bytes;
    std::uint32_t operator[](std::size_t x) const noexcept { return bytes[x]; }
  };
  Row RowAt(const std::uint8_t* base, std::size_t width, std::size_t y) const noexcept {
    return Row{base + y * width};
  }
#if OSTREL_HAVE_X86_SIMD
  static constexpr bool kHasVector16 = true;
  OSTREL_TARGET_SSSE3 static __m128i Load16(const Row& row, std::size_t x) noexcept {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(row.bytes + x));
  }
  static constexpr bool kHasVector32 = true;
  OSTREL_TARGET_AVX2 static __m256i Load32(const Row& row, std::size_t x) noexcept {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row.bytes + x));
  }
#endif
};

// 16-bit words at their full value, in either byte order (big-endian: byte
// 0 is the high byte), and the first byte of big-endian words (their high
// byte): the shared 16-bit sources without a shift.
template <bool kBigEndian>
using Raw16WordSource =
    pixel::Raw16Source<kBigEndian ? pixel::ByteOrder::Be : pixel::ByteOrder::Le, 0>;
using Raw16LeSource = Raw16WordSource<false>;
using Raw16BeSource = Raw16WordSource<true>;
using Raw16FirstByteSource = pixel::Raw16TopByteSource<pixel::ByteOrder::Be, 0>;

// ---------------------------------------------------------------------------
// Luma weights (sum 256, so grey keeps its value).

using pixel::Rec601;
using pixel::Rec709;

// ---------------------------------------------------------------------------
// Output traits: kBytesPerPixel, kWritesPairs, and Write<kScaleBits>(pixel,
// rgb) or, for pair outputs, WritePair<kScaleBits>(pair cursor, first,
// second). A writer touches only the bytes of its own pixels (a fourth
// channel keeps what the destination held). Outputs may add kHasVector16 /
// WriteVector16(pixel, b, g, r) for 16 pixels of 8-bit channels (with
// Vector16Usable() when that depends on their state), kHasVector32 /
// WriteVector32 for 32, and kHasWords32 / WriteWords32(pixel, b, g, r) for
// 32 pixels at scale 16 (vector32::Words32). A luma output may instead take
// the cells' sites themselves: kHasLumaSites32 / WriteLumaSites32<kC0,
// kBits>(pixel, red, blue), right-aligned samples (vector32::Sites32).
//
// The 8-bit output codes.

// The luma outputs are the per-pixel frame's (pixel/byte_outputs.h), which
// carry the engine's interface too.
using convert::LumaOut;
template <class Weights>
using Mono8Out = LumaOut<Weights, 1>;
template <class Weights>
using Mono16Out = LumaOut<Weights, 2>;

// The colour-byte outputs are the per-pixel frame's (pixel/byte_outputs.h),
// which carry the engine's interface too.
using convert::Bgr24Out;
using convert::Bgra32Out;
using convert::Rgb24Out;
using convert::Rgba32Out;

// The Rec.601 luma byte in all three bytes of a BGR24 pixel.
struct GreyBgr24Out {
  static constexpr std::size_t kBytesPerPixel = 3;
  static constexpr std::uint32_t kStoredChannels = 3, kSignificantBits = 8;
  static constexpr bool kWritesPairs = false;
  template <int kScaleBits>
  void Write(std::uint8_t* pixel, Rgb v) const noexcept {
    const auto y = static_cast<std::uint8_t>(Luma<Rec601, kScaleBits>(v));
    pixel[0] = y;
    pixel[1] = y;
    pixel[2] = y;
  }
#if OSTREL_HAVE_X86_SIMD
  static constexpr bool kHasVector16 = true;
  OSTREL_TARGET_SSSE3 void WriteVector16(std::uint8_t* pixel, __m128i b, __m128i g,
                                         __m128i r) const noexcept {
    __m128i low, high;
    vector16::Luma16<Rec601>(r, g, b, &low, &high);
    const __m128i y = _mm_packus_epi16(low, high);
    const __m128i channel[3] = {y, y, y};
    vector16::Store3x16(pixel, channel);
  }
  static constexpr bool kHasVector32 = true;
  OSTREL_TARGET_AVX2 void WriteVector32(std::uint8_t* pixel, __m256i b, __m256i g,
                                        __m256i r) const noexcept {
    const __m256i y = vector32::LumaBytes32<Rec601>(r, g, b);
    const __m256i channel[3] = {y, y, y};
    vector32::Store3x32(pixel, channel);
  }
#endif
};

// U, Y0, V, Y1 per pixel pair, through PutYuv422Pixel (first pixel, then
// second, on the same thread). Two bytes per pixel.
struct Yuv422Out {
  static constexpr std::size_t kBytesPerPixel = 2;
  static constexpr std::uint32_t kStoredChannels = 2, kSignificantBits = 8;
  static constexpr bool kWritesPairs = true;
  template <int kScaleBits>
  void WritePair(const DestinationCursor& pair, Rgb first, Rgb second) const noexcept {
    // The engine hands over pairs that start on an even pixel; saying so
    // with a constant index lets the compiler drop the parity test.
    DestinationCursor cursor = pair;
    cursor.pixelIndex = 0;
    PutYuv422Pixel(&cursor, TopByte<kScaleBits>(first.r), TopByte<kScaleBits>(first.g),
                   TopByte<kScaleBits>(first.b));
    cursor.pixelIndex = 1;
    PutYuv422Pixel(&cursor, TopByte<kScaleBits>(second.r), TopByte<kScaleBits>(second.g),
                   TopByte<kScaleBits>(second.b));
  }
#if OSTREL_HAVE_X86_SIMD
  static constexpr bool kHasVector16 = true;
  OSTREL_TARGET_SSSE3 void WriteVector16(std::uint8_t* pixel, __m128i b, __m128i g,
                                         __m128i r) const noexcept {
    vector16::StoreYuv422x16(pixel, r, g, b);
  }
  // Two groups of 16: the wide path gains the wider cell arithmetic.
  static constexpr bool kHasVector32 = true;
  OSTREL_TARGET_AVX2 void WriteVector32(std::uint8_t* pixel, __m256i b, __m256i g,
                                        __m256i r) const noexcept {
    using vector32::HighHalf;
    using vector32::LowHalf;
    vector16::StoreYuv422x16(pixel, LowHalf(r), LowHalf(g), LowHalf(b));
    vector16::StoreYuv422x16(pixel + 32, HighHalf(r), HighHalf(g), HighHalf(b));
  }
#endif
};

static_assert(pixel::StoresOutputCode(BGR24, pixel::StorageOf<GreyBgr24Out>()),
              "a grey BGR24 pixel");

// ---------------------------------------------------------------------------
// Edge policies

// The last pair is computed from the cell of width-2, both pixels written
// with the same computed bytes.
struct LastPairFromCell {};
// Pixel width-2 is computed, then all its bytes (a fourth channel included)
// are copied into pixel width-1.
struct CopyLastPixel {};
// The pairs stop at pixel width-3, whose bytes are copied into pixels
// width-2 and width-1 (width 2: pixel 0 is computed and copied into pixel 1).
struct CopyThirdLastPixel {};

// ---------------------------------------------------------------------------
// Launcher

// Runs body(y, rowCursor, rows) for the groups of kRows rows that cover rows
// 0 .. height-2 (y = 0, kRows, 2 kRows, ..; rows = kRows, or fewer in the
// last group) in one parallel loop, where rowCursor.current is the start of
// destination row y and rowCursor.pixelIndex = y x width; then, on the
// calling thread, copies row height-2 byte for byte into row height-1.
// height >= 2.
template <bool kTeam, std::size_t kRows, class Body>
void LaunchRowGroupsCopyLast(std::uint8_t* destination, std::size_t width, std::size_t height,
                             std::size_t bytesPerPixel, const Body& body) noexcept {
  static_assert(kRows >= 1, "at least one row a group");
  const std::size_t rowBytes = width * bytesPerPixel;
  const std::size_t rows = height - 1;
  const DestinationCursor launch{destination, destination, destination + rowBytes * height, 0};
  const auto runGroup = [&](std::int64_t group) {
    const std::size_t y = static_cast<std::size_t>(group) * kRows;
    DestinationCursor cursor = launch;
    cursor.current = launch.begin + y * rowBytes;
    cursor.pixelIndex = launch.pixelIndex + y * width;
    body(y, cursor, rows - y < kRows ? rows - y : kRows);
  };
  const auto groups = static_cast<std::int64_t>((rows + kRows - 1) / kRows);
  if constexpr (kTeam) {
    platform::ParallelFor(std::int64_t{0}, groups, runGroup, rowBytes * kRows);
  } else {
    for (std::int64_t group = 0; group < groups; ++group) runGroup(group);
  }
  std::memcpy(destination + (height - 1) * rowBytes, destination + (height - 2) * rowBytes,
              rowBytes);
}

// Runs body(y, rowCursor) for rows 0 .. height-2, then copies the last row
// (LaunchRowGroupsCopyLast with one row a group).
template <bool kTeam = true, class Body>
void LaunchRowsCopyLast(std::uint8_t* destination, std::size_t width, std::size_t height,
                        std::size_t bytesPerPixel, const Body& body) noexcept {
  LaunchRowGroupsCopyLast<kTeam, 1>(
      destination, width, height, bytesPerPixel,
      [&body](std::size_t y, const DestinationCursor& row, std::size_t) { body(y, row); });
}

// ---------------------------------------------------------------------------
// Engine

namespace detail {

// The cell of pixel x whose column phase is kPhase: red and green 1 on the
// red line, blue and green 2 on the blue line.
template <unsigned kPhase, class Row>
inline Rgb Cell(const Row& redLine, const Row& blueLine, std::size_t x) noexcept {
  const std::uint32_t r = redLine[x + kPhase];
  const std::uint32_t g1 = redLine[x + 1 - kPhase];
  const std::uint32_t b = blueLine[x + 1 - kPhase];
  const std::uint32_t g2 = blueLine[x + kPhase];
  return Rgb{r, (g1 + g2) >> 1, b};
}

// The last pair of a row (pixels width-2 and width-1) by the edge policy.
template <unsigned kC0, class Source, class Output, class Edge>
inline void FinishRow2x2(const typename Source::Row& redLine, const typename Source::Row& blueLine,
                         const DestinationCursor& row, std::size_t width,
                         const Output& out) noexcept {
  constexpr int kScale = Source::kScaleBits;
  constexpr std::size_t kBpp = Output::kBytesPerPixel;
  std::uint8_t* const dst = row.current;
  const std::size_t last = width - 2;
  const Rgb edge = (last & 1u) == 0 ? Cell<kC0>(redLine, blueLine, last)
                                    : Cell<1 - kC0>(redLine, blueLine, last);
  if constexpr (Output::kWritesPairs) {
    static_assert(std::is_same_v<Edge, LastPairFromCell>,
                  "pair outputs finish the row from the last cell");
    DestinationCursor pair = row;
    pair.current = dst + last * kBpp;
    pair.pixelIndex = row.pixelIndex + last;
    out.template WritePair<kScale>(pair, edge, edge);
  } else if constexpr (std::is_same_v<Edge, LastPairFromCell>) {
    out.template Write<kScale>(dst + last * kBpp, edge);
    out.template Write<kScale>(dst + (last + 1) * kBpp, edge);
  } else {
    static_assert(std::is_same_v<Edge, CopyLastPixel>, "unknown edge policy");
    out.template Write<kScale>(dst + last * kBpp, edge);
    std::memcpy(dst + (last + 1) * kBpp, dst + last * kBpp, kBpp);
  }
}

// One output row from pixel firstPixel (even) on: pixel pairs (2k, 2k+1)
// with column phases (kC0, 1-kC0), then the last pair by the edge policy.
template <unsigned kC0, class Source, class Output, class Edge>
inline void Row2x2(const typename Source::Row& redLine, const typename Source::Row& blueLine,
                   const DestinationCursor& row, std::size_t width, const Output& out,
                   std::size_t firstPixel = 0) noexcept {
  constexpr int kScale = Source::kScaleBits;
  constexpr std::size_t kBpp = Output::kBytesPerPixel;
  std::uint8_t* const dst = row.current;
  const std::size_t last = width - 2;  // first pixel of the last pair
  if constexpr (std::is_same_v<Edge, CopyThirdLastPixel>) {
    static_assert(!Output::kWritesPairs, "pair outputs finish the row from the last cell");
    if (width < 3) {
      out.template Write<kScale>(dst, Cell<kC0>(redLine, blueLine, 0));
      std::memcpy(dst + kBpp, dst, kBpp);
      return;
    }
  }
  for (std::size_t x = firstPixel; x < last; x += 2) {
    const Rgb first = Cell<kC0>(redLine, blueLine, x);
    const Rgb second = Cell<1 - kC0>(redLine, blueLine, x + 1);
    if constexpr (Output::kWritesPairs) {
      DestinationCursor pair = row;
      pair.current = dst + x * kBpp;
      pair.pixelIndex = row.pixelIndex + x;
      out.template WritePair<kScale>(pair, first, second);
    } else {
      out.template Write<kScale>(dst + x * kBpp, first);
      out.template Write<kScale>(dst + (x + 1) * kBpp, second);
    }
  }
  if constexpr (std::is_same_v<Edge, CopyThirdLastPixel>) {
    std::uint8_t* const third = dst + (width - 3) * kBpp;
    std::memcpy(third + kBpp, third, kBpp);
    std::memcpy(third + 2 * kBpp, third, kBpp);
    return;
  } else {
    FinishRow2x2<kC0, Source, Output, Edge>(redLine, blueLine, row, width, out);
  }
}

// Whether a policy offers the 16-pixel path.
template <class T, class = void>
struct HasVector16 : std::false_type {};
template <class T>
struct HasVector16<T, std::void_t<decltype(T::kHasVector16)>>
    : std::bool_constant<T::kHasVector16> {};

template <class Source, class Output>
inline constexpr bool kUseVector16 = HasVector16<Source>::value && HasVector16<Output>::value;

// Whether a policy offers the 32-pixel path; the engine takes it only for
// policies that offer the 16-pixel path too (it finishes rows with it).
template <class T, class = void>
struct HasVector32 : std::false_type {};
template <class T>
struct HasVector32<T, std::void_t<decltype(T::kHasVector32)>>
    : std::bool_constant<T::kHasVector32> {};

template <class Source, class Output>
inline constexpr bool kUseVector32 =
    kUseVector16<Source, Output> && HasVector32<Source>::value && HasVector32<Output>::value;

// Whether a source offers 16-bit lanes at scale 16 and an output takes them
// (the 16-bit-lane path).
template <class T, class = void>
struct HasWords16 : std::false_type {};
template <class T>
struct HasWords16<T, std::void_t<decltype(T::kHasWords16)>> : std::bool_constant<T::kHasWords16> {};
template <class T, class = void>
struct HasWords32 : std::false_type {};
template <class T>
struct HasWords32<T, std::void_t<decltype(T::kHasWords32)>> : std::bool_constant<T::kHasWords32> {};

template <class Source, class Output>
inline constexpr bool kUseWords =
    HasWords16<Source>::value && HasWords32<Output>::value && Source::kScaleBits == 16;

// Whether an output takes 8 pixels of 16-bit-scale values (kHasWords8).
template <class T, class = void>
struct HasWords8 : std::false_type {};
template <class T>
struct HasWords8<T, std::void_t<decltype(T::kHasWords8)>> : std::bool_constant<T::kHasWords8> {};

// Whether a source's lanes may also come as runs of consecutive sites
// (kHasWordRuns16) and an output takes them so (kHasWordRuns32).
template <class T, class = void>
struct HasWordRuns16 : std::false_type {};
template <class T>
struct HasWordRuns16<T, std::void_t<decltype(T::kHasWordRuns16)>>
    : std::bool_constant<T::kHasWordRuns16> {};
template <class T, class = void>
struct HasWordRuns32 : std::false_type {};
template <class T>
struct HasWordRuns32<T, std::void_t<decltype(T::kHasWordRuns32)>>
    : std::bool_constant<T::kHasWordRuns32> {};

// The SSSE3 word path: a source that reads runs of words, an output that
// takes 8 pixels of them.
template <class Source, class Output>
inline constexpr bool kUseWordRuns8 =
    HasWordRuns16<Source>::value && HasWords8<Output>::value && Source::kScaleBits == 16;

// An output whose 16-pixel path depends on its state (coefficient ranges)
// says so with Vector16Usable(); the others are always usable.
template <class T, class = void>
struct HasVector16Usable : std::false_type {};
template <class T>
struct HasVector16Usable<T, std::void_t<decltype(std::declval<const T&>().Vector16Usable())>>
    : std::true_type {};
template <class Output>
inline bool Vector16Usable(const Output& out) noexcept {
  if constexpr (HasVector16Usable<Output>::value) {
    return out.Vector16Usable();
  } else {
    return true;
  }
}

#if OSTREL_HAVE_X86_SIMD
// Blocks of 16 pixels (x .. x+15, reading sites up to x+16) from pixel x
// (even) while a block ends before the last pair; returns the first pixel
// left. Lanes of column phase 1 (odd lanes when kC0 is 0) swap the two
// sites of each line, so one xor-select gives red/green 1 and blue/green 2.
template <unsigned kC0, class Source, class Output>
OSTREL_TARGET_SSSE3 std::size_t Blocks16(const typename Source::Row& reds,
                                         const typename Source::Row& blues, std::uint8_t* dst,
                                         std::size_t width, const Output& out,
                                         std::size_t x) noexcept {
  static_assert(Source::kScaleBits == 8, "the 16-pixel path carries 8-bit sites");
  constexpr std::size_t kBpp = Output::kBytesPerPixel;
  const __m128i phase1 = _mm_set1_epi16(static_cast<short>(kC0 == 0 ? 0xFF00 : 0x00FF));
  const __m128i one = _mm_set1_epi8(1);
  for (; x + 16 <= width - 2; x += 16) {
    const __m128i red0 = Source::Load16(reds, x);
    const __m128i red1 = Source::Load16(reds, x + 1);
    const __m128i blue0 = Source::Load16(blues, x);
    const __m128i blue1 = Source::Load16(blues, x + 1);
    const __m128i t = _mm_and_si128(_mm_xor_si128(red0, red1), phase1);
    const __m128i u = _mm_and_si128(_mm_xor_si128(blue0, blue1), phase1);
    const __m128i r = _mm_xor_si128(red0, t);
    const __m128i g1 = _mm_xor_si128(red1, t);
    const __m128i b = _mm_xor_si128(blue1, u);
    const __m128i g2 = _mm_xor_si128(blue0, u);
    // Floor average: the rounding-up average less the dropped half.
    const __m128i g =
        _mm_sub_epi8(_mm_avg_epu8(g1, g2), _mm_and_si128(_mm_xor_si128(g1, g2), one));
    out.WriteVector16(dst + x * kBpp, b, g, r);
  }
  return x;
}

// A row in blocks of 16 pixels, then the scalar remainder.
template <unsigned kC0, class Source, class Output, class Edge>
OSTREL_TARGET_SSSE3 void Row2x2Vector16(const typename Source::Row& redLine,
                                        const typename Source::Row& blueLine,
                                        const DestinationCursor& row, std::size_t width,
                                        const Output& out) noexcept {
  // Local copies: the stores cannot change them, so the compiler keeps the
  // row addresses in registers.
  const typename Source::Row reds = redLine;
  const typename Source::Row blues = blueLine;
  const std::size_t x = Blocks16<kC0, Source, Output>(reds, blues, row.current, width, out, 0);
  Row2x2<kC0, Source, Output, Edge>(redLine, blueLine, row, width, out, x);
}

// Pixels x .. x+31 (x even), reading sites x .. x+32: the cell rule of
// One output row on the SSSE3 word path: blocks of 8 pixels x .. x+7 from
// runs of words at x and one site on (the cell rule of Blocks16 on 16-bit
// lanes, with kOddValues as on the AVX2 word path), while a block ends
// before the last pair, then one more block ending there (rewriting some
// pixels with the bytes they hold), then the per-pixel loop. Every load
// stays within the row: a block at x reads sites up to x + 8 < width - 1.
template <unsigned kC0, class Source, class Output, class Edge>
OSTREL_TARGET_SSSE3 void Row2x2WordRuns8(const typename Source::Row& redLine,
                                         const typename Source::Row& blueLine,
                                         const DestinationCursor& row, std::size_t width,
                                         const Output& out) noexcept {
  constexpr bool kOddValues = Source::kBits > 15;
  // The lanes of odd pixels (kC0 0) or of even ones take the column phase 1.
  const __m128i phase1 =
      _mm_set1_epi32(static_cast<int>(kC0 == 0 ? 0xFFFF0000u : 0x0000FFFFu));
  const typename Source::WordsReader reds(redLine), blues(blueLine);
  std::uint8_t* const dst = row.current;
  const auto block = [&](std::size_t x) __attribute__((always_inline)) OSTREL_TARGET_SSSE3 {
    const __m128i red0 = reds.LoadRun8(x), red1 = reds.LoadRun8(x + 1);
    const __m128i blue0 = blues.LoadRun8(x), blue1 = blues.LoadRun8(x + 1);
    const __m128i t = _mm_and_si128(_mm_xor_si128(red0, red1), phase1);
    const __m128i u = _mm_and_si128(_mm_xor_si128(blue0, blue1), phase1);
    const __m128i r = _mm_xor_si128(red0, t), g1 = _mm_xor_si128(red1, t);
    const __m128i b = _mm_xor_si128(blue1, u), g2 = _mm_xor_si128(blue0, u);
    __m128i g = _mm_avg_epu16(g1, g2);
    if constexpr (kOddValues) {
      g = _mm_sub_epi16(g, _mm_and_si128(_mm_xor_si128(g1, g2), _mm_set1_epi16(1)));
    }
    out.WriteWords8(dst + x * Output::kBytesPerPixel, b, g, r);
  };
  const std::size_t last = width - 2;
  std::size_t x = 0;
  for (; x + 8 <= last; x += 8) block(x);
  if (x != 0 && x + 1 < last) {
    // Even start, so pairs and phases stay where they were.
    x = (last - 8) & ~std::size_t{1};
    block(x);
    x += 8;
  }
  Row2x2<kC0, Source, Output, Edge>(redLine, blueLine, row, width, out, x);
}

// Clears the upper halves of the vector registers when an AVX2 row hands
// over to code that may be built without AVX (the per-pixel loop, the
// 16-pixel blocks, the caller). The compiler does not always do it, and
// on some processors every legacy-encoded vector instruction after it would
// then wait on the upper halves.
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void LeaveAvx() noexcept {
  _mm256_zeroupper();
}

// Blocks16 on 32 lanes.
template <unsigned kC0, class Source, class Output>
OSTREL_TARGET_AVX2 inline void Block32(const typename Source::Row& reds,
                                       const typename Source::Row& blues, std::uint8_t* dst,
                                       const Output& out, std::size_t x) noexcept {
  static_assert(Source::kScaleBits == 8, "the 32-pixel path carries 8-bit sites");
  const __m256i phase1 = _mm256_set1_epi16(static_cast<short>(kC0 == 0 ? 0xFF00 : 0x00FF));
  const __m256i one = _mm256_set1_epi8(1);
  const __m256i red0 = Source::Load32(reds, x);
  const __m256i red1 = Source::Load32(reds, x + 1);
  const __m256i blue0 = Source::Load32(blues, x);
  const __m256i blue1 = Source::Load32(blues, x + 1);
  const __m256i t = _mm256_and_si256(_mm256_xor_si256(red0, red1), phase1);
  const __m256i u = _mm256_and_si256(_mm256_xor_si256(blue0, blue1), phase1);
  const __m256i r = _mm256_xor_si256(red0, t);
  const __m256i g1 = _mm256_xor_si256(red1, t);
  const __m256i b = _mm256_xor_si256(blue1, u);
  const __m256i g2 = _mm256_xor_si256(blue0, u);
  const __m256i g = _mm256_sub_epi8(_mm256_avg_epu8(g1, g2),
                                    _mm256_and_si256(_mm256_xor_si256(g1, g2), one));
  out.WriteVector32(dst + x * Output::kBytesPerPixel, b, g, r);
}

// A row in blocks of 32 pixels while a block ends before the last pair.
// What is left short of that pair (up to 31 pixels) is covered by one more
// block ending there, which rewrites some pixels with the bytes they
// already hold (every output writes only its own pixels, from the source
// alone). Rows too short for a block take the 16-pixel blocks. The last
// pair then follows the edge policy as usual.
template <unsigned kC0, class Source, class Output, class Edge>
OSTREL_TARGET_AVX2 void Row2x2Vector32(const typename Source::Row& redLine,
                                       const typename Source::Row& blueLine,
                                       const DestinationCursor& row, std::size_t width,
                                       const Output& out) noexcept {
  const typename Source::Row reds = redLine;
  const typename Source::Row blues = blueLine;
  std::uint8_t* const dst = row.current;
  const std::size_t last = width - 2;
  std::size_t x = 0;
  for (; x + 32 <= last; x += 32) {
    Block32<kC0, Source, Output>(reds, blues, dst, out, x);
  }
  if (x == 0) {
    LeaveAvx();
    x = Blocks16<kC0, Source, Output>(reds, blues, dst, width, out, 0);
  } else if (x + 1 < last) {
    // Even start, so pairs and phases stay where they were.
    x = (last - 32) & ~std::size_t{1};
    Block32<kC0, Source, Output>(reds, blues, dst, out, x);
    x += 32;
  }
  LeaveAvx();
  Row2x2<kC0, Source, Output, Edge>(redLine, blueLine, row, width, out, x);
}

// Pixels x .. x+31 from 16-bit lanes. In the Words32 order, per line, lo
// holds sites x .. x+7 and x+16 .. x+23, hi sites x+8 .. x+15 and x+24 ..
// x+31, next sites x+32 .. x+39 and x+48 .. x+55 (the lanes WordsReader::Load
// gives; only site x+32 of next is used), and the lanes one site on come
// from in-lane byte shifts. A source that reads runs of consecutive sites
// (WordsReader::LoadRun) gives sites x .. x+15 and x+16 .. x+31 and the
// lanes one on straight from memory, with no shuffle; outputs that take
// runs store them without the cross-half permutes of the Words32 order.
// The cell rule of Blocks16, with a 16-bit blend per line. For values that
// are even (samples of at most 15 bits, MSB-aligned) the rounding-up average
// of the greens is their floor average; kOddValues drops the half otherwise.
struct WordsLines {
  __m256i lo, hi, next;
};
// The sites one further on than lo and hi: lo's lanes from hi's first,
// hi's from the first of lo's high half and of next's low half.
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void SitesOneOn(const WordsLines& line,
                                                                 __m256i (&on)[2]) noexcept {
  on[0] = _mm256_alignr_epi8(line.hi, line.lo, 2);
  on[1] = _mm256_alignr_epi8(_mm256_permute2x128_si256(line.lo, line.next, 0x21), line.hi, 2);
}

template <unsigned kC0, bool kOddValues, bool kRuns, class Output>
[[gnu::always_inline]] OSTREL_TARGET_AVX2 inline void WordsBlock32(
    std::uint8_t* pixel, const Output& out, const vector32::Sites32& red,
    const vector32::Sites32& blue) noexcept {
  constexpr int kPhase1Lanes = kC0 == 0 ? 0xAA : 0x55;
  __m256i rgb[3][2];
  for (int half = 0; half < 2; ++half) {
    const __m256i g1 = _mm256_blend_epi16(red.on[half], red.at[half], kPhase1Lanes);
    const __m256i g2 = _mm256_blend_epi16(blue.at[half], blue.on[half], kPhase1Lanes);
    rgb[0][half] = _mm256_blend_epi16(red.at[half], red.on[half], kPhase1Lanes);
    rgb[1][half] = _mm256_avg_epu16(g1, g2);
    if constexpr (kOddValues) {
      rgb[1][half] = _mm256_sub_epi16(
          rgb[1][half], _mm256_and_si256(_mm256_xor_si256(g1, g2), _mm256_set1_epi16(1)));
    }
    rgb[2][half] = _mm256_blend_epi16(blue.on[half], blue.at[half], kPhase1Lanes);
  }
  const vector32::Words32 b{rgb[2][0], rgb[2][1]}, g{rgb[1][0], rgb[1][1]},
      r{rgb[0][0], rgb[0][1]};
  if constexpr (kRuns) {
    out.template WriteWords32<true>(pixel, b, g, r);
  } else {
    out.WriteWords32(pixel, b, g, r);
  }
}

// Whether an output weighs the cells' sites itself (kHasLumaSites32): the
// source then gives its samples right-aligned and no colour is formed.
template <class T, class = void>
struct HasLumaSites32 : std::false_type {};
template <class T>
struct HasLumaSites32<T, std::void_t<decltype(T::kHasLumaSites32)>>
    : std::bool_constant<T::kHasLumaSites32> {};

// One source line of a row group on the 16-bit-lane path, in the Words32
// order: its reader and the lanes of the current block, right-aligned for
// an output that weighs the sites, MSB-aligned (the source's scale) for the
// others. Each site is loaded once: the last load of a block is the first of
// the next. kReach: a block at x reads sites below x + kReach.
template <class LineReader, bool kRightAligned>
struct WordsLine {
  using Reader = LineReader;
  static constexpr std::size_t kReach = 56;
  Reader reader;
  WordsLines lanes;
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 __m256i Load(std::size_t at) const noexcept {
    return reader.template Load<kRightAligned>(at);
  }
  // Before the first block, at 0.
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 void Start() noexcept { lanes.lo = Load(0); }
  // The block at x after the one at x - 32 (or after Start at x = 0).
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 void LoadNext(std::size_t x) noexcept {
    lanes.hi = Load(x + 8);
    lanes.next = Load(x + 32);
  }
  // The block at any x (a multiple of 8).
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 void LoadAt(std::size_t x) noexcept {
    lanes = WordsLines{Load(x), Load(x + 8), Load(x + 32)};
  }
  // After a block from LoadNext.
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 void Step() noexcept { lanes.lo = lanes.next; }
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 vector32::Sites32 Sites() const noexcept {
    vector32::Sites32 sites{{lanes.lo, lanes.hi}, {}};
    SitesOneOn(lanes, sites.on);
    return sites;
  }
};

// One source line in runs: every lane straight from the reader.
template <class LineReader>
struct WordRunsLine {
  using Reader = LineReader;
  static constexpr std::size_t kReach = 33;
  Reader reader;
  vector32::Sites32 sites;
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 void Start() noexcept {}
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 void LoadNext(std::size_t x) noexcept {
    sites = vector32::Sites32{{reader.LoadRun(x), reader.LoadRun(x + 16)},
                              {reader.LoadRun(x + 1), reader.LoadRun(x + 17)}};
  }
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 void LoadAt(std::size_t x) noexcept { LoadNext(x); }
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 void Step() noexcept {}
  [[gnu::always_inline]] OSTREL_TARGET_AVX2 const vector32::Sites32& Sites() const noexcept {
    return sites;
  }
};

template <class Line, class Row, std::size_t kRows, std::size_t... k>
OSTREL_TARGET_AVX2 inline std::array<Line, kRows> MakeWordsLines(
    const std::array<Row, kRows>& rows, std::index_sequence<k...>) noexcept {
  return {Line{typename Line::Reader(rows[k]), {}}...};
}

// kRows (1 or 2) consecutive output rows in blocks of 32 pixels from the
// source's 16-bit lanes. Row r's cells pair the line `shared` with
// others[r], shared being the red line of every row (kSharedIsRed) or the
// blue line of every row: two rows y, y+1 share line y+1 in the same role,
// so its lanes are loaded once for both. Blocks run while a block ends
// before the last pair and its loads stay below `limit` sites (the sources'
// bound for reading nothing past their buffer). What is left short of the
// last pair is covered by one more block ending there, at a multiple of 8
// (rewriting some pixels with the bytes they hold), where its loads fit;
// the rest, and rows too short for a block, take the per-pixel loop.
template <unsigned kC0, bool kSharedIsRed, std::size_t kRows, class Source, class Output,
          class Edge>
OSTREL_TARGET_AVX2 void Row2x2Words(const typename Source::Row& shared,
                                    const std::array<typename Source::Row, kRows>& others,
                                    const std::array<DestinationCursor, kRows>& rows,
                                    std::size_t width, std::size_t limit,
                                    const Output& out) noexcept {
  [[maybe_unused]] constexpr bool kOddValues = Source::kBits > 15;
  constexpr std::size_t kBpp = Output::kBytesPerPixel;
  // Weighing the sites needs even values (exact green sums) of at most 12
  // bits (the multiply-adds' range).
  constexpr bool kSites = HasLumaSites32<Output>::value && Source::kBits <= 12;
  constexpr bool kRuns =
      !kSites && HasWordRuns16<Source>::value && HasWordRuns32<Output>::value;
  using Reader = typename Source::WordsReader;
  using Line = std::conditional_t<kRuns, WordRunsLine<Reader>, WordsLine<Reader, kSites>>;
  Line sharedLine{Reader(shared), {}};
  std::array<Line, kRows> otherLines =
      MakeWordsLines<Line>(others, std::make_index_sequence<kRows>{});
  const auto block = [&](std::size_t x) __attribute__((always_inline)) OSTREL_TARGET_AVX2 {
    for (std::size_t r = 0; r < kRows; ++r) {
      const Line& red = kSharedIsRed ? sharedLine : otherLines[r];
      const Line& blue = kSharedIsRed ? otherLines[r] : sharedLine;
      std::uint8_t* const pixel = rows[r].current + x * kBpp;
      if constexpr (kSites) {
        out.template WriteLumaSites32<kC0, Source::kBits>(pixel, red.Sites(), blue.Sites());
      } else {
        WordsBlock32<kC0, kOddValues, kRuns>(pixel, out, red.Sites(), blue.Sites());
      }
    }
  };
  const std::size_t last = width - 2;
  const auto fits = [last, limit](std::size_t x) {
    return x + 32 <= last && x + Line::kReach <= limit;
  };
  std::size_t x = 0;
  if (fits(0)) {
    sharedLine.Start();
    for (Line& line : otherLines) line.Start();
    for (; fits(x); x += 32) {
      sharedLine.LoadNext(x);
      for (Line& line : otherLines) line.LoadNext(x);
      block(x);
      sharedLine.Step();
      for (Line& line : otherLines) line.Step();
    }
    const std::size_t final = (last - 32) & ~std::size_t{7};
    if (x < last && final + 32 > x && fits(final)) {
      sharedLine.LoadAt(final);
      for (Line& line : otherLines) line.LoadAt(final);
      block(final);
      x = final + 32;
    }
  }
  LeaveAvx();
  for (std::size_t r = 0; r < kRows; ++r) {
    Row2x2<kC0, Source, Output, Edge>(kSharedIsRed ? shared : others[r],
                                      kSharedIsRed ? others[r] : shared, rows[r], width, out, x);
  }
}
#endif

}  // namespace detail

// The whole kernel: destination first, as every bare-buffer call.
template <class Source, class Output, class Edge, bool kTeam = true>
void Demosaic2x2(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                 std::uint32_t height, std::uint32_t pattern, const Source& in = Source{},
                 const Output& out = Output{}) noexcept {
  using SourceRow = typename Source::Row;
  using RowFunction = void (*)(const SourceRow&, const SourceRow&, const DestinationCursor&,
                               std::size_t, const Output&, std::size_t) noexcept;
  const unsigned c0 = pattern & 1u;
  const unsigned r0 = (pattern >> 1) & 1u;
  const std::size_t w = width;
  // One row function per call: the column phase and the instruction set
  // are fixed for the whole image.
  RowFunction rowFunction = c0 == 0 ? &detail::Row2x2<0, Source, Output, Edge>
                                    : &detail::Row2x2<1, Source, Output, Edge>;
  using VectorRowFunction = void (*)(const SourceRow&, const SourceRow&,
                                     const DestinationCursor&, std::size_t,
                                     const Output&) noexcept;
  VectorRowFunction vectorRow = nullptr;
#if OSTREL_HAVE_X86_SIMD
  if constexpr (detail::kUseVector16<Source, Output>) {
    if (platform::IsaAvailable(platform::Isa::kSsse3) && detail::Vector16Usable(out)) {
      vectorRow = c0 == 0 ? &detail::Row2x2Vector16<0, Source, Output, Edge>
                          : &detail::Row2x2Vector16<1, Source, Output, Edge>;
    }
  }
  if constexpr (detail::kUseWordRuns8<Source, Output>) {
    if (platform::IsaAvailable(platform::Isa::kSsse3)) {
      vectorRow = c0 == 0 ? &detail::Row2x2WordRuns8<0, Source, Output, Edge>
                          : &detail::Row2x2WordRuns8<1, Source, Output, Edge>;
    }
  }
  if constexpr (detail::kUseVector32<Source, Output>) {
    if (vectorRow != nullptr && platform::IsaAvailable(platform::Isa::kAvx2)) {
      vectorRow = c0 == 0 ? &detail::Row2x2Vector32<0, Source, Output, Edge>
                          : &detail::Row2x2Vector32<1, Source, Output, Edge>;
    }
  }
  // The 16-bit-lane path takes rows in pairs y, y+1 (y even) that share line
  // y+1: the red line of both when r0 is 1, the blue line of both
  // otherwise. A last single row takes its red line as the shared one.
  using OneRow = std::array<SourceRow, 1>;
  using TwoRows = std::array<SourceRow, 2>;
  using WordsRowFunction = void (*)(const SourceRow&, const OneRow&,
                                    const std::array<DestinationCursor, 1>&, std::size_t,
                                    std::size_t, const Output&) noexcept;
  using WordsPairFunction = void (*)(const SourceRow&, const TwoRows&,
                                     const std::array<DestinationCursor, 2>&, std::size_t,
                                     std::size_t, const Output&) noexcept;
  WordsRowFunction wordsRow = nullptr;
  WordsPairFunction wordsPair = nullptr;
  if constexpr (detail::kUseWords<Source, Output>) {
    if (platform::IsaAvailable(platform::Isa::kAvx2)) {
      wordsRow = c0 == 0 ? &detail::Row2x2Words<0, true, 1, Source, Output, Edge>
                         : &detail::Row2x2Words<1, true, 1, Source, Output, Edge>;
      constexpr WordsPairFunction kPairs[2][2] = {
          {&detail::Row2x2Words<0, false, 2, Source, Output, Edge>,
           &detail::Row2x2Words<0, true, 2, Source, Output, Edge>},
          {&detail::Row2x2Words<1, false, 2, Source, Output, Edge>,
           &detail::Row2x2Words<1, true, 2, Source, Output, Edge>}};
      wordsPair = kPairs[c0][r0];
    }
  }
  if constexpr (detail::kUseWords<Source, Output>) {
    if (wordsPair != nullptr) {
      const std::size_t rowBytes = w * Output::kBytesPerPixel;
      LaunchRowGroupsCopyLast<kTeam, 2>(
          destination, w, height, Output::kBytesPerPixel,
          [&](std::size_t y, const DestinationCursor& row, std::size_t rows) {
            std::size_t limit = in.WordsLimit(w, height, y);
            for (std::size_t line = y + 1; line <= y + rows; ++line) {
              const std::size_t lineLimit = in.WordsLimit(w, height, line);
              limit = lineLimit < limit ? lineLimit : limit;
            }
            const SourceRow top = in.RowAt(source, w, y);
            const SourceRow middle = in.RowAt(source, w, y + 1);
            if (rows == 2) {
              DestinationCursor second = row;
              second.current += rowBytes;
              second.pixelIndex += w;
              wordsPair(middle, TwoRows{top, in.RowAt(source, w, y + 2)}, {row, second}, w, limit,
                        out);
            } else {
              const bool redOnBottom = ((y + r0) & 1u) != 0;
              wordsRow(redOnBottom ? middle : top, OneRow{redOnBottom ? top : middle}, {row}, w,
                       limit, out);
            }
          });
      return;
    }
  }
#endif
  LaunchRowsCopyLast<kTeam>(destination, w, height, Output::kBytesPerPixel,
                     [&](std::size_t y, const DestinationCursor& row) {
                       const SourceRow top = in.RowAt(source, w, y);
                       const SourceRow bottom = in.RowAt(source, w, y + 1);
                       const bool redOnBottom = ((y + r0) & 1u) != 0;
                       const SourceRow& redLine = redOnBottom ? bottom : top;
                       const SourceRow& blueLine = redOnBottom ? top : bottom;
                       if (vectorRow != nullptr) {
                         vectorRow(redLine, blueLine, row, w, out);
                       } else {
                         rowFunction(redLine, blueLine, row, w, out, 0);
                       }
                     });
}

}  // namespace ostrel::bayer

// Defines a named kernel (declared in a kernels header) as one
// instantiation of the engine; for the instantiation .cpp files.
#define OSTREL_DEFINE_DEMOSAIC2X2(name, Source, Output, Edge)                               \
  void name(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,   \
            std::uint32_t height, std::uint32_t pattern) noexcept {                       \
    ::ostrel::bayer::Demosaic2x2<Source, Output, Edge>(destination, source, width, height, \
                                                       pattern);                           \
  }
