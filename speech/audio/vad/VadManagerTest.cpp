/*
 * Checks the voice activity manager at three levels: chunk inference, offline segmentation and
 * streaming events. Inference and streaming run a small fixture model whose probability follows
 * the loudest sample, so a constant signal sets the probability directly. A fake model checks the
 * exact input layout and the error path. Segmentation is fed hand-made probabilities with no model
 * at all, and its results are compared as sample positions.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/audio/vad/VadManager.h"
#include "speech/models/ModelHub.h"
#include "tests/support/TestEnvironment.h"

namespace sonwick {
namespace {
namespace ml = quillory::ml;
namespace fs = std::filesystem;

const fs::path fixtures = QUILLORY_ONNX_FIXTURES;
// The directory name matters as well: the cache test copies it under the same name, where the
// loader has to find it.
const fs::path vadFixture = fixtures / "silero-vad" / "silero-vad-unified-256ms-v6.2.1.mlmodelc";

// The fixture model answers the largest chunk sample (clipped to [0, 1]) as the probability,
// counts chunks in the hidden state and adds the first context sample to the cell state.
std::unique_ptr<VadManager> fixtureManager(VadConfig config = {}) {
  return std::make_unique<VadManager>(config, ml::onnxLoader().load(vadFixture, {}));
}

// Only the probability is filled in. `isVoiceActive` stays false even for 0.9, which is fine
// because segmentation does not look at it.
std::vector<VadResult> resultsOf(std::initializer_list<float> probabilities) {
  std::vector<VadResult> out;
  for (float p : probabilities) out.push_back(VadResult{p, false, 0, {}});
  return out;
}

// Spells out runs of equal probabilities: {0.9, 10}, {0.1, 2} gives twelve results.
std::vector<VadResult> repeated(std::vector<std::pair<float, int>> runs) {
  std::vector<VadResult> out;
  for (auto [p, count] : runs) {
    for (int i = 0; i < count; ++i) out.push_back(VadResult{p, false, 0, {}});
  }
  return out;
}

using Segments = std::vector<std::pair<std::int64_t, std::int64_t>>;
Segments inSamples(const std::vector<VadSegment>& segments) {
  Segments out;
  for (const auto& s : segments) out.emplace_back(s.startSample(16000), s.endSample(16000));
  return out;
}

TEST(VadManager, RunsTheModelChunkByChunkWithContextAndState) {
  auto vad = fixtureManager();
  EXPECT_TRUE(vad->isAvailable());
  // One sample more than a chunk, to force a second chunk that is almost all padding.
  std::vector<float> samples(4097, 0.5f);
  for (int i = 4032; i < 4096; ++i) samples[i] = 0.25f;  // the context handed to the second chunk
  const auto results = vad->process(std::span<const float>(samples));
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FLOAT_EQ(results[0].probability, 0.5f);
  EXPECT_EQ(results[0].outputState.cellState[0], 0.0f);  // first chunk: 64 zeros of context
  // The count reaches 2 only if the state of the first chunk was handed to the second.
  EXPECT_EQ(results[1].outputState.hiddenState[0], 2.0f);
  EXPECT_EQ(results[1].outputState.cellState[0], 0.25f);
  EXPECT_EQ(results[1].outputState.context, std::vector<float>(64, 0.5f));  // one sample repeated

  // The threshold itself counts as speech; just below it does not.
  const auto exact = vad->processChunk(std::vector<float>(4096, 0.85f));
  EXPECT_TRUE(exact.isVoiceActive);
  EXPECT_FALSE(vad->processChunk(std::vector<float>(4096, 0.84f)).isVoiceActive);
  EXPECT_TRUE(vad->process(std::span<const float>()).empty());
}

TEST(VadManager, PadsWithTheLastSampleAndFindsOutputsByName) {
  ml::ModelDescription d;
  d.inputs = {ml::floatFeature("audio_input", {1, 4160}), ml::floatFeature("hidden_state", {1, 128}),
              ml::floatFeature("cell_state", {1, 128})};
  // These names differ from the requested ones in case or by a suffix, so they are found only
  // through the lower-cased substring search.
  d.outputs = {ml::floatFeature("VAD_Output_0", {1, 1}), ml::floatFeature("new_hidden_state_out", {1, 128}),
               ml::floatFeature("New_Cell_State", {1, 128})};
  auto model = std::make_shared<ml::FakeModel>(d, [](const ml::FakeModel::Features& in) {
    return ml::FakeModel::Features{{"VAD_Output_0", ml::MultiArray::fromFloats({1, 1}, std::vector<float>{0.9f})},
                                   {"new_hidden_state_out", in.at("hidden_state")},
                                   {"New_Cell_State", in.at("cell_state")}};
  });
  VadManager vad(VadConfig{}, model);
  std::vector<float> hundred(100, 0.1f);
  // The last sample differs from the rest, so padding with it can be told apart from padding with
  // any other sample or with zeros. It lands at index 64 + 99 = 163, and the padding runs from 164
  // to 4,159.
  hundred.back() = 0.3f;
  EXPECT_FLOAT_EQ(vad.processChunk(hundred).probability, 0.9f);
  const auto audio = model->recordedInputs().at(0).at("audio_input").toFloats();
  EXPECT_EQ(audio[64 + 99], 0.3f);
  EXPECT_EQ(audio[64 + 100], 0.3f);
  EXPECT_EQ(audio[4159], 0.3f);

  // With no outputs at all, the lookup of the probability is the first to fail. The exact message
  // also shows that the error is not wrapped a second time.
  model->setHandler([](const ml::FakeModel::Features&) { return ml::FakeModel::Features{}; });
  quillory::ScopedLogCapture capture;
  try {
    vad.processChunk(hundred);
    FAIL();
  } catch (const VadError& e) {
    EXPECT_EQ(e.kind(), VadError::Kind::modelProcessingFailed);
    EXPECT_STREQ(e.what(), "Model processing failed: No VAD output");
  }
  // Without a model a real chunk throws, while empty audio returns before the model is needed.
  VadManager empty(VadConfig{}, nullptr);
  EXPECT_FALSE(empty.isAvailable());
  EXPECT_THROW(empty.processChunk(hundred), VadError);
  EXPECT_TRUE(empty.processAudioChunks({}).empty());
}

TEST(VadManager, LoadsFromACompleteCacheWithoutTheNetwork) {
  quillory::testing::ScopedHome home;
  const fs::path base = home.path() / "vad-base";
  const fs::path folder = base / "Models" / "silero-vad";
  fs::create_directories(folder);
  fs::copy(vadFixture, folder / vadFixture.filename(), fs::copy_options::recursive);
  // Marks the copied files with the revision `ModelHub` expects, so that the folder counts as
  // complete.
  std::ofstream(folder / ".sonwick-revision") << ModelHub::expectedRevision(Repo::vad) << "\n";
  ModelHub::setOfflineMode(true);
  quillory::ScopedLogCapture capture;
  std::unique_ptr<VadManager> vad;
  EXPECT_NO_THROW(vad = VadManager::load(VadConfig{}, {}, base));
  // Reset before the assertion below, which would leave the test early and keep offline mode on
  // for later tests. `EXPECT_NO_THROW` makes sure this line is reached even if loading throws.
  ModelHub::setOfflineMode(false);
  ASSERT_TRUE(vad);
  EXPECT_TRUE(vad->isAvailable());
  EXPECT_FLOAT_EQ(vad->processChunk(std::vector<float>(4096, 0.4f)).probability, 0.4f);
}

TEST(VadSegmentation, FindsPaddedSegments) {
  // No model is needed, since this overload works only on given probabilities.
  VadManager vad(VadConfig{}, nullptr);
  const VadSegmentationConfig defaults;
  // One speech chunk between silence: 4,096 samples plus 1,600 of padding on both sides.
  EXPECT_EQ(inSamples(vad.segmentSpeech(resultsOf({0.1f, 0.9f, 0.1f, 0.1f, 0.1f, 0.1f}), 6 * 4096, defaults)),
            (Segments{{2496, 9792}}));
  // Speech to the end stops at the sample count.
  EXPECT_EQ(inSamples(vad.segmentSpeech(resultsOf({0.9f, 0.9f, 0.9f}), 12000, defaults)), (Segments{{0, 12000}}));
  EXPECT_TRUE(vad.segmentSpeech({}, 100, defaults).empty());

  VadSegmentationConfig quick;
  // Now the first quiet chunk ends the speech. The raw ranges are 0 to 4,096 and 8,192 to 12,288;
  // the gap of 4,096 has room for two pads of 1,600, which gives 5,696 and 6,592.
  quick.minSilenceDuration = 0;
  EXPECT_EQ(inSamples(vad.segmentSpeech(resultsOf({0.9f, 0.1f, 0.9f}), 3 * 4096, quick)),
            (Segments{{0, 5696}, {6592, 12288}}));
  quick.speechPadding = 0.3;  // pad 4,800: the gap of 4,096 is shared
  EXPECT_EQ(inSamples(vad.segmentSpeech(resultsOf({0.9f, 0.1f, 0.9f}), 3 * 4096, quick)),
            (Segments{{0, 6144}, {6144, 12288}}));
}

TEST(VadSegmentation, SplitsLongSpeech) {
  VadManager vad(VadConfig{}, nullptr);
  VadSegmentationConfig defaults;
  // 245,760 samples, enough to pass the limit once but not twice.
  const std::int64_t total = 60 * 4096;
  // A two-chunk pause becomes the split point once speech passes 216,704 samples.
  auto withPause = repeated({{0.9f, 10}, {0.1f, 2}, {0.9f, 48}});
  EXPECT_EQ(inSamples(vad.segmentSpeech(withPause, total, defaults)), (Segments{{0, 42560}, {47552, total}}));
  // No pause: cut hard at the chunk that passed the limit; the next segment starts a chunk later.
  EXPECT_EQ(inSamples(vad.segmentSpeech(repeated({{0.9f, 60}}), total, defaults)),
            (Segments{{0, 218688}, {219584, total}}));

  // Pauses that are not quiet enough: the longest, or the most recent one.
  auto shallow = repeated({{0.9f, 10}, {0.5f, 2}, {0.9f, 10}, {0.5f, 1}, {0.9f, 37}});
  EXPECT_EQ(inSamples(vad.segmentSpeech(shallow, total, defaults)).front().second, 40960 + 1600);
  defaults.useMaxPossibleSilenceAtMaxSpeech = false;
  EXPECT_EQ(inSamples(vad.segmentSpeech(shallow, total, defaults)).front().second, 90112 + 1600);

  VadSegmentationConfig negative;
  negative.negativeThreshold = 0.4f;
  EXPECT_FLOAT_EQ(negative.effectiveNegativeThreshold(0.85f), 0.4f);
  // 0.6 would not count as speech with the default threshold of 0.85.
  EXPECT_EQ(vad.segmentSpeech(resultsOf({0.6f, 0.6f}), 8192, negative).size(), 1u);  // T = 0.55
  VadSegmentationConfig bad;
  bad.maxSpeechDuration = 0;
  EXPECT_THROW(vad.segmentSpeech(resultsOf({0.9f}), 4096, bad), std::invalid_argument);
}

// Feeds ten full chunks and checks on which one the events come and where they point.
TEST(VadStreaming, ReportsSpeechStartAndEnd) {
  auto vad = fixtureManager();
  const VadSegmentationConfig defaults;
  auto state = vad->makeStreamState();
  std::vector<std::optional<VadStreamEvent>> events;
  for (float level : {0.1f, 0.1f, 0.1f, 0.9f, 0.9f, 0.1f, 0.8f, 0.1f, 0.1f, 0.1f}) {
    auto r = vad->processStreamingChunk(std::vector<float>(4096, level), state, defaults, true, 2);
    // Without this hand-over each chunk would start a new stream.
    state = r.state;
    events.push_back(r.event);
  }
  ASSERT_TRUE(events[3]);
  EXPECT_TRUE(events[3]->isStart());
  // Chunk 3 starts at 12,288; minus the pad of 1,600 that is 10,688.
  EXPECT_EQ(events[3]->sampleIndex, 10688);
  EXPECT_DOUBLE_EQ(*events[3]->time, 0.67);
  // Silence from chunk 5; the 0.8 chunk neither ends nor restarts the pause; the end comes with
  // the fourth chunk of the run counted from its start.
  for (int i : {4, 5, 6, 7}) EXPECT_FALSE(events[i]) << i;
  ASSERT_TRUE(events[8]);
  EXPECT_TRUE(events[8]->isEnd());
  EXPECT_EQ(events[8]->sampleIndex, 5 * 4096 + 1600);
  EXPECT_FALSE(events[9]);

  // Speech in the very first chunk: the pad would put the start at -1,600, so it is held at 0.
  // Seconds were not asked for, so `time` stays empty.
  auto first = vad->processStreamingChunk(std::vector<float>(4096, 0.95f), vad->makeStreamState(), defaults);
  ASSERT_TRUE(first.event);
  EXPECT_EQ(first.event->sampleIndex, 0);
  EXPECT_FALSE(first.event->time);
}

}  // namespace
}  // namespace sonwick
