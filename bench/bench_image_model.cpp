// Per-call cost of the image-model calls an application makes once per
// stream or per frame: filling records from names and codes, and reading a
// descriptor back as a code. Items are calls.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>

#include "ostrel/image_model.h"

namespace {

OslImage Record() {
  OslImage image;
  std::memset(&image, 0, sizeof image);
  image.size = OSL_IMAGE_RECORD_SIZE;
  return image;
}

void BM_SetImageInfoFromString(benchmark::State& state, const char* name) {
  OslImage image = Record();
  const auto length = static_cast<std::uint32_t>(std::strlen(name));
  for (auto _ : state) {
    benchmark::DoNotOptimize(OslSetImageInfoFromString(name, length, 1920, 1080, &image));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_SetImageInfoFromString, OutputName, "BGR24");
BENCHMARK_CAPTURE(BM_SetImageInfoFromString, LongestPixelFormatName,
                  "OSLPixelFormatYCbCr411_8_CbYYCrYY");

void BM_SetImageInfoFromPixelFormat(benchmark::State& state) {
  OslImage image = Record();
  for (auto _ : state) {
    benchmark::DoNotOptimize(OslSetImageInfoFromPixelFormat(0x02400051u, 1920, 1080, &image));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetImageInfoFromPixelFormat);

void BM_GetPixelFormatFromPixelInfo(benchmark::State& state) {
  const OslPixelInfo info{64, 64, 1, 0, 7, 255, 0};  // Bgra16: the last row of the table
  OslPixelFormat code = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(OslGetPixelFormatFromPixelInfo(&info, &code));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetPixelFormatFromPixelInfo);

}  // namespace
