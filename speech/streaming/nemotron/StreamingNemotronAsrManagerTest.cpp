/*
 * Drives the recogniser with small tone models and checks text, token times, chunk counts and the
 * inputs each encoder call received. Audio goes in either as 100 ms buffers through `run`, which
 * also finishes the utterance, or in one piece through `appendAudio`. Tests that need to count,
 * inspect, fail or hold predictions load their models through `ForwardingLoader`, whose fakes pass
 * each call to the real model. Stream behaviour is mostly proved by comparison: a disturbed
 * recogniser must give exactly the result of an undisturbed one.
 */
#include "speech/streaming/nemotron/StreamingNemotronAsrManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <thread>

#include "platform/errors/DomainError.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/ASRErrorMatchers.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "speech/diarization/ToneModelHub.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

using testing::asrNotInitialized;

namespace ml = quillory::ml;
namespace fs = std::filesystem;
using testing::speak;

const fs::path toneRoot = fs::path(QUILLORY_FIXTURES) / "onnx" / "nemotron-tone";
constexpr std::string_view toneRepo = "Tarnvale/nemotron-speech-streaming-en-0.6b-coreml";

fs::path toneFolder(NemotronChunkSize size) { return toneRoot / nemotronChunkSize::subdirectory(size); }

// At 16 kHz a millisecond is 16 samples, so 560 ms gives 8,960 samples and 2240 ms gives 35,840.
std::size_t chunkSamples(NemotronChunkSize size) { return static_cast<std::size_t>(nemotronChunkSize::rawValue(size)) * 16; }

using testing::helloWorldAgain;

AudioPcmBuffer pcm(std::span<const float> samples) {
  AudioPcmBuffer buffer(AudioFormat::monoFloat(16000), static_cast<std::int64_t>(samples.size()));
  buffer.setFrameLength(static_cast<std::int64_t>(samples.size()));
  // An empty span is a valid input and may have a null data pointer, which `memcpy` must not be
  // given even for zero bytes.
  if (!samples.empty()) std::memcpy(buffer.floatChannel(0), samples.data(), samples.size() * sizeof(float));
  return buffer;
}

// The samples in 100 ms buffers, each processed.
void stream(StreamingNemotronAsrManager& manager, std::span<const float> samples) {
  // 1,600 samples are 100 ms, so a 560 ms chunk takes 5.6 buffers and chunk ends fall inside a
  // buffer, which exercises the carry-over of leftover samples. The last buffer may be shorter.
  for (std::size_t at = 0; at < samples.size(); at += 1600) {
    manager.process(pcm(samples.subspan(at, std::min<std::size_t>(1600, samples.size() - at))));
  }
}

// Equality covers the text and the timings without a tolerance, so two equal runs placed their
// tokens on the same frames.
struct Decoded {
  std::string text;
  std::vector<TokenTiming> timings;
  bool operator==(const Decoded&) const = default;
};

// Finishing ends the utterance but not the stream, so a second run on the same recogniser reports
// later times unless it is reset in between.
Decoded run(StreamingNemotronAsrManager& manager, std::span<const float> samples) {
  stream(manager, samples);
  auto [text, timings] = manager.finishWithTokenTimings();
  return {text, timings};
}

// Real tone models behind fakes that pass every prediction on, so a test can fail one or hold it.
class ForwardingLoader final : public ml::ModelLoader {
 public:
  // The fake carries the real model's description, so the recogniser sees the same inputs, outputs
  // and states. It is filed under the bare file name, and loading that name again replaces the
  // entry. The prediction lambda keeps `this`, so the loader has to outlive the fakes; the tests
  // declare it before the recogniser.
  std::shared_ptr<ml::Model> load(const fs::path& location, const ml::ModelConfiguration& config) const override {
    auto real = ml::onnxLoader().load(location, config);
    auto fake = std::make_shared<ml::FakeModel>(real->description(), [real, this](const ml::FakeModel::Features& in) {
      // Looked up at each prediction, so a test can set or clear the hook after the models are
      // loaded.
      if (hold) hold();
      return real->predict(ml::DictionaryFeatureProvider(in)).features();
    });
    models[location.filename().string()] = fake;
    return fake;
  }
  ml::FakeModel& model(const std::string& name) const { return *models.at(name); }
  std::function<void()> hold;  // runs at the start of every prediction, on the predicting thread
  mutable std::map<std::string, std::shared_ptr<ml::FakeModel>> models;
};

// A copy of a tone folder without the fused model, for the two-model decode path.
fs::path withoutFusedModel(const quillory::files::PrivateTempDir& dir, NemotronChunkSize size) {
  // The size is part of the name, so copies for several chunk sizes can share one temporary
  // directory.
  const auto folder = dir.path() / ("separate-" + std::to_string(nemotronChunkSize::rawValue(size)));
  fs::copy(toneFolder(size), folder, fs::copy_options::recursive);
  // The recogniser takes the fused path whenever this model exists, so removing it forces the
  // separate decoder and joint.
  fs::remove_all(folder / "decoder_joint.mlmodelc");
  return folder;
}

// Text and times must not depend on the chunk length or on which decode path runs, so each
// combination is held to the same expectations.
TEST(StreamingNemotronAsrManager, ToneStreamPerChunkSizeAndDecodePath) {
  quillory::files::PrivateTempDir dir("nemotron-tone");
  for (auto size : nemotronChunkSize::allCases) {
    for (bool fused : {true, false}) {
      SCOPED_TRACE(nemotronChunkSize::subdirectory(size) + (fused ? " fused" : " separate"));
      quillory::ScopedLogCapture log;
      StreamingNemotronAsrManager manager(std::nullopt, size);
      EXPECT_EQ(manager.displayName(), "Nemotron 0.6B (2240ms)");  // the built-in geometry until loaded
      const auto folder = fused ? toneFolder(size) : withoutFusedModel(dir, size);
      manager.loadModelsFrom(folder);
      EXPECT_EQ(manager.displayName(), "Nemotron 0.6B (" + std::to_string(nemotronChunkSize::rawValue(size)) + "ms)");
      EXPECT_EQ(manager.config().chunkSamples(), static_cast<std::int64_t>(chunkSamples(size)));
      std::vector<std::string> partials;
      manager.setPartialTranscriptCallback([&](const std::string& text) { partials.push_back(text); });

      const Decoded out = run(manager, helloWorldAgain());
      EXPECT_EQ(out.text, "hello world again");
      ASSERT_EQ(out.timings.size(), 4u);
      // Times are encoder frames of 0.08 s: 0.16 is frame 2, 0.48 frame 6, 0.80 frame 10 and 5.12
      // frame 64. With 560 ms chunks of 7 frames, frame 10 is frame 3 of the second chunk, so its
      // time is right only if the stream's frame base is added. Four tokens make three words
      // because "ld" has no word-start mark and joins "wor".
      const std::pair<const char*, double> expected[] = {
          {"\u2581hello", 0.16}, {"\u2581wor", 0.48}, {"ld", 0.80}, {"\u2581again", 5.12}};
      for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(out.timings[i].token, expected[i].first);
        EXPECT_NEAR(out.timings[i].startTime, expected[i].second, 1e-9);
        EXPECT_NEAR(out.timings[i].endTime, expected[i].second + 0.08, 1e-9);
        EXPECT_EQ(out.timings[i].confidence, 1.0f);
      }
      ASSERT_FALSE(partials.empty());
      EXPECT_EQ(partials.back(), "hello world again");
      // Finishing has taken the utterance out of the running transcript, so the readers are empty
      // although text was returned.
      EXPECT_EQ(manager.getPartialTranscript(), "");
      EXPECT_TRUE(manager.getTokenTimings().empty());
      const auto messages = log.sink().messages();
      EXPECT_NE(std::find(messages.begin(), messages.end(),
                          (folder / "tokenizer.json").string() + " has a stray '<blank>' entry at id 0; the id decodes to nothing"),
                messages.end());
    }
  }
}

TEST(StreamingNemotronAsrManager, WithoutModelsNothingRuns) {
  StreamingNemotronAsrManager manager;
  EXPECT_EQ(manager.displayName(), "Nemotron 0.6B (2240ms)");
  EXPECT_EQ(manager.mlConfiguration().computeUnits, ml::ComputeUnits::cpuAndNeuralEngine);
  EXPECT_TRUE(manager.mlConfiguration().allowLowPrecisionAccumulationOnGPU);
  EXPECT_EQ(manager.getPartialTranscript(), "");
  EXPECT_TRUE(manager.getTokenTimings().empty());
  manager.appendAudio(pcm(helloWorldAgain()));
  // Processing an empty buffer must fail too: the models are required even when there is no audio
  // to run.
  for (const auto& operation : std::initializer_list<std::function<void()>>{
           [&] { manager.processBufferedAudio(); }, [&] { manager.finish(); }, [&] { manager.process(pcm({})); }}) {
    try {
      operation();
      ADD_FAILURE() << "ran without models";
    } catch (const ASRError& e) {
      EXPECT_EQ(e.kind(), ASRError::Kind::notInitialized);
    }
  }
  // The audio waited: once loaded, it is all there.
  manager.loadModelsFrom(toneFolder(NemotronChunkSize::ms560));
  // This recogniser was built without a chunk size, yet it runs a 560 ms folder, since the
  // geometry follows the folder.
  EXPECT_EQ(manager.finish(), "hello world again");
  manager.cleanup();
  EXPECT_THAT([&] { manager.processBufferedAudio(); }, asrNotInitialized);
  // Cleanup releases the models but keeps the last geometry, so the name doesn't fall back to 2240
  // ms.
  EXPECT_EQ(manager.displayName(), "Nemotron 0.6B (560ms)");
}

TEST(StreamingNemotronAsrManager, WholeChunksOnlyAndFinishRunsEveryChunk) {
  const auto size = NemotronChunkSize::ms560;
  const std::size_t chunk = chunkSamples(size);
  struct Case {
    std::size_t samples;
    int chunks;
  } cases[] = {{chunk - 1, 0}, {chunk, 1}, {2 * chunk + 1, 2}};
  // With chunks of 8,960 samples, the cases are 8,959 samples for no chunk, 8,960 for one and
  // 17,921 for two with one sample left waiting. The encoder runs once per chunk, so its
  // prediction count is the chunk count.
  for (const auto& c : cases) {
    ForwardingLoader loader;
    StreamingNemotronAsrManager manager(std::nullopt, size, loader);
    manager.loadModelsFrom(toneFolder(size));
    manager.appendAudio(pcm(std::vector<float>(c.samples, 0.0f)));
    manager.processBufferedAudio();
    EXPECT_EQ(loader.model("encoder_int8.mlmodelc").predictionCount(), c.chunks) << c.samples;
  }
  // Never processed: finish runs every whole chunk, then the padded rest.
  ForwardingLoader loader;
  StreamingNemotronAsrManager manager(std::nullopt, size, loader);
  manager.loadModelsFrom(toneFolder(size));
  const auto samples = helloWorldAgain();  // 12.5 chunks
  manager.appendAudio(pcm(samples));
  EXPECT_EQ(manager.finish(), "hello world again");
  // Twelve whole chunks and the padded half make 13.
  EXPECT_EQ(loader.model("encoder_int8.mlmodelc").predictionCount(), 13);
  // 1,000 samples: one padded chunk; the next utterance's times follow the stream.
  manager.appendAudio(pcm(std::vector<float>(1000, 0.0f)));
  EXPECT_EQ(manager.finish(), "");
  EXPECT_EQ(loader.model("encoder_int8.mlmodelc").predictionCount(), 14);
  EXPECT_EQ(manager.finish(), "");  // nothing pending: no chunk
  EXPECT_EQ(loader.model("encoder_int8.mlmodelc").predictionCount(), 14);
  manager.appendAudio(pcm(speak({{testing::hello, 2, 3}}, chunk)));
  const auto next = manager.finishWithTokenTimings();
  ASSERT_EQ(next.second.size(), 1u);
  // Fourteen chunks of 7 frames came before, padded ones included, and the tone starts at frame 2
  // of its own chunk: frame 100, or 8.0 s. A padded chunk thus advances the clock by its full
  // length, not by the samples it really held.
  EXPECT_NEAR(next.second[0].startTime, (14 * 7 + 2) * 0.08, 1e-9);
}

// Looks at what the encoder is given for two consecutive chunks, to show that mel context and
// caches from the first reach the second.
TEST(StreamingNemotronAsrManager, EncoderInputsCarryTheStream) {
  const auto size = NemotronChunkSize::ms560;
  const std::size_t chunk = chunkSamples(size);
  ForwardingLoader loader;
  StreamingNemotronAsrManager manager(std::nullopt, size, loader);
  manager.loadModelsFrom(toneFolder(size));
  std::vector<std::pair<std::int64_t, std::int64_t>> seen;
  manager.setEncoderOutputCallback([&](const auto& outputs, auto frames, std::int64_t base) {
    EXPECT_TRUE(outputs.contains("encoded"));
    // Cache outputs are kept from the callback, which gets only what the encoder produced for the
    // chunk.
    EXPECT_FALSE(outputs.contains("cache_channel_out"));
    // 560 ms at 80 ms per encoder frame is 7 frames. The range restarts at 0 for each chunk, while
    // the base moves from 0 to 7.
    EXPECT_EQ(frames, (std::pair<std::int64_t, std::int64_t>{0, 7}));
    seen.emplace_back(base, frames.second);
  });
  const auto samples = speak({{testing::hello, 3, 5}}, 2 * chunk);
  manager.appendAudio(pcm(samples));
  manager.processBufferedAudio();
  EXPECT_EQ(seen, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 7}, {7, 7}}));
  const auto inputs = loader.model("encoder_int8.mlmodelc").recordedInputs();
  ASSERT_EQ(inputs.size(), 2u);
  // The window is 65 mel frames, 9 of left context and 56 new ones. Values are laid out bin by
  // bin, so frame f of bin b is at b * 65 + f.
  const std::int64_t window = 65, pre = 9;
  const auto first = inputs[0].at("mel").toFloats(), second = inputs[1].at("mel").toFloats();
  for (std::int64_t b = 0; b < 128; ++b) {
    // No chunk precedes the first, so its context is zeros.
    for (std::int64_t f = 0; f < pre; ++f) EXPECT_EQ(first[b * window + f], 0.0f);
    // The second window opens with the last mel frames of the first chunk.
    for (std::int64_t f = 0; f < 8; ++f) EXPECT_EQ(second[b * window + f], first[b * window + window - 8 + f]);
  }
  EXPECT_EQ(inputs[0].at("mel_length").toFloats(), std::vector<float>{65});
  EXPECT_EQ(inputs[0].at("cache_len").toFloats(), std::vector<float>{1});
  // The first call starts with a cache length of 1. The second sees 4 and a channel cache of ones,
  // the values the tone encoder returned, so its outputs were fed back.
  EXPECT_EQ(inputs[1].at("cache_len").toFloats(), std::vector<float>{4});
  EXPECT_EQ(inputs[1].at("cache_channel").toFloats(), std::vector<float>(64, 1.0f));
}

// A prediction failing inside a chunk, after the encoder returned new caches and the first token
// was decoded: the chunk commits nothing, and the retry goes on exactly as a run without the failure.
TEST(StreamingNemotronAsrManager, FailedChunkCommitsNothingAndTheRetryEqualsACleanRun) {
  const auto size = NemotronChunkSize::ms560;
  const auto samples = speak({{testing::hello, 2, 4}, {testing::wor, 9, 2}, {testing::ld, 11, 2}}, 3 * chunkSamples(size));
  // Both runs commit the first chunk before anything can fail, so the failing chunk has real
  // caches, decoder state and transcript to preserve.
  auto runWith = [&](bool fail) {
    ForwardingLoader loader;
    StreamingNemotronAsrManager manager(std::nullopt, size, loader);
    manager.loadModelsFrom(toneFolder(size));
    manager.appendAudio(pcm(std::span<const float>(samples).first(chunkSamples(size))));
    manager.processBufferedAudio();  // "hello"
    manager.appendAudio(pcm(std::span<const float>(samples).subspan(chunkSamples(size))));
    if (fail) {
      // Chunk 2 emits "wor" on its third decoder step; the fourth fails.
      auto& decoder = loader.model("decoder_joint.mlmodelc");
      // Counting from here leaves out the decoder steps that the first chunk already used.
      const int before = decoder.predictionCount();
      // The chunk starts at stream frame 7. Frames 7 and 8 yield blanks and frame 9 yields "wor",
      // which makes it the third step, so the failure strikes when a token has been decoded but
      // not committed.
      loader.hold = [&] {
        if (decoder.predictionCount() == before + 3) decoder.failNextPrediction("decoder down");
      };
      const auto timings = manager.getTokenTimings();
      EXPECT_THROW(manager.processBufferedAudio(), ml::ModelError);
      EXPECT_EQ(manager.getTokenTimings(), timings);
      EXPECT_EQ(manager.getPartialTranscript(), "hello");
      // The hook must be gone before the retry, which has to run undisturbed.
      loader.hold = nullptr;
    }
    // No new samples are passed: the second and third chunks are still in the buffer, after the
    // failure as well, and finishing runs them.
    Decoded out = run(manager, {});
    return std::pair(out, loader.model("encoder_int8.mlmodelc").recordedInputs());
  };
  const auto [clean, cleanInputs] = runWith(false);
  const auto [retried, retriedInputs] = runWith(true);
  EXPECT_EQ(clean.text, "hello world");
  EXPECT_EQ(retried, clean);
  // The failed chunk's encoder inputs appear twice, then the runs line up input for input.
  ASSERT_EQ(retriedInputs.size(), cleanInputs.size() + 1);
  auto same = [](const ml::FakeModel::Features& a, const ml::FakeModel::Features& b) {
    // These four inputs carry the audio and what earlier chunks left behind, so a cache kept from
    // the failed attempt would show up as a difference.
    for (const char* name : {"mel", "cache_len", "cache_channel", "cache_time"}) {
      if (a.at(name).toFloats() != b.at(name).toFloats()) return false;
    }
    return true;
  };
  for (std::size_t i = 0, j = 0; i < cleanInputs.size(); ++i, ++j) {
    // The clean run has 3 encoder calls and the retried one 4. Retried calls 1 and 2, the failure
    // and its repeat, must both equal clean call 1; after that, retried call 3 pairs with clean
    // call 2.
    if (i == 1) {
      EXPECT_TRUE(same(retriedInputs[j++], cleanInputs[i])) << "failed chunk";
    }
    EXPECT_TRUE(same(retriedInputs[j], cleanInputs[i])) << "encoder call " << i;
  }
}

// A reset while a chunk is inside the encoder: the chunk is dropped (no callback with the old
// stream's text), the old stream leaves nothing behind, and the next stream runs as on a fresh
// recogniser.
TEST(StreamingNemotronAsrManager, ResetDuringAChunkLeavesNothingOfTheOldStream) {
  // Reset and cleanup take the same way out of a running chunk, but after cleanup the models have
  // to be loaded again.
  for (bool cleanup : {false, true}) {
    ForwardingLoader loader;
    std::mutex mutex;
    std::condition_variable changed;
    bool inModel = false, released = false;
    StreamingNemotronAsrManager manager(std::nullopt, NemotronChunkSize::ms2240, loader);
    manager.loadModelsFrom(toneFolder(NemotronChunkSize::ms2240));
    const auto samples = helloWorldAgain();
    // Exactly one chunk of 35,840 samples, so the first prediction to be held is that chunk's
    // encoder call.
    manager.appendAudio(pcm(std::span<const float>(samples).first(chunkSamples(NemotronChunkSize::ms2240))));
    // The first prediction announces itself and waits. Once `released` is set, later predictions
    // pass straight through, so the hook can stay installed for the final run.
    loader.hold = [&] {
      std::unique_lock lock(mutex);
      if (released) return;
      inModel = true;
      changed.notify_all();
      changed.wait(lock, [&] { return released; });
    };
    std::vector<std::string> partials;
    manager.setPartialTranscriptCallback([&](const std::string& text) { partials.push_back(text); });
    std::thread processing([&] { EXPECT_THROW(manager.processBufferedAudio(), quillory::CancelledError); });
    {
      std::unique_lock lock(mutex);
      // Resetting any earlier could happen before the chunk began, and nothing would be in
      // progress to drop.
      changed.wait(lock, [&] { return inModel; });
    }
    // The flag only shows that the thread has started. The sleep after it gives the reset time to
    // raise the generation; a chunk released too early would complete and commit as usual.
    std::atomic<bool> resetting = false;
    std::thread resetter([&] {
      resetting = true;
      cleanup ? manager.cleanup() : manager.reset();
    });
    while (!resetting) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // the reset is waiting for the chunk
    {
      std::lock_guard lock(mutex);
      released = true;
    }
    changed.notify_all();
    resetter.join();
    processing.join();
    EXPECT_TRUE(partials.empty());
    // Callbacks survive both reset and cleanup, so this one is detached before the recogniser runs
    // again.
    manager.setPartialTranscriptCallback(nullptr);
    EXPECT_EQ(manager.getPartialTranscript(), "");
    EXPECT_TRUE(manager.getTokenTimings().empty());
    if (cleanup) manager.loadModelsFrom(toneFolder(NemotronChunkSize::ms2240));
    StreamingNemotronAsrManager fresh(std::nullopt, NemotronChunkSize::ms2240);
    fresh.loadModelsFrom(toneFolder(NemotronChunkSize::ms2240));
    // Exact equality includes the times, so the frame count must have restarted at zero and no
    // cache of the old stream may remain.
    EXPECT_EQ(run(manager, samples), run(fresh, samples));
  }
}

TEST(StreamingNemotronAsrManager, StoppedOperationsKeepTheAudio) {
  StreamingNemotronAsrManager manager(std::nullopt, NemotronChunkSize::ms560);
  manager.loadModelsFrom(toneFolder(NemotronChunkSize::ms560));
  manager.appendAudio(pcm(helloWorldAgain()));
  std::stop_source stop;
  // The stop is requested up front, so both operations below are cancelled. The last `finish`
  // still returns the full text, which shows that the audio was neither lost nor run twice.
  stop.request_stop();
  EXPECT_THROW(manager.processBufferedAudio(stop.get_token()), quillory::CancelledError);
  EXPECT_THROW(manager.finish(stop.get_token()), quillory::CancelledError);
  EXPECT_EQ(manager.finish(), "hello world again");
}

// The second-generation encoder's state tensors belong to the stream: they advance chunk by chunk
// and start again at a reset.
TEST(StreamingNemotronAsrManager, EncoderStateFollowsTheStream) {
  quillory::files::PrivateTempDir dir("nemotron-v2");
  const auto folder = dir.path() / "560ms";
  fs::copy(toneFolder(NemotronChunkSize::ms560), folder, fs::copy_options::recursive);
  // The older encoder stays in the folder beside this one, so the test also relies on the newer
  // being preferred; its predictions are looked up by name below.
  fs::copy(toneRoot / "encoder-v2" / "560ms" / "encoder_int8_v2.mlmodelc", folder / "encoder" / "encoder_int8_v2.mlmodelc",
           fs::copy_options::recursive);
  ForwardingLoader loader;
  StreamingNemotronAsrManager manager(std::nullopt, NemotronChunkSize::ms560, loader);
  manager.loadModelsFrom(folder);
  const auto samples = helloWorldAgain();
  // Three whole chunks, 26,880 samples, advance the encoder state before the reset.
  stream(manager, std::span<const float>(samples).first(3 * chunkSamples(NemotronChunkSize::ms560)));
  manager.reset();
  EXPECT_EQ(run(manager, samples).text, "hello world again");
  const auto inputs = loader.model("encoder_int8_v2.mlmodelc").recordedInputs();
  ASSERT_GE(inputs.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    // The state counts chunks: calls 0 to 2 see 0, 1 and 2, then calls 3 and 4, the first after
    // the reset, see 0 and 1 again. Had the state survived the reset, call 3 would see 3.
    EXPECT_EQ(inputs[i].at("in_chunk").toFloats(), std::vector<float>{static_cast<float>(i < 3 ? i : i - 3)}) << i;
  }
}

}  // namespace
}  // namespace sonwick
