// OslImageTransform with a colour-matrix entry, Bayer8 to BGR24 (and
// RGB24), beside the plain OslRaw8ImageTransform on the same frame, OpenCV's
// bilinear demosaic followed by cv::transform with the same matrix, and the
// copy roofline (CopyRoofline/3BytesPerPixel in bench_roofline.cpp).
#include <ostrel/ostrel.h>

#include <cstring>

#include "bench_support.h"

#ifdef OSTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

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

// A typical saturation-boosting colour-correction matrix (rows give R', G', B').
constexpr float kCcm[9] = {1.6f, -0.4f, -0.2f, -0.3f, 1.5f, -0.2f, -0.1f, -0.5f, 1.6f};

// withMatrix: a colour-matrix entry with kCcm; otherwise an empty list
// through the same entry.

void ImageTransformBayer8(benchmark::State& state, std::uint32_t layout, bool withMatrix) {
  OslTransformParameter entry{};
  entry.type = OSL_PARAMETER_COLOR_MATRIX;
  std::memcpy(entry.payload.matrix, kCcm, sizeof kCcm);
  RunBayer8Frames(state, [&](std::uint8_t* dst, std::uint8_t* src, std::uint32_t w,
                             std::uint32_t h) {
    const OslImage in = Record(src, w, h, OslPixelInfo{8, 8, 1, 0, OSL_LAYOUT_BAYER, OSL_BAYER_RG, 0});
    const OslImage out = Record(dst, w, h, OslPixelInfo{24, 24, 1, 0, layout, OSL_BAYER_NONE, 0});
    return OslImageTransform(&in, &out, withMatrix ? &entry : nullptr, withMatrix ? 1u : 0u);
  });
}

// RGB8 with a colour-matrix entry to a 3-byte output (the per-pixel kernels).
void ImageTransformRgb8Matrix(benchmark::State& state, std::uint32_t layout) {
  OslTransformParameter entry{};
  entry.type = OSL_PARAMETER_COLOR_MATRIX;
  std::memcpy(entry.payload.matrix, kCcm, sizeof kCcm);
  const auto width = static_cast<std::uint32_t>(state.range(0));
  const auto height = static_cast<std::uint32_t>(state.range(1));
  TeamScope team(static_cast<int>(state.range(2)));
  const std::size_t pixels = std::size_t{width} * height;
  auto source = ostrel::bench::SyntheticBytes(pixels * 3);
  std::vector<std::uint8_t> destination(pixels * 3);
  const OslImage in =
      Record(source.data(), width, height, OslPixelInfo{24, 24, 1, 0, OSL_LAYOUT_RGB, OSL_BAYER_NONE, 0});
  const OslImage out = Record(destination.data(), width, height,
                              OslPixelInfo{24, 24, 1, 0, layout, OSL_BAYER_NONE, 0});
  for (auto _ : state) {
    if (OslImageTransform(&in, &out, &entry, 1u) != OSL_ERR_SUCCESS) {
      state.SkipWithError("transform failed");
      break;
    }
    benchmark::DoNotOptimize(destination.data());
    benchmark::ClobberMemory();
  }
  SetCounters(state, pixels, 3);
}

void PlainRaw8(benchmark::State& state, std::uint32_t outputFormat) {
  RunBayer8Frames(state, [&](std::uint8_t* dst, std::uint8_t* src, std::uint32_t w,
                             std::uint32_t h) {
    return OslRaw8ImageTransform(dst, src, w, h, outputFormat, OSL_BAYER_RG);
  });
}

BENCHMARK_CAPTURE(ImageTransformBayer8, BGR24_Matrix, OSL_LAYOUT_BGR, true)->Apply(FullFrameArgs);
BENCHMARK_CAPTURE(ImageTransformBayer8, RGB24_Matrix, OSL_LAYOUT_RGB, true)->Apply(FullFrameArgs);
BENCHMARK_CAPTURE(ImageTransformBayer8, BGR24_NoList, OSL_LAYOUT_BGR, false)->Apply(FullFrameArgs);
BENCHMARK_CAPTURE(PlainRaw8, BGR24, BGR24)->Apply(FullFrameArgs);
BENCHMARK_CAPTURE(ImageTransformRgb8Matrix, BGR24, OSL_LAYOUT_BGR)->Apply(FullFrameArgs);

#ifdef OSTREL_HAVE_OPENCV
// The peer of BGR24_Matrix: cvtColor to BGR, then cv::transform with the
// same matrix turned to act on (B, G, R), on OpenCV's own pool sized like
// the library's.
void OpenCvBayerThenTransform(benchmark::State& state) {
  const int w = static_cast<int>(state.range(0));
  const int h = static_cast<int>(state.range(1));
  TeamScope team(static_cast<int>(state.range(2)));
  const int savedThreads = cv::getNumThreads();
  cv::setNumThreads(ostrel::bench::TeamThreads());
  cv::Mat bgrMatrix(3, 3, CV_32F);
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      bgrMatrix.at<float>(2 - row, 2 - column) = kCcm[3 * row + column];
    }
  }
  auto bytes = ostrel::bench::SyntheticBytes(static_cast<std::size_t>(w) * h);
  cv::Mat source(h, w, CV_8UC1, bytes.data());
  cv::Mat demosaiced(h, w, CV_8UC3), destination(h, w, CV_8UC3);
  for (auto _ : state) {
    cv::cvtColor(source, demosaiced, cv::COLOR_BayerRG2BGR);
    cv::transform(demosaiced, destination, bgrMatrix);
    benchmark::DoNotOptimize(destination.data);
    benchmark::ClobberMemory();
  }
  cv::setNumThreads(savedThreads);
  SetCounters(state, static_cast<std::size_t>(w) * h, 3);
}
BENCHMARK(OpenCvBayerThenTransform)->Apply(FullFrameArgs);
#endif

}  // namespace
