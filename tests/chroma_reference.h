// Scalar references of the chroma-filtered demosaic, written from the
// formulas one pixel at a time, for the chroma tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace ostrel::test::chroma {

using Bytes = std::vector<std::uint8_t>;

inline Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& v : b) v = static_cast<std::uint8_t>(gen() >> 24);
  return b;
}

// ---- stage 1 reference -------------------------------------------------

// Colour of site (x, y) for kernel pattern code: 0 red, 1 green, 2 blue.
inline int SiteColour(std::uint32_t code, std::size_t x, std::size_t y) {
  // Bit 1 of code is the parity of the red rows, bit 0 that of the red columns: code 2 puts red at
  // (0, 1), blue at (1, 0) and green at (0, 0).
  const std::size_t redRow = (code >> 1) & 1u, redCol = code & 1u;
  const bool rowRed = (y & 1u) == redRow, colRed = (x & 1u) == redCol;
  if (rowRed && colRed) return 0;
  if (!rowRed && !colRed) return 2;
  return 1;
}

inline Bytes ReferenceYcbcr(const Bytes& mosaic, std::size_t w, std::size_t h, std::uint32_t code) {
  Bytes out(3 * w * h);
  for (std::size_t y = 0; y < h; ++y) {
    for (std::size_t x = 0; x < w; ++x) {
      // The last column and row reuse the cell before them: with w = 4, pixel x = 3 reads columns
      // 2 and 3. Both w and h must be at least 2, or the unsigned subtraction wraps.
      const std::size_t cx = x == w - 1 ? w - 2 : x, cy = y == h - 1 ? h - 2 : y;
      int r = 0, b = 0, gsum = 0;
      for (std::size_t dy = 0; dy < 2; ++dy) {
        for (std::size_t dx = 0; dx < 2; ++dx) {
          const int v = mosaic[(cy + dy) * w + cx + dx];
          switch (SiteColour(code, cx + dx, cy + dy)) {
            case 0: r = v; break;
            case 2: b = v; break;
            default: gsum += v;
          }
        }
      }
      const int g = gsum >> 1;
      std::uint8_t* p = &out[3 * (y * w + x)];
      p[0] = static_cast<std::uint8_t>((77 * r + 150 * g + 29 * b) >> 8);
      // The chroma weights sum to zero, so grey gives 128. The shift floors negative sums: pure
      // red 255 gives -10965 >> 8 = -43, hence 85. Results fit a byte without a clamp.
      p[1] = static_cast<std::uint8_t>(((128 * b - 85 * g - 43 * r) >> 8) + 128);
      p[2] = static_cast<std::uint8_t>(((128 * r - 107 * g - 21 * b) >> 8) + 128);
    }
  }
  return out;
}

// ---- filter references --------------------------------------------------

struct HalfRef {
  const Bytes& ycbcr;
  long w, rows;
  long N() const { return w * rows; }
  long P() const { return N() / 2; }
  int C(long i, int ch) const {  // chroma value, index must be inside the half
    EXPECT_GE(i, 0);
    EXPECT_LT(i, N());
    return ycbcr[3 * i + ch];
  }
};

// Packs each two pixels into a group of Cb, Y0, Cr, Y1, with the chroma mean truncated. The
// filters below start from this and replace only chroma bytes.
inline Bytes ReferencePairs(const HalfRef& h) {
  Bytes out(4 * h.P());
  for (long k = 0; k < h.P(); ++k) {
    out[4 * k + 1] = h.ycbcr[3 * (2 * k)];
    out[4 * k + 3] = h.ycbcr[3 * (2 * k + 1)];
    for (int ch = 1; ch <= 2; ++ch) {
      out[4 * k + 2 * (ch - 1)] = static_cast<std::uint8_t>((h.C(2 * k, ch) + h.C(2 * k + 1, ch)) >> 1);
    }
  }
  return out;
}

inline Bytes ReferenceLcaa(const HalfRef& h) {
  Bytes out = ReferencePairs(h);
  // Pair 0 has no pair before it and keeps its two-pixel mean. Later pairs average four pixels by
  // linear index, so the first pair of a row takes in the end of the previous row.
  for (long k = 1; k < h.P(); ++k) {
    for (int ch = 1; ch <= 2; ++ch) {
      const int s = h.C(2 * k - 2, ch) + h.C(2 * k - 1, ch) + h.C(2 * k, ch) + h.C(2 * k + 1, ch);
      out[4 * k + 2 * (ch - 1)] = static_cast<std::uint8_t>(s >> 2);
    }
  }
  return out;
}

// The rule pair by pair. Where a small half has no row to look at, the
// pair's own row stands in, and an index before the half reads pixel 0.
inline Bytes ReferenceLcaav(const HalfRef& h) {
  Bytes out = ReferencePairs(h);
  const long P = h.P(), w = h.w;
  for (long k = 0; k < P; ++k) {
    const long m = 2 * k;
    for (int ch = 1; ch <= 2; ++ch) {
      int value;
      if (k >= P - 2) {
        value = h.C(m, ch);
      } else {
        // Looks one row down while that window stays inside the half. With w = 8 and 4 rows, P is
        // 16 and pair 10 reads pixels 27 to 30 below; pair 11 would reach pixel 32, one past the
        // end, so it looks up.
        const bool down = k <= P - w / 2 - 2;
        const long row = m / w;
        long offset = down ? w : -w;
        // A zero offset counts the pair's own row twice, so the sum still has eight terms.
        if (row + offset / w < 0 || row + offset / w >= h.rows) offset = 0;
        int s = 0;
        for (long base : {m, m + offset}) {
          for (long i = base - 1; i <= base + 2; ++i) s += h.C(i < 0 ? 0 : i, ch);
        }
        // Adding 4 rounds to nearest, where the other filters truncate: a sum of 100 gives 13.
        value = (s + 4) >> 3;
      }
      out[4 * k + 2 * (ch - 1)] = static_cast<std::uint8_t>(value);
    }
  }
  return out;
}

// ---- output stage and whole pipeline ------------------------------------

enum class Mode { kYuv422, kLcaa, kLcaav };

// trunc(coefficient x (byte - 128)) in double precision.
inline int ChromaTerm(double coefficient, int byte) {
  return static_cast<int>(static_cast<double>(byte - 128) * coefficient);
}

struct Rgb8 {
  int r, g, b;
};

inline int ClampByte(int x) { return x < 0 ? 0 : x > 255 ? 255 : x; }

// Each chroma term is truncated toward zero before adding: u = v = 127 leaves green at y, though
// the untruncated terms sum to 1.06.
inline Rgb8 DecodeYuv(int y, int u, int v) {
  return Rgb8{ClampByte(y + ChromaTerm(1.4022, v)),
              ClampByte(y + ChromaTerm(-0.3457, u) + ChromaTerm(-0.7144, v)),
              ClampByte(y + ChromaTerm(1.771, u))};
}

inline std::size_t BytesPerPixel(std::uint32_t code) {
  switch (code) {
    case 0: case 5: return 1;
    case 7: case 8: return 2;
    case 1: case 3: return 3;
    default: return 4;
  }
}

inline void PutOutputPixel(std::uint32_t code, std::uint8_t* p, Rgb8 c) {
  // Grey is recomputed from the clamped colour, not taken from Y. Only the 709 form rounds: a
  // green of 1 alone gives 0 here and 1 there.
  const int l601 = (77 * c.r + 150 * c.g + 29 * c.b) >> 8;
  const int l709 = (54 * c.r + 184 * c.g + 18 * c.b + 128) >> 8;
  switch (code) {
    case 0: p[0] = static_cast<std::uint8_t>(l601); break;
    case 5: p[0] = static_cast<std::uint8_t>(l709); break;
    case 7: p[0] = static_cast<std::uint8_t>(l601); p[1] = 0; break;
    case 8: p[0] = static_cast<std::uint8_t>(l709); p[1] = 0; break;
    case 1: case 2:
      p[0] = static_cast<std::uint8_t>(c.b); p[1] = static_cast<std::uint8_t>(c.g);
      p[2] = static_cast<std::uint8_t>(c.r); break;
    default:
      p[0] = static_cast<std::uint8_t>(c.r); p[1] = static_cast<std::uint8_t>(c.g);
      p[2] = static_cast<std::uint8_t>(c.b); break;
  }
}

// The destination a transform writes over `before` (fourth bytes stay).
inline Bytes ReferenceTransform(Mode mode, std::uint32_t code, const Bytes& mosaic, std::size_t w,
                                std::size_t h, std::uint32_t kernelCode, Bytes before) {
  const Bytes ycbcr = ReferenceYcbcr(mosaic, w, h, kernelCode);
  const std::size_t halfPixels = w * h / 2, bpp = BytesPerPixel(code);
  for (std::size_t half = 0; half < 2; ++half) {
    // Stage 1 saw the whole image, but each half is filtered on its own, so no filter window
    // crosses the middle. The height must be even for h / 2 rows to cover a half.
    const Bytes part(ycbcr.begin() + 3 * halfPixels * half, ycbcr.begin() + 3 * halfPixels * (half + 1));
    const HalfRef ref{part, static_cast<long>(w), static_cast<long>(h / 2)};
    const Bytes pairs = mode == Mode::kYuv422 ? ReferencePairs(ref)
                        : mode == Mode::kLcaa ? ReferenceLcaa(ref)
                                              : ReferenceLcaav(ref);
    for (std::size_t i = 0; i < halfPixels; ++i) {
      const std::uint8_t* g = &pairs[4 * (i / 2)];
      // Pixel i has its own luma but shares its pair's chroma: i = 5 reads group 2, luma byte 3.
      PutOutputPixel(code, &before[(half * halfPixels + i) * bpp], DecodeYuv(g[1 + 2 * (i & 1)], g[0], g[2]));
    }
  }
  return before;
}

}  // namespace ostrel::test::chroma
