/*
 * Compares the noise source with a separately written generator and Box-Muller formula, then
 * checks seed replacement, continuity across array calls and the ends of the noise schedule.
 */
#include "speech/tts/styletts2/StyleTTS2NoiseSource.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sonwick {
namespace {

// SplitMix64 written out again, apart from the engine's.
std::uint64_t mix(std::uint64_t& s) {
  // Only this addition changes the state; the later steps scramble a copy. After n draws the state
  // is therefore the seed plus n times this constant, modulo 2^64.
  s += 0x9E3779B97F4A7C15ull;
  std::uint64_t z = s;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

TEST(StyleTTS2NoiseSourceTest, GaussiansFollowTheSeededStream) {
  for (const std::uint64_t seed : {1ull, 42ull, 0xDEADBEEFCAFEBABEull}) {
    StyleTTS2NoiseSource source(seed);
    std::uint64_t s = seed;
    for (int i = 0; i < 64; ++i) {
      // The divisor is 2^53, a power of two, so this equals the source's multiplication by 2^-53
      // exactly.
      const double u1 = static_cast<double>(mix(s) >> 11) / 9007199254740992.0;
      const double u2 = static_cast<double>(mix(s) >> 11) / 9007199254740992.0;
      const auto expected = static_cast<float>(std::sqrt(-2 * std::log(u1)) * std::cos(2 * M_PI * u2));
      ASSERT_EQ(source.nextGaussian(), expected) << seed << " " << i;
    }
  }
  StyleTTS2NoiseSource once(7);
  once.nextGaussian();
  // Two draws add twice the increment, 0x9E3779B97F4A7C15, which wraps past 2^64 to this value.
  EXPECT_EQ(once.state(), 7 + 0x3C6EF372FE94F82Aull);
}

TEST(StyleTTS2NoiseSourceTest, SeedZeroAndArrays) {
  StyleTTS2NoiseSource zero(0);
  StyleTTS2NoiseSource replacement(0xDEADBEEFCAFEBABEull);
  EXPECT_EQ(zero.nextGaussianArray(16), replacement.nextGaussianArray(16));

  StyleTTS2NoiseSource a(9);
  StyleTTS2NoiseSource b(9);
  EXPECT_TRUE(a.nextGaussianArray(0).empty());
  EXPECT_EQ(a.state(), 9U);
  // 256 and then 1024 values must equal 1280 taken at once, since nothing is held back between
  // calls.
  auto split = a.nextGaussianArray(256);
  const auto rest = a.nextGaussianArray(1024);
  split.insert(split.end(), rest.begin(), rest.end());
  EXPECT_EQ(split, b.nextGaussianArray(1280));
}

TEST(StyleTTS2NoiseSourceTest, KarrasScheduleFallsToZero) {
  const auto sigmas = StyleTTS2DiffusionSchedule::karrasSigmas(5, 0.0001, 3.0, 9.0);
  const double expected[] = {3.0, 0.55791, 0.070362, 0.0047578, 0.0001, 0};
  ASSERT_EQ(sigmas.size(), 6U);
  // The tolerance is relative to each level; the 1e-12 term remains for the final 0, where the
  // relative part vanishes.
  for (std::size_t i = 0; i < 6; ++i) EXPECT_NEAR(sigmas[i], expected[i], expected[i] * 1e-4 + 1e-12) << i;
  const auto two = StyleTTS2DiffusionSchedule::karrasSigmas(2, 0.5, 2.0, 7.0);
  ASSERT_EQ(two.size(), 3U);
  EXPECT_NEAR(two[0], 2.0, 1e-12);
  EXPECT_NEAR(two[1], 0.5, 1e-12);
  EXPECT_EQ(two[2], 0.0);
}

}  // namespace
}  // namespace sonwick
