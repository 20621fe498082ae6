// A summary a user can read at a glance: for the main conversions, the
// library's megapixels per second, its like-for-like peer's in the same run,
// the ratio, and the fraction of the copy roofline (a copy of the destination
// bytes on the same workers). Each case runs at 1 worker and at the default
// pool; "8 callers" is eight application threads converting their own
// 640x480 frames at once, here and (in a child) with OMP_NUM_THREADS=1.
//
//   ostrel_bench_summary [--seconds S]
//
// Run it idle and beside load (with-load N ostrel_bench_summary) to compare.
#include <ostrel/ostrel.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"

#ifdef OSTREL_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif
#ifdef OSTREL_HAVE_LIBYUV
#include <libyuv.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;
using ostrel::bench::ParallelRows;
using ostrel::bench::SyntheticBytes;

// Time budget of one measurement. main may replace it from --seconds before anything is timed;
// CallersMegapixels runs for twice this long.
double secondsPerCase = 0.4;

// Median seconds of one call, over runs taking about secondsPerCase.
double MedianSeconds(const std::function<void()>& call) {
  // Three untimed calls first, so that caches, page mappings and worker threads are warm when
  // sampling begins.
  for (int i = 0; i < 3; ++i) call();
  std::vector<double> times;
  const auto end = Clock::now() + std::chrono::duration<double>(secondsPerCase);
  // At least 5 samples are taken however slow the call, and at most 2000 however fast. With a
  // budget of 0.4 s, a 10 ms call gives about 40 samples, a 200 ms call still gives 5, and a 0.1
  // ms call stops at 2000.
  while (times.size() < 5 || (Clock::now() < end && times.size() < 2000)) {
    const auto start = Clock::now();
    call();
    times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
  }
  // Only the middle element needs its sorted place, so a full sort is avoided. For an even count
  // this picks the upper of the two middle values: of 6 samples, the fourth smallest.
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

using Convert = std::function<void(std::uint8_t*, const std::uint8_t*, std::uint32_t,
                                   std::uint32_t)>;

// The implementation a case is compared with. PrintCase tests convert for emptiness to decide
// whether there is a peer to time, so an absent peer must leave it empty and not supply a function
// that does nothing.
struct Peer {
  const char* name;
  Convert convert;  // empty where the peer is not built in
};

// One row of the table. The source size is in bits because packed 10-bit and 12-bit samples do not
// fill whole bytes; the output is always whole bytes per pixel.
struct Case {
  const char* name;
  std::size_t sourceBitsPerPixel;
  std::size_t outputBytesPerPixel;
  // Converts the frame; returns false where the library refused it.
  std::function<bool(std::uint8_t*, const std::uint8_t*, std::uint32_t, std::uint32_t)> ostrel;
  Peer peer;
};

// The one frame size used for every case; only the callers test uses another. The pixel count,
// 5,013,504, is a multiple of 8, so every bit depth in the table gives a whole number of source
// bytes.
constexpr std::uint32_t kWidth = 2448;
constexpr std::uint32_t kHeight = 2048;

// cvtColor with OpenCV's own pool.
Peer OpenCv([[maybe_unused]] const char* name, [[maybe_unused]] int sourceType,
            [[maybe_unused]] int outputType, [[maybe_unused]] int code) {
#ifdef OSTREL_HAVE_OPENCV
  // Captures by value because the function is called long after this factory has returned. The
  // name is kept as a bare pointer, so callers must pass a string that lives on, such as a
  // literal.
  return {name, [=](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h) {
            // The matrix constructor takes only a writable pointer, hence the cast; cvtColor just
            // reads the source.
            const cv::Mat source(static_cast<int>(h), static_cast<int>(w), sourceType,
                                 const_cast<std::uint8_t*>(s));
            cv::Mat destination(static_cast<int>(h), static_cast<int>(w), outputType, d);
            cv::cvtColor(source, destination, code);
          }};
#else
  // The empty function is what tells PrintCase that there is no peer in this build.
  return {"", {}};
#endif
}

// libyuv on the calling thread, its rows in bands on the library's pool.
Peer LibYuvUyvyToArgb() {
#ifdef OSTREL_HAVE_LIBYUV
  return {"libyuv UYVYToARGB",
          [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h) {
            // UYVY takes 2 bytes per pixel and ARGB 4, so a band starting at row 16 of a 2448-wide
            // frame reads from byte 78,336 and writes from byte 156,672.
            ParallelRows(h, [&](std::int64_t first, std::int64_t last) {
              libyuv::UYVYToARGB(s + static_cast<std::size_t>(first) * w * 2,
                                 static_cast<int>(w * 2),
                                 d + static_cast<std::size_t>(first) * w * 4,
                                 static_cast<int>(w * 4), static_cast<int>(w),
                                 static_cast<int>(last - first));
            });
          }};
#else
  return {"", {}};
#endif
}

// A typical saturation-boosting colour matrix.
constexpr float kMatrix[9] = {1.6f, -0.4f, -0.2f, -0.3f, 1.5f, -0.2f, -0.1f, -0.5f, 1.6f};

// Converts through the general record-based entry point, with the colour matrix as the single
// transform parameter. It has the signature of Case::ostrel, so the table can hold it directly.
bool Bayer8WithMatrix(std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h) {
  // Zeroed first so that fields not set below hold a known value.
  OslTransformParameter entry{};
  entry.type = OSL_PARAMETER_COLOR_MATRIX;
  std::memcpy(entry.payload.matrix, kMatrix, sizeof kMatrix);
  // Builds the source and the destination record alike; only the pixel description and the address
  // differ. The data pointer loses its const because one record type serves both directions.
  const auto record = [w, h](const void* data, OslPixelInfo info) {
    OslImage image{};
    image.size = OSL_IMAGE_RECORD_SIZE;
    image.data = const_cast<void*>(data);
    image.imageInfo = OslImageInfo{w, h, w, info};
    return image;
  };
  const OslImage in = record(s, OslPixelInfo{8, 8, 1, 0, OSL_LAYOUT_BAYER, OSL_BAYER_RG, 0});
  const OslImage out = record(d, OslPixelInfo{24, 24, 1, 0, OSL_LAYOUT_BGR, OSL_BAYER_NONE, 0});
  return OslImageTransform(&in, &out, &entry, 1) == 0;
}

// OpenCV's two steps for the same request: demosaic, then the 3x3 matrix.
Peer OpenCvBayerThenTransform() {
#ifdef OSTREL_HAVE_OPENCV
  // Reversing all nine coefficients swaps both the row and the column order. The first row becomes
  // 1.6, -0.5, -0.1, which is B' = 1.6 B - 0.5 G - 0.1 R, the third row of kMatrix read backwards.
  return {"OpenCV Bayer+transform",
          [](std::uint8_t* d, const std::uint8_t* s, std::uint32_t w, std::uint32_t h) {
            // The matrix rows give R', G', B' from R, G, B; OpenCV's pixels are B, G, R.
            static const cv::Matx33f m(kMatrix[8], kMatrix[7], kMatrix[6], kMatrix[5], kMatrix[4],
                                       kMatrix[3], kMatrix[2], kMatrix[1], kMatrix[0]);
            // Keeps its allocation between calls, so once the warm-up calls have run, the timed
            // ones do not pay for a new intermediate image.
            thread_local cv::Mat demosaiced;
            const cv::Mat source(static_cast<int>(h), static_cast<int>(w), CV_8UC1,
                                 const_cast<std::uint8_t*>(s));
            cv::Mat destination(static_cast<int>(h), static_cast<int>(w), CV_8UC3, d);
            cv::cvtColor(source, demosaiced, cv::COLOR_BayerRG2BGR);
            cv::transform(demosaiced, destination, m);
          }};
#else
  return {"", {}};
#endif
}

#ifndef OSTREL_HAVE_OPENCV
// The table in Cases() names these constants in every build. Without OpenCV, OpenCv() ignores its
// arguments, so the names only have to exist and their values have no effect.
enum { CV_8UC1, CV_8UC3, CV_16UC1, CV_16UC3 };
namespace cv {
enum { COLOR_BayerRG2BGR, COLOR_RGB2BGR, COLOR_RGB2GRAY, COLOR_BayerRG2BGR_EA };
}
#endif

using W = std::uint32_t;
using D = std::uint8_t*;
using S = const std::uint8_t*;

// Builds the table that main walks in order. Each lambda adapts one library function to the common
// signature and turns its status into a bool, where 0 means success.
std::vector<Case> Cases() {
  // Declares all 16 bits significant, which fits the random source bytes PrintCase supplies.
  const SampleInfo16 sixteenBits = {0, 0, 16, 0, OSL_BAYER_RG};
  return {
      {"Bayer8 2x2 -> BGR24", 8, 3,
       [](D d, S s, W w, W h) { return OslRaw8ImageTransform(d, s, w, h, BGR24, OSL_BAYER_RG) == 0; },
       OpenCv("OpenCV BayerRG2BGR", CV_8UC1, CV_8UC3, cv::COLOR_BayerRG2BGR)},
      {"Bayer8 3x3 -> BGR24", 8, 3,
       [](D d, S s, W w, W h) {
         // Has the same peer as the 2x2 row above, so both ratios are taken against the same
         // cvtColor conversion, timed afresh for each row.
         return OslRaw8ImageTransform_3x3(d, s, w, h, BGR24, OSL_BAYER_RG) == 0;
       },
       OpenCv("OpenCV BayerRG2BGR", CV_8UC1, CV_8UC3, cv::COLOR_BayerRG2BGR)},
      {"Ex16 16-bit -> BGR48", 16, 6,
       [sixteenBits](D d, S s, W w, W h) {
         // The address is that of the lambda's own copy, which lives as long as the Case; a
         // reference to the local in Cases() would dangle by the time this runs.
         return OslRaw16ImageTransformEx(d, s, w, h, BGR48, &sixteenBits) == 0;
       },
       OpenCv("OpenCV BayerRG2BGR 16U", CV_16UC1, CV_16UC3, cv::COLOR_BayerRG2BGR)},
      {"RGB8 -> BGR24", 24, 3,
       [](D d, S s, W w, W h) { return OslRGB8ImageTransform(d, s, w * h, BGR24) == 0; },
       OpenCv("OpenCV RGB2BGR", CV_8UC3, CV_8UC3, cv::COLOR_RGB2BGR)},
      {"RGB8 -> MONO8", 24, 1,
       [](D d, S s, W w, W h) { return OslRGB8ImageTransform(d, s, w * h, MONO8) == 0; },
       OpenCv("OpenCV RGB2GRAY", CV_8UC3, CV_8UC1, cv::COLOR_RGB2GRAY)},
      {"YUV422 -> BGRA32", 16, 4,
       [](D d, S s, W w, W h) { return OslYUV422ImageTransform(d, s, w * h, BGRA32) == 0; },
       LibYuvUyvyToArgb()},
      {"Chroma YUV422 -> BGR24", 8, 3,
       [](D d, S s, W w, W h) {
         // This row and the two after it share the edge-aware OpenCV demosaic as peer, so their
         // ratios can be compared with each other.
         return OslRaw8ImageTransform_IntYUV422(d, s, w, h, BGR24, OSL_BAYER_RG) == 0;
       },
       OpenCv("OpenCV BayerRG2BGR_EA", CV_8UC1, CV_8UC3, cv::COLOR_BayerRG2BGR_EA)},
        {"Chroma LCAA -> BGR24", 8, 3,
       [](D d, S s, W w, W h) {
         return OslRaw8ImageTransform_IntLCAA(d, s, w, h, BGR24, OSL_BAYER_RG) == 0;
       },
       OpenCv("OpenCV BayerRG2BGR_EA", CV_8UC1, CV_8UC3, cv::COLOR_BayerRG2BGR_EA)},
      {"Chroma LCAAV -> BGR24", 8, 3,
       [](D d, S s, W w, W h) {
         return OslRaw8ImageTransform_IntLCAAV(d, s, w, h, BGR24, OSL_BAYER_RG) == 0;
       },
       OpenCv("OpenCV BayerRG2BGR_EA", CV_8UC1, CV_8UC3, cv::COLOR_BayerRG2BGR_EA)},
      {"Bayer12p -> BGR24", 12, 3,
       [](D d, S s, W w, W h) {
         // The packed rows have no peer, so PrintCase shows only their speed and their share of
         // the copy roofline.
         return OslRaw12pImageTransform(d, s, w, h, BGR24, OSL_BAYER_RG, 12) == 0;
       },
       {"", {}}},
      {"Bayer12p -> MONO8", 12, 1,
       [](D d, S s, W w, W h) {
         return OslRaw12pImageTransform(d, s, w, h, MONO8, OSL_BAYER_RG, 12) == 0;
       },
       {"", {}}},
      {"Bayer10p -> BGR24", 10, 3,
       [](D d, S s, W w, W h) {
         return OslRaw10pImageTransform(d, s, w, h, BGR24, OSL_BAYER_RG, 10) == 0;
       },
       {"", {}}},
      {"Bayer10p -> MONO8", 10, 1,
       [](D d, S s, W w, W h) {
         return OslRaw10pImageTransform(d, s, w, h, MONO8, OSL_BAYER_RG, 10) == 0;
       },
       {"", {}}},
      {"Bayer12Packed -> BGR24", 12, 3,
       [](D d, S s, W w, W h) {
         return OslRaw12ImageTransform(d, s, w, h, BGR24, OSL_BAYER_RG, 12) == 0;
       },
       {"", {}}},
      {"CYGM binned -> BGR24", 8, 3,
       [](D d, S s, W w, W h) { return OslIRaw8CYGMImageTransform_Bin(d, s, w, h, BGR24) == 0; },
       {"", {}}},
      {"CYGM 2x2 -> BGR24", 8, 3,
       [](D d, S s, W w, W h) { return OslIRaw8CYGMImageTransform(d, s, w, h, BGR24) == 0; },
       {"", {}}},
      {"CYGM 3x3 -> BGR24", 8, 3,
       [](D d, S s, W w, W h) { return OslIRaw8CYGMImageTransform_3x3(d, s, w, h, BGR24) == 0; },
       {"", {}}},
      {"Bayer8 + matrix -> BGR24", 8, 3, Bayer8WithMatrix, OpenCvBayerThenTransform()},
  };
}

// Runs fn with the library and the peers limited to `threads` workers (0:
// the default pool).
template <class Fn>
void WithThreads(int threads, Fn fn) {
  // Lives until this function returns, so the cap covers everything fn runs on the shared pool,
  // including the libyuv bands and the copy.
  ostrel::bench::TeamScope team(threads);
#ifdef OSTREL_HAVE_OPENCV
  // OpenCV has its own thread setting that the scope above is not relied on to change, so it is
  // set separately and restored after fn.
  const int saved = cv::getNumThreads();
  cv::setNumThreads(threads == 1 ? 1 : -1);
#endif
  fn();
#ifdef OSTREL_HAVE_OPENCV
  cv::setNumThreads(saved);
#endif
}

// Times the library, then the peer if there is one, then a plain copy, all under the same worker
// limit, and prints one line. The three share the destination buffer, which is fine because only
// times are kept.
void PrintCase(const Case& c, int threads) {
  const std::size_t pixels = std::size_t{kWidth} * kHeight;
  // Any bytes are valid samples: 16-bit sources use all 16 bits.
  const std::vector<std::uint8_t> source = SyntheticBytes(pixels * c.sourceBitsPerPixel / 8);
  std::vector<std::uint8_t> destination(pixels * c.outputBytesPerPixel);
  // The roofline copies as many bytes as the conversion writes, so it needs a source of the
  // destination's size and not of the frame's.
  std::vector<std::uint8_t> copySource = SyntheticBytes(destination.size(), 99u);
  WithThreads(threads, [&] {
    bool ok = true;
    const double mine = MedianSeconds([&] {
      // The conversion stands on the left of && so that it runs every time. The other way round,
      // one refusal would skip all later calls and the median would time nothing. A single failure
      // keeps ok false to the end.
      ok = c.ostrel(destination.data(), source.data(), kWidth, kHeight) && ok;
    });
    double peer = 0;
    if (c.peer.convert) {
      peer = MedianSeconds(
          [&] { c.peer.convert(destination.data(), source.data(), kWidth, kHeight); });
    }
    const std::size_t rowBytes = std::size_t{kWidth} * c.outputBytesPerPixel;
    const double copy = MedianSeconds([&] {
      ParallelRows(kHeight, [&](std::int64_t first, std::int64_t last) {
        const std::size_t begin = static_cast<std::size_t>(first) * rowBytes;
        std::memcpy(destination.data() + begin, copySource.data() + begin,
                    static_cast<std::size_t>(last - first) * rowBytes);
      });
    });
    const double mp = static_cast<double>(pixels) / 1e6;
    // Megapixels over seconds: about 5.01 MP in 5 ms prints as 1003.
    std::printf("%-24s %-7s %10.0f", c.name, threads == 1 ? "1" : "default", mp / mine);
    if (c.peer.convert) {
      // The ratio is peer time over library time, so above 1 the library is faster: 10 ms against
      // 5 ms prints 2.00x.
      std::printf("   %-24s %10.0f %7.2fx", c.peer.name, mp / peer, peer / mine);
    } else {
      std::printf("   %-24s %10s %8s", "(copy roofline only)", "-", "-");
    }
    // Share of the copy's speed: a 1 ms copy against a 4 ms conversion prints 0.25. A refused case
    // still prints its numbers, but the mark says they are not conversion times.
    std::printf(" %9.2f%s\n", copy / mine, ok ? "" : "  (refused!)");
  });
}

// Eight application threads, each converting its own 640x480 Bayer8 frame to
// BGR24 over and over; aggregate megapixels per second.
double CallersMegapixels(int callers) {
  constexpr std::uint32_t w = 640, h = 480;
  std::vector<std::vector<std::uint8_t>> sources, destinations;
  // All buffers exist before the first thread starts, because growing these outer vectors while
  // threads index them would be a data race. Each caller has its own pair, so no frame is shared.
  for (int i = 0; i < callers; ++i) {
    sources.push_back(SyntheticBytes(std::size_t{w} * h, 1000u + static_cast<std::uint32_t>(i)));
    destinations.emplace_back(std::size_t{w} * h * 3);
  }
  std::atomic<bool> go{false}, stop{false};
  std::atomic<long> frames{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < callers; ++i) {
    // The index is captured by value since the loop goes on changing it; everything else is a
    // local of this function, which is why the threads must be joined before it returns.
    threads.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      long done = 0;
      // The flag carries no data, so relaxed order is enough. It is checked only between frames,
      // so a frame already begun is finished and counted.
      while (!stop.load(std::memory_order_relaxed)) {
        OslRaw8ImageTransform(destinations[i].data(), sources[i].data(), w, h, BGR24,
                              OSL_BAYER_RG);
        ++done;
      }
      // Counting locally and adding once at the end keeps the callers from contending for one
      // counter on every frame.
      frames.fetch_add(done);
    });
  }
  // The clock starts just before the callers are released, so the time spent creating threads is
  // left out.
  const auto start = Clock::now();
  go.store(true);
  std::this_thread::sleep_for(std::chrono::duration<double>(2 * secondsPerCase));
  stop.store(true);
  // Joining before reading the clock and the total means the last frames of each caller are in
  // both the count and the elapsed time.
  for (std::thread& t : threads) t.join();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // One frame is 307,200 pixels, so 1000 frames in 0.8 s give 384 megapixels per second.
  // Converting the count to double first keeps the product from overflowing an integer.
  return static_cast<double>(frames.load()) * w * h / 1e6 / seconds;
}

}  // namespace

int main(int argc, char** argv) {
  bool callersOnly = false;
  for (int i = 1; i < argc; ++i) {
    // A --seconds without a value after it is ignored, as is any unknown argument.
    if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
      secondsPerCase = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--callers-only") == 0) {
      callersOnly = true;
    }
  }
  // The mode the program uses when it starts itself again. It must print exactly two numbers, one
  // caller then eight, because the parent parses them with fscanf; returning here also keeps the
  // child from starting a child of its own.
  if (callersOnly) {
    std::printf("%.0f %.0f\n", CallersMegapixels(1), CallersMegapixels(8));
    return 0;
  }
  std::printf("%ux%u, median of hot calls; MP/s = megapixels per second\n", kWidth, kHeight);
  std::printf("%-24s %-7s %10s   %-24s %10s %8s %9s\n", "case", "workers", "MP/s", "peer",
              "peer MP/s", "ratio", "roofline");
  for (const Case& c : Cases()) {
    // One worker first, then 0, which leaves the default pool in place.
    for (int threads : {1, 0}) PrintCase(c, threads);
  }
  const double one = CallersMegapixels(1);
  const double eight = CallersMegapixels(8);
  std::printf("\n8 callers, 640x480 Bayer8 -> BGR24 (aggregate MP/s)\n");
  std::printf("  default pool:      1 caller %8.0f   8 callers %8.0f\n", one, eight);
  // Resolved here and not inside the command, because within the shell /proc/self would refer to
  // the shell. This path exists on Linux.
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  // A fresh process is used because OpenMP runtimes read this variable at start-up, so setting it
  // now would come too late. The quotes keep a path with spaces in one piece, and the child gets
  // the same time budget.
  const std::string command =
      "OMP_NUM_THREADS=1 '" + self + "' --callers-only --seconds " + std::to_string(secondsPerCase);
  if (FILE* child = popen(command.c_str(), "r")) {
    double a = 0, b = 0;
    // The line is printed only if both numbers arrive; a child that fails to start or stops early
    // just leaves it out, and the exit status stays 0.
    if (std::fscanf(child, "%lf %lf", &a, &b) == 2) {
      std::printf("  OMP_NUM_THREADS=1: 1 caller %8.0f   8 callers %8.0f\n", a, b);
    }
    // Also waits for the child to end, so it does not outlive this program.
    pclose(child);
  }
  return 0;
}
