/*
 * Pins the solver's arithmetic and the synthesizer's noise stream to values worked out by hand or
 * by an independent generator, without loading a model. The solver cases cover ordinary input, the
 * smallest accepted input and the refused input. The noise cases rebuild the generator locally, so
 * a change in the order of draws or in the handling of a zero draw shows up as a different number.
 */
#include "speech/tts/luxtts/LuxTtsSolver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "speech/tts/luxtts/LuxTtsError.h"
#include "speech/tts/luxtts/LuxTtsSynthesizer.h"

namespace sonwick {
namespace {

namespace solver = LuxTtsSolver;

TEST(LuxTtsSolver, EstimatesDurationWithTheCeilingOfTheGeneratedPart) {
  EXPECT_EQ(solver::featuresLength(200, 20, 30, 1.0), 500);
  EXPECT_EQ(solver::featuresLength(200, 20, 30, 1.5), 400);
  // 30 x 10 / 0.7 is 428.57, rounded up to 429, plus the 200 prompt frames.
  EXPECT_EQ(solver::featuresLength(200, 20, 30, 0.7), 629);
  // The rate 3.5 stays fractional until the ceiling: 7 + 4. An integer division would give 10.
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
  // Both ends are compared exactly: at u = 1 the formula is 0.5 / 0.5, with no rounding.
  EXPECT_EQ(t[4], 1.0);
  // With a shift of 1 the denominator is 1, so the schedule is u itself.
  const auto uniform = solver::timeSteps(4, 1.0);
  for (int j = 0; j <= 4; ++j) EXPECT_DOUBLE_EQ(uniform[static_cast<std::size_t>(j)], j / 4.0);
}

TEST(LuxTtsSolver, SpreadsTokensEvenlyWithThePadSlotAtTheEnd) {
  EXPECT_EQ(solver::tokensIndex(3, 10), (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3}));
  EXPECT_EQ(solver::tokensIndex(4, 8), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3}));
  // As many frames as tokens is the smallest accepted case: one frame per token and no pad slot.
  EXPECT_EQ(solver::tokensIndex(3, 3), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(solver::tokensIndex(1, 2), (std::vector<int>{0, 0}));
  for (const int none : {0, -1}) EXPECT_THROW(solver::tokensIndex(none, 10), std::invalid_argument) << none;
  // Caught by hand because both the kind and the full message are checked; ADD_FAILURE reports a
  // call that did not throw. 4 / 5 is 0 frames per token.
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

// Each element is stepped, the first and the last too; the last step leaves the state alone.
TEST(LuxTtsSolver, AnchorEulerStepPredictsBothEnds) {
  const std::vector<float> v{0.5F, 4.0F, -2.0F};
  const auto step = [&](float tCur, float tNext, bool isLast) {
    std::vector<float> x{1.0F, -2.0F, 3.0F}, x1(3);
    solver::anchorEulerStep(x, x1, v, tCur, tNext, isLast);
    return std::pair{x, x1};
  };
  using Floats = std::vector<float>;
  // The values are exact in binary, so equality holds: 1 + 0.75 x 0.5 = 1.375, -2 + 0.75 x 4 = 1
  // and 3 - 0.75 x 2 = 1.5.
  EXPECT_EQ(step(0.25F, 0.9F, true), std::pair(Floats{1.0F, -2.0F, 3.0F}, Floats{1.375F, 1.0F, 1.5F}));
  // A single step over the whole interval puts x on the predicted end.
  EXPECT_EQ(step(0.0F, 1.0F, false), std::pair(Floats{1.5F, 2.0F, 1.0F}, Floats{1.5F, 2.0F, 1.0F}));
  // x1 = x + 0.75 v, x0 = x - 0.25 v, halfway between.
  EXPECT_EQ(step(0.25F, 0.5F, false).first, (Floats{0.5F * 1.375F + 0.5F * 0.875F, 0.5F * 1.0F + 0.5F * -3.0F,
                                                    0.5F * 1.5F + 0.5F * 3.5F}));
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
    // The top 53 bits times 2^-53 give a double from 0 up to, but not including, 1.
    return static_cast<double>((z ^ (z >> 31)) >> 11) * 0x1.0p-53;
  };
  // The declarators are evaluated from left to right, so u1 is the first draw.
  const double u1 = draw(), u2 = draw();
  EXPECT_EQ(LuxTtsSynthesizer::noise(1, 1)[0], static_cast<float>(std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2)));
  // From the seed 2^64 - the increment the first draw is 0 (SplitMix64 mixes 0 to 0); it is taken as
  // the smallest normal double, so that the logarithm stays finite.
  s = 0;
  // The seed plus the increment wraps to state 0, so the second draw of that stream is the first
  // one from 0.
  const double afterZero = draw();
  EXPECT_EQ(LuxTtsSynthesizer::noise(0 - 0x9e3779b97f4a7c15ULL, 1)[0],
            static_cast<float>(std::sqrt(-2 * std::log(std::numeric_limits<double>::min())) *
                               std::cos(2 * std::numbers::pi * afterZero)));
  // The mean of 20000 normal values has a standard error of about 0.007 and the mean square one of
  // about 0.01, so 0.05 leaves ample room.
  double sum = 0, squares = 0;
  for (const float value : LuxTtsSynthesizer::noise(9, 20000)) sum += value, squares += double(value) * value;
  EXPECT_NEAR(sum / 20000, 0.0, 0.05);
  EXPECT_NEAR(squares / 20000, 1.0, 0.05);
}

}  // namespace
}  // namespace sonwick
