#include "speech/streaming/eou/StreamingEouAsrManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <thread>

#include "platform/errors/DomainError.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/json/Json.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "speech/diarization/ToneModelHub.h"
#include "tests/support/TestEnvironment.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using testing::SpokenTone;
using testing::speak;

std::filesystem::path toneFolder(StreamingChunkSize size) {
  return std::filesystem::path(QUILLORY_FIXTURES) / "onnx" / "streaming-tone" / "parakeet-eou-streaming" /
         std::string(streamingChunkSize::geometry(size).modelSubdirectory);
}

// "again" starts a chunk at every size: the decoder stops a chunk at its end-of-utterance signal.
using testing::helloWorldAgain;

AudioPcmBuffer pcm(std::span<const float> samples) {
  AudioPcmBuffer buffer(AudioFormat::monoFloat(16000), static_cast<std::int64_t>(samples.size()));
  buffer.setFrameLength(static_cast<std::int64_t>(samples.size()));
  std::memcpy(buffer.floatChannel(0), samples.data(), samples.size() * sizeof(float));
  return buffer;
}

// The samples [from, to) in 100 ms buffers, each appended and processed.
void stream(StreamingEouAsrManager& manager, const std::vector<float>& samples, std::size_t from = 0,
            std::size_t to = std::string::npos) {
  to = std::min(to, samples.size());
  for (std::size_t at = from; at < to; at += 1600) {
    manager.process(pcm(std::span<const float>(samples).subspan(at, std::min<std::size_t>(1600, to - at))));
  }
}

StreamingEouConfig config(StreamingChunkSize size, bool fused = false) {
  StreamingEouConfig c;
  c.chunkSize = size;
  c.fusedDecoder = fused;
  return c;
}

struct Outcome {
  std::string text;
  std::vector<std::int64_t> tokenMs, eouMs;
  std::vector<std::string> pieces;
  bool operator==(const Outcome&) const = default;
};

// Streams the whole recording, reads the lists, then finishes.
Outcome run(StreamingEouAsrManager& manager, const std::vector<float>& samples) {
  stream(manager, samples);
  Outcome out{{}, manager.getTokenTimestampsMs(), manager.getEouTimestampsMs(), manager.getRawTokenStrings()};
  out.text = manager.finish();
  return out;
}

TEST(StreamingChunkSize, GeometryAndTiming) {
  struct Case {
    StreamingChunkSize size;
    int msPerFrame;
    const char* name;
  } cases[] = {{StreamingChunkSize::ms160, 40, "Parakeet EOU 120M (160ms)"},
               {StreamingChunkSize::ms320, 80, "Parakeet EOU 120M (630ms)"},
               {StreamingChunkSize::ms1280, 80, "Parakeet EOU 120M (1280ms)"}};
  for (const auto& c : cases) {
    const auto g = streamingChunkSize::geometry(c.size);
    EXPECT_EQ(streamingChunkSize::msPerEncoderFrame(c.size), c.msPerFrame);
    EXPECT_EQ((g.chunkSamples + 512 - 400) / 160 + 1, g.melFrames);
    EXPECT_EQ(StreamingEouAsrManager(config(c.size)).displayName(), c.name);
  }
  quillory::ScopedLogCapture log;
  StreamingEouConfig c = config(StreamingChunkSize::ms320);
  StreamingEouAsrManager manager(c);
  ASSERT_FALSE(log.sink().messages().empty());
  EXPECT_EQ(log.sink().messages().back(), "Initialized with chunk size: 630ms, EOU debounce: 1280ms");
}

TEST(EouReplayTail, DropsWholePiecesOldestFirst) {
  EouReplayTail tail;
  const std::vector<float> piece(20480, 0.5f);
  for (int i = 0; i < 23; ++i) tail.append(piece);
  EXPECT_EQ(tail.samples.size(), 471040u);
  tail.append(piece);  // 491,520 > 480,000: the oldest piece goes
  EXPECT_EQ(tail.samples.size(), 471040u);
  EXPECT_EQ(tail.shiftLengths.size(), 23u);
  EouReplayTail small{{}, {}, 10};
  small.append(std::vector<float>(4, 1.0f));
  small.append(std::vector<float>(12, 2.0f));  // alone above the cap: every piece goes
  EXPECT_TRUE(small.samples.empty());
  EXPECT_TRUE(small.shiftLengths.empty());
}

TEST(StreamingEouConfig, FusedDecoderOnlyForExactlyOne) {
  for (const auto& [value, fused] : std::vector<std::pair<std::optional<std::string>, bool>>{
           {"1", true}, {"true", false}, {"01", false}, {"", false}, {std::nullopt, false}}) {
    quillory::testing::ScopedEnv env("QORVA_EOU_FUSED", value);
    EXPECT_EQ(StreamingEouConfig::fusedDecoderFromEnvironment(), fused) << value.value_or("(unset)");
  }
}

// The tone stream at each chunk size, with the two-model and the fused decoder: the text, the
// token times and when the end of utterance after "hello world" is confirmed.
TEST(StreamingEouAsrManager, ToneStreamPerChunkSize) {
  struct Case {
    StreamingChunkSize size;
    std::int64_t eouMs;
    std::string log;
  } cases[] = {{StreamingChunkSize::ms160, 2400, "EOU confirmed at chunk 29 (2400ms)"},
               {StreamingChunkSize::ms320, 2560, "EOU confirmed at chunk 7 (2560ms)"},
               {StreamingChunkSize::ms1280, 3840, "EOU confirmed at chunk 2 (3840ms)"}};
  for (const auto& c : cases) {
    for (bool fused : {false, true}) {
      SCOPED_TRACE(std::string(streamingChunkSize::geometry(c.size).modelSubdirectory) + (fused ? " fused" : ""));
      quillory::ScopedLogCapture log;
      StreamingEouAsrManager manager(config(c.size, fused));
      manager.loadModelsFrom(toneFolder(c.size));
      std::vector<std::string> partials, ends;
      manager.setPartialTranscriptCallback([&](const std::string& text) { partials.push_back(text); });
      manager.setEouCallback([&](const std::string& text) { ends.push_back(text); });

      const Outcome out = run(manager, helloWorldAgain());
      EXPECT_EQ(out.text, "hello world again");
      EXPECT_EQ(out.tokenMs, (std::vector<std::int64_t>{160, 480, 800, 5120}));
      EXPECT_EQ(out.pieces, (std::vector<std::string>{"\u2581hello", "\u2581wor", "ld", "\u2581again"}));
      EXPECT_EQ(out.eouMs, std::vector<std::int64_t>{c.eouMs});
      EXPECT_EQ(ends, std::vector<std::string>{"hello world"});
      ASSERT_FALSE(partials.empty());
      EXPECT_EQ(partials.back(), "hello world again");
      const auto messages = log.sink().messages();
      EXPECT_NE(std::find(messages.begin(), messages.end(), c.log), messages.end());
      const bool usedFused =
          std::find(messages.begin(), messages.end(),
                    "QORVA_EOU_FUSED=1: using fused decoder+joint_decision (1 dispatch per RNNT step)") != messages.end();
      EXPECT_EQ(usedFused, fused);
      // finish empties the lists; the end-of-utterance state stays.
      EXPECT_TRUE(manager.getTokenTimestampsMs().empty());
      EXPECT_EQ(manager.getPartialTranscript(), "");
      EXPECT_TRUE(manager.eouDetected());
    }
  }
}

TEST(StreamingEouAsrManager, FusedSwitchWithoutFusedFileWarnsAndUsesTwoModels) {
  quillory::files::PrivateTempDir dir("eou-no-fused");
  std::filesystem::copy(toneFolder(StreamingChunkSize::ms160), dir.path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(dir.path() / StreamingEouAsrManager::fusedModelFile);
  quillory::ScopedLogCapture log;
  StreamingEouAsrManager manager(config(StreamingChunkSize::ms160, true));
  manager.loadModelsFrom(dir.path());
  const auto messages = log.sink().messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(),
                      "QORVA_EOU_FUSED=1 set but decoder_joint_decision_fused.mlmodelc not found in " +
                          dir.path().string() + "; using reference decoder+joint path"),
            messages.end());
  EXPECT_EQ(run(manager, helloWorldAgain()).text, "hello world again");
}

TEST(StreamingEouAsrManager, TokenWithoutPieceIsNamedInTheRawPiecesOnly) {
  quillory::files::PrivateTempDir dir("eou-vocab");
  std::filesystem::copy(toneFolder(StreamingChunkSize::ms160), dir.path(), std::filesystem::copy_options::recursive);
  std::ifstream in(dir.path() / "vocab.json");
  auto vocab = quillory::json::Json::parse(in);
  vocab.erase("1001");  // "hello"
  std::ofstream(dir.path() / "vocab.json", std::ios::trunc) << vocab.dump();
  StreamingEouAsrManager manager(config(StreamingChunkSize::ms160));
  manager.loadModelsFrom(dir.path());
  const Outcome out = run(manager, helloWorldAgain());
  EXPECT_EQ(out.pieces, (std::vector<std::string>{"<id:1001>", "\u2581wor", "ld", "\u2581again"}));
  EXPECT_EQ(out.text, "world again");
}

// Downloads the set from the model hub into <to>/parakeet-eou-streaming/160ms, then loads it.
TEST(StreamingEouAsrManager, DownloadsMissingModelsFromTheHub) {
  tonetest::ToneModelHub hub;
  // The repository holds one folder per chunk size, as the fixture folder does.
  hub.publish("Tarnvale/parakeet-realtime-eou-120m-coreml", toneFolder(StreamingChunkSize::ms160).parent_path());
  StreamingEouAsrManager manager(config(StreamingChunkSize::ms160));
  manager.loadModels(hub.cache(), std::nullopt, {});
  EXPECT_TRUE(std::filesystem::exists(hub.cache() / "parakeet-eou-streaming" / "160ms" / "vocab.json"));
  EXPECT_EQ(run(manager, helloWorldAgain()).text, "hello world again");

  StreamingEouAsrManager missing(config(StreamingChunkSize::ms160));
  quillory::files::PrivateTempDir other("eou-download-missing");
  hub.expectMissing("vocab.json", [&] { missing.loadModels(other.path(), std::nullopt, {}); });
}

TEST(StreamingEouAsrManager, WithoutModelsNothingRunsAndTheAudioStays) {
  StreamingEouAsrManager manager(config(StreamingChunkSize::ms160));
  EXPECT_EQ(manager.getPartialTranscript(), "");
  const auto samples = helloWorldAgain();
  manager.appendAudio(pcm(samples));
  try {
    manager.processBufferedAudio();
    FAIL() << "processed without models";
  } catch (const ASRError& e) {
    EXPECT_EQ(e.kind(), ASRError::Kind::notInitialized);
  }
  EXPECT_THROW(manager.injectSilence(-0.5), std::invalid_argument);
  EXPECT_THROW(manager.injectSilence(std::nan("")), std::invalid_argument);
  EXPECT_NO_THROW(manager.injectSilence(0));
  manager.loadModelsFrom(toneFolder(StreamingChunkSize::ms160));
  // Loading empties the buffer: the stream starts anew.
  EXPECT_EQ(manager.finish(), "");
  // Silence in front shifts every token by its length.
  manager.injectSilence(0.48);
  stream(manager, samples);
  EXPECT_EQ(manager.getTokenTimestampsMs(), (std::vector<std::int64_t>{640, 960, 1280, 5600}));
}

TEST(StreamingEouAsrManager, StoppedOperationsRunNothingAndKeepTheAudio) {
  StreamingEouAsrManager manager(config(StreamingChunkSize::ms320));
  manager.loadModelsFrom(toneFolder(StreamingChunkSize::ms320));
  manager.appendAudio(pcm(helloWorldAgain()));
  std::stop_source stop;
  stop.request_stop();
  EXPECT_THROW(manager.processBufferedAudio(stop.get_token()), quillory::CancelledError);
  EXPECT_THROW(manager.finish(stop.get_token()), quillory::CancelledError);
  EXPECT_EQ(manager.getPartialTranscript(), "");
  EXPECT_EQ(manager.finish(), "hello world again");
}

// Re-arming after the end of utterance of "hello world": from the end-of-utterance callback (the
// loop applies it after the chunk and goes on over the replayed audio), or between calls.
TEST(StreamingEouAsrManager, RearmKeepsOrDropsTheTranscript) {
  const auto samples = helloWorldAgain();
  {
    StreamingEouAsrManager manager(config(StreamingChunkSize::ms160));
    manager.loadModelsFrom(toneFolder(StreamingChunkSize::ms160));
    int ends = 0;
    manager.setEouCallback([&](const std::string&) {
      if (++ends == 1) manager.rearm(false);  // the loop is running: deferred
    });
    stream(manager, samples, 0, 48000);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(manager.eouDetected());
    EXPECT_EQ(manager.getPartialTranscript(), "");
    EXPECT_TRUE(manager.getEouTimestampsMs().empty());
    stream(manager, samples, 48000);
    EXPECT_EQ(manager.getTokenTimestampsMs(), std::vector<std::int64_t>{5120});
    EXPECT_EQ(ends, 2);  // the silence after "again" ends an utterance again
    EXPECT_EQ(manager.finish(), "again");
  }
  {
    StreamingEouAsrManager manager(config(StreamingChunkSize::ms160));
    manager.loadModelsFrom(toneFolder(StreamingChunkSize::ms160));
    stream(manager, samples, 0, 48000);
    ASSERT_TRUE(manager.eouDetected());
    manager.rearm(true);
    EXPECT_FALSE(manager.eouDetected());
    EXPECT_EQ(manager.getPartialTranscript(), "hello world");
    EXPECT_EQ(manager.getEouTimestampsMs(), std::vector<std::int64_t>{2400});
    stream(manager, samples, 48000);
    // The replayed silence keeps its stream times; the second end follows "again" by the debounce.
    EXPECT_EQ(manager.getTokenTimestampsMs(), (std::vector<std::int64_t>{160, 480, 800, 5120}));
    EXPECT_EQ(manager.getEouTimestampsMs(), (std::vector<std::int64_t>{2400, 6800}));
    EXPECT_EQ(manager.finish(), "hello world again");
  }
}

// The end of utterance confirmed in finish's padded last chunk: a re-arm asked for from the
// callback waits for the next loop instead of the operation lock finish holds.
TEST(StreamingEouAsrManager, RearmFromACallbackInFinishIsDeferred) {
  StreamingEouConfig c = config(StreamingChunkSize::ms1280);
  c.eouDebounceMs = 0;
  StreamingEouAsrManager manager(c);
  manager.loadModelsFrom(toneFolder(StreamingChunkSize::ms1280));
  int ends = 0;
  manager.setEouCallback([&](const std::string&) {
    ++ends;
    manager.rearm(false);
  });
  manager.appendAudio(pcm(speak({{testing::hello, 2, 4}}, 30480)));
  EXPECT_EQ(manager.finish(), "hello");
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(manager.eouDetected());
  manager.processBufferedAudio();  // applies the re-arm
  EXPECT_FALSE(manager.eouDetected());
}

TEST(StreamingEouAsrManager, FinishRunsEveryChunkOfAudioNeverProcessed) {
  for (auto size : streamingChunkSize::all) {
    StreamingEouAsrManager manager(config(size));
    manager.loadModelsFrom(toneFolder(size));
    manager.appendAudio(pcm(helloWorldAgain()));
    EXPECT_EQ(manager.finish(), "hello world again");
  }
  // Less than one chunk: padded and run once.
  StreamingEouAsrManager manager(config(StreamingChunkSize::ms160));
  manager.loadModelsFrom(toneFolder(StreamingChunkSize::ms160));
  const auto hello = speak({{testing::hello, 0, 2}}, 2559);
  manager.appendAudio(pcm(hello));
  manager.processBufferedAudio();
  EXPECT_EQ(manager.getPartialTranscript(), "");
  EXPECT_EQ(manager.finish(), "hello");
}

// Real tone models behind fakes that pass every prediction on, so a test can fail one or hold it.
class ForwardingLoader final : public ml::ModelLoader {
 public:
  std::shared_ptr<ml::Model> load(const std::filesystem::path& location, const ml::ModelConfiguration& config) const override {
    auto real = ml::onnxLoader().load(location, config);
    auto fake = std::make_shared<ml::FakeModel>(real->description(), [real, this](const ml::FakeModel::Features& in) {
      if (hold) hold();
      ml::FakeModel::Features out;
      const auto result = real->predict(ml::DictionaryFeatureProvider(in));
      for (const auto& name : result.featureNames()) out.emplace(name, *result.featureValue(name));
      return out;
    });
    models[location.filename().string()] = fake;
    return fake;
  }
  ml::FakeModel& model(const std::string& name) const { return *models.at(name); }
  // Runs at the start of every prediction, on the predicting thread.
  std::function<void()> hold;
  mutable std::map<std::string, std::shared_ptr<ml::FakeModel>> models;
};

// A prediction failing inside a chunk, after the encoder has returned new caches: the chunk
// commits nothing, and the retry goes on exactly as a run without the failure.
TEST(StreamingEouAsrManager, FailedChunkCommitsNothingAndTheRetryEqualsACleanRun) {
  const auto samples = speak({{testing::hello, 2, 4}, {testing::wor, 6, 4}}, 24000);
  auto runWith = [&](bool fail) {
    ForwardingLoader loader;
    StreamingEouAsrManager manager(config(StreamingChunkSize::ms160), loader);
    manager.loadModelsFrom(toneFolder(StreamingChunkSize::ms160));
    manager.appendAudio(pcm(std::span<const float>(samples).first(9600)));  // 6 chunks; "hello" in chunk 2
    manager.processBufferedAudio();
    manager.appendAudio(pcm(std::span<const float>(samples).subspan(9600)));
    if (fail) {
      // The next chunk's first joint step fails, after its encoder and prediction network ran.
      loader.model("joint_decision.mlmodelc").failNextPrediction("joint down");
      const auto tokensBefore = manager.getTokenTimestampsMs();
      EXPECT_THROW(manager.processBufferedAudio(), ml::ModelError);
      EXPECT_EQ(manager.getTokenTimestampsMs(), tokensBefore);
    }
    Outcome out = run(manager, {});
    std::vector<ml::FakeModel::Features> encoder = loader.model("streaming_encoder.mlmodelc").recordedInputs();
    return std::pair(out, encoder);
  };
  const auto [clean, cleanInputs] = runWith(false);
  const auto [retried, retriedInputs] = runWith(true);
  EXPECT_EQ(retried, clean);
  EXPECT_EQ(clean.text, "hello wor");
  // The failed chunk's encoder inputs appear twice, then the runs line up input for input.
  ASSERT_EQ(retriedInputs.size(), cleanInputs.size() + 1);
  auto same = [](const ml::FakeModel::Features& a, const ml::FakeModel::Features& b) {
    for (const char* name : {"audio_signal", "pre_cache", "cache_last_channel_len", "cache_last_channel"}) {
      const auto x = a.at(name).toFloats(), y = b.at(name).toFloats();
      if (x != y) return false;
    }
    return true;
  };
  for (std::size_t i = 0, j = 0; i < cleanInputs.size(); ++i, ++j) {
    if (i == 6) {
      EXPECT_TRUE(same(retriedInputs[j], cleanInputs[i])) << "failed chunk";
      ++j;
    }
    EXPECT_TRUE(same(retriedInputs[j], cleanInputs[i])) << "encoder call " << i;
  }
}

// A reset while a chunk is inside the encoder: whichever of the two gets there first, the old
// stream leaves nothing behind, and the next stream runs as on a fresh recogniser.
TEST(StreamingEouAsrManager, ResetDuringAChunkLeavesNothingOfTheOldStream) {
  ForwardingLoader loader;
  std::mutex mutex;
  std::condition_variable changed;
  bool inEncoder = false, released = false;
  StreamingEouAsrManager manager(config(StreamingChunkSize::ms1280), loader);
  manager.loadModelsFrom(toneFolder(StreamingChunkSize::ms1280));
  const auto samples = helloWorldAgain();
  manager.appendAudio(pcm(std::span<const float>(samples).first(20480)));
  loader.hold = [&] {
    std::unique_lock lock(mutex);
    if (released) return;
    inEncoder = true;
    changed.notify_all();
    changed.wait(lock, [&] { return released; });
  };
  std::thread processing([&] {
    try {
      manager.processBufferedAudio();
    } catch (const quillory::CancelledError&) {
      // the reset came first: the chunk was dropped
    }
  });
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return inEncoder; });
  }
  std::atomic<bool> resetting = false;
  std::thread resetter([&] {
    resetting = true;
    manager.reset();
  });
  while (!resetting) std::this_thread::yield();
  {
    std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
  resetter.join();
  processing.join();
  EXPECT_EQ(manager.getPartialTranscript(), "");
  EXPECT_TRUE(manager.getTokenTimestampsMs().empty());
  EXPECT_TRUE(manager.getRawTokenStrings().empty());

  StreamingEouAsrManager fresh(config(StreamingChunkSize::ms1280));
  fresh.loadModelsFrom(toneFolder(StreamingChunkSize::ms1280));
  EXPECT_EQ(run(manager, samples), run(fresh, samples));
}

// A whole stream with its end of utterance, a reset, then the same stream again: the second
// session equals the first, times from zero and the end-of-utterance state cleared in between.
TEST(StreamingEouAsrManager, ASessionAfterAResetEqualsTheFirst) {
  StreamingEouAsrManager manager(config(StreamingChunkSize::ms320));
  manager.loadModelsFrom(toneFolder(StreamingChunkSize::ms320));
  const auto samples = helloWorldAgain();
  const Outcome first = run(manager, samples);
  ASSERT_EQ(first.eouMs, std::vector<std::int64_t>{2560});
  ASSERT_TRUE(manager.eouDetected());
  manager.reset();
  EXPECT_FALSE(manager.eouDetected());
  EXPECT_TRUE(manager.getEouTimestampsMs().empty());
  EXPECT_EQ(run(manager, samples), first);
}

TEST(StreamingEouAsrManager, CleanupReleasesTheModels) {
  StreamingEouAsrManager manager(config(StreamingChunkSize::ms160));
  manager.loadModelsFrom(toneFolder(StreamingChunkSize::ms160));
  stream(manager, helloWorldAgain(), 0, 16000);
  manager.cleanup();
  EXPECT_EQ(manager.getPartialTranscript(), "");
  manager.appendAudio(pcm(helloWorldAgain()));
  EXPECT_THROW(manager.processBufferedAudio(), ASRError);
}

TEST(StreamingEouAsrManager, SavesCollectedFeatures) {
  quillory::files::PrivateTempDir dir("eou-features");
  for (bool debug : {false, true}) {
    StreamingEouConfig c = config(StreamingChunkSize::ms160);
    c.debugFeatures = debug;
    StreamingEouAsrManager manager(c);
    manager.loadModelsFrom(toneFolder(StreamingChunkSize::ms160));
    manager.appendAudio(pcm(speak({{testing::hello, 0, 2}}, 2560)));
    manager.processBufferedAudio();
    const auto file = dir.path() / "features.json";
    manager.saveDebugFeatures(file);
    std::ifstream in(file);
    const auto json = quillory::json::Json::parse(in);
    EXPECT_EQ(json.at("count").get<std::size_t>(), debug ? 128u * 17 : 0u);
    EXPECT_EQ(json.at("mel_features").size(), json.at("count").get<std::size_t>());
  }
}

// The recogniser as the streaming interface: all three optional interfaces.
TEST(StreamingEouAsrManager, ProvidesEveryOptionalInterface) {
  StreamingEouAsrManager manager(config(StreamingChunkSize::ms160));
  StreamingAsrManager& engine = manager;
  EXPECT_NE(tokenTimestampProvider(engine), nullptr);
  EXPECT_NE(rawTokenProvider(engine), nullptr);
  EXPECT_NE(eouProvider(engine), nullptr);
}

}  // namespace
}  // namespace sonwick
