#include "speech/audio/VectorLog.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace sonwick {
namespace {

// Units in the last place of the float nearest to `exact` by which `got` misses it.
double ulpsOff(float got, double exact) {
  const double ulp = std::ldexp(1.0, std::ilogb(static_cast<float>(exact)) - 23);
  return std::fabs(static_cast<double>(got) - exact) / ulp;
}

// Every exponent of positive floats, normal and subnormal, with mantissas spread over their
// range and the ends of the reduction interval [sqrt(1/2), sqrt(2)) and of each binade.
std::vector<float> positiveSamples() {
  std::vector<float> out;
  for (std::uint32_t bits = 1; bits < 0x7f800000u; bits += 997) out.push_back(std::bit_cast<float>(bits));
  for (float around : {1.0f, std::sqrt(0.5f), std::sqrt(2.0f), std::numeric_limits<float>::min(),
                       std::numeric_limits<float>::max(), 5.9604645e-08f}) {
    float x = around;
    for (int i = 0; i < 64; ++i) x = std::nextafter(x, 0.0f);
    for (int i = 0; i < 128 && std::isfinite(x); ++i, x = std::nextafter(x, INFINITY)) out.push_back(x);
  }
  return out;
}

TEST(VectorLog, EveryValueIsWithinTwoUlpsOfTheDoubleLogarithm) {
  const auto xs = positiveSamples();
  std::vector<float> vectored(xs.size());
  logarithms(xs.data(), vectored.data(), xs.size());
  double worstVector = 0, worstScalar = 0;
  float worstAt = 0;
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const double exact = std::log(static_cast<double>(xs[i]));
    if (exact == 0) {
      ASSERT_EQ(vectored[i], 0.0f);
      ASSERT_EQ(lnFloat(xs[i]), 0.0f);
      continue;
    }
    const double off = ulpsOff(vectored[i], exact);
    if (off > worstVector) worstVector = off, worstAt = xs[i];
    worstScalar = std::max(worstScalar, ulpsOff(lnFloat(xs[i]), exact));
  }
  EXPECT_LE(worstVector, 2.0) << "at " << worstAt;
  EXPECT_LE(worstScalar, 2.0);
}

TEST(VectorLog, SpecialValuesInEveryLaneAndTheTail) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  const float tiny = std::numeric_limits<float>::denorm_min();
  struct Case {
    float x;
    float expected;  // NaN where NaN is expected
  };
  const Case cases[] = {
      {0.0f, -inf},
      {-0.0f, -inf},
      {-1.0f, NAN},
      {-inf, NAN},
      {NAN, NAN},
      {inf, inf},
      {tiny, static_cast<float>(std::log(static_cast<double>(tiny)))},
      {1e-40f, static_cast<float>(std::log(1e-40))},
      {std::numeric_limits<float>::max(), static_cast<float>(std::log(3.4028234663852886e38))},
      {5.9604645e-08f, static_cast<float>(std::log(5.9604645e-08))},
  };
  // Each case alone among ordinary values, at every position of a vector and in the scalar tail.
  for (const auto& c : cases) {
    for (std::size_t at = 0; at < 11; ++at) {
      std::vector<float> xs(11, 2.0f);
      xs[at] = c.x;
      std::vector<float> got(xs.size());
      logarithms(xs.data(), got.data(), xs.size());
      for (std::size_t i = 0; i < xs.size(); ++i) {
        const float expected = i == at ? c.expected : std::log(2.0f);
        const float scalar = lnFloat(xs[i]);
        if (std::isnan(expected)) {
          EXPECT_TRUE(std::isnan(got[i])) << c.x << " at " << at;
          EXPECT_TRUE(std::isnan(scalar)) << c.x;
        } else if (std::isinf(expected)) {
          EXPECT_EQ(got[i], expected) << c.x << " at " << at;
          EXPECT_EQ(scalar, expected) << c.x;
        } else {
          EXPECT_LE(ulpsOff(got[i], std::log(static_cast<double>(xs[i]))), 2.0) << xs[i] << " at " << at;
          EXPECT_LE(ulpsOff(scalar, std::log(static_cast<double>(xs[i]))), 2.0) << xs[i];
        }
      }
    }
  }
  // In place.
  std::vector<float> values{1.0f, 0.0f, 8.0f};
  logarithmsInPlace(values.data(), values.size());
  EXPECT_EQ(values[0], 0.0f);
  EXPECT_EQ(values[1], -inf);
  EXPECT_NEAR(values[2], std::log(8.0), 1e-6);
}

}  // namespace
}  // namespace sonwick
