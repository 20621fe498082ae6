// Expected bytes of the grey outputs written from one value per pixel,
// worked out byte by byte, independently of the library's output traits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel::test {

// kByte1: MONO8; kByte3: BGR24/RGB24; kByte4: BGRA32/RGBA32 (fourth byte
// kept); kWord1: one little-endian word; kWord3: three words; kWord4: four
// words, the fourth kept.
enum class GreyKind { kByte1, kByte3, kByte4, kWord1, kWord3, kWord4 };

inline std::size_t GreyBytesPerPixel(GreyKind kind) {
  switch (kind) {
    case GreyKind::kByte1: return 1;
    case GreyKind::kByte3: return 3;
    case GreyKind::kByte4: return 4;
    case GreyKind::kWord1: return 2;
    case GreyKind::kWord3: return 6;
    case GreyKind::kWord4: return 8;
  }
  return 0;
}

inline bool GreyKindIsWord(GreyKind kind) {
  return kind == GreyKind::kWord1 || kind == GreyKind::kWord3 || kind == GreyKind::kWord4;
}

// `before` is the destination as it was (its fourth channels survive);
// values[i] is pixel i's grey byte or word.
inline std::vector<std::uint8_t> ExpectedGrey(GreyKind kind, const std::vector<std::uint32_t>& values,
                                              std::vector<std::uint8_t> before) {
  const std::size_t bpp = GreyBytesPerPixel(kind);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::uint8_t* p = before.data() + i * bpp;
    const std::uint32_t v = values[i];
    switch (kind) {
      case GreyKind::kByte1: p[0] = static_cast<std::uint8_t>(v); break;
      case GreyKind::kByte3:
      case GreyKind::kByte4:
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(v);
        break;
      case GreyKind::kWord1:
      case GreyKind::kWord3:
      case GreyKind::kWord4: {
        const std::size_t words = kind == GreyKind::kWord1 ? 1 : 3;
        for (std::size_t w = 0; w < words; ++w) {
          p[2 * w] = static_cast<std::uint8_t>(v & 0xFF);
          p[2 * w + 1] = static_cast<std::uint8_t>(v >> 8);
        }
        break;
      }
    }
  }
  return before;
}

}  // namespace ostrel::test
