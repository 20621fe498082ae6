// An application built against the installed package with find_package.
// Describes a 4x4 RGGB frame by its camera format name, asks for RGB24 and
// converts it with OslImageTransform. Red sites hold 200, green sites 100
// and 102, blue sites 50, so every output pixel is R 200, G 101, B 50.
#include <ostrel/ostrel.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

int main() {
  std::array<std::uint8_t, 16> frame = {200, 100, 200, 100, 102, 50, 102, 50,
                                        200, 100, 200, 100, 102, 50, 102, 50};
  std::array<std::uint8_t, 16 * 3> rgb{};
  OslImage source{};
  OslImage destination{};
  source.size = OSL_IMAGE_RECORD_SIZE;
  destination.size = OSL_IMAGE_RECORD_SIZE;
  const char* input = "PixelFormatBayerRG8";
  const char* output = "RGB24";
  if (OslSetImageInfoFromString(input, static_cast<uint32_t>(std::strlen(input)), 4, 4, &source) != 0 ||
      OslSetImageInfoFromString(output, static_cast<uint32_t>(std::strlen(output)), 4, 4,
                                &destination) != 0) {
    std::fprintf(stderr, "could not describe the images\n");
    return 1;
  }
  source.data = frame.data();
  destination.data = rgb.data();
  const OslErrorCode status = OslImageTransform(&source, &destination, nullptr, 0);
  if (status != OSL_ERR_SUCCESS) {
    std::fprintf(stderr, "OslImageTransform: %d\n", static_cast<int>(status));
    return 1;
  }
  int wrong = 0;
  for (std::size_t i = 0; i < 16; ++i) {
    if (rgb[3 * i] != 200 || rgb[3 * i + 1] != 101 || rgb[3 * i + 2] != 50) ++wrong;
  }
  std::printf("C++ consumer: %s\n", wrong == 0 ? "all pixels right" : "WRONG");
  return wrong == 0 ? 0 : 1;
}
