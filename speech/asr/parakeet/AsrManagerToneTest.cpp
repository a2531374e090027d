// End to end with the tone model set: real ONNX sessions, real log-mel features. A tone filling
// whole encoder frames from frame a becomes its token at frame a, so it starts at (a - 1) × 0.08 s
// (one frame of emission delay) and lasts its duration class.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "speech/asr/parakeet/ASRError.h"
#include "platform/ml/Runtime.h"
#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/ChunkProcessor.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "speech/audio/TestAudio.h"

namespace sonwick {
namespace {

using namespace sonwick::testing;
using ::testing::ElementsAre;

struct Expected {
  ToneWord word;
  int frame;
};

class AsrManagerToneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    models_ = new AsrModels(AsrModels::loadLocal(toneModelFolder(), AsrModelVersion::v3, std::nullopt,
                                                 ParakeetEncoderPrecision::int8));
  }
  static void TearDownTestSuite() { delete models_; }

  ASRResult transcribe(const std::vector<float>& samples) {
    TdtDecoderState state = TdtDecoderState::make(2);
    return manager.transcribe(std::span<const float>(samples), state);
  }
  // Every token with its exact timing and confidence.
  static void expectTokens(const ASRResult& r, const std::vector<Expected>& expected) {
    ASSERT_TRUE(r.tokenTimings);
    ASSERT_EQ(r.tokenTimings->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Tone& tone = tones()[expected[i].word];
      const TokenTiming& t = (*r.tokenTimings)[i];
      const double start = (expected[i].frame - 1) * 0.08;
      EXPECT_EQ(t.tokenId, tone.token) << i;
      EXPECT_NEAR(t.startTime, start, 1e-9) << i;
      EXPECT_NEAR(t.endTime, start + tone.durationFrames * 0.08, 1e-9) << i;
      EXPECT_FLOAT_EQ(t.confidence, tone.probability) << i;
    }
  }

  static AsrModels* models_;
  AsrManager manager{ASRConfig::defaults(), *models_};
};
AsrModels* AsrManagerToneTest::models_ = nullptr;

// Words across the seams of the long-audio path: its three windows start in the pauses near the
// stride points (frames 0, 112 and 274); "wor" at 186 crosses the end of the first window.
const std::vector<SpokenTone> kLongSpeech = {{hello, 10, 5},  {wor, 60, 5},    {ld, 66, 5},     {period, 80, 3},
                                             {again, 165, 6}, {hello, 178, 5}, {wor, 186, 5},   {ld, 195, 5},
                                             {period, 330, 3}, {again, 340, 6}, {hello, 400, 5}};
const std::vector<Expected> kLongTokens = {{hello, 10},  {wor, 60},    {ld, 66},     {period, 80},
                                           {again, 165}, {hello, 178}, {wor, 186},   {ld, 195},
                                           {period, 330}, {again, 340}, {hello, 400}};
const std::string kLongText = "hello world. again hello world. again hello";

TEST_F(AsrManagerToneTest, OneWindowGivesTextTimingsAndConfidence) {
  const auto samples = speak({{hello, 5, 6}, {wor, 15, 5}, {ld, 20, 5}, {period, 27, 3}}, 48000);
  const ASRResult r = transcribe(samples);
  EXPECT_EQ(r.text, "hello world.");
  expectTokens(r, {{hello, 5}, {wor, 15}, {ld, 20}, {period, 27}});
  EXPECT_FLOAT_EQ(r.confidence, (0.96f + 0.90f + 0.85f + 0.99f) / 4);
  EXPECT_DOUBLE_EQ(r.duration, 3.0);
  const std::vector<WordTiming> words{{"hello", 0.32, 0.48}, {"world.", 1.12, 2.16}};
  const auto built = buildWordTimings(*r.tokenTimings);
  ASSERT_EQ(built.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(built[i].word, words[i].word);
    EXPECT_NEAR(built[i].startTime, words[i].startTime, 1e-9);
    EXPECT_NEAR(built[i].endTime, words[i].endTime, 1e-9);
  }
}

TEST_F(AsrManagerToneTest, TheFlushFinishesAWordCutByTheEndOfTheWindow) {
  // "again" from frame 184 runs to the end of the window; its 4-frame jump leaves the window, so
  // only the end-of-window flush records it.
  const auto samples = speak({{hello, 100, 5}, {again, 184, 4}}, 240000);
  const ASRResult r = transcribe(samples);
  EXPECT_EQ(r.text, "hello again");
  expectTokens(r, {{hello, 100}, {again, 187}});
}

TEST_F(AsrManagerToneTest, SeveralWindowsKeepEveryWordOnceAcrossTheSeams) {
  std::vector<AsrManager::WindowProgress> windows;
  manager.setWindowHandler([&](const AsrManager::WindowProgress& w) { windows.push_back(w); });
  const auto stream = manager.transcriptionProgressStream();
  TdtDecoderState state = TdtDecoderState::make(2);
  state.lastToken = 77;
  const auto samples = speak(kLongSpeech, 40 * 16000);
  const ASRResult r = manager.transcribe(std::span<const float>(samples), state);
  EXPECT_EQ(r.text, kLongText);
  expectTokens(r, kLongTokens);
  EXPECT_DOUBLE_EQ(r.duration, 40.0);
  EXPECT_EQ(state.lastToken, 77);  // the long road leaves the caller's state alone
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(windows[0].windowCount, 3);
  EXPECT_EQ(windows[0].text, "hello world. again hello");
  EXPECT_EQ(windows[1].text, "again hello world");
  EXPECT_DOUBLE_EQ(windows[1].startSeconds, 112 * 0.08);  // the pause before "again"
  std::vector<double> progress;
  while (auto v = stream->next()) progress.push_back(*v);
  // The session opens at 0 and closes at 1; each window but the last reports the end of its audio
  // as it starts (the last one reaches the end of the speech, before the trailing silence).
  EXPECT_THAT(progress, ElementsAre(0.0, 187 * 1280 / 640000.0, (112 + 187) * 1280 / 640000.0, 1.0));
}

TEST(AsrManagerToneParallel, WindowsDecodedInParallelGiveTheSameResult) {
  // Sessions loaded for four models at once leave room for several recognisers.
  quillory::ml::setExpectedParallelModels(4);
  const AsrModels models = AsrModels::loadLocal(toneModelFolder(), AsrModelVersion::v3, std::nullopt,
                                                ParakeetEncoderPrecision::int8);
  AsrManager manager(ASRConfig::defaults(), models);
  std::set<int> windows;
  manager.setWindowHandler([&](const AsrManager::WindowProgress& w) { windows.insert(w.index); });
  TdtDecoderState state = TdtDecoderState::make(2);
  const auto samples = speak(kLongSpeech, 40 * 16000);
  const ASRResult r = manager.transcribe(std::span<const float>(samples), state);
  EXPECT_EQ(r.text, kLongText);
  ASSERT_TRUE(r.tokenTimings);
  EXPECT_EQ(r.tokenTimings->size(), kLongTokens.size());
  EXPECT_EQ(windows, (std::set<int>{0, 1, 2}));
  quillory::ml::setExpectedParallelModels(1);
}

// One window holds 240,000 samples: that many go through one window, one more takes the long
// road, which reports its windows. Both give the same words.
TEST_F(AsrManagerToneTest, TheOneWindowLimitPicksTheRoad) {
  const struct {
    std::size_t samples;
    bool longRoad;
  } cases[] = {{239999, false}, {240000, false}, {240001, true}};
  for (const auto& c : cases) {
    AsrManager local{ASRConfig::defaults(), *models_};
    int windows = 0;
    local.setWindowHandler([&](const AsrManager::WindowProgress&) { ++windows; });
    TdtDecoderState state = TdtDecoderState::make(2);
    const auto samples = speak({{hello, 10, 5}, {again, 100, 3}}, c.samples);
    EXPECT_EQ(local.transcribe(std::span<const float>(samples), state).text, "hello again") << c.samples;
    EXPECT_EQ(windows > 0, c.longRoad) << c.samples;
  }
}

// A file above 480,000 samples (30 s) is read through the disk-backed source; one at the limit in
// memory. The words are the same either way: the source's log tells the roads apart.
TEST_F(AsrManagerToneTest, TheStreamingThresholdPicksTheSource) {
  quillory::files::PrivateTempDir dir("tone-threshold");
  for (const std::size_t count : {std::size_t{480000}, std::size_t{480001}}) {
    const auto samples = speak({{hello, 10, 5}, {again, 300, 3}}, count);
    std::vector<std::int16_t> pcm;
    for (float s : samples) pcm.push_back(static_cast<std::int16_t>(s * 32767));
    const auto file = dir.path() / ("take-" + std::to_string(count) + ".wav");
    testaudio::writeWav(file, 16000, 1, pcm);
    quillory::ScopedLogCapture capture;
    TdtDecoderState state = TdtDecoderState::make(2);
    EXPECT_EQ(manager.transcribe(file, state).text, "hello again") << count;
    bool diskBacked = false;
    for (const auto& record : capture.sink().records()) diskBacked |= record.category == "AudioSourceFactory";
    EXPECT_EQ(diskBacked, count > 480000) << count;
  }
}

TEST_F(AsrManagerToneTest, InputJustOverOneWindowTakesTheLongRoad) {
  // "again" ends the input; the last window's flush records it at the window's last frame.
  const auto samples = speak({{hello, 10, 5}, {again, 185, 3}}, 240000 + 1280);
  const ASRResult r = transcribe(samples);
  EXPECT_EQ(r.text, "hello again");
  expectTokens(r, {{hello, 10}, {again, 188}});
}

TEST_F(AsrManagerToneTest, SilenceGivesNoText) {
  std::vector<float> quiet(48000, 0.0f);
  ASRResult r = transcribe(quiet);
  EXPECT_EQ(r.text, "");
  EXPECT_FLOAT_EQ(r.confidence, 0.1f);
  EXPECT_TRUE(r.tokenTimings->empty());
  std::srand(7);
  for (auto& s : quiet) s = 0.002f * (static_cast<float>(std::rand()) / RAND_MAX - 0.5f);
  EXPECT_EQ(transcribe(quiet).text, "");
}

TEST_F(AsrManagerToneTest, TooLittleAudioOrNoModelsAreErrors) {
  const auto kind = [&](AsrManager& m, std::size_t count) {
    std::vector<float> samples(count, 0.0f);
    TdtDecoderState state = TdtDecoderState::make(2);
    try {
      m.transcribe(std::span<const float>(samples), state);
      return std::optional<ASRError::Kind>();
    } catch (const ASRError& e) {
      return std::optional(e.kind());
    }
  };
  EXPECT_EQ(kind(manager, 4799), ASRError::Kind::invalidAudioData);
  EXPECT_EQ(kind(manager, 4800), std::nullopt);
  AsrManager empty;
  EXPECT_FALSE(empty.isAvailable());
  EXPECT_EQ(kind(empty, 16000), ASRError::Kind::notInitialized);
  manager.cleanup();
  EXPECT_EQ(kind(manager, 16000), ASRError::Kind::notInitialized);
  EXPECT_EQ(manager.vocabulary().size(), 8192u);  // the vocabulary stays
  manager.loadModels(*models_);
  EXPECT_EQ(kind(manager, 16000), std::nullopt);
}

TEST_F(AsrManagerToneTest, FilesInEachContainerAndRateAreConverted) {
  quillory::files::PrivateTempDir dir("tone-files");
  const auto samples = speak({{hello, 5, 6}, {wor, 15, 5}, {ld, 20, 5}, {period, 27, 3}}, 48000);
  std::vector<std::int16_t> pcm;
  for (float s : samples) pcm.push_back(static_cast<std::int16_t>(s * 32767));
  const auto wav = dir.path() / "take.wav";
  testaudio::writeWav(wav, 16000, 1, pcm);
  struct Case {
    std::string name, arguments;
  };
  const std::vector<Case> cases = {{"take.flac", "-c:a flac"},
                                   {"take-44k-stereo.wav", "-ar 44100 -ac 2 -c:a pcm_s16le"},
                                   {"take.mp3", "-c:a libmp3lame -b:a 128k"},
                                   {"take.ogg", "-c:a libopus -b:a 64k"},
                                   {"take.m4a", "-c:a aac -b:a 128k"}};
  std::vector<std::filesystem::path> files{wav};
  for (const auto& c : cases) {
    const auto out = dir.path() / c.name;
    const std::string command =
        "ffmpeg -loglevel error -y -i '" + wav.string() + "' " + c.arguments + " '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    files.push_back(out);
  }
  for (const auto& file : files) {
    TdtDecoderState state = TdtDecoderState::make(2);
    EXPECT_EQ(manager.transcribe(file, state).text, "hello world.") << file.filename();
  }
}

TEST_F(AsrManagerToneTest, ALongFileGoesThroughTheDiskBackedSource) {
  quillory::files::PrivateTempDir dir("tone-long");
  const auto samples = speak(kLongSpeech, 40 * 16000);
  std::vector<std::int16_t> pcm;
  for (float s : samples) pcm.push_back(static_cast<std::int16_t>(s * 32767));
  testaudio::writeWav(dir.path() / "long.wav", 16000, 1, pcm);
  TdtDecoderState state = TdtDecoderState::make(2);
  const ASRResult r = manager.transcribe(dir.path() / "long.wav", state);
  EXPECT_EQ(r.text, kLongText);
  EXPECT_DOUBLE_EQ(r.duration, 40.0);
}

TEST_F(AsrManagerToneTest, SlidingWindowsMergeAtTheirSeams) {
  // Two windows of a stream: the second starts at frame 150 and overlaps the first by 2.96 s.
  const auto samples = speak({{hello, 20, 5}, {wor, 100, 5}, {ld, 106, 4}, {again, 160, 5}, {period, 178, 3},
                              {hello, 200, 5}, {wor, 250, 5}},
                             (150 + 188) * 1280);
  TdtDecoderState state = TdtDecoderState::make(2);
  std::vector<int> tokens, frames;
  const std::span<const float> first(samples.data(), 240000);
  auto r1 = manager.transcribeSlidingWindow(first, state, tokens, frames, 0, false, std::nullopt, 0, 0);
  EXPECT_EQ(r1.droppedPreviousCount, 0);
  tokens = r1.tokens;
  frames = r1.timestamps;
  const std::span<const float> second(samples.data() + 150 * 1280, 240000);
  auto r2 = manager.transcribeSlidingWindow(second, state, tokens, frames, 150, true, std::nullopt, 0, 0);
  tokens.resize(tokens.size() - static_cast<std::size_t>(r2.droppedPreviousCount));
  frames.resize(tokens.size());
  for (std::size_t i = 0; i < r2.tokens.size(); ++i) {
    tokens.push_back(r2.tokens[i]);
    frames.push_back(r2.timestamps[i] + 150);
  }
  EXPECT_EQ(manager.convertTokensToText(tokens), "hello world again. hello wor");
  EXPECT_THAT(frames, ElementsAre(20, 100, 106, 160, 178, 200, 250));
  EXPECT_EQ(manager.stableText(tokens), "hello world again. hello");
}

}  // namespace
}  // namespace sonwick
