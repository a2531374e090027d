// The vector passes over logits against plain loops, at lengths around their vector and block
// widths (the tails are where a vector loop goes wrong) and at the vocabulary's size.
#include "whisper/pipeline/LogitMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace murmel {
namespace {

constexpr float kNegInf = -std::numeric_limits<float>::infinity();

std::vector<float> row(std::size_t n) {
  std::vector<float> z(n);
  for (std::size_t i = 0; i < n; ++i) z[i] = std::sin(float(i) * 0.37f) * 9.0f - float(i % 7);
  return z;
}

TEST(LogitMath, MatchesPlainLoopsAtEveryTailLength) {
  for (std::size_t n : {1u, 2u, 15u, 16u, 17u, 63u, 64u, 65u, 255u, 256u, 257u, 1501u, 51865u}) {
    for (std::size_t peak : {std::size_t{0}, n / 2, n - 1}) {
      std::vector<float> z = row(n);
      z[peak] = 40.0f;
      if (n > 3) z[n / 3] = kNegInf;  // a forbidden token adds nothing
      SCOPED_TRACE("n " + std::to_string(n) + ", peak at " + std::to_string(peak));
      EXPECT_EQ(logitmath::maxOf(z), 40.0f);
      EXPECT_EQ(logitmath::firstIndexOf(z, 40.0f), static_cast<std::int64_t>(peak));
      for (float scale : {1.0f, 1.0f / 0.6f}) {
        double expected = 0;
        for (float v : z) expected += std::exp(double(v - 40.0f) * scale);
        EXPECT_NEAR(logitmath::sumOfExp(z, 40.0f, scale) / expected, 1.0, 1e-6);
      }
    }
  }
}

TEST(LogitMath, EdgeRows) {
  EXPECT_EQ(logitmath::maxOf({}), kNegInf);
  EXPECT_EQ(logitmath::firstIndexOf({}, 0.0f), -1);
  EXPECT_EQ(logitmath::sumOfExp({}, 0.0f), 0.0);
  const std::vector<float> forbidden(100, kNegInf);
  EXPECT_EQ(logitmath::maxOf(forbidden), kNegInf);
  EXPECT_EQ(logitmath::sumOfExp(forbidden, 0.0f), 0.0);
  std::vector<float> twice = row(300);
  twice[70] = twice[200] = 50.0f;  // the first of equal maxima, as a greedy choice takes it
  EXPECT_EQ(logitmath::firstIndexOf(twice, 50.0f), 70);
  EXPECT_EQ(logitmath::firstIndexOf(twice, 51.0f), -1);
  // A row forbidden but for one token, wherever it lies in the blocks of the sum, sums to that
  // token's term; a NaN is not passed over with the forbidden ones.
  for (std::size_t live : {0u, 255u, 256u, 257u, 511u, 51864u}) {
    std::vector<float> mostlyForbidden(51865, kNegInf);
    mostlyForbidden[live] = -2.0f;
    EXPECT_NEAR(logitmath::sumOfExp(mostlyForbidden, 0.0f), std::exp(-2.0), 1e-7) << live;
    mostlyForbidden[live] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(logitmath::sumOfExp(mostlyForbidden, 0.0f))) << live;
  }
  // Terms far below the shift vanish instead of turning into garbage exponents.
  EXPECT_NEAR(logitmath::sumOfExp(std::vector<float>{0.0f, -100.0f, -1e30f}, 0.0f), 1.0, 1e-7);
}

}  // namespace
}  // namespace murmel
