// RGB8 -> BGR24 / MONO8 and YUV 4:2:2 -> BGRA32 / BGR24 through the public
// transforms, beside OpenCV's cvtColor and libyuv where installed. Read the
// ratios against CopyRoofline/... of the same run.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench_support.h"
#include "ostrel/transform_rgb_yuv.h"

#ifdef OSTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#ifdef OSTREL_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace {

using ostrel::bench::TeamScope;

// The frame sizes, plus a "min" statistic over repetitions: on a shared
// machine the fastest repetition is the best estimate of the cost.
void FrameArgs(benchmark::internal::Benchmark* b) {
  // The unqualified name FrameArgs is this file's wrapper. The qualified call adds the shared
  // sizes, each once with threads 1 and once with 0, and also switches the timing to wall-clock
  // time.
  ostrel::bench::FrameArgs(b);
  // Google Benchmark calls this with one value per repetition, so "min" appears only when a run
  // asks for several repetitions.
  b->ComputeStatistics("min", [](const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
  });
}

// Owns both pixel buffers of one benchmark run. The OpenCV matrices and the libyuv bands point
// straight into these vectors, so neither may be resized while a loop runs.
struct Frame {
  std::size_t width;
  std::size_t height;
  std::vector<std::uint8_t> source;
  std::vector<std::uint8_t> destination;
};

// Reads arguments 0 and 1 (width, height); argument 2, the thread count, is left to the callers.
// For 1920x1080 at 3 and 1 bytes per pixel the source is 6,220,800 bytes and the destination
// 2,073,600.
Frame MakeFrame(const benchmark::State& state, std::size_t sourceBytesPerPixel,
                std::size_t outputBytesPerPixel) {
  Frame f;
  f.width = static_cast<std::size_t>(state.range(0));
  f.height = static_cast<std::size_t>(state.range(1));
  f.source = ostrel::bench::SyntheticBytes(f.width * f.height * sourceBytesPerPixel);
  // Filling with zeros touches every destination page before timing starts, so first-use page
  // faults stay out of the measured loop.
  f.destination.assign(f.width * f.height * outputBytesPerPixel, 0);
  return f;
}

// Bytes count both what is read and what is written: RGB8 to MONO8 is 3 + 1 = 4 bytes per pixel.
// CopyRoofline counts each copied byte once, so items (pixels) per second is the rate that
// compares directly with it.
void Report(benchmark::State& state, const Frame& f) {
  const auto pixels = static_cast<std::int64_t>(f.width * f.height);
  state.SetItemsProcessed(state.iterations() * pixels);
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(f.source.size() + f.destination.size()));
}

using Transform = OslErrorCode (*)(void*, const void*, uint32_t, uint32_t);

void Ostrel(benchmark::State& state, Transform transform, std::size_t sourceBytes,
            std::size_t outputBytes, std::uint32_t code) {
  // Must be constructed before the loop and stay in scope until after it, because the worker cap
  // lasts only as long as this object.
  TeamScope team(static_cast<int>(state.range(2)));
  Frame f = MakeFrame(state, sourceBytes, outputBytes);
  // These transforms take a pixel count, not width and height. The largest frame, 2448 x 2048 =
  // 5,013,504 pixels, fits easily in 32 bits.
  const auto pixels = static_cast<std::uint32_t>(f.width * f.height);
  for (auto _ : state) {
    if (transform(f.destination.data(), f.source.data(), pixels, code) != OSL_ERR_SUCCESS) {
      // SkipWithError does not leave the loop by itself, hence the break.
      state.SkipWithError("transform failed");
      break;
    }
    // Together these two calls make the compiler treat the output as read, so it cannot drop or
    // defer the writes of an iteration.
    benchmark::DoNotOptimize(f.destination.data());
    benchmark::ClobberMemory();
  }
  Report(state, f);
}

// The two numbers are source and output bytes per pixel and must agree with the output code, since
// they size the buffers the transform reads and writes.
BENCHMARK_CAPTURE(Ostrel, Rgb8ToBgr24, OslRGB8ImageTransform, 3, 3, BGR24)->Apply(FrameArgs);
BENCHMARK_CAPTURE(Ostrel, Rgb8ToMono8, OslRGB8ImageTransform, 3, 1, MONO8)->Apply(FrameArgs);
// In 4:2:2 two neighbouring pixels share one U and one V, so four bytes carry two pixels: 2 bytes
// per pixel.
BENCHMARK_CAPTURE(Ostrel, Yuv422ToBgra32, OslYUV422ImageTransform, 2, 4, BGRA32)->Apply(FrameArgs);
BENCHMARK_CAPTURE(Ostrel, Yuv422ToBgr24, OslYUV422ImageTransform, 2, 3, BGR24)->Apply(FrameArgs);

#ifdef OSTREL_HAVE_OPENCV
// OpenCV threads with its own pool: 1 thread, or its default.
void OpenCv(benchmark::State& state, int sourceType, int outputType, int code,
            std::size_t sourceBytes, std::size_t outputBytes) {
  // The thread count is global to OpenCV, so it is put back after the loop; otherwise a 1-thread
  // case would leak into later ones.
  const int saved = cv::getNumThreads();
  // A negative count asks OpenCV for its default, matching the meaning of 0 in the threads
  // argument.
  cv::setNumThreads(state.range(2) == 1 ? 1 : -1);
  Frame f = MakeFrame(state, sourceBytes, outputBytes);
  const int rows = static_cast<int>(f.height);
  const int cols = static_cast<int>(f.width);
  // Both matrices are headers over the frame's buffers. cvtColor keeps a destination whose size
  // and type already match, so no allocation falls inside the timed loop.
  cv::Mat source(rows, cols, sourceType, f.source.data());
  cv::Mat destination(rows, cols, outputType, f.destination.data());
  for (auto _ : state) {
    cv::cvtColor(source, destination, code);
    benchmark::DoNotOptimize(destination.data);
    benchmark::ClobberMemory();
  }
  cv::setNumThreads(saved);
  Report(state, f);
}

BENCHMARK_CAPTURE(OpenCv, Rgb8ToBgr24, CV_8UC3, CV_8UC3, cv::COLOR_RGB2BGR, 3, 3)->Apply(FrameArgs);
BENCHMARK_CAPTURE(OpenCv, Rgb8ToMono8, CV_8UC3, CV_8UC1, cv::COLOR_RGB2GRAY, 3, 1)
    ->Apply(FrameArgs);
BENCHMARK_CAPTURE(OpenCv, Yuv422ToBgra32, CV_8UC2, CV_8UC4, cv::COLOR_YUV2BGRA_UYVY, 2, 4)
    ->Apply(FrameArgs);
BENCHMARK_CAPTURE(OpenCv, Yuv422ToBgr24, CV_8UC2, CV_8UC3, cv::COLOR_YUV2BGR_UYVY, 2, 3)
    ->Apply(FrameArgs);
#endif

#ifdef OSTREL_HAVE_LIBYUV
// libyuv runs on the calling thread; its rows are converted in bands on the
// same pool as the library's loops.
template <class Convert>
void LibYuv(benchmark::State& state, Convert convert, std::size_t sourceBytes,
            std::size_t outputBytes) {
  TeamScope team(static_cast<int>(state.range(2)));
  Frame f = MakeFrame(state, sourceBytes, outputBytes);
  const int width = static_cast<int>(f.width);
  // Rows are packed without padding, so the stride is just width times bytes per pixel: 1001 x 3 =
  // 3003 for the odd-sized frame.
  const std::size_t sourceRow = f.width * sourceBytes;
  const std::size_t outputRow = f.width * outputBytes;
  const std::int64_t rows = static_cast<std::int64_t>(f.height);
  for (auto _ : state) {
    ostrel::bench::ParallelRows(rows, [&](std::int64_t first, std::int64_t last) {
      // Each band passes its own start address and row count. With width 1920 and 2 source bytes,
      // a band starting at row 16 begins at byte 16 x 3840 = 61,440. Bands never overlap, so
      // workers write without locking.
      convert(f.source.data() + static_cast<std::size_t>(first) * sourceRow,
              static_cast<int>(sourceRow),
              f.destination.data() + static_cast<std::size_t>(first) * outputRow,
              static_cast<int>(outputRow), width, static_cast<int>(last - first));
    });
    benchmark::DoNotOptimize(f.destination.data());
    benchmark::ClobberMemory();
  }
  Report(state, f);
}

// In libyuv's naming RAW is R, G, B in memory and RGB24 is B, G, R, which makes this the
// counterpart of RGB8 to BGR24.
BENCHMARK_CAPTURE(LibYuv, Rgb8ToBgr24_RAWToRGB24, libyuv::RAWToRGB24, 3, 3)->Apply(FrameArgs);
// libyuv names ARGB after the little-endian 32-bit word; the bytes in memory are B, G, R, A, the
// same order as BGRA32.
BENCHMARK_CAPTURE(LibYuv, Yuv422ToBgra32_UYVYToARGB, libyuv::UYVYToARGB, 2, 4)->Apply(FrameArgs);
#endif

}  // namespace
