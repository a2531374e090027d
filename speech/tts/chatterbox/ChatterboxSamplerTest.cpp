/*
 * Checks the random generator, the sampler sampleToken and the array reader readFloats. The
 * distribution tests predict each token from a second generator with the same seed, and so also
 * check how many draws are used. The remaining sampler cases use temperature 0, where the draw
 * does not matter, and the reader cases compare exact values and error payloads.
 */
#include "speech/tts/chatterbox/ChatterboxSampler.h"

#include <gtest/gtest.h>

#include <cmath>

#include "speech/tts/chatterbox/ChatterboxError.h"
#include "speech/tts/chatterbox/ChatterboxMultiArray.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;

// The fields are temperature, repetition penalty, min-p and top-p, in that order. These values
// switch every stage off, which leaves the softmax and the draw.
constexpr ChatterboxSampling plain{1.0F, 1.0F, 0.0F, 1.0F};

TEST(ChatterboxRandom, IsSplitMix64WithBoxMuller) {
  // The published first SplitMix64 output for seed 0.
  ChatterboxRandom zero(0);
  EXPECT_EQ(zero.nextUniform(), static_cast<double>(0xE220A8397B1DCDAFull >> 11) * 0x1.0p-53);
  ChatterboxRandom a(42), b(42), uniforms(42);
  const float gaussian = a.nextGaussian();
  const double u1 = uniforms.nextUniform();
  const double u2 = uniforms.nextUniform();
  // The expected value omits the 1e-12 floor on the first uniform, so it fits only a seed whose
  // first uniform is not below that.
  EXPECT_EQ(gaussian, static_cast<float>(std::cos(6.283185307179586 * u2) * std::sqrt(-2.0 * std::log(u1))));
  // Equal states show that one Gaussian uses exactly two uniforms.
  EXPECT_EQ(a.state(), uniforms.state());
  b.nextGaussian();
  // Two generators with the same seed stay in step after a Gaussian, so no value is held back for
  // a later call.
  EXPECT_EQ(a.nextUniform(), b.nextUniform());
}

// Over many seeds, the token picked is the one the cumulative `probabilities` (in index order)
// put the seed's first draw in.
void expectDrawsFrom(std::span<const float> logits, const std::vector<float>& probabilities,
                     const ChatterboxSampling& settings, std::span<const int> generated = {}) {
  for (std::uint64_t seed = 0; seed < 300; ++seed) {
    ChatterboxRandom random(seed);
    // The copy makes the same draw outside the sampler, so u is the very number that sampleToken
    // will use.
    ChatterboxRandom copy(seed);
    const auto u = static_cast<float>(copy.nextUniform());
    int expected = 0;
    float sum = 0;
    for (std::size_t i = 0; i < probabilities.size(); ++i) {
      if (probabilities[i] <= 0) continue;
      // Set before the comparison, so that if rounding leaves u above the final sum, the last
      // token with a positive probability is expected, as in the sampler.
      expected = static_cast<int>(i);
      sum += probabilities[i];
      if (u <= sum) break;
    }
    EXPECT_EQ(sampleToken(logits, generated, random, settings), expected) << "seed " << seed << " u " << u;
    EXPECT_EQ(random.state(), copy.state()) << "one draw per token";
  }
}

TEST(ChatterboxSampler, StagesShapeTheDistribution) {
  const std::vector<float> quarter{0.0F, std::log(3.0F)};
  // The exponentials are 1 and 3, which makes the probabilities 1/4 and 3/4.
  expectDrawsFrom(quarter, {0.25F, 0.75F}, plain);
  // min-p 0.05 of a largest 0.8 drops 0.039 but keeps 0.041.
  const std::vector<float> minP{std::log(0.8F), std::log(0.039F), std::log(0.161F)};
  // The floor is 0.05 * 0.8 = 0.04. The survivors 0.8 and 0.161 add up to 0.961, and dividing by
  // that makes them sum to 1 again.
  expectDrawsFrom(minP, {0.8F / 0.961F, 0, 0.161F / 0.961F}, {1.0F, 1.0F, 0.05F, 1.0F});
  const std::vector<float> keepsLow{std::log(0.8F), std::log(0.041F), std::log(0.159F)};
  expectDrawsFrom(keepsLow, {0.8F, 0.041F, 0.159F}, {1.0F, 1.0F, 0.05F, 1.0F});
  // A sum that reaches top-p exactly ends the kept tokens there.
  expectDrawsFrom(std::vector<float>(4, 0.0F), {0.5F, 0.5F, 0, 0}, {1.0F, 1.0F, 0.0F, 0.5F});
  // top-p 0.9 over 0.15, 0.5, 0.05, 0.3 keeps 0.5, 0.3 and 0.15 (0.95 reaches 0.9) over 0.95.
  const std::vector<float> topP{std::log(0.15F), std::log(0.5F), std::log(0.05F), std::log(0.3F)};
  // Sorting only decides what is kept; the draw still runs in index order, so 0.15 comes before
  // 0.5 here.
  expectDrawsFrom(topP, {0.15F / 0.95F, 0.5F / 0.95F, 0, 0.3F / 0.95F}, {1.0F, 1.0F, 0.0F, 0.9F});
  // Temperature 2 halves the logits: log 9 becomes log 3.
  const std::vector<float> hot{0.0F, std::log(9.0F)};
  expectDrawsFrom(hot, {0.25F, 0.75F}, {2.0F, 1.0F, 0.0F, 1.0F});
  // exp(-1e9) underflows to 0, so the outer tokens have no share at all and every draw must give
  // token 1.
  const std::vector<float> single{-1e9F, 0.0F, -1e9F};
  expectDrawsFrom(single, {0, 1, 0}, plain);
}

TEST(ChatterboxSampler, PenaltyAndTemperatureZero) {
  // Temperature 0 makes the result independent of the draw, so the checks below can share one
  // generator and still test the penalty alone.
  const ChatterboxSampling greedyPenalty{0.0F, 2.0F, 0.0F, 1.0F};
  ChatterboxRandom random(3);
  // Token 0, generated twice, is divided once: 2 -> 1 still beats 0.9 (twice would give 0.5).
  const std::vector<int> twice{0, 0};
  EXPECT_EQ(sampleToken(std::vector<float>{2.0F, -1.0F, 0.9F}, twice, random, greedyPenalty), 0);
  // A negative logit is multiplied: -1 -> -2 falls below -1.5.
  const std::vector<int> once{0};
  EXPECT_EQ(sampleToken(std::vector<float>{-1.0F, -1.5F}, once, random, greedyPenalty), 1);
  // Temperature 0 counts as 1e-6: the largest logit wins whatever the draw.
  for (std::uint64_t seed = 0; seed < 50; ++seed) {
    ChatterboxRandom r(seed);
    // The closest rival is 0.1 lower, which the scale of 1e6 turns into a gap of about 100000, so
    // its exponential underflows to 0.
    EXPECT_EQ(sampleToken(std::vector<float>{0.1F, 0.3F, 0.2F}, {}, r, {0.0F, 1.0F, 0.0F, 1.0F}), 1);
  }
}

TEST(ChatterboxMultiArray, ReadsAnyOuterStridesAndHalfFloats) {
  EXPECT_EQ(readFloats(ml::MultiArray::fromFloats({2, 3}, std::vector<float>{1, 2, 3, 4, 5, 6})),
            (std::vector<float>{1, 2, 3, 4, 5, 6}));
  // Each row of three is followed by a -1 of padding. With strides {4, 1} the second row starts at
  // element 4, and a reader that ignored the strides would return the -1.
  auto padded = std::make_shared<std::vector<float>>(std::vector<float>{1, 2, 3, -1, 4, 5, 6, -1});
  const auto rows = ml::MultiArray::wrap(padded->data(), padded->size() * 4, {2, 3}, ml::ElementType::float32, {4, 1}, padded);
  EXPECT_EQ(readFloats(rows), (std::vector<float>{1, 2, 3, 4, 5, 6}));
  ml::MultiArray halves({3}, ml::ElementType::float16);
  halves.dataAs<std::uint16_t>()[0] = 0x3C00;  // 1
  halves.dataAs<std::uint16_t>()[1] = 0x0001;  // the smallest subnormal
  halves.dataAs<std::uint16_t>()[2] = 0xC000;  // -2
  EXPECT_EQ(readFloats(halves), (std::vector<float>{1.0F, 0x1.0p-24F, -2.0F}));
  // A zero in the shape means no elements, and the result is an empty vector, not an error.
  EXPECT_TRUE(readFloats(ml::MultiArray({2, 0, 3}, ml::ElementType::float16)).empty());

  // Returns the payload of the error that readFloats raises, or an empty string if it raises none,
  // so a missing error shows up as a failed comparison.
  const auto fault = [](const ml::MultiArray& array) {
    try {
      readFloats(array);
      return std::string();
    } catch (const ChatterboxError& e) {
      return e.payload();
    }
  };
  auto storage = std::make_shared<std::vector<float>>(12);
  // The 12 floats take 48 bytes and hold every element, the last at 6 + 2 * 2 = 10. What is
  // refused is the step of 2 between neighbours in a row.
  EXPECT_EQ(fault(ml::MultiArray::wrap(storage->data(), 48, {2, 3}, ml::ElementType::float32, {6, 2}, storage)),
            "innermost stride [6, 2] unsupported");
  EXPECT_EQ(fault(ml::MultiArray({2}, ml::ElementType::float64)), "unexpected MLMultiArray dataType 65600");
  // The element type is checked even when the array has no elements.
  EXPECT_EQ(fault(ml::MultiArray({0}, ml::ElementType::int32)), "unexpected MLMultiArray dataType 131104");
}

}  // namespace
}  // namespace sonwick
