#include "speech/streaming/nemotron/StreamingNemotronMultilingualAsrManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <thread>

#include "platform/errors/DomainError.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/ASRErrorMatchers.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

using testing::asrNotInitialized;

namespace ml = quillory::ml;
namespace fs = std::filesystem;
using testing::speak;

const fs::path multilingualRoot = fs::path(NEMOTRON_MULTILINGUAL_FIXTURES);
constexpr std::size_t chunk1120 = 17920;

fs::path variant(int chunkMs) { return multilingualRoot / "latin" / (std::to_string(chunkMs) + "ms"); }

using testing::helloWorldAgain;

// Real tone models behind fakes that pass every prediction on, so that a test can fail the n-th
// prediction of a model or hold one.
class CountingLoader final : public ml::ModelLoader {
 public:
  std::shared_ptr<ml::Model> load(const fs::path& location, const ml::ModelConfiguration& config) const override {
    auto real = ml::onnxLoader().load(location, config);
    const std::string name = location.filename().string();
    auto fake = std::make_shared<ml::FakeModel>(real->description(), [real, name, this](const ml::FakeModel::Features& in) {
      if (hold) hold(name);
      {
        std::lock_guard lock(mutex);
        if (std::this_thread::get_id() != owner) ++offThread[name];
        const int n = ++predictions[name];
        if (failing && failing->first == name && failing->second == n) throw ml::ModelError("injected failure");
      }
      return real->predict(ml::DictionaryFeatureProvider(in)).features();
    });
    return fake;
  }
  // The n-th prediction of the model (counted from now) fails.
  void failPrediction(const std::string& name, int n) {
    std::lock_guard lock(mutex);
    failing = {name, predictions[name] + n};
  }
  int count(const std::string& name) {
    std::lock_guard lock(mutex);
    return predictions[name];
  }
  // Predictions on another thread than the one that made the loader: the next chunk's encoding.
  int encodedAhead(const std::string& name) {
    std::lock_guard lock(mutex);
    return offThread[name];
  }
  std::function<void(const std::string& name)> hold;  // runs at the start of every prediction
  const std::thread::id owner = std::this_thread::get_id();
  mutable std::mutex mutex;
  mutable std::map<std::string, int> predictions, offThread;
  std::optional<std::pair<std::string, int>> failing;
};

NemotronMultilingualSwitches switches(bool rescue = false, bool prefetch = true) {
  NemotronMultilingualSwitches s;
  s.blankRescueEnabled = rescue;
  s.tripleStageDisabled = !prefetch;
  return s;
}

struct Outcome {
  std::string text;
  std::vector<TokenTiming> timings;
  bool operator==(const Outcome&) const = default;
};

// The samples in pieces (100 ms by default), each processed, then finish. A chunk goes with the
// next as look-ahead only when both are buffered: with pieces shorter than a chunk, never.
Outcome run(StreamingNemotronMultilingualAsrManager& manager, std::span<const float> samples,
            std::size_t piece = 1600) {
  for (std::size_t at = 0; at < samples.size(); at += piece) {
    manager.process(samples.subspan(at, std::min<std::size_t>(piece, samples.size() - at)));
  }
  auto [text, timings] = manager.finishWithTokenTimings();
  return {text, timings};
}

void expectHelloWorldAgain(const Outcome& out) {
  EXPECT_EQ(out.text, "hello world again");
  ASSERT_EQ(out.timings.size(), 4u);
  const std::pair<const char*, double> expected[] = {
      {"\u2581hello", 0.16}, {"\u2581wor", 0.48}, {"ld", 0.80}, {"\u2581again", 5.12}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(out.timings[i].token, expected[i].first);
    EXPECT_NEAR(out.timings[i].startTime, expected[i].second, 1e-9);
    EXPECT_NEAR(out.timings[i].endTime, expected[i].second + 0.08, 1e-9);
  }
}

// A variant folder with the second-generation (stateful) encoder beside the older one.
fs::path withStatefulEncoder(const quillory::files::PrivateTempDir& dir, int chunkMs) {
  const auto folder = dir.path() / ("stateful-" + std::to_string(chunkMs));
  fs::copy(variant(chunkMs), folder, fs::copy_options::recursive);
  fs::copy(multilingualRoot / "encoder-v2" / (std::to_string(chunkMs) + "ms") / "encoder_v2.mlmodelc",
           folder / "encoder_v2.mlmodelc", fs::copy_options::recursive);
  return folder;
}

struct Rig {
  explicit Rig(const fs::path& folder, NemotronMultilingualSwitches s = switches(),
               std::optional<fs::path> split = std::nullopt)
      : manager(std::nullopt, s, loader) {
    manager.loadFromShared(SharedNemotronMultilingualModels::preloadShared(folder, std::nullopt, split, loader));
  }
  CountingLoader loader;
  StreamingNemotronMultilingualAsrManager manager;
};

TEST(StreamingNemotronMultilingualAsrManager, ToneStreamGivesTextAndTimingsWithEveryEncoder) {
  quillory::files::PrivateTempDir dir("nemotron-multilingual");
  // The cache-in/cache-out encoder, the stateful one and the split one give the same tokens.
  Rig cached(variant(2240));
  Rig stateful(withStatefulEncoder(dir, 2240));
  Rig split(variant(2240), switches(), multilingualRoot / "encoder-split" / "2240ms");
  const Outcome reference = run(cached.manager, helloWorldAgain());
  expectHelloWorldAgain(reference);
  EXPECT_EQ(run(stateful.manager, helloWorldAgain()), reference);
  EXPECT_EQ(run(split.manager, helloWorldAgain()), reference);
  // Whole audio at once: every chunk but the first is encoded ahead, except with the stateful
  // encoder, which is never run ahead.
  cached.manager.reset();
  stateful.manager.reset();
  split.manager.reset();
  EXPECT_EQ(run(cached.manager, helloWorldAgain(), 112000), reference);
  EXPECT_EQ(run(stateful.manager, helloWorldAgain(), 112000), reference);
  EXPECT_EQ(run(split.manager, helloWorldAgain(), 112000), reference);
  EXPECT_EQ(stateful.loader.encodedAhead("encoder_v2.mlmodelc"), 0);
  EXPECT_EQ(cached.loader.encodedAhead("encoder.mlmodelc"), 2);  // of three whole 2240 ms chunks
  EXPECT_EQ(split.loader.encodedAhead("encoder_frontend.mlmodelc"), 2);
  for (int chunkMs : {560, 1120}) {
    Rig rig(variant(chunkMs));
    EXPECT_EQ(rig.manager.config().chunkMs, chunkMs);
    EXPECT_EQ(run(rig.manager, helloWorldAgain()), reference) << chunkMs;
  }
}

TEST(StreamingNemotronMultilingualAsrManager, EncodingAheadChangesNoToken) {
  Rig ahead(variant(1120)), inTurn(variant(1120), switches(false, false));
  std::vector<std::string> partialsAhead, partialsInTurn;
  ahead.manager.setPartialCallback([&](const std::string& text) { partialsAhead.push_back(text); });
  inTurn.manager.setPartialCallback([&](const std::string& text) { partialsInTurn.push_back(text); });
  // Two and a half chunks at once: two decoded, the first with the second as look-ahead.
  const auto audio = helloWorldAgain();
  ahead.manager.process(std::span(audio).first(chunk1120 * 5 / 2));
  EXPECT_EQ(ahead.manager.counters().chunkCount, 2);
  EXPECT_EQ(ahead.loader.encodedAhead("encoder.mlmodelc"), 1);
  ahead.manager.process(std::span(audio).subspan(chunk1120 * 5 / 2));
  const auto [text, timings] = ahead.manager.finishWithTokenTimings();
  const Outcome outAhead{text, timings};
  EXPECT_EQ(outAhead, run(inTurn.manager, audio));
  EXPECT_EQ(inTurn.loader.encodedAhead("encoder.mlmodelc"), 0);
  ASSERT_FALSE(partialsAhead.empty());
  EXPECT_EQ(partialsAhead.back(), "hello world again");
  EXPECT_EQ(partialsAhead, partialsInTurn);
  EXPECT_EQ(ahead.manager.lastDecodeStats().tokenCount, 4);
}

TEST(StreamingNemotronMultilingualAsrManager, FinishDecodesEveryPendingChunkThenTheRest) {
  Rig rig(variant(1120));
  // One and a half chunks appended and never processed: "again" lies beyond the first chunk.
  const auto audio = speak({{testing::hello, 2, 4}, {testing::again, 16, 4}}, chunk1120 * 3 / 2);
  AudioPcmBuffer buffer(AudioFormat::monoFloat(16000), static_cast<std::int64_t>(audio.size()));
  buffer.setFrameLength(static_cast<std::int64_t>(audio.size()));
  std::copy(audio.begin(), audio.end(), buffer.floatChannel(0));
  rig.manager.appendAudio(buffer);
  EXPECT_EQ(rig.manager.finish(), "hello again");
  EXPECT_EQ(rig.manager.lastDecodeStats().processedChunks, 2);
}

// A decoder step that fails mid-chunk, and a next-chunk encoding that fails: after the failure
// the stream is as before it, so the retry (or the next chunk) gives what a clean run gives.
TEST(StreamingNemotronMultilingualAsrManager, FailedChunksLeaveNoTrace) {
  const auto audio = helloWorldAgain();
  Rig clean(variant(1120));
  const Outcome reference = run(clean.manager, audio);
  for (const std::string model : {"decoder.mlmodelc", "joint_noencproj_batched.mlmodelc"}) {
    SCOPED_TRACE(model);
    Rig rig(variant(1120));
    rig.manager.process(std::span(audio).first(chunk1120 / 2));
    rig.loader.failPrediction(model, 2);  // after "hello" was emitted in the first chunk
    EXPECT_THROW(rig.manager.process(std::span(audio).subspan(chunk1120 / 2, chunk1120)), ml::ModelError);
    EXPECT_EQ(rig.manager.getPartialTranscript(), "");
    EXPECT_TRUE(rig.manager.getTokenTimings().empty());
    // The chunk is offered again by the next call.
    EXPECT_EQ(run(rig.manager, std::span(audio).subspan(chunk1120 * 3 / 2)), reference);
  }
  {
    // All audio at once: the second encoder prediction is the second chunk's, run ahead on the
    // worker thread. Its failure only drops the record: the chunk is encoded when it comes.
    quillory::ScopedLogCapture log;
    Rig whole(variant(1120)), rig(variant(1120));
    EXPECT_EQ(run(whole.manager, audio, audio.size()), reference);
    rig.loader.failPrediction("encoder.mlmodelc", 2);
    EXPECT_EQ(run(rig.manager, audio, audio.size()), reference);
    EXPECT_EQ(rig.loader.count("encoder.mlmodelc"), whole.loader.count("encoder.mlmodelc") + 1);
  }
}

TEST(StreamingNemotronMultilingualAsrManager, ResetDuringAChunkDropsIt) {
  Rig rig(variant(1120));
  std::mutex mutex;
  std::condition_variable changed;
  bool holding = false, release = false;
  rig.loader.hold = [&](const std::string& name) {
    if (name != "encoder.mlmodelc") return;
    std::unique_lock lock(mutex);
    if (release) return;
    holding = true;
    changed.notify_all();
    changed.wait(lock, [&] { return release; });
  };
  std::vector<std::string> partials;
  rig.manager.setPartialCallback([&](const std::string& text) { partials.push_back(text); });
  const auto audio = helloWorldAgain();
  std::thread streaming([&] {
    EXPECT_THROW(rig.manager.process(std::span(audio).first(chunk1120 * 2)), quillory::CancelledError);
  });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return holding; });
  }
  std::thread resetting([&] { rig.manager.reset(); });
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // reset waits for the chunk
  {
    std::lock_guard lock(mutex);
    release = true;
  }
  changed.notify_all();
  streaming.join();
  resetting.join();
  EXPECT_EQ(rig.manager.getPartialTranscript(), "");
  EXPECT_TRUE(partials.empty());  // the dropped chunk published nothing
  Rig clean(variant(1120));
  EXPECT_EQ(run(rig.manager, audio), run(clean.manager, audio));
}

TEST(StreamingNemotronMultilingualAsrManager, SpeechGateSkipsQuietChunksButKeepsTime) {
  auto gated = switches();
  gated.vadRmsThreshold = 0.01f;
  Rig rig(variant(1120), gated);
  // Three quiet chunks, then "again" at 4 s.
  const auto audio = speak({{testing::again, 50, 4}}, chunk1120 * 5);
  const Outcome out = run(rig.manager, audio);
  EXPECT_EQ(out.text, "again");
  ASSERT_EQ(out.timings.size(), 1u);
  EXPECT_NEAR(out.timings[0].startTime, 4.0, 1e-9);
  EXPECT_EQ(rig.manager.counters().vadSkipCount, 2);
}

// The tone decoder emits a token only where it differs from the last one, so the second "hello"
// of the stream decodes to blanks: a known loud stretch (frames 34 to 43) that only a fresh decode
// hears. The "." after it is decoded live but is no word; "again" follows the stretch.
std::vector<float> lostHello() {
  return speak({{testing::hello, 2, 4}, {testing::hello, 34, 4}, {testing::period, 38, 6}, {testing::again, 60, 4}},
               chunk1120 * 5);
}

TEST(StreamingNemotronMultilingualAsrManager, BlankSpanRescueSplicesTheLostWord) {
  std::vector<std::string> partials;
  const auto record = [&](const std::string& text) { partials.push_back(text); };
  Rig without(variant(1120));
  without.manager.setPartialCallback(record);
  const Outcome live = run(without.manager, lostHello());
  EXPECT_EQ(live.text, "hello. again");
  EXPECT_EQ(partials, (std::vector<std::string>{"hello", "hello.", "hello. again"}));

  partials.clear();
  quillory::ScopedLogCapture log;
  Rig rig(variant(1120), switches(true));
  rig.manager.setPartialCallback(record);
  const Outcome out = run(rig.manager, lostHello());
  EXPECT_EQ(out.text, "hello hello.. again");
  ASSERT_EQ(out.timings.size(), 5u);
  EXPECT_NEAR(out.timings[1].startTime, 2.72, 1e-9);  // spliced at its place in time
  EXPECT_NEAR(out.timings[2].startTime, 3.04, 1e-9);
  // The live stream went on as it was: "." and "again" as without the rescue.
  EXPECT_EQ(out.timings[3].startTime, live.timings[1].startTime);
  EXPECT_EQ(out.timings[4].startTime, live.timings[2].startTime);
  EXPECT_EQ(rig.manager.counters().detectedBlankSpanCount, 1);
  EXPECT_EQ(rig.manager.counters().blankRescueCount, 1);
  // While the stretch was open, the "." after its start was held back; the same text is never
  // published twice.
  EXPECT_EQ(partials, (std::vector<std::string>{"hello", "hello hello..", "hello hello.. again"}));
  const auto messages = log.sink().messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "Blank-span rescue recovered 2 token(s) from a 1.20s span at frame 31"),
            messages.end());

  // A re-decode that fails leaves the transcript and the live stream as they were.
  Rig failing(variant(1120), switches(true));
  const auto audio = lostHello();
  failing.manager.process(std::span(audio).first(chunk1120 * 3));
  failing.loader.failPrediction("encoder.mlmodelc", 2);  // the first chunk of the re-decode
  EXPECT_THROW(failing.manager.process(std::span(audio).subspan(chunk1120 * 3, chunk1120)), ml::ModelError);
  EXPECT_EQ(failing.manager.getPartialTranscript(), "hello.");
  EXPECT_EQ(run(failing.manager, std::span(audio).subspan(chunk1120 * 4)), live);
}

TEST(StreamingNemotronMultilingualAsrManager, LanguagePromptAndForcedPrefix) {
  Rig rig(variant(1120));
  const auto& config = rig.manager.config();
  EXPECT_EQ(rig.manager.promptId(), config.defaultPromptId);
  rig.manager.setLanguage("de");
  EXPECT_EQ(rig.manager.promptId(), config.promptId("de"));
  EXPECT_FALSE(rig.manager.detectedLanguage());  // no seeding without the prefix
  rig.manager.setForcedPrefix(true);
  EXPECT_EQ(rig.manager.detectedLanguage(), "de");
  const int seeds = rig.loader.count("decoder.mlmodelc");
  rig.manager.reset();  // every stream starts from the tag
  EXPECT_EQ(rig.loader.count("decoder.mlmodelc"), seeds + 1);
  EXPECT_EQ(run(rig.manager, helloWorldAgain()).text, "hello world again");
  EXPECT_EQ(rig.manager.lastDecodeStats().detectedLanguage, "de");
  rig.manager.setPromptId(7);
  EXPECT_EQ(rig.manager.promptId(), 7);
  rig.manager.loadFromShared(SharedNemotronMultilingualModels::preloadShared(variant(1120), std::nullopt, std::nullopt, rig.loader));
  EXPECT_EQ(rig.manager.promptId(), config.defaultPromptId);
  EXPECT_TRUE(rig.manager.forcedPrefixEnabled());
}

TEST(StreamingNemotronMultilingualAsrManager, WithoutModelsNothingRuns) {
  StreamingNemotronMultilingualAsrManager manager(std::nullopt, switches());
  EXPECT_EQ(manager.mlConfiguration().computeUnits, ml::ComputeUnits::cpuAndNeuralEngine);
  EXPECT_TRUE(manager.mlConfiguration().allowLowPrecisionAccumulationOnGPU);
  EXPECT_EQ(manager.promptId(), 101);
  EXPECT_EQ(manager.getPartialTranscript(), "");
  EXPECT_EQ(manager.lastDecodeStats(), StreamingNemotronMultilingualAsrManager::DecodeStats{});
  const std::vector<float> samples(chunk1120, 0.0f);
  EXPECT_THAT([&] { manager.process(samples); }, asrNotInitialized);
  EXPECT_THAT([&] { manager.finish(); }, asrNotInitialized);

  Rig rig(variant(1120));
  rig.manager.cleanup();
  EXPECT_THAT([&] { rig.manager.process(samples); }, asrNotInitialized);
  rig.manager.loadFromShared(SharedNemotronMultilingualModels::preloadShared(variant(1120), std::nullopt, std::nullopt, rig.loader));
  expectHelloWorldAgain(run(rig.manager, helloWorldAgain()));
}

TEST(StreamingNemotronMultilingualAsrManager, TerminalPunctuation) {
  using M = StreamingNemotronMultilingualAsrManager;
  EXPECT_EQ(M::applyTerminalPunctuation("hello world", std::nullopt), "Hello world.");
  EXPECT_EQ(M::applyTerminalPunctuation("is it?", "en"), "Is it?");
  EXPECT_EQ(M::applyTerminalPunctuation("你好", "zh"), "你好\u3002");
  EXPECT_EQ(M::applyTerminalPunctuation("こんにちは", "ja-JP"), "こんにちは\u3002");
  EXPECT_EQ(M::applyTerminalPunctuation("  \u00e9t\u00e9\n", "fr"), "\u00c9t\u00e9.");
  EXPECT_EQ(M::applyTerminalPunctuation("   ", "en"), "   ");
}

}  // namespace
}  // namespace sonwick
