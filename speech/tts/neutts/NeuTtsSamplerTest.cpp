#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "speech/runtime/SeededRandom.h"
#include "speech/tts/neutts/NeuTtsSynthesizer.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using Synth = NeuTtsSynthesizer;

// The first draw of a stream seeded with `seed`, as the sampler computes it.
float firstDraw(std::uint64_t seed) {
  return static_cast<float>(static_cast<double>(splitMix64Next(seed) >> 11) * 0x1.0p-53);
}

// Over many seeds: the token the draw falls on in `slots` (token, probability) walked in order,
// and exactly one draw taken.
void expectDraws(const std::vector<float>& logits, int topK, std::optional<std::int64_t> suppress, float temperature,
                 const std::vector<std::pair<std::int64_t, float>>& slots) {
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    float u = firstDraw(seed);
    std::int64_t expected = slots.back().first;
    for (const auto& [token, p] : slots) {
      u -= p;
      if (u <= 0) {
        expected = token;
        break;
      }
    }
    std::uint64_t rng = seed;
    std::uint64_t advanced = seed;
    splitMix64Next(advanced);
    EXPECT_EQ(Synth::sampleTopK(logits, topK, suppress, rng, temperature), expected) << "seed " << seed;
    EXPECT_EQ(rng, advanced);
  }
}

TEST(NeuTtsSampler, TopKInFillOrderWithTiesSuppressionAndTemperature) {
  const float e1 = 1.0F / (1.0F + std::exp(-1.0F));
  // k = 2 over [5, 1, 4]: 1 enters the free slot, then 4 replaces it; slot order (0, 2).
  expectDraws({5, 1, 4}, 2, std::nullopt, 1.0F, {{0, e1}, {2, 1 - e1}});
  // Ties: the earlier token holds its slot, so k = 1 keeps token 1 of the three 3s.
  expectDraws({1, 3, 3, 3}, 1, std::nullopt, 1.0F, {{1, 1.0F}});
  // k = 2: the 3 of token 2 replaces the 1 in slot 0, ahead of token 1 in slot 1.
  expectDraws({1, 3, 3, 3}, 2, std::nullopt, 1.0F, {{2, 0.5F}, {1, 0.5F}});
  // The suppressed token never enters, however large.
  expectDraws({0, 9, 1}, 1, 1, 1.0F, {{2, 1.0F}});
  // Temperature 0 and below act as 1e-6: almost greedy, still one draw.
  for (const float t : {0.0F, -2.0F, 0.000001F}) expectDraws({0, 0.001F, 0}, 3, std::nullopt, t, {{1, 1.0F}});
  // A temperature of 2 halves the logit differences: ln 9 apart gives 1 : 3.
  expectDraws({0, std::log(9.0F)}, 2, std::nullopt, 2.0F, {{0, 0.25F}, {1, 0.75F}});
}

TEST(NeuTtsSampler, TopKBeyondTheVocabularyAndDegenerateLogits) {
  // A k above the vocabulary counts as the vocabulary.
  expectDraws({0, std::log(3.0F)}, 1000, std::nullopt, 1.0F, {{0, 0.25F}, {1, 0.75F}});
  // With the suppressed token the candidates are one fewer, and the suppressed one never comes out.
  expectDraws({0, 50, 0}, 3, 1, 1.0F, {{0, 0.5F}, {2, 0.5F}});
  // Nothing beats minus infinity: the first candidate, no draw.
  const float inf = std::numeric_limits<float>::infinity();
  for (const std::optional<std::int64_t> suppress : {std::optional<std::int64_t>{}, std::optional<std::int64_t>{0}}) {
    std::uint64_t rng = 5;
    EXPECT_EQ(Synth::sampleTopK(std::vector<float>{-inf, -inf}, 2, suppress, rng, 1.0F), suppress ? 1 : 0);
    EXPECT_EQ(rng, 5U);
  }
  std::uint64_t rng = 0;
  EXPECT_THROW(Synth::sampleTopK(std::vector<float>{1, 2}, 0, std::nullopt, rng, 1.0F), std::invalid_argument);
  EXPECT_THROW(Synth::sampleTopK(std::vector<float>{1}, 1, 0, rng, 1.0F), std::invalid_argument);
}

// The largest draw of all, 1 - 2^-53, rounds to 1 as a float; five even weights of 0.2 (each
// rounded up) then leave a little of it over, and the draw falls on the last candidate.
TEST(NeuTtsSampler, TheLargestDrawFallsOnTheLastCandidate) {
  constexpr std::uint64_t largestDraw = 0x31628af67b2131abULL;  // the seed whose first output is all ones
  std::uint64_t output = largestDraw;
  ASSERT_EQ(splitMix64Next(output), ~std::uint64_t{0});
  ASSERT_EQ(firstDraw(largestDraw), 1.0F);
  float left = 1.0F;
  for (int i = 0; i < 5; ++i) left -= 1.0F / 5;
  ASSERT_GT(left, 0.0F);
  std::uint64_t rng = largestDraw;
  EXPECT_EQ(Synth::sampleTopK(std::vector<float>{0, 0, 0, 0, 0, -1}, 5, std::nullopt, rng, 1.0F), 4);
}

TEST(NeuTtsSampler, HalfAndSingleFloatArraysReadAlike) {
  const std::vector<float> values{0.5F, -2.0F, 40.0F, 0.125F};
  const auto single = ml::MultiArray::fromFloats({4}, values);
  EXPECT_EQ(Synth::floats(single), values);
  EXPECT_EQ(Synth::floats(single.converted(ml::ElementType::float16)), values);
  EXPECT_EQ(Synth::floats(ml::MultiArray::fromFloats({2, 2}, values)), values);
  try {
    Synth::floats(ml::MultiArray::fromInts({1}, std::vector<std::int32_t>{1}));
    ADD_FAILURE() << "read an int32 array";
  } catch (const Synth::SynthesisError& e) {
    EXPECT_EQ(e.kind(), Synth::SynthesisError::Kind::missingOutput);
    EXPECT_EQ(std::string(e.what()), "Model output 'unexpected dataType 131104' missing or has unexpected type");
  }
}

}  // namespace
}  // namespace sonwick
