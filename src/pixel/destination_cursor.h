// The cursor a launcher hands to its parallel body and to pixel writers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ostrel {

struct DestinationCursor {
  std::uint8_t* current;   // next byte to write
  std::uint8_t* begin;     // first byte of the destination
  std::uint8_t* end;       // one past the last byte of the destination
  std::size_t pixelIndex;  // running pixel index; its parity picks the YUV 4:2:2 half
};

}  // namespace ostrel
