// Independent packers of the packed sample layouts, built bit by bit from
// plain sample values, for fixtures of the packed readers and kernels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ostrel::test {

// LSB-first bit stream (10p, 12p): sample n in stream bits bits*n ...
inline std::vector<std::uint8_t> PackBitStream(const std::vector<std::uint32_t>& samples, unsigned bits) {
  std::vector<std::uint8_t> bytes((samples.size() * bits + 7) / 8, 0);
  for (std::size_t n = 0; n < samples.size(); ++n) {
    for (unsigned b = 0; b < bits; ++b) {
      if ((samples[n] >> b) & 1u) {
        const std::size_t bit = n * bits + b;
        bytes[bit / 8] = static_cast<std::uint8_t>(bytes[bit / 8] | (1u << (bit % 8)));
      }
    }
  }
  return bytes;
}

// 12Packed: per pair, top 8 bits of the even sample, the two low nibbles
// (even low, odd high), top 8 bits of the odd sample. An odd count ends
// with the even sample's two bytes.
inline std::vector<std::uint8_t> Pack12Packed(const std::vector<std::uint32_t>& samples) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t n = 0; n < samples.size(); n += 2) {
    const std::uint32_t even = samples[n];
    const std::uint32_t odd = n + 1 < samples.size() ? samples[n + 1] : 0;
    bytes.push_back(static_cast<std::uint8_t>(even >> 4));
    bytes.push_back(static_cast<std::uint8_t>((even & 0xF) | ((odd & 0xF) << 4)));
    if (n + 1 < samples.size()) bytes.push_back(static_cast<std::uint8_t>(odd >> 4));
  }
  return bytes;
}

// 16-bit words, low byte first.
inline std::vector<std::uint8_t> PackWordsLe(const std::vector<std::uint32_t>& samples) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t s : samples) {
    bytes.push_back(static_cast<std::uint8_t>(s));
    bytes.push_back(static_cast<std::uint8_t>(s >> 8));
  }
  return bytes;
}

}  // namespace ostrel::test
