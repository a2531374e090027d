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

// The probe search at its limits, on a level signal: blocks at 0.75 are speech, blocks at exactly
// the 0.5 threshold are not (the test is strictly above). "hello" ends at frame 1, so the gap runs
// from frame 1 to the next word.
TEST_F(ChunkProcessorToneTest, SeamGapProbesAtTheirLimits) {
  AsrManager noModels;
  AsrManager toneWorker(config(1), *models_);
  const Vocabulary vocabulary = toneWorker.vocabulary();
  struct Case {
    std::string name;
    int gapFrames;
    int speechBlocks;  // loud blocks from the gap start; the rest of the gap holds `rest`
    float rest;
    double minGapSeconds;
    bool wordStarts;   // the vocabulary's word-start set, or none (as for the Japanese model)
    std::size_t probes;
    std::size_t placements;
  };
  const std::vector<Case> cases = {
      {"one frame under the gap threshold (0.8 s: 10 frames)", 9, 9, 0, 0.8, true, 0, 0},
      {"exactly the gap threshold", 10, 10, 0, 0.8, true, 1, 1},
      {"one frame over the gap threshold", 11, 11, 0, 0.8, true, 1, 1},
      {"six blocks of speech are 0.48 s, under 0.5 s", 12, 6, 0, 0.5, true, 0, 0},
      {"seven blocks of speech are 0.56 s", 12, 7, 0, 0.5, true, 1, 1},
      {"blocks exactly at the speech threshold are silence", 12, 0, 0.5f, 0.5, true, 0, 0},
      {"a 17-frame gap: the margin window only", 17, 17, 0, 0.5, true, 1, 1},
      {"an 18-frame gap: three windows", 18, 18, 0, 0.5, true, 1, 3},
      {"no word starts: 17 frames are too short", 17, 17, 0, 0.5, false, 0, 0},
      {"no word starts: 18 frames are enough", 18, 18, 0, 0.5, false, 1, 3},
      {"no word starts, 2 s minimum: 24 frames", 24, 24, 0, 2.0, false, 0, 0},
      {"no word starts, 2 s minimum: 25 frames", 25, 25, 0, 2.0, false, 1, 3},
  };
  for (const Case& c : cases) {
    std::vector<float> samples(static_cast<std::size_t>(400 * 1280), c.rest);
    std::fill_n(samples.begin(), 1280, 0.75f);  // "hello"
    std::fill_n(samples.begin() + 1280, c.speechBlocks * 1280, 0.75f);
    const ArrayAudioSampleSource source(samples);
    const ChunkProcessor processor{source, source.sampleCount()};
    ChunkProcessor::RepairInputs inputs;
    inputs.workers = {&noModels};
    inputs.minGapSeconds = c.minGapSeconds;
    inputs.speechThreshold = 0.5f;
    inputs.vocabulary = vocabulary;
    if (c.wordStarts) inputs.boundaryTokenIds = ChunkProcessor::boundaryTokenIds(vocabulary);
    const ChunkProcessor::TokenList list{{1001, 0, 0.96f, 1}, {1005, 1 + c.gapFrames, 0.8f, 4}};
    ChunkProcessor::ProbeSearch search;
    const auto probes = processor.findSeamGapProbes(list, inputs, processor.probeLimits(inputs), search);
    ASSERT_EQ(probes.size(), c.probes) << c.name;
    if (c.probes == 0) continue;
    EXPECT_EQ(probes[0].gapStartFrame, 1) << c.name;
    ASSERT_EQ(probes[0].placements.size(), c.placements) << c.name;
    EXPECT_EQ(probes[0].placements.back().start, 0) << c.name;  // the margin window starts at the recording
  }

  // The budget: twelve probes a minute, at least 32, over all passes; 165 s is the first length
  // over 32. The leading gap is probed only for the v3 family.
  const std::vector<float> none(10, 0.0f);
  const ArrayAudioSampleSource tiny(none);
  ChunkProcessor::RepairInputs inputs;
  inputs.workers = {&noModels};
  EXPECT_EQ((ChunkProcessor{tiny, 165 * 16000 - 1}.probeLimits(inputs).maxProbes), 32u);
  EXPECT_EQ((ChunkProcessor{tiny, 165 * 16000}.probeLimits(inputs).maxProbes), 33u);
  EXPECT_EQ((ChunkProcessor{tiny, 600 * 16000}.probeLimits(inputs).maxProbes), 120u);
  EXPECT_EQ((ChunkProcessor{tiny, 16000}.probeLimits(inputs).startIndex), 0);
  EXPECT_EQ((ChunkProcessor{tiny, 16000}.probeLimits(inputs).probeWindowSamples), 239360);
  inputs.encoderLadderSeconds = {5.0, 15.0};
  EXPECT_EQ((ChunkProcessor{tiny, 16000}.probeLimits(inputs).probeWindowSamples), 79360);
  inputs.workers = {&toneWorker};
  EXPECT_EQ((ChunkProcessor{tiny, 16000}.probeLimits(inputs).startIndex), -1);

  // 33 gaps of speech in a recording allowed 32 probes: the 33rd is not probed, in this pass or
  // the next, and a gap start already probed is not probed again.
  std::vector<float> speech(static_cast<std::size_t>(34 * 20 * 1280), 0.75f);
  const ArrayAudioSampleSource loud(speech);
  const ChunkProcessor processor{loud, loud.sampleCount()};
  inputs.workers = {&noModels};
  inputs.encoderLadderSeconds.clear();
  inputs.speechThreshold = 0.5f;
  inputs.vocabulary = vocabulary;
  inputs.boundaryTokenIds = ChunkProcessor::boundaryTokenIds(vocabulary);
  ChunkProcessor::TokenList words;
  for (int k = 0; k < 34; ++k) words.push_back({k % 2 == 0 ? 1001 : 1005, k * 20, 0.9f, 1});
  const auto limits = processor.probeLimits(inputs);
  ASSERT_EQ(limits.maxProbes, 32u);
  ChunkProcessor::ProbeSearch search;
  EXPECT_EQ(processor.findSeamGapProbes(words, inputs, limits, search).size(), 32u);
  EXPECT_TRUE(processor.findSeamGapProbes(words, inputs, limits, search).empty());
  ChunkProcessor::ProbeSearch fresh;
  fresh.probedGapStarts = search.probedGapStarts;
  const auto again = processor.findSeamGapProbes(words, inputs, limits, fresh);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].gapStartFrame, 32 * 20 + 1);
}

// The probe windows of a gap from frame 1,000 to 1,030 (samples 1,280,000 to 1,318,400) with the
// long-recording window of 239,360 samples: at the gap start, centred on the gap (its start rounded
// down to a frame), and the gap with 0.8 s either side; near the end of the recording they are
// pulled left, rounded down, and last only when they reach the end.
TEST_F(ChunkProcessorToneTest, SeamGapProbeWindowsAroundAGap) {
  AsrManager noModels;
  const Vocabulary vocabulary = AsrManager(config(1), *models_).vocabulary();
  using Placement = ChunkProcessor::Placement;
  struct Case {
    const char* name;
    std::int64_t total;
    std::vector<Placement> expected;
  };
  const std::vector<Case> cases = {
      {"long recording", 3000000,
       {{1280000, 239360, false}, {1178880, 239360, false}, {1267200, 64000, false}}},
      {"ends on a frame", 1320960, {{1081600, 239360, true}, {1081600, 239360, true}, {1256960, 64000, true}}},
      {"ends inside a frame", 1323400,
       {{1082880, 239360, false}, {1082880, 239360, false}, {1258240, 64000, false}}},
  };
  for (const auto& c : cases) {
    const ArrayAudioSampleSource source(std::vector<float>(static_cast<std::size_t>(c.total), 0.75f));
    const ChunkProcessor processor{source, c.total};
    ChunkProcessor::RepairInputs inputs;
    inputs.workers = {&noModels};
    inputs.speechThreshold = 0.5f;
    inputs.vocabulary = vocabulary;
    inputs.boundaryTokenIds = ChunkProcessor::boundaryTokenIds(vocabulary);
    const ChunkProcessor::TokenList list{{1001, 999, 0.96f, 1}, {1005, 1030, 0.8f, 4}};
    ChunkProcessor::ProbeSearch search;
    const auto limits = processor.probeLimits(inputs);
    ASSERT_EQ(limits.probeWindowSamples, 239360);
    const auto probes = processor.findSeamGapProbes(list, inputs, limits, search);
    ASSERT_EQ(probes.size(), 1u) << c.name;
    ASSERT_EQ(probes[0].placements.size(), c.expected.size()) << c.name;
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const auto& got = probes[0].placements[i];
      EXPECT_EQ(got.start, c.expected[i].start) << c.name << " " << i;
      EXPECT_EQ(got.length, c.expected[i].length) << c.name << " " << i;
      EXPECT_EQ(got.isLastChunk, c.expected[i].isLastChunk) << c.name << " " << i;
    }
  }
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
