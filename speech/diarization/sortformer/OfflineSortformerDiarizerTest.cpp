#include "speech/diarization/sortformer/OfflineSortformerDiarizer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/audio/TestAudio.h"
#include "speech/diarization/StreamingDiarizerDoubles.h"
#include "speech/diarization/ToneAudio.h"
#include "speech/diarization/ToneModelHub.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
const fs::path folder = fs::path(QUILLORY_ONNX_FIXTURES) / "streaming-diarizer-tone" / "sortformer";
const fs::path modelPath = folder / "v3/fp16/SortformerOffline_v2.1.mlmodelc";
using tonetest::segmentsOf;
using tonetest::Turn;
using tonetest::sortformerToneAudio;
using tonetest::sortformerTones;

std::unique_ptr<OfflineSortformerDiarizer> readyOffline(std::int64_t overlap = 100) {
  auto diarizer = std::make_unique<OfflineSortformerDiarizer>(OfflineSortformerConfig{.overlapOutputFrames = overlap});
  diarizer->initialize(modelPath);
  return diarizer;
}

TEST(OfflineSortformerDiarizer, AlignmentUndoesEachWindowsNumbering) {
  using D = OfflineSortformerDiarizer;
  const std::vector<float> previous{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  const std::vector<float> swapped{0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_EQ(D::alignSpeakers(previous, swapped, 4, 4), (std::vector<std::int64_t>{1, 0, 2, 3}));
  EXPECT_EQ(D::alignSpeakers(std::vector<float>(16, 0.0f), swapped, 4, 4), (std::vector<std::int64_t>{0, 1, 2, 3}));
  EXPECT_EQ(D::alignSpeakers(previous, swapped, 5, 4), (std::vector<std::int64_t>{0, 1, 2, 3}));  // too short
  EXPECT_EQ(D::alignSpeakers(previous, swapped, 0, 4), (std::vector<std::int64_t>{0, 1, 2, 3}));

  // Every permutation is tried up to eight speakers; more are refused.
  std::vector<float> eight(8 * 8, 0.0f), reversed(8 * 8, 0.0f);
  for (int s = 0; s < 8; ++s) eight[std::size_t(s * 8 + s)] = 1, reversed[std::size_t(s * 8 + 7 - s)] = 1;
  EXPECT_EQ(D::alignSpeakers(eight, reversed, 8, 8), (std::vector<std::int64_t>{7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_THAT([] { D::alignSpeakers(std::vector<float>(81, 1.0f), std::vector<float>(81, 1.0f), 9, 9); },
              ::testing::ThrowsMessage<std::invalid_argument>(
                  ::testing::StrEq("speaker alignment tries every permutation: at most 8 speakers")));
}

// One frame of overlap is enough to carry a voice's slot into the next window, which hears that
// voice first and numbers it 0.
TEST(OfflineSortformerDiarizer, OneFrameOfOverlapAlignsTheNextWindow) {
  // Window 1 starts at encoder frame 383 (30.64 s); tone 1 runs across it.
  const std::vector<Turn> script = {{0, 1, 5}, {1, 29, 33}};
  const auto spans = segmentsOf(*readyOffline(1)->processComplete(sortformerToneAudio(script, 36.0)));
  ASSERT_EQ(spans.size(), 2u);
  EXPECT_EQ(std::get<0>(spans[1]), 1);
  EXPECT_NEAR(double(std::get<1>(spans[1])), 29 / 0.08, 1.0);
  EXPECT_NEAR(double(std::get<2>(spans[1])), 33 / 0.08, 1.0);
}

// Three windows, each numbering the tones by first appearance (the overlaps hear them in a new
// order); the merged timeline gives every tone one slot for the whole recording.
TEST(OfflineSortformerDiarizer, MergesOverlappingWindowsIntoOneTimeline) {
  const std::vector<Turn> script = {
      {0, 1, 5},      {1, 6, 10},     {2, 12, 16},    {3, 18, 21},    // window 0: tones in order
      {2, 23, 24.5},  {1, 25, 26.5},  {0, 27, 28.5},  {3, 29, 30.5},  // the first overlap
      {1, 32, 36},    {0, 38, 42},                                    // window 1 alone
      {3, 46, 47.5},  {0, 48, 49.5},  {2, 50, 51.5},  {1, 52, 53.2},  // the second overlap
  };
  auto diarizer = readyOffline();
  const auto timeline = diarizer->processComplete(sortformerToneAudio(script, 56.0));
  EXPECT_EQ(timeline->numFinalizedFrames(), 701);  // ceil(5601 mel frames / 8)
  EXPECT_EQ(timeline->numTentativeFrames(), 0);
  const auto spans = segmentsOf(*timeline);
  ASSERT_EQ(spans.size(), script.size());
  auto ordered = script;
  std::sort(ordered.begin(), ordered.end(),
            [](const Turn& a, const Turn& b) { return std::tie(a.speaker, a.start) < std::tie(b.speaker, b.start); });
  for (std::size_t i = 0; i < ordered.size(); ++i) {
    const auto [slot, start, end] = spans[i];
    EXPECT_EQ(slot, ordered[i].speaker) << i;
    EXPECT_NEAR(double(start), ordered[i].start / 0.08, 1.0) << i;
    EXPECT_NEAR(double(end), ordered[i].end / 0.08, 1.0) << i;
  }
}

TEST(OfflineSortformerDiarizer, WindowGeometry) {
  struct Case {
    std::int64_t overlap;
    double seconds;
    std::int64_t frames;
    std::int64_t windows;
  };
  // 3072 mel frames (30.71 s), exactly one window, still make two: only a window short of the
  // end stops the pass. A short recording makes one; overlap 0 or beyond the window still covers
  // every frame.
  for (const auto& c : {Case{100, 30.71, 384, 2}, Case{100, 5.0, 63, 1}, Case{0, 40.0, 501, 2}, Case{500, 31.0, 388, 5}}) {
    SCOPED_TRACE(c.seconds);
    auto diarizer = readyOffline(c.overlap);
    quillory::ScopedLogCapture log;
    const auto timeline = diarizer->processComplete(sortformerToneAudio({{1, 0.5, c.seconds - 0.5}}, c.seconds));
    EXPECT_EQ(timeline->numFinalizedFrames(), c.frames);
    EXPECT_THAT(log.sink().messages(), ::testing::Contains("Offline diarization: " + std::to_string(c.windows) +
                                                           " window(s), " + std::to_string(c.frames) + " frames"));
    const auto spans = segmentsOf(*timeline);
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(std::get<0>(spans[0]), 0);  // the only voice is the first to appear
  }
  // A file gives the timeline of its samples; a source rate is converted.
  quillory::files::PrivateTempDir folder("offline-sortformer-file-test");
  std::vector<std::int16_t> pcm;
  std::vector<float> heard;
  for (const float v : sortformerToneAudio({{2, 1.0, 4.0}}, 6.0)) {
    pcm.push_back(std::int16_t(std::lround(v * 32767.0f)));
    heard.push_back(float(pcm.back()) / 32768.0f);
  }
  testaudio::writeWav(folder.path() / "talk.wav", 16000, 1, pcm);
  auto diarizer = readyOffline();
  EXPECT_EQ(segmentsOf(*diarizer->processComplete(folder.path() / "talk.wav")),
            segmentsOf(*diarizer->processComplete(heard)));
  // Made at 16 kHz with half the frequencies, it is the tone at 32 kHz, each second of it half.
  const double halves[] = {sortformerTones[0] / 2, sortformerTones[1] / 2, sortformerTones[2] / 2, sortformerTones[3] / 2};
  const auto doubled = diarizer->processComplete(tonetest::renderTones({{2, 2.0, 8.0}}, 12.0, halves), 32000.0);
  const auto spans = segmentsOf(*doubled);
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(std::get<0>(spans[0]), 0);
  EXPECT_NEAR(double(std::get<1>(spans[0])), 1.0 / 0.08, 1.0);
  EXPECT_NEAR(double(std::get<2>(spans[0])), 4.0 / 0.08, 1.0);

  // No samples: an empty timeline, but only with a model.
  EXPECT_EQ(readyOffline()->processComplete(std::vector<float>{})->numFrames(), 0);
  EXPECT_EQ(readyOffline()->processComplete(std::vector<float>(10, 0.0f))->numFrames(), 1);  // one mel frame
  OfflineSortformerDiarizer bare;
  EXPECT_FALSE(bare.isAvailable());
  EXPECT_THAT([&] { bare.processComplete(std::vector<float>(100, 0.0f)); },
              quillory::testing::throwsError<SortformerError>(
                  SortformerError::Kind::notInitialized, "Sortformer diarizer not initialized. Call initialize() first."));
}

// A model returning less than a window is an error, not a read past its output.
TEST(OfflineSortformerDiarizer, RefusesAShortModelOutput) {
  ml::ModelDescription description;
  auto fake = std::make_shared<ml::FakeModel>(description, [](const ml::FakeModel::Features&) {
    return ml::FakeModel::Features{{"speaker_preds", ml::MultiArray({1, 383, 4}, ml::ElementType::float32)}};
  });
  OfflineSortformerDiarizer diarizer;
  diarizer.initialize(OfflineSortformerModels(OfflineSortformerConfig::offlineV2_1(), fake, 0));
  try {
    diarizer.processComplete(std::vector<float>(16000, 0.0f));
    ADD_FAILURE() << "accepted";
  } catch (const SortformerError& e) {
    EXPECT_EQ(e.kind(), SortformerError::Kind::inferenceFailed);
    EXPECT_STREQ(e.what(), "Inference failed: speaker_preds holds 1532 values, a window needs 1536");
  }
  // A model without the output, or with it in another element type, names what is missing.
  for (const auto& outputs : {ml::FakeModel::Features{},
                              ml::FakeModel::Features{{"speaker_preds", ml::MultiArray({1, 384, 4}, ml::ElementType::int32)}}}) {
    OfflineSortformerDiarizer silent;
    silent.initialize(OfflineSortformerModels(
        OfflineSortformerConfig::offlineV2_1(),
        std::make_shared<ml::FakeModel>(description, [outputs](const ml::FakeModel::Features&) { return outputs; }), 0));
    EXPECT_THAT([&] { silent.processComplete(std::vector<float>(16000, 0.0f)); },
                quillory::testing::throwsError<SortformerError>(SortformerError::Kind::inferenceFailed,
                                                                "Inference failed: Missing speaker_preds"));
  }
}

TEST(OfflineSortformerDiarizer, LoadsThePrecisionsFileFromTheHub) {
  tonetest::ToneModelHub hub;
  hub.publish("Tarnvale/diar-streaming-sortformer-coreml", folder);
  const auto models = OfflineSortformerModels::loadFromHuggingFace(OfflineSortformerConfig::offlineV2_1(), hub.cache());
  EXPECT_EQ(models.melArray.shape(), (ml::Shape{1, 128, 3072}));
  EXPECT_TRUE(fs::exists(hub.cache() / "sortformer/v3/fp16/SortformerOffline_v2.1.mlmodelc/model.onnx"));
}

}  // namespace
}  // namespace sonwick
