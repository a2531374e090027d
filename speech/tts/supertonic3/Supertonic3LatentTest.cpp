#include "speech/tts/supertonic3/Supertonic3Latent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "speech/tts/supertonic3/Supertonic3Error.h"

namespace sonwick {
namespace {

// Draws 0, 1, 2, ... (24 bits each): u1 starts at 0 and is raised to 0.0001.
Supertonic3RandomBits counting() {
  return [next = 0U]() mutable { return next++ & 0xFFFFFFU; };
}

TEST(Supertonic3LatentTest, SizesTheLatentFromTheLongestDuration) {
  const auto config = Supertonic3Config::defaults();
  struct Case {
    std::vector<float> durations;
    std::size_t length;
    std::vector<std::size_t> ones;  // per item
  } cases[] = {
      {{}, 0, {}},
      {{1.0F}, 15, {15}},
      {{1.0F, 0.5F}, 15, {15, 8}},
      {{0.5F, 1.0F}, 15, {8, 15}},
      {{3072.0F / 44100.0F}, 1, {1}},
      {{0.00001F}, 0, {0}},
  };
  for (const auto& c : cases) {
    const auto latent = sampleNoisyLatent(c.durations, config, counting());
    EXPECT_EQ(latent.batch, c.durations.size());
    EXPECT_EQ(latent.channels, 144U);
    EXPECT_EQ(latent.length, c.length);
    ASSERT_EQ(latent.noise.size(), c.durations.size() * 144 * c.length);
    ASSERT_EQ(latent.mask.size(), c.durations.size() * c.length);
    for (std::size_t item = 0; item < c.ones.size(); ++item) {
      for (std::size_t t = 0; t < c.length; ++t) {
        const bool inside = t < c.ones[item];
        EXPECT_EQ(latent.mask[item * c.length + t], inside ? 1.0F : 0.0F);
        for (std::size_t channel = 0; channel < 144; ++channel) {
          const float value = latent.noise[(item * 144 + channel) * c.length + t];
          ASSERT_TRUE(std::isfinite(value));
          ASSERT_LE(std::abs(value), 4.30F);
          // Noise inside the item's frames (an item's padding never reaches the next item's).
          if (inside) {
            ASSERT_NE(value, 0.0F) << item << " " << channel << " " << t;
          } else {
            ASSERT_EQ(value, 0.0F) << item << " " << channel << " " << t;
          }
        }
      }
    }
  }
}

TEST(Supertonic3LatentTest, NoiseIsTheCosineBranchOfBoxMuller) {
  const auto latent = sampleNoisyLatent({1.0F}, Supertonic3Config::defaults(), counting());
  const float scale = 1.0F / 16777216.0F;
  // The first value draws u1 = 0 (raised to 0.0001) and u2 = 2^-24; the second 2 and 3.
  EXPECT_FLOAT_EQ(latent.noise[0], std::cos(scale * 6.283185F) * std::sqrt(-2.0F * std::log(0.0001F)));
  EXPECT_FLOAT_EQ(latent.noise[1], std::cos(3 * scale * 6.283185F) * std::sqrt(-2.0F * std::log(0.0001F)));
  // Past the first block of draws: value i still takes draws 2i and 2i + 1 (30 s: 62,064 values).
  const auto blocks = sampleNoisyLatent({30.0F}, Supertonic3Config::defaults(), counting());
  ASSERT_EQ(blocks.noise.size(), 144U * 431U);
  for (const std::size_t i : {std::size_t{32767}, std::size_t{32768}, std::size_t{32769}, blocks.noise.size() - 1}) {
    const float u1 = static_cast<float>((2 * i) & 0xFFFFFFU) * scale;
    const float u2 = static_cast<float>((2 * i + 1) & 0xFFFFFFU) * scale;
    EXPECT_FLOAT_EQ(blocks.noise[i], std::cos(u2 * 6.283185F) * std::sqrt(-2.0F * std::log(u1))) << i;
  }
  // Half-scale draws: u1 = u2 = 0.5.
  const auto half = sampleNoisyLatent({0.01F}, Supertonic3Config::defaults(), [] { return 0x800000U; });
  EXPECT_FLOAT_EQ(half.noise[0], std::cos(0.5F * 6.283185F) * std::sqrt(-2.0F * std::log(0.5F)));
  // The same stream gives the same latent; the system source gives fresh noise per call.
  EXPECT_EQ(sampleNoisyLatent({1.0F}, Supertonic3Config::defaults(), counting()).noise, latent.noise);
  const auto first = sampleNoisyLatent({0.2F}, Supertonic3Config::defaults(), Supertonic3RandomBits::system());
  const auto second = sampleNoisyLatent({0.2F}, Supertonic3Config::defaults(), Supertonic3RandomBits::system());
  EXPECT_NE(first.noise, second.noise);
  EXPECT_GT(std::set<float>(first.noise.begin(), first.noise.end()).size(), first.noise.size() / 2);
}

// Each system draw is three fresh bytes: every byte of the 24 bits takes most of its values, and
// no two of them move together (two bytes of random draws agree once in 256 draws).
TEST(Supertonic3LatentTest, SystemDrawsAreThreeIndependentBytes) {
  std::vector<std::uint32_t> draws(4096);
  Supertonic3RandomBits::system().fill(draws);
  std::set<std::uint32_t> seen[3];
  int same[3] = {0, 0, 0};  // bytes 0 and 1, 1 and 2, 0 and 2 equal
  for (const std::uint32_t d : draws) {
    ASSERT_LT(d, 1U << 24);
    const std::uint32_t bytes[3] = {d & 0xFF, (d >> 8) & 0xFF, d >> 16};
    for (int b = 0; b < 3; ++b) seen[b].insert(bytes[b]);
    same[0] += bytes[0] == bytes[1];
    same[1] += bytes[1] == bytes[2];
    same[2] += bytes[0] == bytes[2];
  }
  for (int b = 0; b < 3; ++b) {
    EXPECT_GT(seen[b].size(), 200U) << "byte " << b;
    EXPECT_LT(same[b], 64) << "pair " << b;
  }
  // Every position is drawn afresh by each fill: the first, the last of the source's first block
  // of 65,536 draws and those past it (two 24-bit draws agree once in 16 million).
  const std::size_t positions[] = {0, 1, 65535, 65536, 65537};
  std::set<std::uint32_t> values[std::size(positions)];
  for (int fill = 0; fill < 8; ++fill) {
    std::vector<std::uint32_t> many(65538);
    Supertonic3RandomBits::system().fill(many);
    for (std::size_t k = 0; k < std::size(positions); ++k) values[k].insert(many[positions[k]]);
  }
  for (std::size_t k = 0; k < std::size(positions); ++k) EXPECT_GE(values[k].size(), 7U) << positions[k];
}

TEST(Supertonic3LatentTest, RejectsDurationsThatCannotBeSized) {
  for (const float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 1e30F}) {
    try {
      sampleNoisyLatent({0.5F, bad}, Supertonic3Config::defaults(), counting());
      ADD_FAILURE() << bad;
    } catch (const Supertonic3Error& error) {
      EXPECT_EQ(error.kind(), Supertonic3Error::Kind::inferenceFailed);
    }
  }
  EXPECT_EQ(latentMask({9, 0}, 3), (std::vector<float>{1, 1, 1, 0, 0, 0}));
}

TEST(Supertonic3LatentTest, AnItemLastsItsSamplesInWholeFrames) {
  // Four samples a second and frames of two: 0, 1, 2 and 3 samples take 0, 1, 1 and 2 frames.
  Supertonic3Config config;
  config.ae.sampleRate = 4;
  config.ae.baseChunkSize = 2;
  config.ttl.chunkCompressFactor = 1;
  config.ttl.latentDim = 1;
  const auto latent = sampleNoisyLatent({0.125F, 0.25F, 0.5F, 0.75F}, config, counting());
  EXPECT_EQ(latent.length, 2U);
  EXPECT_EQ(latent.mask, (std::vector<float>{0, 0, 1, 0, 1, 0, 1, 1}));
}

TEST(Supertonic3LatentTest, RefusesALatentPastItsValueLimitBeforeDrawingNoise) {
  // The largest sizes a configuration may state: 65,536 channels of frames of 64 samples, so
  // 2^24 values are 256 frames, 16,384 samples at 192 kHz.
  Supertonic3Config config;
  config.ae.sampleRate = Supertonic3Config::maxSampleRate;
  config.ae.baseChunkSize = 1;
  config.ttl.chunkCompressFactor = Supertonic3Config::maxChunkCompressFactor;
  config.ttl.latentDim = Supertonic3Config::maxLatentDim;
  int draws = 0;
  const Supertonic3RandomBits counted = [&draws] {
    ++draws;
    return 0U;
  };
  // One frame more (or a second item) is past the limit.
  const float fits = 16384.0F / 192000.0F;
  EXPECT_EQ(sampleNoisyLatent({fits}, config, [] { return 0U; }).noise.size(), supertonic3MaxLatentValues);
  for (const std::vector<float>& durations : {std::vector<float>{16448.0F / 192000.0F}, std::vector<float>{fits, fits},
                                              std::vector<float>{1e9F}}) {
    try {
      sampleNoisyLatent(durations, config, counted);
      ADD_FAILURE() << durations.size();
    } catch (const Supertonic3Error& error) {
      EXPECT_EQ(error.kind(), Supertonic3Error::Kind::inferenceFailed) << error.what();
    }
  }
  EXPECT_EQ(draws, 0);
}

}  // namespace
}  // namespace sonwick
