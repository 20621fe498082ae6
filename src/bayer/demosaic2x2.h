// The 2x2 demosaic engine: every 2x2 Bayer kernel of the library is an
// instantiation of Demosaic2x2<Source, Output, Edge>.
//
// The rule
// --------
// Output pixel (x, y) comes from the 2x2 cell of sites (x, y), (x+1, y),
// (x, y+1), (x+1, y+1). With the kernel pattern code (2 x row of red +
// column of red in the top-left cell) split into c0 = code & 1 and
// r0 = (code >> 1) & 1, row y has phase r = (y + r0) & 1 and column x has
// phase c = (x + c0) & 1; red sits at (x + c, y + r), blue at
// (x + 1 - c, y + 1 - r), the greens at (x + 1 - c, y + r) and
// (x + c, y + 1 - r). G = (G1 + G2) >> 1. Rows 0 .. height-2 are computed;
// the last row is a byte copy of row height-2, made on the calling thread
// after the parallel part. Pixel width-1 repeats pixel width-2 (see Edge).
// The code 0xFFFFFFFF behaves as code 3 (only bits 0 and 1 are used).
//
// Callers guarantee: non-null buffers, width and height even and >= 2, a
// destination of width x height x Output::kBytesPerPixel bytes, and a size
// that fits size_t. The engine checks nothing and allocates nothing.
//
// How the pieces fit
// ------------------
// Per row, the launcher picks the "red line" (the source row holding red)
// and the "blue line" from the row phase, and one of two row loops compiled
// for c0 = 0 or 1. So the inner loop has no branch on pattern, format or
// byte order: every pixel pair reads fixed offsets from two row readers.
//
// Adding a source policy (packed 12Packed/10p/12p readers, 16-bit with a
// byte order and shift, ...): write a type with
//
//   static constexpr int kScaleBits;   // scale of the values it yields:
//                                      // 8 (0..255) or 16 (0..65535)
//   struct Row { std::uint32_t operator[](std::size_t x) const noexcept; };
//   Row RowAt(const std::uint8_t* base, std::size_t width,
//             std::size_t y) const noexcept;   // reader of source row y
//
// Row[x] returns site x of that row as an unsigned value at kScaleBits.
// The engine reads only sites 0 .. width-1 of rows 0 .. height-1. A packed
// reader keeps what it needs (byte pointer, bit offset of the row) in its
// Row; indexing with a compile-time-even base plus a constant lets the
// compiler fold the parity of x. Sources may hold state (instances are
// passed by const reference). Whether green is averaged before or after a
// truncation is the source's choice: a reader that yields top bytes at
// scale 8 averages truncated values; one that yields scale 16 averages
// first.
//
// Adding an output traits type (10/12/16-bit words, a colour matrix, the
// YCbCr stage of the chroma-filtered drivers, ...): write a type with
//
//   static constexpr std::size_t kBytesPerPixel;
//   static constexpr bool kWritesPairs;        // false for per-pixel outputs
//   template <int kScaleBits>
//   void Write(std::uint8_t* pixel, Rgb value) const noexcept;   // per pixel
//   // or, when kWritesPairs (pixel x even, its partner x+1):
//   template <int kScaleBits>
//   void WritePair(const DestinationCursor& pair, Rgb first, Rgb second) const noexcept;
//
// Rgb holds the cell's R, G, B at the source's scale. Write must touch only
// bytes of its own pixel (leave a fourth channel alone to keep the
// destination's content). Outputs may hold state (coefficients).
//
// Edge policy (what pixel width-1 gets):
//   LastPairFromCell: the last pair is computed from the cell of width-2,
//     both pixels written with the same computed bytes (untouched bytes,
//     such as a fourth channel, stay as the destination held them).
//   CopyLastPixel: pixel width-2 is computed, then all of its bytes are
//     copied into pixel width-1 (a fourth channel included).
//
// Launcher: LaunchRowsCopyLast owns the single OpenMP region (static split
// of rows 0 .. height-2) and the last-row copy on the calling thread;
// other engines with the same row contract (one row per body call) reuse it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "bayer/destination_cursor.h"
#include "bayer/yuv422_pixel.h"
#include "platform/parallel.h"

namespace ostrel::bayer {

// The cell's colours at the source's scale.
struct Rgb {
  std::uint32_t r;
  std::uint32_t g;
  std::uint32_t b;
};

// ---------------------------------------------------------------------------
// Source policies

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
};

// 16-bit little-endian words used at their full value.
struct Raw16LeSource {
  static constexpr int kScaleBits = 16;
  struct Row {
    const std::uint8_t* bytes;
    std::uint32_t operator[](std::size_t x) const noexcept {
      return static_cast<std::uint32_t>(bytes[2 * x]) |
             (static_cast<std::uint32_t>(bytes[2 * x + 1]) << 8);
    }
  };
  Row RowAt(const std::uint8_t* base, std::size_t width, std::size_t y) const noexcept {
    return Row{base + y * width * 2u};
  }
};

// 16-bit words of which only the first byte (the high byte of a big-endian
// word) is read.
struct Raw16FirstByteSource {
  static constexpr int kScaleBits = 8;
  struct Row {
    const std::uint8_t* bytes;
    std::uint32_t operator[](std::size_t x) const noexcept { return bytes[2 * x]; }
  };
  Row RowAt(const std::uint8_t* base, std::size_t width, std::size_t y) const noexcept {
    return Row{base + y * width * 2u};
  }
};

// ---------------------------------------------------------------------------
// Luma weights (sum 256, so grey keeps its value).

struct Rec601 {
  static constexpr std::uint32_t kR = 77, kG = 150, kB = 29, kRound = 0;
};
struct Rec709 {
  static constexpr std::uint32_t kR = 54, kG = 184, kB = 18, kRound = 128;
};

// (wR R + wG G + wB B + round) >> shift; at most 256 x 65535 + 128 < 2^25.
template <class Weights, int kShift>
constexpr std::uint32_t Luma(Rgb v) noexcept {
  return (Weights::kR * v.r + Weights::kG * v.g + Weights::kB * v.b + Weights::kRound) >> kShift;
}

// Value at scale kScaleBits cut to its top 8 bits.
template <int kScaleBits>
constexpr std::uint8_t TopByte(std::uint32_t v) noexcept {
  static_assert(kScaleBits >= 8 && kScaleBits <= 16, "scale 8..16");
  return static_cast<std::uint8_t>(v >> (kScaleBits - 8));
}

inline void PutWordLe(std::uint8_t* p, std::uint32_t word) noexcept {
  p[0] = static_cast<std::uint8_t>(word);
  p[1] = static_cast<std::uint8_t>(word >> 8);
}

// ---------------------------------------------------------------------------
// Output traits of the 8-bit output codes.

// One luma byte: the weighted sum shifted down by the source's scale.
template <class Weights>
struct Mono8Out {
  static constexpr std::size_t kBytesPerPixel = 1;
  static constexpr bool kWritesPairs = false;
  template <int kScaleBits>
  void Write(std::uint8_t* pixel, Rgb v) const noexcept {
    pixel[0] = static_cast<std::uint8_t>(Luma<Weights, kScaleBits>(v));
  }
};

// One little-endian word holding (weighted sum) >> 8: from an 8-bit source
// the 8-bit luma zero-extended, from a 16-bit-scale source the 16-bit luma.
template <class Weights>
struct Mono16Out {
  static constexpr std::size_t kBytesPerPixel = 2;
  static constexpr bool kWritesPairs = false;
  template <int kScaleBits>
  void Write(std::uint8_t* pixel, Rgb v) const noexcept {
    PutWordLe(pixel, Luma<Weights, 8>(v));
  }
};

// Three colour bytes at the given offsets; a fourth byte, if the pixel has
// one, is never written.
template <std::size_t kBytes, std::size_t kOffR, std::size_t kOffG, std::size_t kOffB>
struct Colour8Out {
  static constexpr std::size_t kBytesPerPixel = kBytes;
  static constexpr bool kWritesPairs = false;
  template <int kScaleBits>
  void Write(std::uint8_t* pixel, Rgb v) const noexcept {
    pixel[kOffR] = TopByte<kScaleBits>(v.r);
    pixel[kOffG] = TopByte<kScaleBits>(v.g);
    pixel[kOffB] = TopByte<kScaleBits>(v.b);
  }
};
using Bgr24Out = Colour8Out<3, 2, 1, 0>;
using Rgb24Out = Colour8Out<3, 0, 1, 2>;
using Bgra32Out = Colour8Out<4, 2, 1, 0>;
using Rgba32Out = Colour8Out<4, 0, 1, 2>;

// The Rec.601 luma byte in all three bytes of a BGR24 pixel.
struct GreyBgr24Out {
  static constexpr std::size_t kBytesPerPixel = 3;
  static constexpr bool kWritesPairs = false;
  template <int kScaleBits>
  void Write(std::uint8_t* pixel, Rgb v) const noexcept {
    const auto y = static_cast<std::uint8_t>(Luma<Rec601, kScaleBits>(v));
    pixel[0] = y;
    pixel[1] = y;
    pixel[2] = y;
  }
};

// U, Y0, V, Y1 per pixel pair, through PutYuv422Pixel (first pixel, then
// second, on the same thread). Two bytes per pixel.
struct Yuv422Out {
  static constexpr std::size_t kBytesPerPixel = 2;
  static constexpr bool kWritesPairs = true;
  template <int kScaleBits>
  void WritePair(const DestinationCursor& pair, Rgb first, Rgb second) const noexcept {
    DestinationCursor cursor = pair;
    PutYuv422Pixel(&cursor, TopByte<kScaleBits>(first.r), TopByte<kScaleBits>(first.g),
                   TopByte<kScaleBits>(first.b));
    ++cursor.pixelIndex;
    PutYuv422Pixel(&cursor, TopByte<kScaleBits>(second.r), TopByte<kScaleBits>(second.g),
                   TopByte<kScaleBits>(second.b));
  }
};

// ---------------------------------------------------------------------------
// Edge policies

struct LastPairFromCell {};
struct CopyLastPixel {};

// ---------------------------------------------------------------------------
// Launcher

// Runs body(y, rowCursor) for rows 0 .. height-2 in one OpenMP region with
// the static split, where rowCursor.current is the start of destination
// row y and rowCursor.pixelIndex = y x width; then, on the calling thread,
// copies row height-2 byte for byte into row height-1. height >= 2.
template <class Body>
void LaunchRowsCopyLast(std::uint8_t* destination, std::size_t width, std::size_t height,
                        std::size_t bytesPerPixel, const Body& body) noexcept {
  const std::size_t rowBytes = width * bytesPerPixel;
  const DestinationCursor launch{destination, destination, destination + rowBytes * height, 0};
  platform::ParallelFor(std::int64_t{0}, static_cast<std::int64_t>(height - 1),
                        [&](std::int64_t row) {
                          const auto y = static_cast<std::size_t>(row);
                          DestinationCursor cursor = launch;
                          cursor.current = launch.begin + y * rowBytes;
                          cursor.pixelIndex = launch.pixelIndex + y * width;
                          body(y, cursor);
                        });
  std::memcpy(destination + (height - 1) * rowBytes, destination + (height - 2) * rowBytes,
              rowBytes);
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

// One output row; pixel pairs (2k, 2k+1) with column phases (kC0, 1-kC0).
template <unsigned kC0, class Source, class Output, class Edge>
inline void Row2x2(const typename Source::Row& redLine, const typename Source::Row& blueLine,
                   const DestinationCursor& row, std::size_t width, const Output& out) noexcept {
  constexpr int kScale = Source::kScaleBits;
  constexpr std::size_t kBpp = Output::kBytesPerPixel;
  std::uint8_t* const dst = row.current;
  const std::size_t last = width - 2;  // first pixel of the last pair
  for (std::size_t x = 0; x < last; x += 2) {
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
  const Rgb edge = Cell<kC0>(redLine, blueLine, last);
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

}  // namespace detail

// The whole kernel: destination first, as every bare-buffer call.
template <class Source, class Output, class Edge>
void Demosaic2x2(std::uint8_t* destination, const std::uint8_t* source, std::uint32_t width,
                 std::uint32_t height, std::uint32_t pattern, const Source& in = Source{},
                 const Output& out = Output{}) noexcept {
  const unsigned c0 = pattern & 1u;
  const unsigned r0 = (pattern >> 1) & 1u;
  const std::size_t w = width;
  LaunchRowsCopyLast(destination, w, height, Output::kBytesPerPixel,
                     [&](std::size_t y, const DestinationCursor& row) {
                       const auto top = in.RowAt(source, w, y);
                       const auto bottom = in.RowAt(source, w, y + 1);
                       const bool redOnBottom = ((y + r0) & 1u) != 0;
                       const auto& redLine = redOnBottom ? bottom : top;
                       const auto& blueLine = redOnBottom ? top : bottom;
                       if (c0 == 0) {
                         detail::Row2x2<0, Source, Output, Edge>(redLine, blueLine, row, w, out);
                       } else {
                         detail::Row2x2<1, Source, Output, Edge>(redLine, blueLine, row, w, out);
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
