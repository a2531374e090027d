// The long-audio path end to end with the tone model set: every tone word becomes one token at the
// first encoder frame it fills, so the merged text of any recording is known exactly.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "platform/ml/Runtime.h"
#include "speech/asr/parakeet/AsrManager.h"
#include "speech/asr/parakeet/ChunkProcessor.h"
#include "speech/asr/parakeet/ToneModels.h"
#include "speech/runtime/Errors.h"

namespace sonwick {
namespace {

using namespace sonwick::testing;

struct Recording {
  std::vector<float> samples;
  std::string text;
  std::size_t tokens = 0;
};

// About `windows` windows of words: isolated words, "world" and "world." (three tones back to
// back), runs of words with no pause between them, which put seams inside words, and pauses of up
// to 2.4 s; a long silence in the middle of recordings of four windows or more; the recording ends
// a fraction of a second after a window start, so the last window is short.
Recording record(int windows, unsigned seed) {
  const int totalFrames = windows == 1 ? 150 : windows * 162 + 4;
  std::vector<SpokenTone> spoken;
  std::string text;
  std::size_t tokens = 0;
  unsigned state = seed;
  const auto next = [&](unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  const int silenceFrom = windows >= 4 ? totalFrames / 2 : totalFrames;
  const int silenceTo = silenceFrom + 250;  // 20 s without speech
  int frame = 3;
  ToneWord last = period;
  while (frame + 20 < totalFrames) {
    if (frame >= silenceFrom && frame < silenceTo) {
      frame = silenceTo;
      continue;
    }
    const auto add = [&](ToneWord w, int frames) {
      spoken.push_back({w, frame, frames});
      frame += frames;
      ++tokens;
      last = w;
    };
    // The tone model hears a tone again only after another one, so a word never starts with the
    // tone that ended the word before it.
    static constexpr ToneWord firstTone[] = {hello, wor, again, hello};
    unsigned kind = next(4);
    while (firstTone[kind] == last) kind = (kind + 1) % 4;
    if (kind == 0) {
      add(hello, 5);
      text += " hello";
    } else if (kind == 1) {
      add(wor, 5);
      add(ld, 5);
      text += " world";
      if (next(2) == 0) {
        add(period, 3);
        text += ".";
      }
    } else if (kind == 2) {
      add(again, 6);
      text += " again";
    } else {  // a run with no pause: hello again hello ...
      for (unsigned k = 0, n = 2 + next(4); k < n; ++k) {
        add(k % 2 == 0 ? hello : again, 5);
        text += k % 2 == 0 ? " hello" : " again";
      }
      continue;  // straight into the next word
    }
    static constexpr int gaps[] = {2, 3, 5, 8, 12, 30};
    frame += gaps[next(6)];
  }
  return {speak(spoken, static_cast<std::size_t>(totalFrames) * 1280 + 3200), text.empty() ? "" : text.substr(1),
          tokens};
}

class ChunkProcessorToneTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    quillory::ml::setExpectedParallelModels(4);
    models_ = new AsrModels(AsrModels::loadLocal(toneModelFolder(), AsrModelVersion::v3, std::nullopt,
                                                 ParakeetEncoderPrecision::int8));
  }
  static void TearDownTestSuite() {
    delete models_;
    quillory::ml::setExpectedParallelModels(1);
  }
  static ASRConfig config(int workers) {
    ASRConfig c = ASRConfig::defaults();
    c.parallelChunkConcurrency = workers;
    return c;
  }
  static AsrModels* models_;
};
AsrModels* ChunkProcessorToneTest::models_ = nullptr;

TEST_F(ChunkProcessorToneTest, EveryWordOnceForAnyLengthAndPoolSize) {
  for (const int windows : {1, 2, 3, 5, 8, 20}) {
    const Recording r = record(windows, 17u + static_cast<unsigned>(windows));
    for (const int workers : {1, 2, 4}) {
      AsrManager manager(config(workers), *models_);
      std::atomic<int> notified = 0;
      manager.setWindowHandler([&](const AsrManager::WindowProgress&) { ++notified; });
      const ArrayAudioSampleSource source(r.samples);
      const ChunkProcessor processor{source, source.sampleCount()};
      std::vector<double> progress;
      const ASRResult result =
          processor.process(manager, std::chrono::steady_clock::now(), [&](double p) { progress.push_back(p); }, {});
      EXPECT_EQ(result.text, r.text) << windows << " windows, " << workers << " workers";
      ASSERT_TRUE(result.tokenTimings);
      EXPECT_EQ(result.tokenTimings->size(), r.tokens) << windows << " windows, " << workers << " workers";
      EXPECT_DOUBLE_EQ(result.duration, static_cast<double>(r.samples.size()) / 16000);
      // One notification per window; progress as each window starts, except a last window.
      EXPECT_GE(notified.load(), windows);
      EXPECT_GE(progress.size() + 1, static_cast<std::size_t>(notified.load()));
      for (const double p : progress) EXPECT_TRUE(p > 0 && p <= 1) << p;
    }
  }
}

TEST_F(ChunkProcessorToneTest, TheDualDecodePathGivesTheSameText) {
  for (const int windows : {1, 3, 6}) {
    const Recording r = record(windows, 5u + static_cast<unsigned>(windows));
    ASRConfig c = config(4);
    c.dualDecodeArbitration = true;
    AsrManager manager(c, *models_);
    std::vector<int> notified;
    manager.setWindowHandler([&](const AsrManager::WindowProgress& w) { notified.push_back(w.index); });
    const ArrayAudioSampleSource source(r.samples);
    const ChunkProcessor processor{source, source.sampleCount()};
    std::vector<double> progress;
    const ASRResult result =
        processor.process(manager, std::chrono::steady_clock::now(), [&](double p) { progress.push_back(p); }, {});
    EXPECT_EQ(result.text, r.text) << windows << " windows";
    ASSERT_FALSE(notified.empty());
    for (std::size_t i = 0; i < notified.size(); ++i) EXPECT_EQ(notified[i], static_cast<int>(i));
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);
  }
}

TEST_F(ChunkProcessorToneTest, SpeechInAGapTheMergeLeftIsDecodedAgain) {
  // "wor" at frame 50 is missing from the merged list between "hello" and "again".
  const auto samples = speak({{hello, 10, 5}, {wor, 50, 10}, {again, 100, 6}}, 300000);
  const ArrayAudioSampleSource source(samples);
  const ChunkProcessor processor{source, source.sampleCount()};
  AsrManager manager(config(2), *models_);
  ChunkProcessor::RepairInputs inputs;
  AsrManager worker(config(1), *models_);
  inputs.workers = {&worker};
  inputs.speechThreshold = processor.adaptiveSilenceThreshold();
  inputs.vocabulary = manager.vocabulary();
  inputs.boundaryTokenIds = ChunkProcessor::boundaryTokenIds(inputs.vocabulary);
  const ChunkProcessor::TokenList merged{{1001, 10, 0.96f, 2}, {1005, 100, 0.8f, 4}};
  const auto repaired = processor.repairSeamGaps(merged, inputs);
  ASSERT_EQ(repaired.size(), 3u);
  EXPECT_EQ(repaired[1].token, 1002);
  EXPECT_EQ(repaired[1].timestamp, 50);
  // Silence in the gap is not probed.
  const ChunkProcessor::TokenList quiet{{1001, 10, 0.96f, 2}, {1002, 50, 0.9f, 3}, {1005, 100, 0.8f, 4}};
  EXPECT_EQ(processor.repairSeamGaps(quiet, inputs), quiet);
}

// A source whose reads fail from a given sample on, as a disk-backed source does on an I/O error.
class FailingSource final : public AudioSampleSource {
 public:
  FailingSource(std::vector<float> samples, std::int64_t failFrom) : inner_(std::move(samples)), failFrom_(failFrom) {}
  std::int64_t sampleCount() const override { return inner_.sampleCount(); }
  void copySamples(float* destination, std::int64_t offset, std::int64_t count) const override {
    if (offset + count > failFrom_) throw std::runtime_error("read failed");
    inner_.copySamples(destination, offset, count);
  }

 private:
  ArrayAudioSampleSource inner_;
  std::int64_t failFrom_;
};

TEST_F(ChunkProcessorToneTest, AFailedReadOrAStopEndsThePass) {
  const Recording r = record(8, 3u);
  for (const int workers : {1, 4}) {
    AsrManager manager(config(workers), *models_);
    const FailingSource failing(r.samples, static_cast<std::int64_t>(r.samples.size()) - 1);
    const ChunkProcessor broken{failing, failing.sampleCount()};
    EXPECT_THROW(broken.process(manager, std::chrono::steady_clock::now(), {}, {}), std::runtime_error);

    // A stop requested while windows decode reaches every worker; the pass throws once they end.
    std::stop_source stop;
    int windows = 0;
    manager.setWindowHandler([&](const AsrManager::WindowProgress&) {
      if (++windows == 2) stop.request_stop();
    });
    const ArrayAudioSampleSource source(r.samples);
    const ChunkProcessor processor{source, source.sampleCount()};
    EXPECT_THROW(processor.process(manager, std::chrono::steady_clock::now(), {}, {}, stop.get_token()),
                 CancelledError);
    EXPECT_LT(windows, 8);
  }
}

}  // namespace
}  // namespace sonwick
