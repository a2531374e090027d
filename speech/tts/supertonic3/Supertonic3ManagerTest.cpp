#include "speech/tts/supertonic3/Supertonic3Manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>

#include "platform/log/Logger.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/runtime/SeededRandom.h"
#include "speech/tts/supertonic3/Supertonic3Error.h"
#include "speech/tts/supertonic3/Supertonic3ResourceDownloader.h"
#include "speech/tts/supertonic3/Supertonic3TextChunker.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using Kind = Supertonic3Error::Kind;
using VE = Supertonic3VectorEstimator;
using Q = Supertonic3Quantization;

constexpr const char* kRepo = "Tarnvale/supertonic-3-coreml";
constexpr float kLevel = 0.5F;  // where the tone vector estimator's steps land
constexpr double kToneHz = 441.0;

// One prediction as a model saw it: the model folder, the shapes of its inputs and the step inputs.
struct Call {
  std::string model;
  std::map<std::string, ml::Shape> shapes;
  float currentStep = -1;
  float totalStep = -1;
  float latentStart = std::numeric_limits<float>::quiet_NaN();  // the first value of "noisy_latent"
};

// A model of ONNX Runtime's whose predictions are recorded.
class RecordedModel final : public ml::Model {
 public:
  RecordedModel(std::shared_ptr<ml::Model> inner, std::string name, std::vector<Call>& calls)
      : inner_(std::move(inner)), name_(std::move(name)), calls_(calls) {}
  const ml::ModelDescription& description() const override { return inner_->description(); }
  const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
    Call call{name_, {}};
    for (const auto& name : inputs.featureNames()) call.shapes[name] = inputs.featureValue(name)->shape();
    if (const auto step = inputs.featureValue("current_step")) call.currentStep = step->toFloats()[0];
    if (const auto total = inputs.featureValue("total_step")) call.totalStep = total->toFloats()[0];
    if (const auto latent = inputs.featureValue("noisy_latent")) call.latentStart = static_cast<float>(latent->value(0));
    calls_.push_back(std::move(call));
    return inner_->predict(inputs, options);
  }
  using ml::Model::predict;

 private:
  std::shared_ptr<ml::Model> inner_;
  std::string name_;
  std::vector<Call>& calls_;
};

// The ONNX Runtime loader, remembering which model folders it loaded, with which units, and
// every prediction of the models it gave out.
class RecordingLoader final : public ml::ModelLoader {
 public:
  std::shared_ptr<ml::Model> load(const fs::path& location, const ml::ModelConfiguration& config) const override {
    loaded.push_back(location.filename().string());
    units.push_back(config.computeUnits);
    return std::make_shared<RecordedModel>(ml::onnxLoader().load(location, config), location.filename().string(),
                                           calls);
  }
  mutable std::vector<std::string> loaded;
  mutable std::vector<ml::ComputeUnits> units;
  mutable std::vector<Call> calls;
};

Supertonic3RandomBits fixedStream() {
  return [state = std::uint64_t{7}]() mutable { return static_cast<std::uint32_t>(splitMix64Next(state) >> 40); };
}

// The tone models speak 0.05 s per preprocessed scalar of a chunk, tags included, over the
// speed, at 44.1 kHz.

// The tone vocoder's sample k of a frame at the target level.
float landed(std::size_t k) {
  return kLevel * static_cast<float>(std::sin(2 * std::numbers::pi * kToneHz * static_cast<double>(k % 3072) / 44100));
}

class Supertonic3ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { hub_.publish(kRepo, SUPERTONIC_FIXTURES); }

  std::unique_ptr<Supertonic3Manager> manager(VE option = VE::dynamic(Q::int8),
                                              Supertonic3RandomBits random = fixedStream(),
                                              ml::ComputeUnits units = ml::ComputeUnits::cpuOnly) {
    return std::make_unique<Supertonic3Manager>(hub_.cache(), units, option, loader_, std::move(random));
  }
  Supertonic3VoiceStyle voice() const {
    return Supertonic3ResourceDownloader::loadVoiceStyle(Supertonic3Voice::m1, hub_.cache());
  }
  fs::path repository() const { return hub_.cache() / "supertonic-3"; }

  template <typename Action>
  static void expectError(Kind kind, const std::string& message, Action action) {
    try {
      action();
      ADD_FAILURE() << "no error, expected " << message;
    } catch (const Supertonic3Error& error) {
      EXPECT_EQ(error.kind(), kind) << error.what();
      if (!message.empty()) {
        EXPECT_EQ(std::string(error.what()), message);
      }
    }
  }

  tonetest::ToneModelHub hub_;
  RecordingLoader loader_;
};

TEST_F(Supertonic3ManagerTest, SpeaksChunksJoinedByPauses) {
  auto engine = manager();
  engine->initialize();
  ASSERT_TRUE(engine->isAvailable());
  const auto style = voice();
  std::string text;
  for (int i = 0; i < 5; ++i) text += "The quick brown fox jumps over the lazy dog. ";
  // Each sentence is a chunk of its own (two together pass the 70-character limit); each speaks
  // "<en>" + 44 characters + "</en>" = 53 scalars of 0.05 s over the speed 1.05: 111,300 samples.
  const std::vector<std::size_t> chunkSamples(5, 111300);

  for (const float silence : {0.05F, 0.0F}) {
    const auto result = engine->synthesize(text, "en", style, 8, 1.05F, silence);
    const std::size_t pause = silence > 0 ? 2205 : 0;
    std::size_t at = 0;
    float duration = 0;
    for (std::size_t i = 0; i < chunkSamples.size(); ++i) {
      if (i > 0) {
        for (std::size_t k = 0; k < pause; ++k) ASSERT_EQ(result.samples[at + k], 0.0F) << i;
        at += pause;
        duration += silence;
      }
      const std::size_t count = chunkSamples[i];
      ASSERT_LE(at + count, result.samples.size());
      // Eight steps land on the target: the chunk is the planned tone, none of the noise left.
      for (std::size_t k = 1; k < count; k += 97) ASSERT_NEAR(result.samples[at + k], landed(k), 1e-4) << i << " " << k;
      at += count;
      duration += static_cast<float>(count) / 44100.0F;
    }
    EXPECT_EQ(result.samples.size(), at);
    EXPECT_NEAR(result.duration, duration, 1e-3);
  }
  // A pause of one sample exactly is kept; a shorter one is none.
  const float oneSample = 1.0F / 44100.0F;
  for (const auto& [silence, pause] : {std::pair<float, std::size_t>{oneSample, 1}, {std::nextafter(oneSample, 0.0F), 0}}) {
    EXPECT_EQ(engine->synthesize(text, "en", style, 0, 1.05F, silence).samples.size(), 5 * 111300 + 4 * pause) << pause;
  }
}

TEST_F(Supertonic3ManagerTest, NoiseComesFromTheInjectedSource) {
  const auto style = voice();
  auto first = manager();
  auto second = manager();
  auto fresh = manager(VE::dynamic(Q::int8), Supertonic3RandomBits::system());
  for (auto* engine : {first.get(), second.get(), fresh.get()}) engine->initialize();
  // No steps: the vocoder renders the noise itself.
  const auto a = first->synthesize("Hello there.", "en", style, 0);
  const auto b = second->synthesize("Hello there.", "en", style, 0);
  const auto c = fresh->synthesize("Hello there.", "en", style, 0);
  const auto d = fresh->synthesize("Hello there.", "en", style, 0);
  EXPECT_EQ(a.samples, b.samples);
  EXPECT_NE(a.samples, c.samples);
  EXPECT_NE(c.samples, d.samples);
  EXPECT_EQ(a.samples.size(), 44100U);  // "<en>Hello there.</en>": 21 scalars, 1 s at the speed 1.05
}

TEST_F(Supertonic3ManagerTest, BucketedEstimatorsLoadPerBucketOnFirstNeed) {
  auto engine = manager(VE::aneBucketed(Q::int4), fixedStream(), ml::ComputeUnits::all);
  engine->initialize();
  const auto style = voice();
  // "<en>Hi there.</en>" is 18 scalars, 0.9 s at speed 1: 13 frames. Slower speeds stretch it to
  // 10.3 s (148 frames) and 18 s (259 frames); at the 0.05 floor, 37 scalars need 532 frames.
  struct Case {
    std::string text;
    float speed;
    std::string bucket;
    std::size_t samples;
  } cases[] = {
      {"Hi there.", 1.0F, "VectorEstimator_v2_L128_int4.mlmodelc", 39690},
      {"Hi there.", 0.0875F, "VectorEstimator_v2_L256_int4.mlmodelc", 453600},
      {"Hi there.", 0.05F, "VectorEstimator_v2_L512_int4.mlmodelc", 793800},
      {"Hi there.", 1.5F, "", 26460},  // bucket 128 again, already loaded
  };
  for (const auto& c : cases) {
    loader_.loaded.clear();
    loader_.units.clear();
    loader_.calls.clear();
    const auto result = engine->synthesize(c.text, "en", style, 3, c.speed);
    const std::size_t samples = c.samples;
    EXPECT_EQ(result.samples.size(), samples);
    // The estimator sees the latent padded to its bucket, steps 0, 1, 2 of 3, each step starting
    // where the one before it moved the latent (a third, then half of the way to the level); the
    // vocoder the latent frames alone.
    const auto frames = static_cast<std::int64_t>((samples + 3071) / 3072);
    ASSERT_EQ(loader_.calls.size(), 6U);
    for (int step = 0; step < 3; ++step) {
      const Call& call = loader_.calls[2 + step];
      EXPECT_EQ(call.currentStep, static_cast<float>(step));
      EXPECT_EQ(call.totalStep, 3.0F);
      const std::int64_t padded = call.shapes.at("noisy_latent")[2];
      EXPECT_GE(padded, frames);
      EXPECT_EQ(call.shapes.at("latent_mask"), (ml::Shape{1, 1, padded}));
      EXPECT_TRUE(padded == 128 || padded == 256 || padded == 512) << padded;
      if (step > 0) {
        const float before = loader_.calls[1 + step].latentStart;
        EXPECT_NEAR(call.latentStart, before + (kLevel - before) / static_cast<float>(4 - step), 1e-5) << step;
      }
    }
    EXPECT_EQ(loader_.calls.back().model, "Vocoder.mlmodelc");
    EXPECT_EQ(loader_.calls.back().shapes.at("latent"), (ml::Shape{1, 144, frames}));
    for (std::size_t k = 1; k < result.samples.size(); k += 1013) ASSERT_NEAR(result.samples[k], landed(k), 1e-4);
    if (c.bucket.empty()) {
      EXPECT_TRUE(loader_.loaded.empty());
    } else {
      EXPECT_EQ(loader_.loaded, std::vector<std::string>{c.bucket});
      EXPECT_EQ(loader_.units, std::vector<ml::ComputeUnits>{ml::ComputeUnits::cpuAndNeuralEngine});
    }
  }
  expectError(Kind::inferenceFailed,
              "Supertonic3 vector_estimator inference failed: latent length 532 exceeds largest ANE bucket 512; use "
              "a dynamic VectorEstimator",
              [&] { engine->synthesize("Hi there, you two and three.", "en", style, 3, 0.05F); });
}

TEST_F(Supertonic3ManagerTest, TextThatDecomposesPastTheRowIsSpokenWhole) {
  auto engine = manager();
  engine->initialize();
  std::string korean;
  for (int i = 0; i < 57; ++i) korean += (i % 6 == 5) ? "\uD55C " : "\uAC01";
  // 57 syllables fit the Korean chunk limit but decompose into jamo past the model's row: three
  // passes of 123, 47 and 38 scalars (words of six, two and one and a half), 0.05 s each over
  // the speed 1.05, joined by two pauses of 2,205 samples.
  EXPECT_EQ(engine->synthesize(korean, "ko", voice()).samples.size(), 258300U + 98700 + 79800 + 2 * 2205);
}

TEST_F(Supertonic3ManagerTest, AMiddleChunkWithNothingToSpeakIsSkippedWithItsPause) {
  auto engine = manager();
  engine->initialize();
  // "<en>First.</en>" and "<en>Last.</en>": 15 and 14 scalars; the emoji paragraph between them
  // has nothing to speak and takes no pass and no pause of its own.
  const auto result = engine->synthesize("First.\n\n\U0001F600\U0001F389\n\nLast.", "en", voice(), 8, 1.05F, 0.05F);
  EXPECT_EQ(result.samples.size(), 31500U + 2205 + 29400);
  for (std::size_t k = 31500; k < 31500 + 2205; ++k) ASSERT_EQ(result.samples[k], 0.0F) << k;
  EXPECT_NE(result.samples[31500 + 2205 + 1], 0.0F);
}

TEST_F(Supertonic3ManagerTest, LifecycleAndRequestErrors) {
  auto engine = manager();
  const auto style = voice();
  const std::string notReady = "Supertonic3 manager has not been initialized. Call initialize() first.";
  expectError(Kind::notInitialized, notReady, [&] { engine->synthesize("Hello.", "en", style); });
  engine->initialize();
  const std::size_t loads = loader_.loaded.size();
  engine->initialize();  // ready: returns at once
  EXPECT_EQ(loader_.loaded.size(), loads);
  expectError(Kind::emptyText, "Supertonic3 received empty text after normalization.",
              [&] { engine->synthesize(" \n\t ", "en", style); });
  expectError(Kind::emptyText, "", [&] { engine->synthesize("\U0001F600 \U0001F389", "en", style); });
  expectError(Kind::unsupportedLanguage, "", [&] { engine->synthesize("Hello.", "EN", style); });

  Supertonic3VoiceStyle short_ = style;
  short_.ttlValues.pop_back();
  expectError(Kind::invalidTensorShape, "", [&] { engine->synthesize("Hello.", "en", short_); });

  engine->cleanup();
  EXPECT_FALSE(engine->isAvailable());
  expectError(Kind::notInitialized, notReady, [&] { engine->synthesize("Hello.", "en", style); });
  engine->cleanup();
  engine->initialize();
  EXPECT_FALSE(engine->synthesize("Hello again.", "en", style).samples.empty());
}

TEST_F(Supertonic3ManagerTest, AnUnreadableIndexerLeavesTheManagerUnready) {
  auto engine = manager();
  engine->initialize();
  engine->cleanup();
  std::ofstream(repository() / "unicode_indexer.json") << "{\"not\": \"an array\"}";
  expectError(Kind::unicodeIndexerLoadFailed,
              "Supertonic3 unicode_indexer.json load failed: expected a JSON array of integers",
              [&] { engine->initialize(); });
  EXPECT_FALSE(engine->isAvailable());
}

// What the user is told while the models load and a voice is fetched.
TEST_F(Supertonic3ManagerTest, LoadingAndFetchingAreLogged) {
  quillory::ScopedLogCapture capture;
  manager()->initialize();
  voice();
  voice();
  const auto messages = capture.sink().messages();
  for (const std::string& line : {std::string("Downloading Supertonic-3 CoreML assets from HuggingFace\u2026"),
                                  "Loading Supertonic-3 CoreML models from " + repository().string() + "\u2026",
                                  std::string("Downloading Supertonic-3 voice M1 from HuggingFace\u2026"),
                                  std::string("Supertonic-3 voice M1 found in cache")}) {
    EXPECT_NE(std::find(messages.begin(), messages.end(), line), messages.end()) << line;
  }
}

// "<en>Hi.</en>" is 12 scalars, 0.6 s at speed 1. A duration lasts at least 0.05 s, and a speed
// below 0.05 counts as 0.05.
TEST_F(Supertonic3ManagerTest, DurationAndSpeedHaveFloors) {
  auto engine = manager();
  engine->initialize();
  const auto style = voice();
  const struct {
    float speed;
    std::size_t samples;
  } cases[] = {{10, 2646}, {12, 2205}, {13, 2205}, {100, 2205}, {0.05F, 529200}, {0.01F, 529200}};
  for (const auto& c : cases) {
    EXPECT_EQ(engine->synthesize("Hi.", "en", style, 2, c.speed).samples.size(), c.samples) << c.speed;
  }
}

TEST_F(Supertonic3ManagerTest, ConfigurationFallsBackToDefaults) {
  auto engine = manager();
  engine->initialize();
  engine->cleanup();
  // A tts.json that does not decode keeps the defaults; one with another rate is followed.
  std::ofstream(repository() / "tts.json") << "{\"ae\": {\"sample_rate\": 22050}}";
  auto fallback = manager();
  fallback->initialize();
  // "<en>Hi.</en>": 12 scalars, 0.571 s at the speed 1.05.
  EXPECT_EQ(fallback->synthesize("Hi.", "en", voice()).samples.size(), 25200U);
  std::ofstream(repository() / "tts.json")
      << R"({"ae": {"sample_rate": 22050, "base_chunk_size": 512}, "ttl": {"chunk_compress_factor": 6, "latent_dim": 24}})";
  auto halfRate = manager();
  halfRate->initialize();
  EXPECT_EQ(halfRate->synthesize("Hi.", "en", voice()).samples.size(), 25200U / 2);
}

TEST_F(Supertonic3ManagerTest, AConfigurationValueOutOfRangeRefusesTheFolder) {
  manager()->initialize();  // the repository is in the cache, so its tts.json stays as written
  const std::string valid = R"({"ae": {"sample_rate": 44100, "base_chunk_size": 512}, )"
                            R"("ttl": {"chunk_compress_factor": 6, "latent_dim": 24}})";
  const std::pair<std::string, std::string> cases[] = {
      {"\"base_chunk_size\": 512", "\"base_chunk_size\": 0"},
      {"\"base_chunk_size\": 512", "\"base_chunk_size\": -512"},
      {"\"chunk_compress_factor\": 6", "\"chunk_compress_factor\": 0"},
      {"\"sample_rate\": 44100", "\"sample_rate\": 2147483647"},
  };
  for (const auto& [from, to] : cases) {
    std::string text = valid;
    text.replace(text.find(from), from.size(), to);
    std::ofstream(repository() / "tts.json") << text;
    auto engine = manager();
    const std::string key = to.substr(1, to.find('"', 1) - 1);
    const std::string value = to.substr(to.find(':') + 2);
    expectError(Kind::configLoadFailed, "", [&] {
      try {
        engine->initialize();
      } catch (const Supertonic3Error& error) {
        EXPECT_EQ(std::string(error.what()).rfind("Supertonic3 tts.json load failed: '" + key + "' is " + value, 0), 0U)
            << error.what();
        throw;
      }
    });
    EXPECT_FALSE(engine->isAvailable()) << to;
  }
  // Each value in range, but one second would need 192,000 frames of 1,024 rows.
  std::ofstream(repository() / "tts.json")
      << R"({"ae": {"sample_rate": 192000, "base_chunk_size": 1}, "ttl": {"chunk_compress_factor": 1, "latent_dim": 1024}})";
  auto engine = manager();
  expectError(Kind::configLoadFailed,
              "Supertonic3 tts.json load failed: 'sample_rate' 192000, 'base_chunk_size' 1, 'chunk_compress_factor' 1 "
              "and 'latent_dim' 1024 cannot produce one second of speech: 192000 frames of 1024 rows exceed 16777216 "
              "values",
              [&] { engine->initialize(); });
  EXPECT_FALSE(engine->isAvailable());
}

TEST_F(Supertonic3ManagerTest, TheBucketedEstimatorRefusesAConfigurationWhoseSecondPassesItsLargestBucket) {
  manager()->initialize();  // the repository is in the cache, so its tts.json stays as written
  // 192000 Hz over chunks of c x f samples: 512 frames a second fit the largest bucket, 514 do not;
  // a dynamic estimator takes any of them.
  struct Case {
    int chunk, compress;
    std::string refusal;  // empty: accepted
  } cases[] = {
      {375, 1, ""},
      {374, 1, "'base_chunk_size' 374 and 'chunk_compress_factor' 1 need 514 latent frames"},
      {25, 15, ""},
      {1, 6, "'base_chunk_size' 1 and 'chunk_compress_factor' 6 need 32000 latent frames"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.chunk) + "x" + std::to_string(c.compress));
    std::ofstream(repository() / "tts.json") << R"({"ae": {"sample_rate": 192000, "base_chunk_size": )" << c.chunk
                                             << R"(}, "ttl": {"chunk_compress_factor": )" << c.compress
                                             << R"(, "latent_dim": 24}})";
    auto bucketed = manager(VE::defaultOption());
    if (c.refusal.empty()) {
      EXPECT_NO_THROW(bucketed->initialize());
    } else {
      expectError(Kind::configLoadFailed,
                  "Supertonic3 tts.json load failed: 'sample_rate' 192000, " + c.refusal +
                      " for one second of speech, more than the largest ANE bucket 512; use a dynamic VectorEstimator",
                  [&] { bucketed->initialize(); });
      EXPECT_FALSE(bucketed->isAvailable());
    }
    auto dynamic = manager();
    EXPECT_NO_THROW(dynamic->initialize());
  }
}

TEST_F(Supertonic3ManagerTest, RefusesArgumentsOutOfRangeBeforeTheText) {
  auto engine = manager();
  const auto style = voice();
  constexpr float inf = std::numeric_limits<float>::infinity();
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  // Not initialized wins over every argument.
  expectError(Kind::notInitialized, "", [&] { engine->synthesize("Hi.", "en", style, -1, nan, 1e30F); });
  engine->initialize();
  const std::string twoChunks = "One two three four five six seven eight nine ten. Eleven twelve thirteen fourteen.";
  ASSERT_EQ(Supertonic3TextChunker::chunksForModel(twoChunks, "en").size(), 2U);
  struct Case {
    int steps;
    float speed;
    float silence;
    bool accepted;
  } cases[] = {
      {0, 1.05F, 0.05F, true},     {100, 1.05F, 0.05F, true}, {-1, 1.05F, 0.05F, false},
      {101, 1.05F, 0.05F, false},  {8, inf, 0.05F, false},    {8, -inf, 0.05F, false},
      {8, nan, 0.05F, false},      {8, -1.0F, 0.05F, true},   {8, 1.05F, 0.0F, true},
      {8, 1.05F, 60.0F, true},     {8, 1.05F, 60.01F, false}, {8, 1.05F, 1e30F, false},
      {8, 1.05F, -0.01F, false},   {8, 1.05F, inf, false},    {8, 1.05F, nan, false},
  };
  for (const auto& c : cases) {
    const std::string label = std::to_string(c.steps) + " " + std::to_string(c.speed) + " " + std::to_string(c.silence);
    if (c.accepted) {
      const auto result = engine->synthesize(twoChunks, "en", style, c.steps, c.speed, c.silence);
      EXPECT_GE(result.samples.size(), static_cast<std::size_t>(44100.0F * c.silence)) << label;
      continue;
    }
    expectError(Kind::invalidArgument, "", [&] { engine->synthesize(twoChunks, "en", style, c.steps, c.speed, c.silence); });
    // An argument out of range wins over an empty text.
    expectError(Kind::invalidArgument, "", [&] { engine->synthesize("  ", "en", style, c.steps, c.speed, c.silence); });
  }
  expectError(Kind::invalidArgument, "Supertonic3 silenceDuration -1.0 is outside 0.0 to 60.0.",
              [&] { engine->synthesize(twoChunks, "en", style, 8, 1.05F, -1.0F); });
  expectError(Kind::invalidArgument, "Supertonic3 totalSteps 101 is outside 0 to 100.",
              [&] { engine->synthesize(twoChunks, "en", style, 101); });
}

TEST_F(Supertonic3ManagerTest, VoiceStylesAreFetchedOneByOne) {
  const fs::path m3 = Supertonic3ResourceDownloader::downloadVoiceStyle(Supertonic3Voice::m3, hub_.cache());
  EXPECT_EQ(m3, repository() / "voice_styles" / "M3.json");
  EXPECT_TRUE(fs::exists(m3));
  EXPECT_FALSE(fs::exists(repository() / "voice_styles" / "M2.json"));
  hub_.hub.control({{"clear_requests", true}});
  const auto style = Supertonic3ResourceDownloader::loadVoiceStyle(Supertonic3Voice::m3, hub_.cache());
  EXPECT_EQ(style.name, "M3");
  EXPECT_EQ(style.ttlValues.size(), 12800U);
  EXPECT_TRUE(hub_.hub.requests().empty());
}

// A listing that no longer holds the voice finishes without fetching anything; the voice is
// still missing, which is refused rather than handed on as a path.
TEST_F(Supertonic3ManagerTest, AVoiceTheHubNoLongerHoldsIsRefusedAfterTheDownload) {
  fs::remove(hub_.hub.root() / kRepo / "voice_styles" / "M2.json");
  expectError(Kind::downloadFailed, "Supertonic3 download failed: voice M2 missing after download",
              [&] { Supertonic3ResourceDownloader::downloadVoiceStyle(Supertonic3Voice::m2, hub_.cache()); });
  EXPECT_FALSE(fs::exists(repository() / "voice_styles" / "M2.json"));
  EXPECT_FALSE(hub_.hub.requests().empty());  // the listing was asked
}

TEST_F(Supertonic3ManagerTest, VariantsNeedTheirOwnEstimatorFiles) {
  auto bucketed = manager(VE::aneBucketed(Q::int4));
  bucketed->initialize();
  EXPECT_FALSE(fs::exists(repository() / "VectorEstimatorVariants" / "VectorEstimator_v2_int4.mlmodelc"));
  loader_.loaded.clear();
  auto dynamic = manager(VE::dynamic(Q::int4));
  dynamic->initialize();  // the dynamic file is missing: the repository is fetched again
  EXPECT_TRUE(fs::exists(repository() / "VectorEstimatorVariants" / "VectorEstimator_v2_int4.mlmodelc"));
  EXPECT_TRUE(fs::exists(repository() / "VectorEstimatorVariants" / "VectorEstimator_v2_L128_int4.mlmodelc"));
  ASSERT_FALSE(loader_.loaded.empty());
  EXPECT_EQ(loader_.loaded.back(), "VectorEstimator_v2_int4.mlmodelc");
  EXPECT_EQ(loader_.units.back(), ml::ComputeUnits::cpuOnly);

  loader_.loaded.clear();
  loader_.units.clear();
  auto base = manager(VE::fp16Dynamic(), fixedStream(), ml::ComputeUnits::all);
  base->initialize();
  EXPECT_EQ(loader_.loaded, (std::vector<std::string>{"TextEncoder_v2.mlmodelc", "DurationPredictor_v2.mlmodelc",
                                                       "Vocoder.mlmodelc", "VectorEstimator_v2.mlmodelc"}));
  using U = ml::ComputeUnits;
  EXPECT_EQ(loader_.units, (std::vector<U>{U::all, U::all, U::all, U::all}));
  // With every unit allowed, the quantized dynamic estimator runs on the CPU and GPU alone.
  loader_.units.clear();
  manager(VE::dynamic(Q::int4), fixedStream(), U::all)->initialize();
  EXPECT_EQ(loader_.units, (std::vector<U>{U::all, U::all, U::all, U::cpuAndGPU}));
}

TEST_F(Supertonic3ManagerTest, StoreBeforeAndAfterLoading) {
  Supertonic3ModelStore store(hub_.cache(), ml::ComputeUnits::cpuOnly, VE::aneBucketed(Q::int8), loader_);
  const std::string notReady = "Supertonic3 manager has not been initialized. Call initialize() first.";
  expectError(Kind::notInitialized, notReady, [&] { store.unicodeIndexerURL(); });
  expectError(Kind::notInitialized, notReady, [&] { store.vocoder(); });
  store.loadIfNeeded();
  EXPECT_EQ(store.unicodeIndexerURL(), repository() / "unicode_indexer.json");
  for (const std::int64_t length : {0, 1, 128}) EXPECT_EQ(store.vectorEstimator(length).paddedLength, 128);
  EXPECT_EQ(store.vectorEstimator(129).paddedLength, 256);
  EXPECT_EQ(store.vectorEstimator(300).paddedLength, 512);
  EXPECT_EQ(store.vectorEstimator(512).model, store.vectorEstimator(400).model);
  // cpuOnly holds for every model, the buckets included.
  for (const auto units : loader_.units) EXPECT_EQ(units, ml::ComputeUnits::cpuOnly);
  EXPECT_EQ(loader_.loaded.size(), 6U);
  // A loaded store loads nothing again, whichever form its estimator takes.
  store.loadIfNeeded();
  EXPECT_EQ(loader_.loaded.size(), 6U);
  Supertonic3ModelStore dynamic(hub_.cache(), ml::ComputeUnits::cpuOnly, VE::dynamic(Q::int4), loader_);
  dynamic.loadIfNeeded();
  const std::size_t once = loader_.loaded.size();
  dynamic.loadIfNeeded();
  EXPECT_EQ(loader_.loaded.size(), once);
  store.unload();
  expectError(Kind::notInitialized, notReady, [&] { store.textEncoder(); });
  EXPECT_EQ(store.repoDir(), repository());
  store.loadIfNeeded();
  EXPECT_NE(store.vectorEstimator(1).model, nullptr);
}

TEST_F(Supertonic3ManagerTest, AMissingModelIsNamed) {
  hub_.hub.control({{"rules", nlohmann::json::array({nlohmann::json{{"match", "Vocoder.mlmodelc"}, {"status", 404}}})}});
  auto engine = manager();
  try {
    engine->initialize();
    ADD_FAILURE() << "initialized without the vocoder";
  } catch (const Supertonic3Error& error) {
    EXPECT_TRUE(error.kind() == Kind::downloadFailed || error.kind() == Kind::modelFileNotFound) << error.what();
  }
  EXPECT_FALSE(engine->isAvailable());
}

}  // namespace
}  // namespace sonwick
