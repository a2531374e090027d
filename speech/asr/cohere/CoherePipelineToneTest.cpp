// The pipeline end to end over the tone model folder of tools/make_cohere_tone_models.py.
#include <gtest/gtest.h>

#include <atomic>

#include "speech/asr/cohere/CohereToneAudio.h"
#include "speech/asr/cohere/CoherePipeline.h"
#include "tests/support/SharedUntilTestsEnd.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using Variant = CoherePipeline::DecoderVariant;
using Language = CohereAsrConfig::Language;
using Ids = std::vector<std::int64_t>;
using testing::ToneBurst;

const CoherePipeline& pipeline() {
  static const CoherePipeline instance(std::make_shared<CohereMelSpectrogram>(CohereMelSpectrogram::forModel()));
  return instance;
}

auto& cohereToneModels = quillory::testing::SharedUntilTestsEnd<std::map<Variant, CoherePipeline::LoadedModels>>::make([] {
  std::map<Variant, CoherePipeline::LoadedModels> models;
  const auto folder = testing::cohereToneFolder();
  for (const Variant v : {Variant::v3, Variant::v2, Variant::v1}) {
    models[v] = CoherePipeline::loadModels(folder, folder, folder, v);
  }
  return models;
});

const CoherePipeline::LoadedModels& toneModels(Variant variant = Variant::v3) { return cohereToneModels.get().at(variant); }

// Counts the encoder's runs: one per window or piece.
class CountingModel : public ml::Model {
 public:
  explicit CountingModel(std::shared_ptr<ml::Model> inner) : inner_(std::move(inner)) {}
  const ml::ModelDescription& description() const override { return inner_->description(); }
  const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& o) override {
    ++runs;
    return inner_->predict(inputs, o);
  }
  std::atomic<int> runs = 0;

 private:
  std::shared_ptr<ml::Model> inner_;
};

// The six tones in turn, one burst a second from 1 s.
std::vector<ToneBurst> everyTone() {
  std::vector<ToneBurst> bursts;
  for (int k = 0; k < 6; ++k) bursts.push_back({k, 1.0 + k});
  return bursts;
}

TEST(CoherePipelineTone, TranscribesWithEveryDecoderVariant) {
  const auto bursts = everyTone();
  const auto audio = testing::cohereToneAudio(bursts, 8.0);
  for (const Variant v : {Variant::v3, Variant::v2, Variant::v1}) {
    SCOPED_TRACE(CoherePipeline::caseName(v));
    const auto& models = toneModels(v);
    EXPECT_EQ(models.cacheLength, 24);
    EXPECT_EQ(models.cacheDataType, v == Variant::v2 ? ml::ElementType::float32 : ml::ElementType::float16);
    const auto result = pipeline().transcribe(audio, models, Language::english);
    EXPECT_EQ(result.tokenIds, testing::cohereToneTokenIds(bursts));
    EXPECT_EQ(result.text, "good morning\u20ac");
    EXPECT_EQ(result.cappedWindows, 0);
    EXPECT_GT(result.encoderSeconds, 0);
    EXPECT_GE(result.totalSeconds, result.encoderSeconds + result.decoderSeconds);
  }
}

TEST(CoherePipelineTone, KeepsWithinTheBudgetAndTheBlocks) {
  std::vector<ToneBurst> twenty;
  for (int i = 0; i < 20; ++i) twenty.push_back({i % 6, 0.5 + 1.5 * i});
  const std::vector<ToneBurst> twice = {{0, 1.0}, {0, 2.0}};
  struct Case {
    const char* name;
    std::vector<ToneBurst> bursts;
    std::optional<std::int64_t> maxNewTokens;
    std::int64_t noRepeatNgram;
    Ids tokens;
    std::int64_t capped;
    float penalty = 1.0f;
  };
  const auto all20 = testing::cohereToneTokenIds(twenty);
  const std::vector<Case> cases = {
      {"budget 0", everyTone(), 0, 0, {}, 1},
      {"budget 2", everyTone(), 2, 0, {20, 21}, 1},
      {"cache of 24 ends at 15 tokens", twenty, std::nullopt, 0, Ids(all20.begin(), all20.begin() + 15), 1},
      {"no budget hit", twice, std::nullopt, 0, {20, 20}, 0},
      {"unigram block", twice, std::nullopt, 1, {20}, 0},
      {"bigram block", {{0, 1.0}, {1, 2.0}, {0, 3.0}, {1, 4.0}, {2, 5.0}}, std::nullopt, 2, {20, 21, 20}, 0},
      {"repetition penalty", twice, std::nullopt, 0, {20}, 0, 100.0f},
      {"silence", {}, std::nullopt, 0, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto audio = testing::cohereToneAudio(c.bursts, 32.0);
    const auto result = pipeline().transcribe(audio, toneModels(), Language::english, c.maxNewTokens, c.penalty,
                                              c.noRepeatNgram);
    EXPECT_EQ(result.tokenIds, c.tokens);
    EXPECT_EQ(result.cappedWindows, c.capped);
  }
  // One valid frame is enough to run the models.
  EXPECT_TRUE(pipeline().transcribe(std::vector<float>(160, 0.0f), toneModels(), Language::english).tokenIds.empty());
}

TEST(CoherePipelineTone, TranscribesPastOneWindowInsteadOfCuttingItOff) {
  // Twelve bursts in the first window, five of them in the 30-35 s overlap, two after it. The
  // overlap's tones occur nowhere else, so the windows' tokens meet at one place only.
  std::vector<ToneBurst> bursts;
  for (int i = 0; i < 7; ++i) bursts.push_back({0, 2.0 + 4 * i});
  for (int i = 0; i < 5; ++i) bursts.push_back({1 + i, 30.5 + i});
  bursts.push_back({0, 36.5});
  bursts.push_back({1, 38.5});
  const auto audio = testing::cohereToneAudio(bursts, 40.0);
  const auto expected = testing::cohereToneTokenIds(bursts);
  const auto whole = pipeline().transcribe(audio, toneModels(), Language::english);
  const auto windows = pipeline().transcribeLong(audio, toneModels(), Language::english);
  EXPECT_EQ(whole.tokenIds, expected);
  EXPECT_EQ(windows.tokenIds, expected);
  EXPECT_EQ(whole.text, windows.text);
  EXPECT_EQ(whole.cappedWindows, 0);
}

// Only the 30-35 s overlap holds tones 1 to k, so the windows share a run of k tokens: four join
// them, three leave both windows' tokens in turn.
TEST(CoherePipelineTone, JoinsWindowsOnlyOnAtLeastFourSharedTokens) {
  for (const int shared : {3, 4}) {
    std::vector<ToneBurst> bursts{{0, 2.0}};
    for (int i = 0; i < shared; ++i) bursts.push_back({1 + i, 30.5 + i});
    bursts.push_back({0, 37.0});
    const auto first = testing::cohereToneTokenIds(std::vector<ToneBurst>(bursts.begin(), bursts.end() - 1));
    const auto second = testing::cohereToneTokenIds(std::vector<ToneBurst>(bursts.begin() + 1, bursts.end()));
    Ids expected = shared == 4 ? testing::cohereToneTokenIds(bursts) : first;
    if (shared == 3) expected.insert(expected.end(), second.begin(), second.end());
    const auto result =
        pipeline().transcribeLong(testing::cohereToneAudio(bursts, 40.0), toneModels(), Language::english);
    EXPECT_EQ(result.tokenIds, expected) << shared;
  }
}

// The shared run may sit far from the seam: here eleven tokens of the first window follow it and
// six of the second lead up to its end, seventeen in all, still within the join's reach. The
// second window's run replaces everything of the first after it.
TEST(CoherePipelineTone, JoinsWindowsOnARunSeventeenTokensFromTheSeam) {
  std::vector<ToneBurst> bursts;
  for (int i = 0; i < 4; ++i) bursts.push_back({1 + i, 1.0 + i});
  for (int i = 0; i < 9; ++i) bursts.push_back({0, 6.0 + 2 * i});
  for (const double at : {31.0, 32.0}) bursts.push_back({5, at});
  for (int i = 0; i < 4; ++i) bursts.push_back({1 + i, 35.5 + i});
  const auto result =
      pipeline().transcribeLong(testing::cohereToneAudio(bursts, 40.0), toneModels(), Language::english);
  EXPECT_EQ(result.tokenIds, (Ids{21, 22, 23, 24}));
}

TEST(CoherePipelineTone, DecodesOverlappingWindows) {
  struct Case {
    std::int64_t samples;
    int windows;
  };
  auto models = toneModels();
  auto counting = std::make_shared<CountingModel>(models.encoder);
  models.encoder = counting;
  const auto audio = testing::cohereToneAudio({}, 1040001 / 16000.0 + 1);
  for (const Case c : {Case{560000, 1}, Case{560001, 2}, Case{1000000, 2}, Case{1040000, 2}, Case{1040001, 3}}) {
    counting->runs = 0;
    const auto result =
        pipeline().transcribeLong(std::span(audio).first(static_cast<std::size_t>(c.samples)), models, Language::german);
    EXPECT_EQ(counting->runs, c.windows) << c.samples;
    EXPECT_TRUE(result.tokenIds.empty());
  }
}

TEST(CoherePipelineTone, CutsLanguagesWithoutSpacesAtPausesAndJoinsTheirTexts) {
  std::vector<ToneBurst> bursts;
  for (int i = 0; i < 13; ++i) bursts.push_back({0, 1.5 + 3 * i});
  const auto audio = testing::cohereToneAudio(bursts, 40.0);
  auto models = toneModels();
  auto counting = std::make_shared<CountingModel>(models.encoder);
  models.encoder = counting;
  // Pieces 0-10 s, 10-20 s and 20-40 s: each ends at the first quiet stretch of its last 10 s.
  const auto japanese = pipeline().transcribe(audio, models, Language::japanese);
  EXPECT_EQ(counting->runs, 3);
  EXPECT_EQ(japanese.tokenIds, Ids(13, 20));
  EXPECT_EQ(japanese.text, "good good goodgood good good goodgood good good good good good");
  const auto english = pipeline().transcribe(audio, models, Language::english);
  EXPECT_EQ(counting->runs, 5);
  EXPECT_EQ(english.text.find("goodgood"), std::string::npos);
}

}  // namespace
}  // namespace sonwick
