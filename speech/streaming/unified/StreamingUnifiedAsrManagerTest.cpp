// The streaming unified recogniser on the tone models: text and timings do not depend on how the
// audio is cut into buffers, finish decodes what was only appended, a failed window commits
// nothing, and reset waits for a running window.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include "platform/errors/DomainError.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/ASRErrorMatchers.h"
#include "speech/streaming/unified/StreamingUnifiedAsrManager.h"
#include "speech/streaming/unified/UnifiedToneModels.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

using testing::asrNotInitialized;

using namespace sonwick::testing;

// "one two three four. one two" after 3 s of noise.
std::vector<float> toneStream() {
  return speakUnified({{one, 40}, {two, 55}, {three, 70}, {fo, 85}, {ur, 92}, {fullStop, 100}, {one, 115}, {two, 130}},
                      160 * 1280 + 700);
}
const std::string kText = "one two three four. one two";
const std::vector<int> kStartFrames = {40, 55, 70, 85, 92, 100, 115, 130};

struct StreamRun {
  std::string text;
  std::vector<TokenTiming> timings;
  bool operator==(const StreamRun& o) const {
    if (text != o.text || timings.size() != o.timings.size()) return false;
    for (std::size_t i = 0; i < timings.size(); ++i) {
      const auto &a = timings[i], &b = o.timings[i];
      if (a.token != b.token || a.tokenId != b.tokenId || a.startTime != b.startTime || a.endTime != b.endTime ||
          a.confidence != b.confidence) {
        return false;
      }
    }
    return true;
  }
};

// Appends the audio in pieces of the given sizes (the rest in one), processing after each.
StreamRun stream(StreamingUnifiedAsrManager& engine, const std::vector<float>& audio, const std::vector<std::size_t>& sizes,
           bool processEach = true) {
  std::size_t at = 0;
  for (std::size_t i = 0; at < audio.size(); ++i) {
    const std::size_t n = std::min(audio.size() - at, i < sizes.size() ? sizes[i] : audio.size());
    engine.appendAudio(pcmBuffer(audio.data() + at, n));
    at += n;
    if (processEach) engine.processBufferedAudio();
  }
  StreamRun run;
  run.text = engine.finish();
  run.timings = engine.consumeTokenTimings();
  return run;
}

std::vector<std::size_t> unevenSizes(std::size_t total, int count) {
  std::vector<std::size_t> sizes;
  std::size_t left = total;
  for (int i = 0; i < count - 1; ++i) {
    const std::size_t n = std::min(left, static_cast<std::size_t>(1 + (i * 7919) % 9000));
    sizes.push_back(n);
    left -= n;
  }
  sizes.push_back(left);
  return sizes;
}

TEST(StreamingUnifiedAsrManager, TextAndTimingsDoNotDependOnBuffers) {
  const auto audio = toneStream();
  for (const auto& [chunk, right] : std::vector<std::pair<int, int>>{{13, 13}, {2, 2}}) {
    StreamingUnifiedAsrManager engine(UnifiedConfig::english(chunk, right));
    engine.loadModels(unifiedToneFolder());
    EXPECT_EQ(engine.displayName(), "Parakeet Unified 0.6B (" + std::to_string(engine.config().latencyMs()) + "ms)");
    std::vector<std::string> partials;
    engine.setPartialTranscriptCallback([&](const std::string& text) { partials.push_back(text); });

    const StreamRun whole = stream(engine, audio, {audio.size()});
    EXPECT_EQ(whole.text, kText) << chunk;
    ASSERT_EQ(whole.timings.size(), kStartFrames.size());
    for (std::size_t i = 0; i < kStartFrames.size(); ++i) {
      // A tone becomes its token at the first encoder frame it fills.
      EXPECT_NEAR(whole.timings[i].startTime, kStartFrames[i] * 0.08, 0.081) << i;
      const std::vector<int> spoken{0, 1, 2, 3, 4, 5, 0, 1};
      EXPECT_EQ(whole.timings[i].tokenId, unifiedTones()[static_cast<std::size_t>(spoken[i])].token);
    }
    EXPECT_EQ(whole.timings[0].token, " one");
    EXPECT_FLOAT_EQ(whole.timings[0].confidence, 0.95f);
    ASSERT_FALSE(partials.empty());
    EXPECT_EQ(partials.back(), kText);
    EXPECT_EQ(engine.finish(), kText);  // a second finish decodes nothing more
    EXPECT_TRUE(engine.consumeTokenTimings().empty());

    engine.reset();
    EXPECT_EQ(engine.getPartialTranscript(), "");
    EXPECT_TRUE(stream(engine, audio, unevenSizes(audio.size(), 37)) == whole) << chunk;
    engine.reset();
    // Everything appended first, then only finish: every complete window, then the rest.
    EXPECT_TRUE(stream(engine, audio, unevenSizes(audio.size(), 37), false) == whole) << chunk;
  }
}

TEST(StreamingUnifiedAsrManager, LifecycleAndShortAudio) {
  StreamingUnifiedAsrManager engine(UnifiedConfig::english(13, 13));
  EXPECT_EQ(engine.getPartialTranscript(), "");
  EXPECT_TRUE(engine.consumeWordTimings().empty());
  const auto audio = speakUnified({{one, 2}}, 12 * 1280);
  engine.appendAudio(pcmBuffer(audio.data(), audio.size()));
  EXPECT_THAT([&] { engine.processBufferedAudio(); }, asrNotInitialized);
  engine.loadModels(unifiedToneFolder());
  // The appended audio stayed; fewer samples than a chunk and its look-ahead decode nothing...
  int calls = 0;
  engine.setEncoderOutputCallback([&](const auto& outputs, auto frames, std::int64_t startFrame) {
    ++calls;
    EXPECT_TRUE(outputs.contains("encoder"));
    EXPECT_EQ(startFrame, 0);
    EXPECT_EQ(frames.first, 0);
  });
  engine.processBufferedAudio();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine.getPartialTranscript(), "");
  // ...and finish runs one last window up to the end. (A tone filling 5 of the window's 12 frames
  // does not stand out of its normalised features, so the tone models give no text here.)
  engine.finish();
  EXPECT_EQ(calls, 1);
  engine.reset();
  EXPECT_EQ(engine.finish(), "");  // no audio: no window
  engine.cleanup();
  EXPECT_THAT([&] { engine.processBufferedAudio(); }, asrNotInitialized);
  engine.loadModels(unifiedToneFolder());
  engine.processBufferedAudio();
}

TEST(StreamingUnifiedAsrManager, FailedWindowCommitsNothing) {
  const auto audio = toneStream();
  UnifiedToneLoader tones;
  StreamingUnifiedAsrManager clean(UnifiedConfig::english(13, 13), UnifiedEncoderPrecision::int8, std::nullopt,
                                   tones.loader);
  clean.loadModels(unifiedToneFolder());
  const StreamRun expected = stream(clean, audio, {audio.size()});

  for (const std::string failing : {"parakeet_unified_joint_decision_single_step.mlmodelc",
                                    "parakeet_unified_encoder_streaming_70_13_13_int8.mlmodelc",
                                    "parakeet_unified_decoder.mlmodelc"}) {
    UnifiedToneLoader loader;
    StreamingUnifiedAsrManager engine(UnifiedConfig::english(13, 13), UnifiedEncoderPrecision::int8, std::nullopt,
                                      loader.loader);
    engine.loadModels(unifiedToneFolder());
    const std::size_t half = 95 * 1280;  // in the middle of the words
    engine.appendAudio(pcmBuffer(audio.data(), half));
    engine.processBufferedAudio();
    engine.appendAudio(pcmBuffer(audio.data() + half, 20 * 1280));
    // The joint fails on the frame of a tone: mid-window, after other tokens of the window.
    loader.model(failing).failNextPrediction("model down");
    EXPECT_THROW(engine.processBufferedAudio(), quillory::ml::ModelError) << failing;
    engine.processBufferedAudio();  // the retry
    engine.appendAudio(pcmBuffer(audio.data() + half + 20 * 1280, audio.size() - half - 20 * 1280));
    StreamRun run;
    run.text = engine.finish();
    run.timings = engine.consumeTokenTimings();
    EXPECT_TRUE(run == expected) << failing << ": " << run.text;
  }
}

TEST(StreamingUnifiedAsrManager, ResetDropsTheRunningWindowAndAppendDoesNotWait) {
  const auto audio = toneStream();
  UnifiedToneLoader loader;
  StreamingUnifiedAsrManager engine(UnifiedConfig::english(13, 13), UnifiedEncoderPrecision::int8, std::nullopt,
                                    loader.loader);
  engine.loadModels(unifiedToneFolder());
  const StreamRun expected = stream(engine, audio, {audio.size()});
  engine.reset();

  // Hold the encoder inside its sixth call (a window that decodes "three") until released.
  std::mutex m;
  std::condition_variable cv;
  bool entered = false, released = false;
  int calls = 0;
  auto& encoder = loader.model("parakeet_unified_encoder_streaming_70_13_13_int8.mlmodelc");
  auto real = quillory::ml::onnxLoader().load(
      unifiedToneFolder() / "parakeet_unified_encoder_streaming_70_13_13_int8.mlmodelc", {});
  encoder.setHandler([&, real](const quillory::ml::FakeModel::Features& inputs) {
    if (++calls == 6) {
      std::unique_lock lock(m);
      entered = true;
      cv.notify_all();
      cv.wait(lock, [&] { return released; });
    }
    return real->predict(quillory::ml::DictionaryFeatureProvider(inputs)).features();
  });
  engine.appendAudio(pcmBuffer(audio.data(), audio.size()));
  auto processing = std::async(std::launch::async, [&] { engine.processBufferedAudio(); });
  {
    std::unique_lock lock(m);
    cv.wait(lock, [&] { return entered; });
  }
  // While a window runs, appending and reading do not wait for it.
  engine.appendAudio(pcmBuffer(audio.data(), 10));
  EXPECT_EQ(engine.getPartialTranscript(), "one two");
  std::atomic<bool> resetStarted = false;
  auto resetting = std::async(std::launch::async, [&] {
    resetStarted = true;
    engine.reset();
  });
  while (!resetStarted) std::this_thread::yield();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));  // lets reset reach the lock
  {
    std::lock_guard lock(m);
    released = true;
  }
  cv.notify_all();
  // The window in flight is dropped (its process ends cancelled), unless it committed before the
  // reset began; either way reset returns once it ended.
  try {
    processing.get();
  } catch (const quillory::CancelledError&) {
  }
  resetting.get();
  // The old stream's windows did not leak into the new one.
  EXPECT_EQ(engine.getPartialTranscript(), "");
  EXPECT_TRUE(engine.consumeTokenTimings().empty());
  EXPECT_TRUE(stream(engine, audio, {audio.size()}) == expected);
}

TEST(StreamingUnifiedAsrManager, StopRequestEndsBetweenWindows) {
  const auto audio = toneStream();
  StreamingUnifiedAsrManager engine(UnifiedConfig::english(13, 13));
  engine.loadModels(unifiedToneFolder());
  const StreamRun expected = stream(engine, audio, {audio.size()});
  engine.reset();
  engine.appendAudio(pcmBuffer(audio.data(), audio.size()));
  std::stop_source stop;
  stop.request_stop();
  EXPECT_THROW(engine.processBufferedAudio(stop.get_token()), quillory::CancelledError);
  StreamRun run;
  run.text = engine.finish();
  run.timings = engine.consumeTokenTimings();
  EXPECT_TRUE(run == expected);
}

}  // namespace
}  // namespace sonwick
