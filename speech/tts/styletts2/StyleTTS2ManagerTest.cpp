#include "speech/tts/styletts2/StyleTTS2Manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <numeric>

#include "platform/log/Logger.h"
#include "platform/text/Unicode.h"
#include "speech/audio/TestAudio.h"
#include "speech/tts/shared/TextChunks.h"
#include "speech/tts/styletts2/StyleTTS2Error.h"
#include "speech/tts/styletts2/StyleTTS2NoiseSource.h"
#include "speech/tts/styletts2/StyleTTS2TestHub.h"
#include "speech/tts/styletts2/StyleTTS2TextCleaner.h"

namespace sonwick {
namespace {

using namespace styletts2Test;
using Kind = StyleTTS2Error::Kind;
using Ids = std::vector<std::int32_t>;

constexpr const char* kNotInitialized = "StyleTTS2 manager has not been initialized. Call initialize() first.";

// A model of ONNX Runtime's that calls `hook` after each prediction.
class HookedModel final : public ml::Model {
 public:
  HookedModel(std::shared_ptr<ml::Model> inner, std::function<void()>& hook) : inner_(std::move(inner)), hook_(hook) {}
  const ml::ModelDescription& description() const override { return inner_->description(); }
  const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& options) override {
    auto result = inner_->predict(inputs, options);
    if (hook_) hook_();
    return result;
  }
  using ml::Model::predict;

 private:
  std::shared_ptr<ml::Model> inner_;
  std::function<void()>& hook_;
};

// Loads like the ONNX Runtime loader; the last decoder half runs `afterWaveform` after each call.
class HookingLoader final : public ml::ModelLoader {
 public:
  std::shared_ptr<ml::Model> load(const fs::path& location, const ml::ModelConfiguration& config) const override {
    loaded.push_back(location.filename().string());
    auto model = ml::onnxLoader().load(location, config);
    if (location.filename() == "decoder_upsample_fp16.mlmodelc") return std::make_shared<HookedModel>(model, afterWaveform);
    return model;
  }
  mutable std::vector<std::string> loaded;
  mutable std::function<void()> afterWaveform;
};

// Frames of each token in the tone models: 1 + id mod 3.
int frames(const Ids& ids) {
  int total = 0;
  for (const auto id : ids) total += 1 + id % 3;
  return total;
}

double mean(std::span<const float> values) { return std::accumulate(values.begin(), values.end(), 0.0) / double(values.size()); }

// The tone models' waveform for `ids` (at most 57, one BERT bucket), with the style halves the
// engine should have mixed.
std::vector<float> expectedWaveform(const Ids& ids, double melMean, float alpha, float beta, std::uint64_t seed) {
  StyleTTS2NoiseSource noise(seed);
  const auto init = noise.nextGaussianArray(256);
  const auto aux = noise.nextGaussianArray(1024);
  // The BERT states the sampler is given: id + 1 on the unmasked rows of the bucket's 57.
  const double idSum = std::accumulate(ids.begin(), ids.end(), 0.0);
  const double embeddingMean = (idSum + double(ids.size())) / 57;
  std::vector<float> reference(256), predicted(256);
  for (std::size_t i = 0; i < 256; ++i) {
    reference[i] = static_cast<float>(melMean + (i < 128 ? 0.1 : 0.2));
    predicted[i] = reference[i] + 0.1F * init[i] + 0.01F * (aux[i] + aux[256 + i] + aux[512 + i] + aux[768 + i]) +
                   static_cast<float>(0.01 * embeddingMean);
  }
  std::vector<float> ref(128), s(128);
  for (std::size_t i = 0; i < 128; ++i) {
    ref[i] = reference[i] * (1 - alpha) + predicted[i] * alpha;
    s[i] = reference[128 + i] * (1 - beta) + predicted[128 + i] * beta;
  }
  // The text features one frame late: frame f carries the token of frame f - 1.
  std::vector<double> perFrame;
  for (const auto id : ids) perFrame.insert(perFrame.end(), static_cast<std::size_t>(1 + id % 3), double(id));
  double shifted = perFrame[0];
  for (std::size_t f = 0; f + 1 < perFrame.size(); ++f) shifted += perFrame[f];
  const double asrMean = 2.5 * shifted / double(perFrame.size());
  // The duration features of a token: its id, the mean of the prosodic style and a tenth of the
  // mean of the BERT rows, row c holding (c + 1) times the ids; the pitch curve is their frame mean.
  const double f0Mean = shifted / double(perFrame.size()) + mean(s) + 0.1 * 3.5 * idSum / double(ids.size());
  // The decoder's first half adds 100 times the mean of the acoustic style and 10 times the pitch.
  const double preMean = asrMean + 100 * mean(ref) + 10 * f0Mean;
  std::vector<float> wave(perFrame.size() * 300 - 50);
  for (std::size_t k = 0; k < wave.size(); ++k) {
    wave[k] = static_cast<float>(std::sin(2 * M_PI * 200 * double(k) / 24000) * mean(s) + mean(ref) + 1e-3 * preMean);
  }
  return wave;
}

class StyleTTS2ManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { publishAll(hub_, lexicon()); }
  virtual std::string lexicon() const { return kLexicon; }
  std::unique_ptr<StyleTTS2Manager> ready() {
    auto manager = std::make_unique<StyleTTS2Manager>(hub_.cache(), ml::ComputeUnits::cpuOnly, loader_);
    manager->initialize();
    return manager;
  }
  static fs::path clip() { return fs::path(STYLETTS2_FIXTURES) / "reference.wav"; }
  template <class Action>
  static void expectError(Kind kind, const std::string& message, Action action) {
    try {
      action();
      ADD_FAILURE() << "no error, expected " << message;
    } catch (const StyleTTS2Error& error) {
      EXPECT_EQ(error.kind(), kind) << error.what();
      if (!message.empty()) {
        EXPECT_EQ(std::string(error.what()), message);
      }
    }
  }

  quillory::testing::ScopedEnv ci_{"CI", std::nullopt};
  tonetest::ToneModelHub hub_;
  HookingLoader loader_;
  quillory::ScopedLogCapture log_;
};

TEST_F(StyleTTS2ManagerTest, SpeaksTextInTheReferenceStyle) {
  auto manager = ready();
  ASSERT_TRUE(manager->isAvailable());
  const auto reference = manager->referenceMel(clip());
  ASSERT_EQ(reference.frames, 81);
  const double melMean = mean(reference.mel);
  // "həloʊ wɜɹld" after the pad.
  const Ids ids = StyleTTS2TextCleaner::encode("h\u0259lo\u028A w\u025C\u0279ld", true);
  ASSERT_EQ(ids, (Ids{0, 50, 83, 54, 57, 135, 16, 65, 87, 123, 54, 46}));
  struct Case {
    float alpha, beta;
    std::uint64_t seed;
  } cases[] = {{0, 0, 1}, {1, 1, 1}, {0.3F, 0.7F, 99}, {1, 1, 0}};
  for (const auto& c : cases) {
    const auto samples = manager->synthesize("Hello world", clip(), c.alpha, c.beta, c.seed);
    const auto expected = expectedWaveform(ids, melMean, c.alpha, c.beta, c.seed);
    ASSERT_EQ(samples.size(), expected.size());
    for (std::size_t k = 0; k < samples.size(); k += 37) ASSERT_NEAR(samples[k], expected[k], 2e-4) << k;
  }
  // Seed 0 is the replacement seed; other seeds change the audio unless the style is all reference.
  EXPECT_EQ(manager->synthesize("Hello world", clip(), 1, 1, 0),
            manager->synthesize("Hello world", clip(), 1, 1, 0xDEADBEEFCAFEBABEull));
  EXPECT_NE(manager->synthesize("Hello world", clip(), 1, 1, 1), manager->synthesize("Hello world", clip(), 1, 1, 2));
  EXPECT_EQ(manager->synthesize("Hello world", clip(), 0, 0, 1), manager->synthesize("Hello world", clip(), 0, 0, 2));
  // The ready spectrogram gives what the file gives.
  EXPECT_EQ(manager->synthesize(ids, reference.mel, reference.frames, 0.3F, 0.7F, 5),
            manager->synthesize("Hello world", clip(), 0.3F, 0.7F, 5));
}

TEST_F(StyleTTS2ManagerTest, LongPhonemeStringsAreSpokenInChunksBackToBack) {
  auto manager = ready();
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Hello world. ";
  const auto reference = manager->referenceMel(clip());
  // The phoneme string as the engine cuts it.
  std::string phonemes;
  for (int i = 0; i < 40; ++i) phonemes += std::string(i ? " " : "") + "h\u0259lo\u028A w\u025C\u0279ld .";
  const auto characters = quillory::text::graphemes(phonemes);
  ASSERT_GT(characters.size(), 510U);
  const auto ranges = splitTextIntoChunks(characters, 255, chunkBreakCharacters());
  ASSERT_GE(ranges.size(), 3U);
  std::vector<float> expected;
  for (const auto& [first, last] : ranges) {
    ASSERT_LE(last - first, 255U);
    std::string chunk;
    for (std::size_t i = first; i < last; ++i) chunk += characters[i];
    const auto audio = manager->synthesize(StyleTTS2TextCleaner::encode(chunk, true), reference.mel, reference.frames, 0.3F, 0.7F, 3);
    expected.insert(expected.end(), audio.begin(), audio.end());
  }
  loader_.loaded.clear();
  EXPECT_EQ(manager->synthesize(text, clip(), 0.3F, 0.7F, 3), expected);
}

TEST_F(StyleTTS2ManagerTest, BucketsFollowTheTokenCount) {
  auto manager = ready();
  const auto reference = manager->referenceMel(clip());
  struct Case {
    std::size_t tokens;
    std::string loads;  // the bucket models loaded on the way, if any
  } cases[] = {{57, ""}, {58, "bert_fp16_t64.mlmodelc"}, {64, ""}, {200, "bert_fp16_t256.mlmodelc"}, {256, ""}};
  for (const auto& c : cases) {
    loader_.loaded.clear();
    const Ids ids(c.tokens, 44);  // "b": 3 frames each
    EXPECT_EQ(manager->synthesize(ids, reference.mel, reference.frames, 0.3F, 0.7F, 1).size(), c.tokens * 900 - 50) << c.tokens;
    if (c.loads.empty()) {
      EXPECT_TRUE(loader_.loaded.empty()) << c.tokens;
    } else {
      ASSERT_EQ(loader_.loaded.size(), 2U) << c.tokens;
      EXPECT_EQ(loader_.loaded[0], c.loads);
    }
  }
  expectError(Kind::noBucketAvailable, "No StyleTTS2 token-axis bucket fits 257 tokens (max bucket = 256).",
              [&] { manager->synthesize(Ids(257, 44), reference.mel, reference.frames, 0.3F, 0.7F, 1); });
  // IPA is not chunked: 256 known symbols and the pad are one too many.
  expectError(Kind::noBucketAvailable, "No StyleTTS2 token-axis bucket fits 257 tokens (max bucket = 256).",
              [&] { manager->synthesizeIpa(std::string(256, 'b'), clip()); });
  // Ids go to the models as given, without a pad: 5 lasts 3 frames, 7 two.
  EXPECT_EQ(manager->synthesize(Ids{5, 7}, clip()).size(), 5U * 300 - 50);
  EXPECT_EQ(manager->synthesizeIpa("b", clip()).size(), 4U * 300 - 50);
  // A text without phonemes is the pad alone.
  EXPECT_EQ(manager->synthesize("  \n", clip()).size(), 300U - 50);
  // Emoji resolve to no word: nothing to speak.
  expectError(Kind::phonemizationFailed, "", [&] { manager->synthesize("\U0001F600 \U0001F389", clip()); });
}

TEST_F(StyleTTS2ManagerTest, ReferenceProblemsAreReported) {
  auto manager = ready();
  const fs::path missing = hub_.cache() / "missing.wav";
  for (const auto& action : std::vector<std::function<void()>>{
           [&] { manager->referenceMel(missing); }, [&] { manager->synthesize("Hello", missing); },
           [&] { manager->synthesize(Ids{1, 2}, missing); }}) {
    try {
      action();
      ADD_FAILURE();
    } catch (const StyleTTS2Error& error) {
      EXPECT_EQ(error.kind(), Kind::unsupportedReferenceAudio);
      EXPECT_EQ(std::string(error.what()).rfind("StyleTTS2 reference audio could not be loaded: ", 0), 0U);
      EXPECT_GT(std::string(error.what()).size(), std::string("StyleTTS2 reference audio could not be loaded: ").size());
    }
  }
}

TEST_F(StyleTTS2ManagerTest, AReferenceWithoutAudioIsRefused) {
  auto manager = ready();
  const fs::path headerOnly = hub_.cache() / "header-only.wav";
  testaudio::writeWav(headerOnly, 24000, 1, {});
  const fs::path oneSample = hub_.cache() / "one-sample.wav";
  testaudio::writeWav(oneSample, 24000, 1, {1000});
  const fs::path empty = hub_.cache() / "empty.wav";
  std::ofstream(empty).close();
  // Its spectrogram is still the padding's one frame, as analysis gives it.
  EXPECT_EQ(manager->referenceMel(headerOnly).frames, 1);
  for (const auto& action : std::vector<std::function<void()>>{
           [&] { manager->synthesize("Hello", headerOnly); }, [&] { manager->synthesizeIpa("b", headerOnly); },
           [&] { manager->synthesize(Ids{1, 2}, headerOnly); }}) {
    expectError(Kind::unsupportedReferenceAudio, "StyleTTS2 reference audio could not be loaded: reference audio at "
                                                 "header-only.wav yielded 0 mel frames",
                action);
  }
  expectError(Kind::unsupportedReferenceAudio, "", [&] { manager->synthesize(Ids{1, 2}, empty); });
  // One sample is audio enough.
  EXPECT_EQ(manager->synthesize(Ids{5, 7}, oneSample).size(), 5U * 300 - 50);
}

TEST_F(StyleTTS2ManagerTest, AMelThatIsNotItsFramesIsRefusedBeforeAnyModel) {
  auto manager = ready();
  const auto reference = manager->referenceMel(clip());
  ASSERT_GT(reference.frames, 1);
  std::vector<float> cut(reference.mel.begin(), reference.mel.end() - 1);
  struct Case {
    std::vector<float> mel;
    int frames;
  } cases[] = {{reference.mel, reference.frames + 1}, {reference.mel, reference.frames - 1}, {cut, reference.frames},
               {{}, 0},  {std::vector<float>(80), 0}, {std::vector<float>(80), -1}, {{}, 1},
               {reference.mel, 2147483647}};
  int waveforms = 0;
  loader_.afterWaveform = [&] { ++waveforms; };
  loader_.loaded.clear();
  for (const auto& c : cases) {
    // The mel wins over ids that are missing or too many.
    for (const Ids& ids : {Ids{5, 7}, Ids{}, Ids(257, 44)}) {
      expectError(Kind::invalidTensorShape,
                  "StyleTTS2 reference mel tensor shape mismatch: expected [1, 1, 80, " + std::to_string(c.frames) +
                      "], got " + std::to_string(c.mel.size()) + " values",
                  [&] { manager->synthesize(ids, c.mel, c.frames); });
    }
  }
  EXPECT_EQ(waveforms, 0);
  EXPECT_TRUE(loader_.loaded.empty());
  EXPECT_EQ(manager->synthesize(Ids{5, 7}, std::vector<float>(80), 1).size(), 5U * 300 - 50);
  EXPECT_EQ(waveforms, 1);
}

TEST_F(StyleTTS2ManagerTest, StyleWeightsOutside0To1AreRefusedFirst) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  const auto past = [](float v, float direction) { return std::nextafter(v, direction); };
  auto manager = ready();
  const auto reference = manager->referenceMel(clip());
  const fs::path missing = hub_.cache() / "missing.wav";
  // Each form, with a reference it could not use: the weights are checked before it.
  const auto forms = [&](float alpha, float beta) {
    return std::vector<std::function<std::vector<float>()>>{
        [&, alpha, beta] { return manager->synthesize("Hello", missing, alpha, beta); },
        [&, alpha, beta] { return manager->synthesizeIpa("b", missing, alpha, beta); },
        [&, alpha, beta] { return manager->synthesize(Ids{5, 7}, missing, alpha, beta); },
        [&, alpha, beta] { return manager->synthesize(Ids{5, 7}, std::vector<float>(3), 1, alpha, beta); },
    };
  };
  struct Case {
    float alpha, beta;
    std::string refusal;
  } cases[] = {
      {past(0, -1), 0.7F, "alpha -1e-45 is outside 0.0 to 1.0"},
      {past(1, 2), 0.7F, "alpha 1.0000001 is outside 0.0 to 1.0"},
      {nan, 0.7F, "alpha nan is outside 0.0 to 1.0"},
      {-inf, 0.7F, "alpha -inf is outside 0.0 to 1.0"},
      {0.3F, past(0, -1), "beta -1e-45 is outside 0.0 to 1.0"},
      {0.3F, past(1, 2), "beta 1.0000001 is outside 0.0 to 1.0"},
      {0.3F, inf, "beta inf is outside 0.0 to 1.0"},
      {2, nan, "alpha 2.0 is outside 0.0 to 1.0"},  // both: alpha first
  };
  for (const auto& c : cases) {
    for (const auto& form : forms(c.alpha, c.beta)) expectError(Kind::invalidArgument, "StyleTTS2 " + c.refusal + ".", form);
  }
  for (const auto& [alpha, beta] : {std::pair{0.0F, 0.0F}, {1.0F, 1.0F}, {0.0F, 1.0F}}) {
    EXPECT_FALSE(manager->synthesize("Hello", clip(), alpha, beta).empty());
    EXPECT_FALSE(manager->synthesize(Ids{5, 7}, reference.mel, reference.frames, alpha, beta).empty());
  }
  // Before initialize() the manager's state is reported first.
  StyleTTS2Manager idle(hub_.cache(), ml::ComputeUnits::cpuOnly, loader_);
  expectError(Kind::notInitialized, kNotInitialized, [&] { idle.synthesize("Hello", clip(), nan, nan); });
  expectError(Kind::notInitialized, kNotInitialized, [&] { idle.synthesize(Ids{1}, std::vector<float>(80), 1, nan); });
}

TEST_F(StyleTTS2ManagerTest, LifecycleAndCleanupDuringARequest) {
  StyleTTS2Manager manager(hub_.cache(), ml::ComputeUnits::cpuOnly, loader_);
  EXPECT_FALSE(manager.isAvailable());
  manager.cleanup();  // nothing to clean up
  for (const auto& action : std::vector<std::function<void()>>{
           [&] { manager.synthesize("Hello", clip()); }, [&] { manager.synthesizeIpa("b", clip()); },
           [&] { manager.synthesize(Ids{1}, clip()); }, [&] { manager.synthesize(Ids{1}, std::vector<float>(80), 1); },
           [&] { manager.referenceMel(clip()); }}) {
    expectError(Kind::notInitialized, kNotInitialized, action);
  }
  manager.initialize();
  EXPECT_TRUE(manager.isAvailable());
  log_.sink().clear();
  manager.initialize();
  EXPECT_TRUE(log_.sink().records().empty());

  // A cleanup while the first of several chunks is spoken ends the request at the next chunk.
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Hello world. ";
  int waveforms = 0;
  loader_.afterWaveform = [&] {
    if (++waveforms == 1) manager.cleanup();
  };
  expectError(Kind::notInitialized, kNotInitialized, [&] { manager.synthesize(text, clip()); });
  EXPECT_EQ(waveforms, 1);
  EXPECT_FALSE(manager.isAvailable());
  loader_.afterWaveform = nullptr;

  // A second session loads again and speaks.
  loader_.loaded.clear();
  manager.initialize();
  EXPECT_EQ(loader_.loaded.size(), 8U);
  EXPECT_FALSE(manager.synthesize("Hello", clip()).empty());
}

// Lexicon entries of spaces only: the phoneme string runs past 255 characters, yet trims to one chunk.
class StyleTTS2PaddedLexiconTest : public StyleTTS2ManagerTest {
 protected:
  std::string lexicon() const override {
    std::string spaces = "[";
    for (int i = 0; i < 300; ++i) spaces += std::string(i ? "," : "") + "\" \"";
    return R"({"lower": {"hello": ["h", "ə", "l", "O"], "pause": )" + spaces + R"(]}, "caseSensitive": {}})";
  }
};

TEST_F(StyleTTS2PaddedLexiconTest, ASingleChunkIsEncodedTrimmed) {
  auto manager = ready();
  const auto samples = manager->synthesize("hello pause", clip());
  EXPECT_EQ(samples.size(), static_cast<std::size_t>(frames(StyleTTS2TextCleaner::encode("h\u0259lo\u028A", true))) * 300 - 50);
}

// Words of 254 and 253 "b"s: with " a" after them the phoneme string is 256 or 255 characters.
class StyleTTS2ChunkLimitTest : public StyleTTS2ManagerTest {
 protected:
  std::string lexicon() const override {
    const auto bees = [](int count) {
      std::string list = "[";
      for (int i = 0; i < count; ++i) list += std::string(i ? "," : "") + "\"b\"";
      return list + "]";
    };
    return R"({"lower": {"long": )" + bees(254) + R"(, "short": )" + bees(253) + R"(, "a": ["ə"]}, "caseSensitive": {}})";
  }
};

TEST_F(StyleTTS2ChunkLimitTest, AChunkHoldsAt255CharactersAndIsCutAt256) {
  auto manager = ready();
  // Frames: the pad 1, "b" 3, the space 2, "ə" 3; each chunk's audio is 300 per frame less 50.
  // 255 characters are one chunk of 1 + 253 x 3 + 2 + 3 = 765 frames.
  EXPECT_EQ(manager->synthesize("short a", clip()).size(), 229450U);
  // 256 are cut at the space: 1 + 254 x 3 = 763 frames, then the pad and "ə", 4 frames.
  EXPECT_EQ(manager->synthesize("long a", clip()).size(), 228850U + 1150U);
}

// The words "$5 and 20%." is read as: the normalisation library reads amounts and percentages.
class StyleTTS2NumberWordsTest : public StyleTTS2ManagerTest {
 protected:
  std::string lexicon() const override {
    return R"({"lower": {"five": ["f", "I", "v"], "dollars": ["d", "ɑ", "l", "ɚ", "z"], "and": ["æ", "n", "d"],
      "twenty": ["t", "w", "ɛ", "n", "t", "i"], "percent": ["p", "ɚ", "s", "ɛ", "n", "t"]}, "caseSensitive": {}})";
  }
};

TEST_F(StyleTTS2NumberWordsTest, AmountsAndPercentagesAreSpokenAsWords) {
  auto manager = ready();
  EXPECT_EQ(manager->synthesize("$5 and 20%.", clip(), 0.3F, 0.7F, 5),
            manager->synthesizeIpa("fa\u026Av d\u0251l\u025Az \u00E6nd tw\u025Bnti p\u025As\u025Bnt .", clip(), 0.3F, 0.7F, 5));
}

class StyleTTS2BrokenLexiconTest : public StyleTTS2ManagerTest {
 protected:
  std::string lexicon() const override { return "{not json"; }
};

TEST_F(StyleTTS2BrokenLexiconTest, InitializesWithoutTheLexicon) {
  auto manager = ready();
  EXPECT_TRUE(manager->isAvailable());
  bool warned = false;
  for (const auto& record : log_.sink().records()) {
    if (record.category == "StyleTTS2Manager" && record.level == quillory::LogLevel::Warning) {
      warned = record.message.rfind("Lexicon cache load failed (", 0) == 0 &&
               record.message.ends_with("); falling back to G2P-only path");
    }
  }
  EXPECT_TRUE(warned);
  // Every word goes to the G2P model.
  EXPECT_FALSE(manager->synthesize("cat", clip()).empty());
}

}  // namespace
}  // namespace sonwick
