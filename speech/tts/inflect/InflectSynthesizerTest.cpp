/*
 * Runs the synthesizer over a real model store whose loader hands out fakes, so each number
 * passing between the two models can be set or read. Tests choose log durations through the
 * fixture's fields, call run, and then look at the returned samples or at the inputs the last
 * bucket model received. The fakes read those fields when they are called, so a test can change
 * them between runs. Changes last until the end of the test, which is why some steps put a field
 * back.
 */
#include "speech/tts/inflect/InflectSynthesizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/files/PrivateTempDir.h"
#include "platform/ml/FakeModel.h"
#include "speech/models/ModelNames.h"
#include "speech/tts/inflect/InflectError.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using Kind = InflectError::Kind;
using Ids = std::vector<std::int32_t>;
// Must be the width of the variant used below, or the store would refuse the fake models' shapes.
constexpr int C = 128;  // nano

ml::FeatureDescription feature(std::string name, ml::Shape shape, ml::ElementType type = ml::ElementType::float32) {
  auto d = ml::floatFeature(std::move(name), std::move(shape));
  d.elementType = type;
  return d;
}

// The nano models as fakes: the encoder gives mean `meanOf(token)` in every channel, a log
// deviation of 0 and the log durations the test sets; a synthesizer answers what `audio` returns.
class InflectSynthesizerTest : public ::testing::Test {
 protected:
  // The folders are empty and exist so that the store finds every required model and downloads
  // nothing. The encoder is loaded here because synthesize asks the store for it and would
  // otherwise end in notInitialized.
  void SetUp() override {
    const fs::path folder = root_.path() / "inflect-v2-coreml" / "nano";
    for (const auto& name : ModelNames::Inflect::requiredModels()) fs::create_directories(folder / name);
    ml::ModelDescription encoderDescription{
        {feature("tokens", {1, 512}, ml::ElementType::int32), feature("x_mask", {1, 1, 512})},
        {feature("m_p", {1, C, 512}), feature("logs_p", {1, C, 512}), feature("logw", {1, 1, 512})}, {}};
    encoder_ = std::make_shared<ml::FakeModel>(encoderDescription, [this](const ml::FakeModel::Features& in) { return encode(in); });
    loader_.add(folder / "encoder.mlmodelc", [this](const ml::ModelConfiguration&) { return encoder_; });
    for (const int bucket : ModelNames::Inflect::frameBuckets()) {
      ml::ModelDescription description{{feature("z_p", {1, C, bucket}), feature("y_mask", {1, 1, bucket})},
                                       {feature("audio", {1, 1, -1})}, {}};
      auto model = std::make_shared<ml::FakeModel>(description, [this](const ml::FakeModel::Features& in) {
        // Kept for the tests to inspect; each run that reaches a bucket model overwrites it.
        seen_ = in;
        return ml::FakeModel::Features{{"audio", audio(in)}};
      });
      loader_.add(folder / ModelNames::Inflect::synthesizerFile(bucket), [model](const ml::ModelConfiguration&) { return model; });
    }
    store_ = std::make_shared<InflectModelStore>(InflectVariant::nano, root_.path(), ml::ComputeUnits::cpuOnly, loader_);
    store_->loadIfNeeded();
  }

  ml::FakeModel::Features encode(const ml::FakeModel::Features& in) {
    const auto tokens = in.at("tokens");
    // The default log duration of ln 0.5 gives one frame per token at speed 1. Token 50 gets the
    // mean 0.5 in every channel, so a latent value tells which token it came from.
    std::vector<float> mean(C * 512), logStd(C * 512, 0.0F), logw(512, std::log(0.5F));
    for (int t = 0; t < 512; ++t) {
      for (int c = 0; c < C; ++c) mean[static_cast<std::size_t>(c * 512 + t)] = static_cast<float>(tokens.value(t)) / 100;
    }
    // Overrides replace the leading entries and the rest keep the default, so a test sets as many
    // tokens as it uses.
    std::copy(logwOverride.begin(), logwOverride.end(), logw.begin());
    // A logwSize below 512 cuts the output short, and logwType changes its element type, both to
    // provoke the output checks.
    auto logwArray = ml::MultiArray::fromFloats({1, 1, logwSize}, std::span(logw).first(static_cast<std::size_t>(logwSize)));
    return {{"m_p", ml::MultiArray::fromFloats({1, C, 512}, mean)}, {"logs_p", ml::MultiArray::fromFloats({1, C, 512}, logStd)},
            {"logw", logwArray.converted(logwType)}};
  }

  // Durations of d frames: ln(d - 0.5) scales to d - 0.5 and rounds up to d.
  void durations(const std::vector<int>& frames) {
    // The half keeps the value well away from a whole number, where a rounding error in log and
    // exp could add a frame: 3 gives ln 2.5, then 2.5, then 3. For 0, exp(-1000) underflows to 0
    // and the token gets no frame.
    logwOverride.clear();
    for (const int d : frames) logwOverride.push_back(d == 0 ? -1000.0F : std::log(static_cast<float>(d) - 0.5F));
  }

  // With the default noise scale of 0 the latent holds the means alone, so expected values can be
  // written down directly.
  std::vector<float> run(const Ids& ids, std::uint64_t seed = 1, float noiseScale = 0, float speed = 1) {
    return InflectSynthesizer(store_, InflectVariant::nano).synthesize(ids, seed, noiseScale, speed);
  }

  // The whole message is compared, so the wording and the numbers in it are part of what is
  // tested.
  template <class Action>
  static void expectError(Kind kind, const std::string& message, Action action) {
    try {
      action();
      ADD_FAILURE() << "no error, expected " << message;
    } catch (const InflectError& error) {
      EXPECT_EQ(error.kind(), kind) << error.what();
      EXPECT_EQ(std::string(error.what()), message);
    }
  }

  quillory::files::PrivateTempDir root_{"inflect-synth"};
  ml::FakeModelLoader loader_;
  std::shared_ptr<ml::FakeModel> encoder_;
  std::shared_ptr<InflectModelStore> store_;
  std::vector<float> logwOverride;
  std::int64_t logwSize = 512;
  ml::ElementType logwType = ml::ElementType::float32;
  ml::FakeModel::Features seen_;
  // By default: 256 samples per frame of the frame's first channel.
  std::function<ml::MultiArray(const ml::FakeModel::Features&)> audio = [](const ml::FakeModel::Features& in) {
    const auto z = in.at("z_p");
    const auto frames = z.shape()[2];
    std::vector<float> samples(static_cast<std::size_t>(frames * 256));
    for (std::int64_t f = 0; f < frames; ++f) {
      // Flat index f lies in the first channel, as frames are the last dimension. Every frame of
      // the bucket is filled, not just the masked ones, so the caller's trim has something to cut.
      std::fill_n(samples.begin() + f * 256, 256, static_cast<float>(z.value(f)));
    }
    return ml::MultiArray::fromFloats({1, 1, frames * 256}, samples);
  };
};

TEST_F(InflectSynthesizerTest, LatentFollowsTheDurationsIntoTheSmallestBucket) {
  // Token 7 has no frames, so its mean of 0.07 must not appear: the latent goes from three frames
  // of 0.5 straight to two of 0.83.
  durations({1, 3, 0, 2});
  const auto samples = run({0, 50, 7, 83});
  // 6 frames in bucket 256; the mask holds 6 ones.
  const auto mask = seen_.at("y_mask").toFloats();
  ASSERT_EQ(mask.size(), 256U);
  EXPECT_EQ(std::count(mask.begin(), mask.end(), 1.0F), 6);
  EXPECT_EQ(mask[5], 1.0F);
  EXPECT_EQ(mask[6], 0.0F);
  const auto latent = seen_.at("z_p").toFloats();
  const float expected[] = {0.0F, 0.5F, 0.5F, 0.5F, 0.83F, 0.83F, 0, 0};
  for (int c : {0, 77, C - 1}) {
    for (int f = 0; f < 8; ++f) EXPECT_FLOAT_EQ(latent[static_cast<std::size_t>(c * 256 + f)], expected[f]) << c << " " << f;
  }
  // Trimmed to 6 x 256 samples, faded over 120 at both ends.
  ASSERT_EQ(samples.size(), 1536U);
  EXPECT_EQ(samples[0], 0.0F);
  EXPECT_EQ(samples[1535], 0.0F);
  // Sample 356 lies in frame 1, beyond the 120 faded samples, and has the full 0.5. The one 60
  // places before the end has a gain of 60 / 120.
  EXPECT_FLOAT_EQ(samples[256 + 100], 0.5F);
  EXPECT_FLOAT_EQ(samples[1535 - 60], 0.83F * 60 / 120);
}

TEST_F(InflectSynthesizerTest, SpeedScalesDurationsBeforeRounding) {
  // In order: 3 / 2 = 1.5 rounds up to 2, 3 / 0.5 is 6, a tiny positive length still takes one
  // frame, and 299.5 becomes 300. Rounding before scaling would give other counts, such as 600 / 2
  // for none of them but 1 / 2 for the third at a higher speed.
  struct Case {
    float speed;
    float scaled;  // exp(logw) for one token
    int frames;
  } cases[] = {{2.0F, 3.0F, 2}, {0.5F, 3.0F, 6}, {1.0F, 1e-6F, 1}, {1.0F, 299.5F, 300}};
  for (const auto& c : cases) {
    logwOverride = {std::log(c.scaled)};
    run({5}, 1, 0, c.speed);
    const auto mask = seen_.at("y_mask").toFloats();
    EXPECT_EQ(std::count(mask.begin(), mask.end(), 1.0F), c.frames) << c.speed << " " << c.scaled;
    // 300 frames go to bucket 384.
    EXPECT_EQ(mask.size(), c.frames > 256 ? 384U : 256U);
  }
  // The product of about 1e-60 is below what a float can hold and becomes 0, the one way a single
  // token ends without a frame.
  logwOverride = {std::log(1e-30F)};
  expectError(Kind::inputProcessingFailed, "Inflect input processing failed: predicted zero total duration",
              [&] { run({5}, 1, 0, 1e30F); });
  // A speed the division cannot take is refused before the encoder runs, and before the ids.
  for (const auto& [speed, shown] : {std::pair{-1.0F, "-1.0"}, {0.0F, "0.0"}, {std::numeric_limits<float>::infinity(), "inf"}}) {
    expectError(Kind::inputProcessingFailed,
                std::string("Inflect input processing failed: speed ") + shown + " is outside above 0.0",
                [&] { run({}, 1, 0, speed); });
  }
}

TEST_F(InflectSynthesizerTest, NoiseIsSeededAndScaled) {
  // One token of mean 0.4 over two frames takes 2 x 128 draws, which is 128 whole pairs.
  durations({2});
  run({40}, 7, 0.5F);
  const auto latent = seen_.at("z_p").toFloats();
  // The same draws, written out again: SplitMix64, 24-bit uniforms, Box-Muller pairs.
  std::uint64_t s = 7;
  const auto uniform = [&] {
    s += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // 16777216 is 2^24, so the uniform runs from 2^-24 to 1.
    return static_cast<float>((z >> 40) + 1) / 16777216.0F;
  };
  std::vector<float> gaussians;
  while (gaussians.size() < 2 * C) {
    const float u1 = uniform();
    const float u2 = uniform();
    const float r = std::sqrt(-2.0F * std::log(u1));
    gaussians.push_back(r * std::cos(u2 * 6.283185F));
    gaussians.push_back(r * std::sin(u2 * 6.283185F));
  }
  // Frame by frame, channel by channel.
  for (int f = 0; f < 2; ++f) {
    for (int c = 0; c < C; ++c) {
      // Frame 1 of channel 0 has to be draw 128, which pins the frame-first order. The log
      // deviation is 0, so its factor is 1 and the noise scale of 0.5 remains.
      ASSERT_FLOAT_EQ(latent[static_cast<std::size_t>(c * 256 + f)], gaussians[static_cast<std::size_t>(f * C + c)] * 0.5F + 0.4F)
          << f << " " << c;
    }
  }
  // Comparing the audio is enough, because the fake synthesizer copies the first channel of the
  // latent into its samples.
  const auto first = run({40}, 0, 0.5F);
  const auto second = run({40}, 0x9E3779B97F4A7C15ull, 0.5F);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, run({40}, 1, 0.5F));
}

TEST_F(InflectSynthesizerTest, EdgesAreFadedAndClamped) {
  // A single sample has no fade and is just clamped. Two samples have a fade of one, whose gain is
  // 0 at both ends. Five have a fade of 2, so the gains are 0, 0.5, 1, 0.5 and 0.
  struct Case {
    std::vector<float> produced;
    std::vector<float> returned;
  } cases[] = {
      {{}, {}},
      {{1.7F}, {1.0F}},
      {{0.5F, -0.5F}, {0, 0}},
      {{0.4F, 0.4F, 0.4F, 0.4F, 0.4F}, {0, 0.2F, 0.4F, 0.2F, 0}},
  };
  durations({1});
  for (const auto& c : cases) {
    audio = [&](const ml::FakeModel::Features&) {
      return ml::MultiArray::fromFloats({1, static_cast<std::int64_t>(c.produced.size())}, c.produced);
    };
    const auto samples = run({5});
    ASSERT_EQ(samples.size(), c.returned.size());
    for (std::size_t i = 0; i < samples.size(); ++i) EXPECT_FLOAT_EQ(samples[i], c.returned[i]) << i;
  }
  // Away from the ends, samples are clamped to [-1, 1]; the output may come as half floats.
  audio = [](const ml::FakeModel::Features&) {
    // With 256 samples the fades cover 0 to 119 and 136 to 255, so places 128 to 130 show the
    // clamp alone.
    std::vector<float> samples(256, 0.25F);
    samples[128] = 1.7F;
    samples[129] = -3.0F;
    return ml::MultiArray::fromFloats({1, 256}, samples).converted(ml::ElementType::float16);
  };
  const auto samples = run({5});
  EXPECT_EQ(samples[128], 1.0F);
  EXPECT_EQ(samples[129], -1.0F);
  EXPECT_EQ(samples[130], 0.25F);
}

TEST_F(InflectSynthesizerTest, BadInputsAndOutputsAreNamed) {
  expectError(Kind::inputProcessingFailed, "Inflect input processing failed: token count 0 out of range (1...512)",
              [&] { run({}); });
  expectError(Kind::inputProcessingFailed, "Inflect input processing failed: token count 513 out of range (1...512)",
              [&] { run(Ids(513, 5)); });
  // Both refusals come before the encoder is asked to predict.
  EXPECT_EQ(encoder_->predictionCount(), 0);
  // The longest allowed input: 512 tokens of one frame each give 512 x 256 samples.
  durations(std::vector<int>(512, 1));
  EXPECT_EQ(run(Ids(512, 5)).size(), 512U * 256);

  // Neither token is too long alone; the sum of 2049 is refused, while 2048 below fills the
  // largest bucket exactly.
  durations({1500, 549});
  expectError(Kind::durationOverflow,
              "Predicted duration 2049 frames exceeds the largest bucket (2048); shorten the input chunk.",
              [&] { run({5, 6}); });
  durations({1500, 548});
  EXPECT_NO_THROW(run({5, 6}));
  // One token alone past the largest bucket, by one frame and by far: the count shown stops one
  // past the bucket, and the token is refused rather than cut to fit.
  for (const float scaled : {2048.5F, 1e9F}) {
    // 2048.5 rounds up to 2049, and 1e9 is limited to the same 2049 before the sum.
    logwOverride = {std::log(scaled)};
    expectError(Kind::durationOverflow,
                "Predicted duration 2049 frames exceeds the largest bucket (2048); shorten the input chunk.",
                [&] { run({5}); });
  }

  // Durations that are not finite, and a log duration list shorter than the tokens.
  for (const float bad : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 100.0F}) {
    logwOverride = {0.0F, bad};
    expectError(Kind::predictionFailed, "Inflect CoreML prediction failed: output 'logw' gives no finite duration for token 1",
                [&] { run({5, 6}); });
  }
  durations({1, 1, 1});
  // Two values for three tokens: the size check must fire before the loop over the durations reads
  // a third.
  logwSize = 2;
  expectError(Kind::predictionFailed, "Inflect CoreML prediction failed: output 'logw' holds 2 values, expected at least 3",
              [&] { run({5, 6, 7}); });
  logwSize = 512;
  logwType = ml::ElementType::int32;
  expectError(Kind::predictionFailed, "Inflect CoreML prediction failed: unsupported dtype for 'logw'", [&] { run({5}); });
  logwType = ml::ElementType::float32;

  // An empty array under the right name counts as a missing output.
  audio = [](const ml::FakeModel::Features&) { return ml::MultiArray(); };
  expectError(Kind::predictionFailed, "Inflect CoreML prediction failed: missing output 'audio'", [&] { run({5}); });
  // The audio fake is still broken, so seeing "boom" also shows that the encoder's failure ends
  // the call before the synthesizer runs.
  encoder_->failNextPrediction("boom");
  expectError(Kind::predictionFailed, "Inflect CoreML prediction failed: boom", [&] { run({5}); });
}

}  // namespace
}  // namespace sonwick
