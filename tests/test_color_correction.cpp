// Colour-correction records: Q10 coefficients, the per-pixel arithmetic of
// every kind, and the registry's create/destroy contract.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

#include "bayer/color_correction.h"

namespace ostrel::bayer {
namespace {

// Stored row by row: entries 0 to 2 weigh r, g and b for the output r, 3 to 5 for g, 6 to 8 for b.
constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Both creators must store the same nine integers, since AsIntMatrix reads either record the same
// way. Only the tag, 2 or 3, tells them apart.
TEST(ColorCorrectionRecordTest, IdentityGivesQ10OnesAndKindsDifferOnlyInTag) {
  ColorCorrectionRecord* a = CreateColorCorrectionInt8(kIdentity);
  ColorCorrectionRecord* b = CreateColorCorrectionInt16(kIdentity);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->kind, 2);
  EXPECT_EQ(b->kind, 3);
  const std::int32_t expected[9] = {1024, 0, 0, 0, 1024, 0, 0, 0, 1024};
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(AsIntMatrix(*a).coefficients[i], expected[i]);
    EXPECT_EQ(AsIntMatrix(*b).coefficients[i], expected[i]);
  }
  EXPECT_EQ(DestroyColorCorrectionRecord(a), 0);
  EXPECT_EQ(DestroyColorCorrectionRecord(b), 0);
}

TEST(ColorCorrectionRecordTest, Q10TruncatesTowardZero) {
  // Each value is multiplied by 1024 and its fraction dropped: 0.299 gives 306.176 and so 306,
  // while -0.0009 gives -0.92 and so 0, where a floor would give -1. NaN and products that don't
  // fit 32 bits become the minimum integer whatever their sign: 3e6 * 1024 is about 3.07e9, past
  // 2147483647, and turns negative.
  const struct {
    float value;
    std::int32_t q10;
  } cases[] = {{1.0f, 1024},     {0.299f, 306},   {-0.25f, -256},  {1.5f, 1536},
               {-0.5f, -512},    {2.0f, 2048},    {0.0009f, 0},    {-0.0009f, 0},
               {-1.0f / 1024, -1}, {3e6f, std::numeric_limits<std::int32_t>::min()},
               {-3e6f, std::numeric_limits<std::int32_t>::min()},
               {std::nanf(""), std::numeric_limits<std::int32_t>::min()},
               {1e7f, std::numeric_limits<std::int32_t>::min()},
               {INFINITY, std::numeric_limits<std::int32_t>::min()},
               {-INFINITY, std::numeric_limits<std::int32_t>::min()},
               {2097151.875f, 2147483520},  // the largest product below 2^31
               {2097152.0f, std::numeric_limits<std::int32_t>::min()},   // 2^31
               {-2097152.0f, std::numeric_limits<std::int32_t>::min()}}; // -2^31 itself
  for (const auto& c : cases) EXPECT_EQ(ToQ10(c.value), c.q10) << c.value;
  // The same conversion seen through a created record, so the creator must agree with ToQ10 on
  // rounding.
  float matrix[9] = {0.299f, -0.25f, 0.0009f, 1, 1, 1, 1, 1, 1};
  ColorCorrectionRecord* r = CreateColorCorrectionInt8(matrix);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(AsIntMatrix(*r).coefficients[0], 306);
  EXPECT_EQ(AsIntMatrix(*r).coefficients[1], -256);
  EXPECT_EQ(AsIntMatrix(*r).coefficients[2], 0);
  EXPECT_EQ(DestroyColorCorrectionRecord(r), 0);
}

TEST(ColorCorrectionRegistryTest, DestroyContract) {
  EXPECT_EQ(DestroyColorCorrectionRecord(nullptr), -1);

  ColorCorrectionRecord* r = CreateColorCorrectionInt8(kIdentity);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(IsRegisteredColorCorrection(r));
  EXPECT_FALSE(RegisterColorCorrection(r));  // already there
  EXPECT_EQ(DestroyColorCorrectionRecord(r), 0);
  // Nothing is allocated between the destroy and these two checks, so the old address cannot
  // belong to a new record. The second destroy must find it gone and answer -1, as for null.
  EXPECT_FALSE(IsRegisteredColorCorrection(r));
  EXPECT_EQ(DestroyColorCorrectionRecord(r), -1);

  // A record laid out in the caller's memory is never freed or touched.
  IntMatrixRecord own = MakeIntMatrixRecord(ColorCorrectionKind::kInt8Matrix, kIdentity);
  // Taken before the call, so that the comparison below shows any byte the refused destroy wrote.
  IntMatrixRecord copy = own;
  EXPECT_EQ(DestroyColorCorrectionRecord(&own.header), -1);
  EXPECT_EQ(std::memcmp(&own, &copy, sizeof own), 0);
}

// An overwritten kind is reported, and the block is still freed (the leak
// checker of the sanitizer build sees it if not).
TEST(ColorCorrectionRegistryTest, UnknownKindIsReportedUnregisteredAndFreed) {
  for (std::int32_t kind : {10, -1}) {
    ColorCorrectionRecord* r = CreateColorCorrectionInt16(kIdentity);
    ASSERT_NE(r, nullptr);
    r->kind = kind;
    // -2 means the record was registered but its kind was not recognised, unlike -1 for a pointer
    // that is not registered. The block is gone after either 0 or -2, so neither result allows a
    // retry.
    EXPECT_EQ(DestroyColorCorrectionRecord(r), -2);
    EXPECT_FALSE(IsRegisteredColorCorrection(r));
  }
  // Known kinds other than the made ones are freed.
  ColorCorrectionRecord* r = CreateColorCorrectionInt8(kIdentity);
  ASSERT_NE(r, nullptr);
  r->kind = 7;
  EXPECT_EQ(DestroyColorCorrectionRecord(r), 0);
}

TEST(ColorCorrectionRegistryTest, ConcurrentCreateAndDoubleDestroy) {
  constexpr int kThreads = 4, kRounds = 200;
  std::atomic<int> zeros{0}, minusOnes{0}, failures{0};
  // Each thread gets its own copy of the body, but the bodies capture by reference and so share
  // the atomic counters. Joining before returning keeps the two phases apart and the captured
  // locals alive while threads use them.
  const auto runThreads = [&](const auto& body) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) threads.emplace_back(body);
    for (auto& th : threads) th.join();
  };
  // Many threads creating and destroying their own records at once.
  runThreads([&] {
    for (int i = 0; i < kRounds; ++i) {
      ColorCorrectionRecord* own = CreateColorCorrectionInt16(kIdentity);
      // A failed create is counted without reaching destroy, whose -1 for null would hide the
      // cause.
      if (own == nullptr || DestroyColorCorrectionRecord(own) != 0) ++failures;
    }
  });
  // Many threads racing to destroy the same records: exactly one wins each.
  // Nothing is allocated in this phase, so a freed address cannot come back
  // as a new record and be mistaken for the old one.
  std::vector<ColorCorrectionRecord*> shared(kRounds);
  // A null here would not pass unnoticed: all four threads would get -1 for it, leaving zeros at
  // 199 instead of 200.
  for (auto& r : shared) r = CreateColorCorrectionInt8(kIdentity);
  runThreads([&] {
    for (int i = 0; i < kRounds; ++i) {
      const std::int32_t s = DestroyColorCorrectionRecord(shared[i]);
      if (s == 0) ++zeros;
      else if (s == -1) ++minusOnes;
      else ++failures;
    }
  });
  EXPECT_EQ(failures.load(), 0);
  EXPECT_EQ(zeros.load(), kRounds);
  // 4 threads * 200 records make 800 calls: 200 win and the other 600 must see -1.
  EXPECT_EQ(minusOnes.load(), kRounds * (kThreads - 1));
}

// ---------------------------------------------------------------------------
// Per-pixel arithmetic

TEST(ColorCorrectionPixelTest, IntMatrixSumsNeverWrapAndSaturate) {
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  // Only the first matrix row is filled and b is 0, so the expected r is (q0 * r + q1 * g) >> 10,
  // then clamped. The kMax row sums to about 2.8e14, which needs 64-bit arithmetic. Clamping must
  // follow the whole sum.
  const struct {
    std::int32_t q0, q1;
    std::uint32_t r, g;
    std::uint32_t clamp8, clamp16;
  } cases[] = {
      {2048, 0, 255, 0, 255, 510},              // 510
      {-1024, 0, 255, 0, 0, 0},                 // -255
      {1024 * 160, 0, 255, 0, 255, 40800},      // 40800: past 16 bits, still bright
      {1024 * 257, 0, 255, 0, 255, 65535},      // 65535
      {133120, 0, 255, 0, 255, 33150},          // 33150
      {70000 * 1024, 0, 65535, 0, 255, 65535},  // 4.7e12: past 32 bits
      {-70000 * 1024, 0, 65535, 0, 0, 0},
      {2147483520, 0, 4095, 0, 255, 65535},     // the largest float coefficient below 2^21
      {kMin, 1024, 10, 200, 0, 0},              // a NaN coefficient: hugely negative
      {kMin, 1024, 0, 100, 100, 100},           // ... that meets a zero sample
      {kMax, kMax, 65535, 65535, 255, 65535},
      {kMin, kMin, 65535, 65535, 0, 0},
      {1, 0, 255, 0, 0, 0},                     // 255 >> 10
  };
  for (const auto& c : cases) {
    const std::int32_t q[9] = {c.q0, c.q1, 0, 0, 0, 0, 0, 0, 0};
    // The template argument is the upper clamp: a sum of 510 comes out as 255 here and stays 510
    // with 65535 below.
    EXPECT_EQ(pixel::Q10Matrix<255>(q).Apply(c.r, c.g, 0).r, c.clamp8) << c.q0;
    EXPECT_EQ(pixel::Q10Matrix<65535>(q).Apply(c.r, c.g, 0).r, c.clamp16) << c.q0;
  }
}

TEST(ColorCorrectionPixelTest, IntMatrixShiftRoundsTowardMinusInfinity) {
  const std::int32_t q[9] = {-1, 0, 0, 1, 0, 0, 0, 0, 1024};
  // -1 >> 10 is -1, whereas dividing by 1024 would give 0. Q10Row returns the sum before clamping,
  // so the negative value is visible.
  EXPECT_EQ(pixel::Q10Row(q, 1, 0, 0), -1);
  EXPECT_EQ(pixel::Q10Row(q + 3, 1023, 0, 0), 0);
  EXPECT_EQ(pixel::Q10Row(q + 3, 1024, 0, 0), 1);
  // Rows use the uncorrected inputs.
  const std::int32_t swap[9] = {0, 0, 1024, 0, 1024, 0, 1024, 0, 0};
  // If r were overwritten before b was computed, b would come out as 30 instead of 10.
  const CorrectedRgb v = pixel::Q10Matrix<255>(swap).Apply(10, 20, 30);
  EXPECT_EQ(v.r, 30u);
  EXPECT_EQ(v.g, 20u);
  EXPECT_EQ(v.b, 10u);
}

TEST(ColorCorrectionPixelTest, FloatMatrixTruncatesAndClamps) {
  // With g and b at 0, only the first column counts: 1.6, -0.4 and 0.5 times 255.
  const float m[9] = {1.6f, -0.4f, -0.2f, -0.4f, 1.6f, -0.2f, 0.5f, 0.25f, 0.0f};
  const CorrectedRgb v = ApplyFloatMatrix<255>(m, 255, 0, 0);
  EXPECT_EQ(v.r, 255u);  // 408
  EXPECT_EQ(v.g, 0u);    // -102
  EXPECT_EQ(v.b, 127u);  // 127.5
  EXPECT_EQ((ApplyFloatMatrix<65535>(m, 255, 0, 0).r), 408u);
  const float nan = std::nanf("");
  // The limits must apply before the conversion to an integer, because converting NaN or 1e30
  // directly is undefined in C++. NaN has to end at 0, not at the upper limit.
  const float bad[9] = {nan, 0, 0, 1e30f, 0, 0, -1e30f, 0, 0};
  const CorrectedRgb w = ApplyFloatMatrix<65535>(bad, 1, 0, 0);
  EXPECT_EQ(w.r, 0u);
  EXPECT_EQ(w.g, 65535u);
  EXPECT_EQ(w.b, 0u);
}

TEST(ColorCorrectionPixelTest, GammaCurve) {
  for (std::uint32_t v = 0; v < 256; ++v) EXPECT_EQ(ApplyGamma<255>(1.0f, 255.0f, v), v);
  // 255 * sqrt(64 / 255) is about 127.75 and must give 128, so the curve does not truncate as the
  // float matrix does with 127.5.
  EXPECT_EQ(ApplyGamma<255>(0.5f, 255.0f, 64), 128u);
  EXPECT_EQ(ApplyGamma<255>(0.5f, 255.0f, 255), 255u);
  EXPECT_EQ(ApplyGamma<255>(0.5f, 255.0f, 0), 0u);

  FloatCorrectionRecord record{};
  record.header.kind = static_cast<std::int32_t>(ColorCorrectionKind::kGammaMatrix);
  const float swap[9] = {0, 0, 1, 0, 1, 0, 1, 0, 0};
  std::memcpy(record.matrix, swap, sizeof swap);
  record.gamma = 0.5f;
  record.maximum = 255.0f;
  // The record holds a matrix that swaps r and b, yet the channels keep their places: this
  // function applies the curve alone.
  const CorrectedRgb g = ApplyGammaOnly<255>(record, 64, 255, 0);
  EXPECT_EQ(g.r, 128u);
  EXPECT_EQ(g.g, 255u);
  EXPECT_EQ(g.b, 0u);
  // With the matrix included, 64 moves from r to b and comes out there as 128, while the 0 moves
  // to r.
  const CorrectedRgb gm = ApplyGammaMatrix<255>(record, 64, 255, 0);
  EXPECT_EQ(gm.r, 0u);
  EXPECT_EQ(gm.g, 255u);
  EXPECT_EQ(gm.b, 128u);
}

}  // namespace
}  // namespace ostrel::bayer
