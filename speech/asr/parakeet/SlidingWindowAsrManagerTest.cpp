// The sliding-window recogniser with the tone model set: audio fed in uneven buffers, text
// updates and token revisions, cancellation and failing windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <thread>
#include <tuple>

#include "platform/errors/DomainError.h"
#include "platform/log/Logger.h"
#include "platform/ml/Runtime.h"
#include "platform/text/Unicode.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/SlidingWindowAsrManager.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

using namespace sonwick::testing;
namespace ml = quillory::ml;

// Tone words every 10 frames, "hello world. again" repeated, for `seconds` of audio.
std::pair<std::vector<float>, std::string> speech(int seconds) {
  std::vector<SpokenTone> words;
  std::string text;
  const ToneWord cycle[] = {hello, wor, ld, period, again};
  const int frames = seconds * 16000 / 1280;
  for (int f = 3, k = 0; f + 8 < frames; ++k) {
    const ToneWord w = cycle[k % 5];
    words.push_back({w, f, 5});
    text += w == hello ? " hello" : w == wor ? " wor" : w == ld ? "ld" : w == period ? "." : " again";
    f += (w == wor || w == ld) ? 5 : 10;  // "world." is said without pauses
  }
  return {speak(words, static_cast<std::size_t>(seconds) * 16000), text.substr(1)};
}

std::vector<AudioPcmBuffer> buffers(const std::vector<float>& samples, std::vector<std::size_t> sizes) {
  std::vector<AudioPcmBuffer> out;
  for (std::size_t at = 0, k = 0; at < samples.size(); ++k) {
    const std::size_t n = std::min(sizes[k % sizes.size()], samples.size() - at);
    AudioPcmBuffer buffer(AudioFormat::monoFloat(16000), static_cast<std::int64_t>(n));
    buffer.setFrameLength(static_cast<std::int64_t>(n));
    std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), n, buffer.floatChannel(0));
    out.push_back(std::move(buffer));
    at += n;
  }
  return out;
}

// A model standing in front of another, with its description and configuration.
class WrappedModel : public ml::Model {
 public:
  explicit WrappedModel(std::shared_ptr<ml::Model> inner) : inner_(std::move(inner)) {}
  const ml::ModelDescription& description() const override { return inner_->description(); }
  const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }

 protected:
  std::shared_ptr<ml::Model> inner_;
};

// Passes predictions through, failing the calls whose number (from 1) the test picks.
class FailingModel final : public WrappedModel {
 public:
  FailingModel(std::shared_ptr<ml::Model> inner, std::function<bool(int)> fails)
      : WrappedModel(std::move(inner)), fails_(std::move(fails)) {}
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& in, const ml::PredictionOptions& o) override {
    if (fails_(++calls_)) throw std::runtime_error("encoder failed");
    return inner_->predict(in, o);
  }

 private:
  std::function<bool(int)> fails_;
  std::atomic<int> calls_ = 0;
};

class SlidingWindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    models_ = new AsrModels(AsrModels::loadLocal(toneModelFolder(), AsrModelVersion::v3, std::nullopt,
                                                 ParakeetEncoderPrecision::int8));
  }
  static void TearDownTestSuite() { delete models_; }
  static AsrModels withFailingEncoder(std::function<bool(int)> fails) {
    AsrModels m = *models_;
    m.encoder = std::make_shared<FailingModel>(m.encoder, std::move(fails));
    return m;
  }
  static AsrModels* models_;
};
AsrModels* SlidingWindowTest::models_ = nullptr;

// Reads a stream to its end.
template <typename Stream>
void drain(Stream& stream) {
  while (stream.next()) {
  }
}

// The kind of error a token stream ends with at once; none when it does not end so.
template <typename Stream>
std::optional<SlidingWindowTokenStreamError::Kind> subscriptionError(Stream& stream) {
  if (!stream.isFinished()) return std::nullopt;
  try {
    stream.next();
  } catch (const SlidingWindowTokenStreamError& e) {
    return e.kind();
  }
  return std::nullopt;
}

TEST(SlidingWindowConfig, GeometryAndValidation) {
  EXPECT_EQ(SlidingWindowAsrConfig::defaults().windowSamples(), 240000);
  EXPECT_NO_THROW(SlidingWindowAsrConfig::defaults().validate());
  EXPECT_NO_THROW(SlidingWindowAsrConfig::streaming().validate());
  EXPECT_DOUBLE_EQ(SlidingWindowAsrConfig::custom(1.5, 0.9).hypothesisChunkSeconds, 0.75);
  EXPECT_DOUBLE_EQ(SlidingWindowAsrConfig::custom(2.0, 0.9).hypothesisChunkSeconds, 1.0);
  for (const auto& [preset, hypothesis, threshold] :
       {std::tuple{SlidingWindowAsrConfig::defaults(), 2.0, 0.85}, std::tuple{SlidingWindowAsrConfig::streaming(), 1.0, 0.80}}) {
    EXPECT_DOUBLE_EQ(preset.hypothesisChunkSeconds, hypothesis);
    EXPECT_DOUBLE_EQ(preset.confirmationThreshold, threshold);
    EXPECT_DOUBLE_EQ(preset.minContextForConfirmation, 10.0);
  }
  try {
    SlidingWindowAsrConfig::custom(11.5, 0.9).validate();
    FAIL();
  } catch (const SlidingWindowAsrError& e) {
    EXPECT_EQ(e.kind(), SlidingWindowAsrError::Kind::invalidConfiguration);
    EXPECT_STREQ(e.what(),
                 "Invalid configuration: leftContextSeconds + chunkSeconds + rightContextSeconds = 15.5s (248000 "
                 "samples) exceeds the model's maximum input of 15.0s (240000 samples at 16 kHz)");
  }
  SlidingWindowAsrConfig tiny = SlidingWindowAsrConfig::defaults();
  tiny.leftContextSeconds = tiny.chunkSeconds = tiny.rightContextSeconds = 0.5 / 16000;
  EXPECT_EQ(tiny.windowSamples(), 0);  // each term is truncated on its own
  const auto withLanguage = SlidingWindowAsrConfig::defaults().applying(Language::english);
  EXPECT_TRUE(withLanguage.language);
  EXPECT_FALSE(withLanguage.applying(std::optional<Language>()).language);
}

TEST_F(SlidingWindowTest, StartingNeedsAValidConfigurationThenModels) {
  using quillory::testing::throwsError;
  // The configuration is checked before the models: an oversized window on an unloaded recogniser.
  SlidingWindowAsrManager oversized(SlidingWindowAsrConfig::custom(11.5, 0.9));
  EXPECT_THAT([&] { oversized.startStreaming(AudioSource::system); },
              throwsError<SlidingWindowAsrError>(
                  SlidingWindowAsrError::Kind::invalidConfiguration,
                  "Invalid configuration: leftContextSeconds + chunkSeconds + rightContextSeconds = 15.5s (248000 "
                  "samples) exceeds the model's maximum input of 15.0s (240000 samples at 16 kHz)"));
  SlidingWindowAsrManager unloaded;
  EXPECT_THAT([&] { unloaded.startStreaming(AudioSource::system); },
              throwsError<ASRError>(ASRError::Kind::notInitialized, "AsrManager not initialized. Call initialize() first."));
  EXPECT_EQ(unloaded.source(), AudioSource::microphone);
  EXPECT_EQ(unloaded.finish(), "");  // no run: empty text
}

TEST_F(SlidingWindowTest, UnevenBuffersGiveEveryWordOnceWithUpdatesAndTokenRevisions) {
  const auto [samples, text] = speech(40);
  SlidingWindowAsrManager manager;
  manager.loadModels(*models_);
  const auto updates = manager.transcriptionUpdates();
  const auto tokens = manager.tokenUpdates();
  EXPECT_EQ(subscriptionError(*manager.tokenUpdates()), SlidingWindowTokenStreamError::Kind::multipleSubscribers);
  manager.startStreaming(AudioSource::microphone);
  for (auto& b : buffers(samples, {1000, 16000, 333, 48000, 7})) manager.streamAudio(std::move(b));
  EXPECT_EQ(manager.finish(), text);
  EXPECT_EQ(manager.finish(), text);
  try {
    manager.tokenUpdates()->next();
    FAIL();
  } catch (const SlidingWindowTokenStreamError& e) {
    EXPECT_EQ(e.kind(), SlidingWindowTokenStreamError::Kind::multipleSubscribers);
  }

  // Confident windows with enough context confirm the text before them.
  EXPECT_FALSE(manager.confirmedTranscript().empty());
  EXPECT_EQ(manager.confirmedTranscript() + " " + manager.volatileTranscript(), text);

  // A subscriber rebuilds the token list from the revisions; the last one is terminal.
  std::vector<std::string> list;
  std::int64_t ordinal = 0, stable = 0;
  bool terminal = false;
  while (auto u = tokens->next()) {
    EXPECT_EQ(u->revision.ordinal, ++ordinal);
    EXPECT_EQ(u->revision.previousTokenCount, static_cast<std::int64_t>(list.size()));
    EXPECT_GE(u->revision.retainedTokenCount, stable);
    EXPECT_GE(u->revision.stableTokenCount, stable);
    stable = u->revision.stableTokenCount;
    list.resize(static_cast<std::size_t>(u->revision.retainedTokenCount));
    for (const auto& t : u->tokens) list.push_back(t.token);
    terminal = u->revision.isTerminal;
  }
  EXPECT_TRUE(terminal);
  std::string joined;
  for (const auto& piece : list) joined += piece;
  for (std::size_t at; (at = joined.find("\u2581")) != std::string::npos;) joined.replace(at, 3, " ");
  EXPECT_EQ(quillory::text::trimmed(joined), text);

  int windows = 0;
  // The update stream stays open after finish; cancel ends it.
  std::thread reader([&] {
    while (updates->next()) ++windows;
  });
  manager.cancel();
  reader.join();
  EXPECT_EQ(windows, 4);  // 40 s in centres of 11 s
}

// Windows are cut once centre and right context have arrived (exactly 13 s is enough); the last
// window ends at the recording's end and is pulled left to a whole chunk plus left context. The
// token revisions carry each window's range, and a stable count never passes the token list.
TEST_F(SlidingWindowTest, WindowsAreCutAtTheirGeometry) {
  struct Case {
    const char* name;
    std::vector<float> samples;
    std::vector<SampleInterval> windows;
  };
  const std::vector<Case> cases = {
      {"13 s", speech(13).first, {{0, 208000}, {0, 208000}}},
      {"20 s", speech(20).first, {{0, 208000}, {112000, 320000}}},
      {"13 s of silence", std::vector<float>(208000, 0.0f), {{0, 208000}, {0, 208000}}},
  };
  for (const auto& c : cases) {
    SlidingWindowAsrManager manager;
    manager.loadModels(*models_);
    const auto tokens = manager.tokenUpdates();
    manager.startStreaming(AudioSource::microphone);
    for (auto& b : buffers(c.samples, {208000})) manager.streamAudio(std::move(b));
    manager.finish();
    std::vector<SampleInterval> windows;
    std::int64_t listed = 0;
    while (const auto u = tokens->next()) {
      if (u->revision.isTerminal) break;
      windows.push_back(u->revision.window);
      listed = u->revision.retainedTokenCount + static_cast<std::int64_t>(u->tokens.size());
      EXPECT_LE(u->revision.stableTokenCount, listed) << c.name;
    }
    EXPECT_EQ(windows, c.windows) << c.name;
  }
}

// A window confirms its text only with at least `minContextForConfirmation` seconds received: the
// first window of a stream fed 13 s at once has exactly 13 s.
TEST_F(SlidingWindowTest, ConfirmationNeedsTheContextSeconds) {
  const auto [samples, text] = speech(20);
  for (const auto& [context, confirmed] : {std::pair{13.0, true}, std::pair{13.01, false}}) {
    SlidingWindowAsrConfig config;
    config.minContextForConfirmation = context;
    SlidingWindowAsrManager manager(config);
    manager.loadModels(*models_);
    const auto updates = manager.transcriptionUpdates();
    manager.startStreaming(AudioSource::microphone);
    for (auto& b : buffers(samples, {208000})) manager.streamAudio(std::move(b));
    const auto first = updates->next();
    ASSERT_TRUE(first);
    EXPECT_GE(first->confidence, config.confirmationThreshold);
    EXPECT_EQ(first->isConfirmed, confirmed) << context;
    manager.cancel();
  }
}

// Stands in for a boosting session: every "again" is heard as the term "Agane".
class AganeBoosting final : public WindowVocabularyBoosting {
 public:
  explicit AganeBoosting(std::size_t terms) : terms_(terms) {}
  std::size_t termCount() const override { return terms_; }
  std::optional<WindowRescore> rescore(const std::string& text, const std::vector<TokenTiming>& timings,
                                       std::span<const float> samples, std::stop_token) const override {
    const double seconds = static_cast<double>(samples.size()) / 16000.0;
    for (const TokenTiming& t : timings) {
      if (t.startTime < 0 || t.endTime > seconds + 0.32) timesInsideTheWindow = false;
    }
    ++calls;
    if (text.find("again") == std::string::npos) return std::nullopt;
    WindowRescore out;
    out.text = text;
    for (std::size_t at; (at = out.text.find("again")) != std::string::npos;) out.text.replace(at, 5, "Agane");
    out.replacements = {{"again", 0.4f, "Agane", 0.9f, true, "heard"}, {"hello", 0.8f, "Hallo", 0.5f, false, "weak"}};
    out.detectedTerms = {"Agane"};
    return out;
  }
  std::string preservingOuterPunctuation(const std::string& replacement,
                                         const std::vector<std::string>&) const override {
    return replacement;
  }
  mutable std::atomic<int> calls = 0;
  mutable std::atomic<bool> timesInsideTheWindow = true;

 private:
  std::size_t terms_;
};

TEST_F(SlidingWindowTest, VocabularyBoostingRescoresEveryWindow) {
  auto [samples, text] = speech(40);
  SlidingWindowAsrManager manager;
  quillory::ScopedLogCapture capture;
  manager.configureVocabularyBoosting(nullptr);
  manager.configureVocabularyBoosting(std::make_shared<AganeBoosting>(10));
  const auto boosting = std::make_shared<AganeBoosting>(11);
  manager.configureVocabularyBoosting(boosting);
  manager.loadModels(*models_);
  const auto updates = manager.transcriptionUpdates();
  manager.startStreaming(AudioSource::microphone);
  for (auto& b : buffers(samples, {16000})) manager.streamAudio(std::move(b));
  // The final text comes from the transcripts, which carry the replacements.
  for (std::size_t at; (at = text.find("again")) != std::string::npos;) text.replace(at, 5, "Agane");
  EXPECT_EQ(manager.finish(), text);
  EXPECT_EQ(boosting->calls, 4);
  EXPECT_TRUE(boosting->timesInsideTheWindow);  // token times count from the window's first sample
  std::vector<std::string> configured;
  for (const auto& r : capture.sink().records()) {
    if (r.message.starts_with("Vocabulary boosting configured")) configured.push_back(r.message);
  }
  EXPECT_EQ(configured, (std::vector<std::string>{"Vocabulary boosting configured with 0 terms (isLargeVocab: false)",
                                                  "Vocabulary boosting configured with 10 terms (isLargeVocab: false)",
                                                  "Vocabulary boosting configured with 11 terms (isLargeVocab: true)"}));

  std::thread reader([&] {
    while (const auto u = updates->next()) {
      ASSERT_TRUE(u->ctcDetectedTerms);
      EXPECT_EQ(u->text.find("again"), std::string::npos) << u->text;  // the rendered text
      if (u->text.find("Agane") == std::string::npos) {
        EXPECT_TRUE(u->ctcDetectedTerms->empty());
        EXPECT_FALSE(u->ctcAppliedTerms);
        continue;
      }
      EXPECT_EQ(*u->ctcAppliedTerms, std::vector<std::string>{"Agane"});
      ASSERT_TRUE(u->ctcReplacements);
      ASSERT_EQ(u->ctcReplacements->size(), 1u);  // only the replacement that was applied
      EXPECT_EQ(u->ctcReplacements->front().originalWord, "again");
    }
  });
  manager.cancel();
  reader.join();
}

TEST_F(SlidingWindowTest, AudioBeforeTheStartIsDecodedAndShortInputGivesOneLastWindow) {
  const auto [samples, text] = speech(6);
  SlidingWindowAsrManager manager;
  manager.loadModels(*models_);
  for (auto& b : buffers(samples, {4000})) manager.streamAudio(std::move(b));
  EXPECT_EQ(subscriptionError(*manager.tokenUpdates()), SlidingWindowTokenStreamError::Kind::unavailableJob);
  manager.startStreaming(AudioSource::system);
  EXPECT_EQ(manager.finish(), text);
  EXPECT_EQ(manager.source(), AudioSource::system);
}

// A recogniser serves one run of audio: a second start after finish() finds the input ended, so
// audio streamed then is dropped, and finish() gives the first run's text again from its
// transcripts.
TEST_F(SlidingWindowTest, ASecondStartAfterFinishingServesNoNewAudio) {
  const auto [samples, text] = speech(6);
  SlidingWindowAsrManager manager;
  manager.loadModels(*models_);
  manager.startStreaming(AudioSource::microphone);
  for (auto& b : buffers(samples, {4000})) manager.streamAudio(std::move(b));
  ASSERT_EQ(manager.finish(), text);
  const auto confirmed = manager.confirmedTranscript();
  const auto volatileText = manager.volatileTranscript();

  manager.startStreaming(AudioSource::system);
  for (auto& b : buffers(speech(12).first, {4000})) manager.streamAudio(std::move(b));
  const auto again = manager.finish();
  EXPECT_EQ(again, confirmed.empty() || volatileText.empty() ? confirmed + volatileText : confirmed + " " + volatileText);
  EXPECT_FALSE(again.empty());
  EXPECT_EQ(manager.source(), AudioSource::system);
}

// Passes predictions through and keeps the layer count of each decoder state it is handed.
class StateLayerRecorder final : public WrappedModel {
 public:
  using WrappedModel::WrappedModel;
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& in, const ml::PredictionOptions& o) override {
    if (const auto h = in.featureValue("h_in")) {
      std::lock_guard lock(mutex_);
      layers_.push_back(h->shape().at(0));
    }
    return inner_->predict(in, o);
  }
  std::vector<std::int64_t> layers() const {
    std::lock_guard lock(mutex_);
    return layers_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::int64_t> layers_;
};

// The tone encoder's output cut to the first `width` channels, the hidden size of a smaller model.
class NarrowedEncoder final : public WrappedModel {
 public:
  NarrowedEncoder(std::shared_ptr<ml::Model> inner, std::int64_t width) : WrappedModel(std::move(inner)), width_(width) {}
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& in, const ml::PredictionOptions& o) override {
    ml::DictionaryFeatureProvider out = inner_->predict(in, o);
    const ml::MultiArray wide = *out.featureValue("encoder");
    const std::int64_t frames = wide.shape().at(2);
    ml::MultiArray narrow(ml::Shape{1, width_, frames}, ml::ElementType::float32);
    for (std::int64_t i = 0; i < width_ * frames; ++i) narrow.setValue(i, wide.value(i));
    out.set("encoder", narrow);
    return out;
  }

 private:
  std::int64_t width_;
};

// The decoder state a run starts with has one layer for the 110m model and two for the others.
TEST_F(SlidingWindowTest, TheDecoderStateHasTheModelsLayerCount) {
  const auto [samples, text] = speech(6);
  for (const auto& [version, layers] : {std::pair{AsrModelVersion::v3, 2}, std::pair{AsrModelVersion::tdtCtc110m, 1}}) {
    AsrModels models = *models_;
    models.version = version;
    const auto recorder = std::make_shared<StateLayerRecorder>(models.decoder);
    models.decoder = recorder;
    if (version == AsrModelVersion::tdtCtc110m) models.encoder = std::make_shared<NarrowedEncoder>(models.encoder, 512);
    SlidingWindowAsrManager manager;
    manager.loadModels(models);
    manager.startStreaming(AudioSource::microphone);
    for (auto& b : buffers(samples, {4000})) manager.streamAudio(std::move(b));
    try {
      manager.finish();
    } catch (const std::exception&) {
      // The tone set is not a 110m set; what matters is the state its decoder was handed.
    }
    ASSERT_FALSE(recorder->layers().empty()) << static_cast<int>(version);
    EXPECT_EQ(recorder->layers().front(), layers);
  }
}

// reset() ends the token stream with a cancellation and leaves the run going: audio after it is
// decoded into the whole text, as in a fresh run.
TEST_F(SlidingWindowTest, ResetEndsTheTokenStreamAndTheRunGoesOn) {
  const auto [samples, text] = speech(6);
  SlidingWindowAsrManager manager;
  manager.loadModels(*models_);
  const auto tokens = manager.tokenUpdates();
  manager.startStreaming(AudioSource::microphone);
  manager.reset();
  EXPECT_THROW(drain(*tokens), quillory::CancelledError);
  for (auto& b : buffers(samples, {4000})) manager.streamAudio(std::move(b));
  EXPECT_EQ(manager.finish(), text);

  quillory::ScopedLogCapture log;
  manager.reset();
  EXPECT_EQ(manager.confirmedTranscript(), "");
  EXPECT_EQ(manager.volatileTranscript(), "");
  const auto lines = log.sink().messages();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "SlidingWindowAsrManager reset for source: microphone"), lines.end());
}

// Holds the window it rescores at the count it is given (the first by default) until that window's
// stop is requested or the test lets it go, then ends it as cancelled; other windows pass unchanged.
class HoldingBoosting final : public WindowVocabularyBoosting {
 public:
  explicit HoldingBoosting(int holdAt = 1) : holdAt_(holdAt) {}
  std::size_t termCount() const override { return 1; }
  std::optional<WindowRescore> rescore(const std::string&, const std::vector<TokenTiming>&, std::span<const float>,
                                       std::stop_token stop) const override {
    std::unique_lock lock(mutex_);
    if (++calls_ != holdAt_) return std::nullopt;
    held_ = true;
    changed_.notify_all();
    changed_.wait(lock, stop, [&] { return released_; });
    ended_ = true;
    if (stop.stop_requested()) throw quillory::CancelledError();
    return std::nullopt;
  }
  bool ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
  }
  std::string preservingOuterPunctuation(const std::string& replacement,
                                         const std::vector<std::string>&) const override {
    return replacement;
  }
  void awaitHeld() const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return held_; });
  }
  void release() const {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable_any changed_;
  const int holdAt_;
  mutable int calls_ = 0;
  mutable bool held_ = false, released_ = false, ended_ = false;
};

// A reset while a window is being decoded stops that window and drops it: nothing of the audio
// before the reset (text, decoder state, window cursor) reaches the run after it, which gives the
// text of a fresh run.
TEST_F(SlidingWindowTest, AResetDuringADecodeDropsThatWindow) {
  const auto [before, beforeText] = speech(14);
  const auto [after, afterText] = speech(6);
  SlidingWindowAsrManager manager;
  const auto boosting = std::make_shared<HoldingBoosting>();
  manager.configureVocabularyBoosting(boosting);
  manager.loadModels(*models_);
  manager.startStreaming(AudioSource::microphone);
  for (auto& b : buffers(before, {before.size()})) manager.streamAudio(std::move(b));
  boosting->awaitHeld();
  manager.reset();
  EXPECT_TRUE(boosting->ended());  // reset returns once the window has ended
  boosting->release();
  for (auto& b : buffers(after, {4000})) manager.streamAudio(std::move(b));
  EXPECT_EQ(manager.finish(), afterText);
}

// Held at its second window, the run has moved its window cursor one chunk on: the reset takes
// it back to the start, so the audio after it is decoded from its first sample.
TEST_F(SlidingWindowTest, AResetAfterAWindowStartsTheCursorOver) {
  const auto [before, beforeText] = speech(26);
  const auto [after, afterText] = speech(6);
  SlidingWindowAsrManager manager;
  const auto boosting = std::make_shared<HoldingBoosting>(2);
  manager.configureVocabularyBoosting(boosting);
  manager.loadModels(*models_);
  manager.startStreaming(AudioSource::microphone);
  for (auto& b : buffers(before, {before.size()})) manager.streamAudio(std::move(b));
  boosting->awaitHeld();
  manager.reset();
  boosting->release();
  for (auto& b : buffers(after, {4000})) manager.streamAudio(std::move(b));
  EXPECT_EQ(manager.finish(), afterText);
}

TEST_F(SlidingWindowTest, CancelStopsDecodingAndLaterAudioIsDropped) {
  const auto [samples, text] = speech(60);
  SlidingWindowAsrManager manager;
  manager.loadModels(*models_);
  const auto tokens = manager.tokenUpdates();
  manager.startStreaming(AudioSource::microphone);
  for (auto& b : buffers(samples, {16000})) manager.streamAudio(std::move(b));
  manager.cancel();
  EXPECT_THROW(drain(*tokens), quillory::CancelledError);
  for (auto& b : buffers(samples, {16000})) manager.streamAudio(std::move(b));
  const std::string partial = manager.finish();
  EXPECT_LT(partial.size(), text.size());
  EXPECT_EQ(text.rfind(partial.substr(0, partial.size() / 2), 0), 0u);  // a prefix of the speech
}

TEST_F(SlidingWindowTest, AFailedWindowIsCountedAndTheStreamGoesOn) {
  const auto [samples, text] = speech(40);
  {
    // The second window's encoder call fails: the rest is still decoded and returned.
    SlidingWindowAsrManager manager;
    manager.loadModels(withFailingEncoder([](int call) { return call == 2; }));
    const auto tokens = manager.tokenUpdates();
    manager.startStreaming(AudioSource::microphone);
    for (auto& b : buffers(samples, {32000})) manager.streamAudio(std::move(b));
    quillory::ScopedLogCapture log;
    const std::string result = manager.finish();
    const auto lines = log.sink().messages();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "1 window(s) failed during streaming; transcript may be missing segments"),
              lines.end());
    EXPECT_NE(result, text);
    EXPECT_FALSE(result.empty());
    EXPECT_THROW(
        {
          while (tokens->next()) {
          }
        },
        std::runtime_error);
  }
  {
    // Every window fails, after a reset too: finish throws the last window's error.
    SlidingWindowAsrManager manager;
    manager.loadModels(withFailingEncoder([](int) { return true; }));
    manager.startStreaming(AudioSource::microphone);
    manager.reset();
    for (auto& b : buffers(samples, {32000})) manager.streamAudio(std::move(b));
    EXPECT_THAT([&] { manager.finish(); },
                quillory::testing::throwsError<SlidingWindowAsrError>(SlidingWindowAsrError::Kind::modelProcessingFailed,
                                                                      "Model processing failed: encoder failed"));
  }
}

}  // namespace
}  // namespace sonwick
