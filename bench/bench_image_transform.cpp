// OslImageTransform with a colour-matrix entry, Bayer8 to BGR24 (and
// RGB24), beside the plain OslRaw8ImageTransform on the same frame and the
// copy roofline (CopyRoofline/3BytesPerPixel in bench_roofline.cpp).
#include <ostrel/ostrel.h>

#include <cstring>

#include "bench_support.h"

namespace {

using ostrel::bench::TeamScope;

constexpr std::uint32_t kWidth = 2448, kHeight = 2048;

void FullFrameArgs(benchmark::internal::Benchmark* b) {
  b->Args({kWidth, kHeight, 1});
  b->Args({kWidth, kHeight, 0});
  b->ArgNames({"w", "h", "threads"});
  // Wall time is what counts here: the CPU time of the main thread would miss work done by the
  // rest of the team.
  b->UseRealTime();
}

void SetCounters(benchmark::State& state, std::size_t pixels, std::size_t bytesPerPixel) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * pixels * bytesPerPixel));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
}

// The record holds the caller's pointer and owns nothing, so the buffer must outlive it. Members
// not assigned here stay zero from the initialiser.
OslImage Record(void* data, std::uint32_t w, std::uint32_t h, OslPixelInfo info) {
  OslImage image{};
  image.size = OSL_IMAGE_RECORD_SIZE;
  image.data = data;
  image.imageInfo = OslImageInfo{w, h, w, info};
  return image;
}

// One Bayer8 frame to a 3-byte output, converted by convert(destination,
// source, width, height) on every iteration.
template <class Convert>
void RunBayer8Frames(benchmark::State& state, const Convert& convert) {
  const auto width = static_cast<std::uint32_t>(state.range(0));
  const auto height = static_cast<std::uint32_t>(state.range(1));
  TeamScope team(static_cast<int>(state.range(2)));
  const std::size_t pixels = std::size_t{width} * height;
  // Not const, because the converters take a mutable source pointer, which the record stores as
  // plain void*.
  auto source = ostrel::bench::SyntheticBytes(pixels);
  // Fixed at 3 bytes per pixel, so convert must not be given a 4-byte output format.
  std::vector<std::uint8_t> destination(pixels * 3);
  for (auto _ : state) {
    // Whatever convert does is timed, including the building of image records in
    // ImageTransformBayer8.
    if (convert(destination.data(), source.data(), width, height) != OSL_ERR_SUCCESS) {
      state.SkipWithError("transform failed");
      break;
    }
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  SetCounters(state, pixels, 3);
}

// withMatrix: a colour-matrix entry (a typical saturation-boosting CCM);
// otherwise an empty list through the same entry.
void ImageTransformBayer8(benchmark::State& state, std::uint32_t layout, bool withMatrix) {
  // Each row of three sums to 1, so grey keeps its value: for 100, 100, 100 the first row gives
  // 160 - 40 - 20 = 100.
  const float ccm[9] = {1.6f, -0.4f, -0.2f, -0.3f, 1.5f, -0.2f, -0.1f, -0.5f, 1.6f};
  OslTransformParameter entry{};
  // The type and the payload member filled below have to go together.
  entry.type = OSL_PARAMETER_COLOR_MATRIX;
  std::memcpy(entry.payload.matrix, ccm, sizeof ccm);
  // Capturing by reference is enough, since the lambda is called only while RunBayer8Frames runs
  // and entry is still alive.
  RunBayer8Frames(state, [&](std::uint8_t* dst, std::uint8_t* src, std::uint32_t w,
                             std::uint32_t h) {
    const OslImage in = Record(src, w, h, OslPixelInfo{8, 8, 1, 0, OSL_LAYOUT_BAYER, OSL_BAYER_RG, 0});
    const OslImage out = Record(dst, w, h, OslPixelInfo{24, 24, 1, 0, layout, OSL_BAYER_NONE, 0});
    // Pointer and count switch together: one entry, or null with a count of 0.
    return OslImageTransform(&in, &out, withMatrix ? &entry : nullptr, withMatrix ? 1u : 0u);
  });
}

void PlainRaw8(benchmark::State& state, std::uint32_t outputFormat) {
  RunBayer8Frames(state, [&](std::uint8_t* dst, std::uint8_t* src, std::uint32_t w,
                             std::uint32_t h) {
    return OslRaw8ImageTransform(dst, src, w, h, outputFormat, OSL_BAYER_RG);
  });
}

BENCHMARK_CAPTURE(ImageTransformBayer8, BGR24_Matrix, OSL_LAYOUT_BGR, true)->Apply(FullFrameArgs);
BENCHMARK_CAPTURE(ImageTransformBayer8, RGB24_Matrix, OSL_LAYOUT_RGB, true)->Apply(FullFrameArgs);
// Set against BGR24_Matrix, this run shows what the matrix adds; set against PlainRaw8, it shows
// what the record-based entry point costs without one.
BENCHMARK_CAPTURE(ImageTransformBayer8, BGR24_NoList, OSL_LAYOUT_BGR, false)->Apply(FullFrameArgs);
BENCHMARK_CAPTURE(PlainRaw8, BGR24, BGR24)->Apply(FullFrameArgs);

}  // namespace
