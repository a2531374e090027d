/*
 * Runs a table of ranges and values through outside and contains, on each bound and one float past
 * it. A case without a refusal text expects the value to be accepted.
 */
#include "speech/runtime/ArgumentRange.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace sonwick {
namespace {

TEST(ArgumentRangeTest, EachBoundAndJustPastIt) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float largest = std::numeric_limits<float>::max();
  // nextafter gives the closest neighbouring float, so an off-by-one-step comparison shows up.
  // Below 0 that is the smallest negative subnormal, printed as -1e-45; above 1 it is 1 + 2^-23,
  // printed as 1.0000001; above 100 the step is 2^-17, printed as 100.00001.
  const auto below = [](float v) { return std::nextafter(v, -inf); };
  const auto beyond = [](float v) { return std::nextafter(v, inf); };
  struct Case {
    ArgumentRange range;
    float value;
    std::optional<std::string> refusal;
  } cases[] = {
      {ArgumentRange::between(0, 1), 0, std::nullopt},
      {ArgumentRange::between(0, 1), 1, std::nullopt},
      {ArgumentRange::between(0, 1), below(0), "w -1e-45 is outside 0.0 to 1.0"},
      {ArgumentRange::between(0, 1), beyond(1), "w 1.0000001 is outside 0.0 to 1.0"},
      {ArgumentRange::between(0, 1), nan, "w nan is outside 0.0 to 1.0"},
      {ArgumentRange::above(0), beyond(0), std::nullopt},
      {ArgumentRange::above(0), largest, std::nullopt},
      {ArgumentRange::above(0), 0, "w 0.0 is outside above 0.0"},
      {ArgumentRange::above(0), inf, "w inf is outside above 0.0"},
      {ArgumentRange::above(0, 100), 100, std::nullopt},
      {ArgumentRange::above(0, 100), beyond(100), "w 100.00001 is outside above 0.0 to 100.0"},
      {ArgumentRange::atLeast(0), 0, std::nullopt},
      {ArgumentRange::atLeast(0), largest, std::nullopt},
      {ArgumentRange::atLeast(0), below(0), "w -1e-45 is outside 0.0 or more"},
      {ArgumentRange::atLeast(0), inf, "w inf is outside 0.0 or more"},
      {ArgumentRange::finite(), std::numeric_limits<float>::lowest(), std::nullopt},
      {ArgumentRange::finite(), largest, std::nullopt},
      {ArgumentRange::finite(), -inf, "w -inf is outside finite numbers"},
      {ArgumentRange::finite(), nan, "w nan is outside finite numbers"},
  };
  // The full sentence is compared, which covers the number format and the range description as
  // well as the decision. The second check ties contains to the same expectation.
  for (const auto& c : cases) {
    EXPECT_EQ(c.range.outside("w", c.value), c.refusal) << c.range.description() << " " << c.value;
    EXPECT_EQ(c.range.contains(c.value), !c.refusal.has_value());
  }
}

}  // namespace
}  // namespace sonwick
