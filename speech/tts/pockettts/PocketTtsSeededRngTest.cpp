#include "speech/tts/pockettts/PocketTtsSeededRng.h"

#include <gtest/gtest.h>

namespace sonwick {
namespace {

TEST(PocketTtsSeededRng, LatentNoiseFollowsTheSeededStream) {
  // Values of an independent float32 rendering of the same procedure, seed 42, temperature 0.7.
  PocketTtsSeededRng rng(42);
  const auto noise = rng.latentNoise(3, 0.7f);
  EXPECT_NEAR(noise[0], -1.8458218574523926f, 2e-6f);
  EXPECT_NEAR(noise[1], 1.4366947412490845f, 2e-6f);
  EXPECT_NEAR(noise[2], 0.41057345271110535f, 2e-6f);

  PocketTtsSeededRng a(7), b(7);
  EXPECT_EQ(a.latentNoise(32, 0.3f), b.latentNoise(32, 0.3f));
  EXPECT_EQ(a.next(), b.next());  // both advanced alike
  PocketTtsSeededRng copy = a;    // a copy continues the same stream
  EXPECT_EQ(copy.latentNoise(4, 1.0f), a.latentNoise(4, 1.0f));

  PocketTtsSeededRng one(9), four(9), zero(9);
  const auto unit = one.latentNoise(32, 1.0f);
  const auto doubled = four.latentNoise(32, 4.0f);
  const auto silent = zero.latentNoise(32, 0.0f);
  for (std::size_t i = 0; i < unit.size(); ++i) {
    EXPECT_EQ(doubled[i], 2 * unit[i]);
    EXPECT_EQ(silent[i], 0.0f);
  }
}

TEST(PocketTtsSeededRng, TheFirstUniformIsNeverZero) {
  // Every draw of 1 gives the uniform step 0 on both draws: u1 is then the smallest subnormal.
  struct Ones {
    std::uint64_t next() { return 1; }
  } ones;
  const auto noise = gaussianLatentNoise(ones, 2, 1.0f);
  EXPECT_EQ(noise[0], std::sqrt(-2.0f * std::log(0x1p-149f)));
  EXPECT_TRUE(std::isfinite(noise[1]));

  // Both ends are reachable, and a draw in the biased zone is drawn again: 0 is refused, then the
  // largest 32-bit value gives the top step 2^24 for both uniforms, so u1 is 1 and the value 0.
  struct Sequence {
    std::vector<std::uint64_t> values;
    std::size_t at = 0;
    std::uint64_t next() { return values[at++ % values.size()]; }
  } sequence{{0, 0xFFFFFFFF, 0xFFFFFFFF}};
  EXPECT_EQ(std::fabs(gaussianLatentNoise(sequence, 1, 1.0f)[0]), 0.0f);
  EXPECT_EQ(sequence.at, 3u);
}

}  // namespace
}  // namespace sonwick
