// A per-pixel reference of the 2x2 demosaic rule, written straight from its
// definition (no stepping, no pairs), for comparing kernels and transforms
// on small random mosaics.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace ostrel::test {

enum class SourceKind { Raw8, Raw16Le, Raw16BeFirstByte };

// Site values of a mosaic (as the kernel must read them) and their bytes.
struct Mosaic {
  std::uint32_t width;
  std::uint32_t height;
  std::vector<std::uint32_t> sites;
  std::vector<std::uint8_t> bytes;

  std::uint32_t At(std::uint32_t x, std::uint32_t y) const {
    return sites[std::size_t{y} * width + x];
  }
};

inline Mosaic RandomMosaic(SourceKind kind, std::uint32_t width, std::uint32_t height,
                           std::uint32_t seed) {
  std::mt19937 rng(seed);
  Mosaic m{width, height, {}, {}};
  const std::size_t n = std::size_t{width} * height;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint32_t word = rng() & 0xFFFFu;
    const auto lo = static_cast<std::uint8_t>(word);
    const auto hi = static_cast<std::uint8_t>(word >> 8);
    switch (kind) {
      case SourceKind::Raw8:
        m.sites.push_back(lo);
        m.bytes.push_back(lo);
        break;
      case SourceKind::Raw16Le:
        m.sites.push_back(word);
        m.bytes.push_back(lo);
        m.bytes.push_back(hi);
        break;
      case SourceKind::Raw16BeFirstByte:  // only the high, first byte counts
        m.sites.push_back(hi);
        m.bytes.push_back(hi);
        m.bytes.push_back(lo);
        break;
    }
  }
  return m;
}

struct Colour {
  std::uint32_t r, g, b;
};

// The colours of pixel (x, y) from its own cell.
inline Colour ReferenceCell(const Mosaic& m, std::uint32_t x, std::uint32_t y,
                            std::uint32_t code) {
  const std::uint32_t c0 = code & 1u;
  const std::uint32_t r0 = (code >> 1) & 1u;
  const std::uint32_t r = (y + r0) & 1u;
  const std::uint32_t c = (x + c0) & 1u;
  const std::uint32_t red = m.At(x + c, y + r);
  const std::uint32_t blue = m.At(x + 1 - c, y + 1 - r);
  const std::uint32_t g1 = m.At(x + 1 - c, y + r);
  const std::uint32_t g2 = m.At(x + c, y + 1 - r);
  return Colour{red, (g1 + g2) / 2, blue};
}

inline std::uint8_t Luma601(Colour v, int shift) {
  return static_cast<std::uint8_t>((77 * v.r + 150 * v.g + 29 * v.b) >> shift);
}
inline std::uint8_t Luma709(Colour v, int shift) {
  return static_cast<std::uint8_t>((54 * v.r + 184 * v.g + 18 * v.b + 128) >> shift);
}

// How a reference output writes one pixel; null write means YUV 4:2:2.
using PixelWriter = std::function<void(std::uint8_t*, Colour)>;

struct ReferenceOutput {
  std::size_t bytesPerPixel;
  bool copiesLastPixel;  // false: the last pair is recomputed from the cell
  PixelWriter write;
};

// R, G, B bytes at the given offsets, each value shifted down first.
inline PixelWriter ColourBytes(int offR, int offG, int offB, int shift) {
  return [=](std::uint8_t* p, Colour v) {
    p[offR] = static_cast<std::uint8_t>(v.r >> shift);
    p[offG] = static_cast<std::uint8_t>(v.g >> shift);
    p[offB] = static_cast<std::uint8_t>(v.b >> shift);
  };
}

// One U, Y0, V, Y1 group, BT.601 studio range, chroma averaged over the pair.
inline void ReferenceYuvPair(std::uint8_t* group, Colour a, Colour b) {
  auto y = [](Colour v) {
    return ((66 * int(v.r) + 129 * int(v.g) + 25 * int(v.b) + 128) >> 8) + 16;
  };
  auto u = [](Colour v) {
    return ((112 * int(v.b) - 38 * int(v.r) - 74 * int(v.g) + 128) >> 8) + 128;
  };
  auto v = [](Colour c) {
    return ((112 * int(c.r) - 94 * int(c.g) - 18 * int(c.b) + 128) >> 8) + 128;
  };
  group[0] = static_cast<std::uint8_t>((u(a) + u(b)) >> 1);
  group[1] = static_cast<std::uint8_t>(y(a));
  group[2] = static_cast<std::uint8_t>((v(a) + v(b)) >> 1);
  group[3] = static_cast<std::uint8_t>(y(b));
}

// Expected destination, starting from what it held before the call.
inline std::vector<std::uint8_t> Reference2x2(const ReferenceOutput& out, const Mosaic& m,
                                              std::uint32_t code, std::vector<std::uint8_t> dst) {
  const std::size_t bpp = out.bytesPerPixel;
  const std::size_t rowBytes = m.width * bpp;
  for (std::uint32_t y = 0; y + 1 < m.height; ++y) {
    std::uint8_t* row = dst.data() + y * rowBytes;
    for (std::uint32_t x = 0; x < m.width; x += 2) {
      const bool lastPair = x + 2 == m.width;
      const Colour a = ReferenceCell(m, x, y, code);
      const Colour b = ReferenceCell(m, lastPair ? x : x + 1, y, code);
      if (!out.write) {
        ReferenceYuvPair(row + x * 2, a, b);
        continue;
      }
      out.write(row + x * bpp, a);
      if (lastPair && out.copiesLastPixel) {
        std::memcpy(row + (x + 1) * bpp, row + x * bpp, bpp);
      } else {
        out.write(row + (x + 1) * bpp, b);
      }
    }
  }
  std::memcpy(dst.data() + (m.height - 1) * rowBytes, dst.data() + (m.height - 2) * rowBytes,
              rowBytes);
  return dst;
}

// The reference outputs of the 8-bit output codes 0..8 from an 8-bit source
// (index = output code).
inline std::vector<ReferenceOutput> Raw8ReferenceOutputs() {
  return {
      {1, false, [](std::uint8_t* p, Colour v) { p[0] = Luma601(v, 8); }},
      {3, false, ColourBytes(2, 1, 0, 0)},
      {4, false, ColourBytes(2, 1, 0, 0)},
      {3, false, ColourBytes(0, 1, 2, 0)},
      {4, false, ColourBytes(0, 1, 2, 0)},
      {1, false, [](std::uint8_t* p, Colour v) { p[0] = Luma709(v, 8); }},
      {2, false, nullptr},
      {2, false, [](std::uint8_t* p, Colour v) { p[0] = Luma601(v, 8); p[1] = 0; }},
      {2, false, [](std::uint8_t* p, Colour v) { p[0] = Luma709(v, 8); p[1] = 0; }},
  };
}

}  // namespace ostrel::test
