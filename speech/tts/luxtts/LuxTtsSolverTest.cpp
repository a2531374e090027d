#include "speech/tts/luxtts/LuxTtsSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "speech/tts/luxtts/LuxTtsError.h"
#include "speech/tts/luxtts/LuxTtsSynthesizer.h"

namespace sonwick {
namespace {

namespace solver = LuxTtsSolver;

TEST(LuxTtsSolver, EstimatesDurationWithTheCeilingOfTheGeneratedPart) {
  EXPECT_EQ(solver::featuresLength(200, 20, 30, 1.0), 500);
  EXPECT_EQ(solver::featuresLength(200, 20, 30, 1.5), 400);
  EXPECT_EQ(solver::featuresLength(200, 20, 30, 0.7), 629);
  EXPECT_EQ(solver::featuresLength(7, 2, 1, 1.0), 11);
  EXPECT_EQ(solver::featuresLength(7, 1, 1, 1.0), 14);
  // Without prompt tokens or a speed above 0 there is no rate.
  for (const auto& [tokens, speed] : std::initializer_list<std::pair<int, double>>{
           {0, 1.0}, {-3, 1.0}, {20, 0.0}, {20, -1.0}, {20, std::nan("")}}) {
    EXPECT_THROW(solver::featuresLength(200, tokens, 30, speed), std::invalid_argument) << tokens << " " << speed;
  }
}

TEST(LuxTtsSolver, ShiftedScheduleRunsFromZeroToOne) {
  const auto t = solver::timeSteps(4, 0.5);
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0], 0.0);
  EXPECT_DOUBLE_EQ(t[1], 1.0 / 7);
  EXPECT_DOUBLE_EQ(t[2], 1.0 / 3);
  EXPECT_DOUBLE_EQ(t[3], 0.6);
  EXPECT_EQ(t[4], 1.0);
  const auto uniform = solver::timeSteps(4, 1.0);
  for (int j = 0; j <= 4; ++j) EXPECT_DOUBLE_EQ(uniform[static_cast<std::size_t>(j)], j / 4.0);
}

TEST(LuxTtsSolver, SpreadsTokensEvenlyWithThePadSlotAtTheEnd) {
  EXPECT_EQ(solver::tokensIndex(3, 10), (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3}));
  EXPECT_EQ(solver::tokensIndex(4, 8), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3}));
  EXPECT_EQ(solver::tokensIndex(3, 3), (std::vector<int>{0, 1, 2}));
  try {
    solver::tokensIndex(5, 4);
    ADD_FAILURE();
  } catch (const LuxTtsError& error) {
    EXPECT_EQ(error.kind(), LuxTtsError::Kind::degenerateDuration);
    EXPECT_STREQ(error.what(), "LuxTTS duration estimate is degenerate: features length 4 < token count 5 yields < 1 "
                               "frame per token, which would collapse every frame onto the pad slot (prompt too short "
                               "or too many tokens)");
  }
}

TEST(LuxTtsSolver, AnchorEulerStepPredictsBothEnds) {
  const std::vector<double> x{1.0, -2.0}, v{0.5, 4.0};
  EXPECT_EQ(solver::anchorEulerUpdate(x, v, 0.25, 0.9, true), (std::vector<double>{1.375, 1.0}));
  EXPECT_EQ(solver::anchorEulerUpdate(x, v, 0.0, 1.0, false), (std::vector<double>{1.5, 2.0}));
  const auto mid = solver::anchorEulerUpdate(x, v, 0.25, 0.5, false);
  // x1 = x + 0.75 v, x0 = x - 0.25 v, halfway between.
  EXPECT_DOUBLE_EQ(mid[0], 0.5 * 1.375 + 0.5 * 0.875);
  EXPECT_DOUBLE_EQ(mid[1], 0.5 * 1.0 + 0.5 * -3.0);
}

TEST(LuxTtsSynthesizerNoise, IsTheSeededBoxMullerStreamWithSeedZeroAsItsDefault) {
  EXPECT_EQ(LuxTtsSynthesizer::noise(0, 64), LuxTtsSynthesizer::noise(0xdeadbeefcafebabeULL, 64));
  EXPECT_EQ(LuxTtsSynthesizer::noise(42, 64), LuxTtsSynthesizer::noise(42, 64));
  EXPECT_NE(LuxTtsSynthesizer::noise(42, 64), LuxTtsSynthesizer::noise(43, 64));
  // Value i takes draws 2i + 1 and 2i + 2: a longer buffer starts with the shorter one.
  const auto longer = LuxTtsSynthesizer::noise(7, 10);
  const auto shorter = LuxTtsSynthesizer::noise(7, 4);
  EXPECT_TRUE(std::equal(shorter.begin(), shorter.end(), longer.begin()));
  // Seed 1: SplitMix64's first two outputs from 1 give this value.
  std::uint64_t s = 1;
  const auto draw = [&] {
    s += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1.0p-53;
  };
  const double u1 = draw(), u2 = draw();
  EXPECT_EQ(LuxTtsSynthesizer::noise(1, 1)[0], static_cast<float>(std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2)));
  double sum = 0, squares = 0;
  for (const float value : LuxTtsSynthesizer::noise(9, 20000)) sum += value, squares += double(value) * value;
  EXPECT_NEAR(sum / 20000, 0.0, 0.05);
  EXPECT_NEAR(squares / 20000, 1.0, 0.05);
}

}  // namespace
}  // namespace sonwick
