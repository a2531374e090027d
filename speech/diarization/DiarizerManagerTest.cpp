/*
 * Runs the diarizer on rendered tone conversations whose turns are known, and compares the
 * segments, speaker ids and progress with them. Two kinds of models feed the tests: the tone
 * fixture models, loaded from disk or through a test hub, and fake models that return a fixed
 * output and record their inputs. The fakes serve where a test must see the padded waveform and
 * mask, or needs an output of the wrong shape. Managers are built inside the tests, so ids start
 * afresh there, while calls on one manager share its speaker database.
 */
#include "speech/diarization/DiarizerManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "platform/ml/FakeModel.h"
#include "speech/diarization/ToneAudio.h"
#include "speech/diarization/ToneModelHub.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

namespace ml = quillory::ml;
using tonetest::Turn;

// Serves both as the folder the models load from directly and as the content published to the test
// hub.
const std::filesystem::path toneModels = std::filesystem::path(QUILLORY_ONNX_FIXTURES) / "diarization-tone" / "speaker-diarization";

// Takes the two-path overload, so nothing is downloaded and each call loads both models anew.
DiarizerModels toneSet() {
  return DiarizerModels::load(toneModels / DiarizerModels::segmentationFile, toneModels / DiarizerModels::embeddingFile);
}

std::vector<DERSpeakerSegment> hypothesis(const DiarizationResult& result) {
  std::vector<DERSpeakerSegment> out;
  for (const auto& s : result.segments) out.push_back({s.speakerId, s.startTimeSeconds, s.endTimeSeconds});
  return out;
}

// Three tones over three chunks (0-10, 10-20 and 20-25 s). Tones 0 and 1 return in a later chunk
// and must be matched to the speaker already stored.
TEST(DiarizerManager, ToneConversationKeepsIdsAcrossChunksAndCalls) {
  // Each chunk's 589 frames end 0.06 s before the next chunk: turns pause across those seams.
  const std::vector<Turn> turns{{0, 0, 4}, {1, 4, 9.5}, {0, 10.5, 16}, {2, 16, 19.5}, {1, 20.5, 24}};
  const auto audio = tonetest::render(turns, 25);
  DiarizerConfig config;
  config.debugMode = true;
  config.exposeChunkEmbeddings = true;
  DiarizerManager manager(config);
  // The audio is the same as in the run below, so the missing models are what this call must fail
  // on.
  EXPECT_THAT([&] { manager.performCompleteDiarization(audio); },
              quillory::testing::throwsError<DiarizerError>(DiarizerError::Kind::notInitialized,
                                                            "Diarization system not initialized. Call initialize() first."));
  manager.initialize(toneSet());

  std::vector<double> progress;
  const auto result = manager.performCompleteDiarization(audio, 16000, 0, [&](double p) { progress.push_back(p); });
  // The chunks end at 10, 20 and 25 s of 25 s, which gives 0.4, 0.8 and 1.0; one more 1.0 is
  // expected at the end.
  EXPECT_EQ(progress, (std::vector<double>{0.4, 0.8, 1.0, 1.0}));

  const auto score = DiarizationDER::compute(tonetest::reference(turns), hypothesis(result), 0.01, 0.1);
  EXPECT_EQ(score.der, 0) << "miss " << score.miss << " fa " << score.falseAlarm << " confusion " << score.confusion;
  // Ids count up in the order the tones are first heard, so a change in that order shows here even
  // when the error rate stays 0.
  EXPECT_EQ(score.mapping, (std::map<std::string, std::string>{{"1", "tone0"}, {"2", "tone1"}, {"3", "tone2"}}));
  ASSERT_EQ(result.segments.size(), 5u);
  EXPECT_EQ(result.segments[4].speakerId, "2");

  // A fatal check, because the optionals are dereferenced below. debugMode brings the timings and
  // the database, exposeChunkEmbeddings the embeddings.
  ASSERT_TRUE(result.timings && result.speakerDatabase && result.chunkEmbeddings);
  EXPECT_EQ(result.speakerDatabase->size(), 3u);
  // One embedding per chunk and speaker heard in it: tones 0 and 1, then 0 and 2, then 1 alone, so
  // 2 + 2 + 1 = 5.
  EXPECT_EQ(result.chunkEmbeddings->size(), 5u);
  EXPECT_EQ(result.chunkEmbeddings->front().chunkIndex, 0);
  EXPECT_TRUE(result.chunkEmbeddings->front().rho128.empty());

  // A later call, shifted by atTime, finds the same speaker; so does one after cleanup.
  const auto again = manager.performCompleteDiarization(tonetest::render({{1, 0, 3}}, 3), 16000, 30.0);
  ASSERT_EQ(again.segments.size(), 1u);
  EXPECT_EQ(again.segments[0].speakerId, "2");
  // The turn starts at 0 in its clip, so its reported start is atTime itself; the tolerance is a
  // little over one frame of 0.016875 s.
  EXPECT_NEAR(again.segments[0].startTimeSeconds, 30.0f, 0.02f);
  manager.cleanup();
  EXPECT_FALSE(manager.isAvailable());
  manager.initialize(toneSet());
  EXPECT_EQ(manager.performCompleteDiarization(tonetest::render({{2, 0, 3}}, 3)).segments.at(0).speakerId, "3");
  // Still three: both later calls matched stored speakers instead of adding new ones.
  EXPECT_EQ(manager.speakerManager.speakerCount(), 3u);
}

TEST(DiarizerManager, OverlappedSpeechStaysOutOfEmbeddingsAndShortRunsAreDropped) {
  DiarizerManager manager;
  manager.initialize(toneSet());
  // Tone 0 alone 0-4 s, tones 0 and 1 together 4-8 s (tone 1 never alone), tone 2 for 0.9 s.
  const auto result = manager.performCompleteDiarization(
      tonetest::render({{0, 0, 8}, {1, 4, 8}, {2, 8.5, 9.4}}, 10));
  std::set<std::string> ids;
  for (const auto& s : result.segments) ids.insert(s.speakerId);
  // Tone 1 has no frame to itself to take an embedding from, and tone 2's 0.9 s is below the
  // default minSpeechDuration of 1 s, so neither gets a segment or a database entry.
  EXPECT_EQ(ids, (std::set<std::string>{"1"}));
  EXPECT_EQ(manager.speakerManager.speakerCount(), 1u);
}

// Pins which durations, overlaps and rates are refused. The rows for 10.4 s (accepted), 10.5 s and
// 0.4 s (both refused) fit a duration rounded to whole seconds, 10, 11 and 0, before the limits
// apply.
TEST(DiarizerManager, ChunkConfigurationTable) {
  struct Case {
    float chunk, overlap;
    std::int64_t rate;
    bool accepted;
  } cases[] = {
      {10, 0, 16000, true},   {10, 2, 16000, true},   {10.4f, 0, 16000, true}, {10, 10, 16000, false},
      {10, 12, 16000, false}, {10, -1, 16000, false}, {0.4f, 0, 16000, false}, {11, 0, 16000, false},
      {10, 0, 0, false},      {10.5f, 0, 16000, false},
  };
  for (const auto& c : cases) {
    DiarizerConfig config;
    config.chunkDuration = c.chunk;
    config.chunkOverlap = c.overlap;
    DiarizerManager manager(config);
    manager.initialize(toneSet());
    // The same 3 s clip for each row, so the configuration and the rate alone decide the outcome.
    const auto audio = tonetest::render({{0, 0, 3}}, 3);
    if (c.accepted) {
      EXPECT_NO_THROW(manager.performCompleteDiarization(audio, c.rate)) << c.chunk << " " << c.overlap;
    } else {
      // A missing throw is recorded without leaving the loop, so the remaining rows still run.
      try {
        manager.performCompleteDiarization(audio, c.rate);
        ADD_FAILURE() << "accepted chunk " << c.chunk << " overlap " << c.overlap << " rate " << c.rate;
      } catch (const DiarizerError& e) {
        EXPECT_EQ(e.kind(), DiarizerError::Kind::processingFailed);
      }
    }
  }
}

// Fake models that record their inputs and answer with the given output.
DiarizerModels fakeSet(ml::FakeModel::Handler segmentation, ml::FakeModel::Handler embedding) {
  ml::ModelDescription segDescription{{ml::floatFeature("audio", {1, 1, 160000})},
                                      {ml::floatFeature("segments", {1, 589, 7})}, {}};
  ml::ModelDescription embDescription{{ml::floatFeature("waveform", {3, 160000}), ml::floatFeature("mask", {3, 589})},
                                      {ml::floatFeature("embedding", {3, 256})}, {}};
  // Both models have the same pointer type, so swapping them would still compile; the order
  // follows the fields of DiarizerModels, with 0 as the load time.
  return {std::make_shared<ml::FakeModel>(segDescription, std::move(segmentation)),
          std::make_shared<ml::FakeModel>(embDescription, std::move(embedding)), 0};
}

// Sets one value in row 0, the row the extractor reads, so a real result differs from the all-zero
// vector given for a skipped mask.
ml::FakeModel::Features constantEmbedding(const ml::FakeModel::Features&) {
  std::vector<float> values(3 * 256, 0.0f);
  values[0] = 1;
  return {{"embedding", ml::MultiArray::fromFloats({3, 256}, values)}};
}

// The clip is half a window long, so audio and mask must each be repeated to fill theirs.
TEST(EmbeddingExtractor, RepeatsShortClipsAndTheirMasks) {
  auto models = fakeSet([](const auto&) { return ml::FakeModel::Features{}; }, constantEmbedding);
  auto* fake = static_cast<ml::FakeModel*>(models.embeddingModel.get());
  EmbeddingExtractor extractor(models.embeddingModel);
  std::vector<float> audio(80000);
  // Samples count from 1, so each value names its source position and 0 can only mean an unfilled
  // place.
  for (std::size_t i = 0; i < audio.size(); ++i) audio[i] = static_cast<float>(i + 1);
  std::vector<float> mask(589);
  for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<float>(i);
  extractor.getEmbeddings(audio, {mask}, 0);
  const auto inputs = fake->recordedInputs().at(0);
  const auto wave = inputs.at("waveform").toFloats();
  EXPECT_EQ(wave[79999], 80000.0f);
  EXPECT_EQ(wave[80000], 1.0f);
  EXPECT_EQ(wave[160000], 0.0f);  // second row stays empty
  const auto m = inputs.at("mask").toFloats();
  // 80,000 samples cover (80,000 * 589 + 80,000) / 160,000 = 295 frames, indexes 0 to 294. The
  // copy starts again at 295 with mask[0], which is 0, and ends at 588 with mask[588 - 295] = 293.
  EXPECT_EQ(m[294], 294.0f);
  EXPECT_EQ(m[295], 0.0f);
  EXPECT_EQ(m[588], 293.0f);

  // An all-zero mask below the minimum runs nothing; at minimum 0 it runs.
  EXPECT_EQ(extractor.getEmbeddings(audio, {std::vector<float>(589, 0)}, 10)[0], std::vector<float>(256, 0));
  EXPECT_EQ(fake->predictionCount(), 1);
  // The sum 0 is not below a minimum of 0, so the model runs.
  extractor.getEmbeddings(audio, {std::vector<float>(589, 0)}, 0);
  EXPECT_EQ(fake->predictionCount(), 2);
  EXPECT_TRUE(extractor.getEmbeddings(audio, {}, 0).empty());
}

// The segmentation fake returns no features, which would be an error if segmentation ran; a clip's
// embedding must come from the embedding model alone.
TEST(DiarizerManager, HundredSampleClipEndsWithAnEmbedding) {
  auto models = fakeSet([](const auto&) { return ml::FakeModel::Features{}; }, constantEmbedding);
  auto* fake = static_cast<ml::FakeModel*>(models.embeddingModel.get());
  DiarizerManager manager;
  manager.initialize(models);
  const auto embedding = manager.extractSpeakerEmbedding(std::vector<float>(100, 0.5f));
  EXPECT_EQ(embedding.size(), 256u);
  const auto m = fake->recordedInputs().at(0).at("mask").toFloats();
  // (100 * 589 + 80,000) / 160,000 is 0 in whole numbers, so there is no prefix to repeat and the
  // mask stays zero, yet the model still runs.
  EXPECT_EQ(std::count(m.begin(), m.end(), 0.0f), static_cast<long>(m.size()));  // no frame is covered
}

TEST(DiarizerManager, OutputsOfTheWrongShapeOrTypeFail) {
  const auto audio = tonetest::render({{0, 0, 3}}, 3);
  auto badSegments = fakeSet(
      [](const auto&) {
        // Five classes instead of seven; the processor must refuse this before it indexes the
        // scores.
        return ml::FakeModel::Features{{"segments", ml::MultiArray(ml::Shape{1, 589, 5}, ml::ElementType::float32)}};
      },
      constantEmbedding);
  DiarizerManager manager;
  manager.initialize(badSegments);
  EXPECT_THAT([&] { manager.performCompleteDiarization(audio); },
              quillory::testing::throwsError<DiarizerError>(DiarizerError::Kind::processingFailed,
                                                            "Processing failed: Segmentation output must be float [1, F, 7], got [1, 589, 5]"));

  auto shortEmbedding = fakeSet(
      [](const auto&) {
        // Class 1 wins each frame, so local speaker 0 is active throughout and the run gets as far
        // as the embedding model.
        std::vector<float> scores(589 * 7, 0.0f);
        for (int f = 0; f < 589; ++f) scores[f * 7 + 1] = 1;  // speaker 0 throughout
        return ml::FakeModel::Features{{"segments", ml::MultiArray::fromFloats({1, 589, 7}, scores)}};
      },
      [](const auto&) {
        return ml::FakeModel::Features{{"embedding", ml::MultiArray(ml::Shape{1, 100}, ml::ElementType::float32)}};
      });
  manager.initialize(shortEmbedding);
  try {
    manager.performCompleteDiarization(audio);
    ADD_FAILURE() << "a 100-value embedding was accepted";
  } catch (const DiarizerError& e) {
    EXPECT_EQ(e.kind(), DiarizerError::Kind::processingFailed);
  }
}

}  // namespace
}  // namespace sonwick

namespace sonwick {
namespace {

// A first run downloads the pair from the hub and diarizes with it; a file the hub does not
// have ends the load with the download layer's error.
TEST(DiarizerModels, DownloadsFromTheHubThenRuns) {
  ml::ModelConfiguration cpu;
  cpu.computeUnits = ml::ComputeUnits::cpuOnly;
  {
    tonetest::ToneModelHub hub;
    hub.publish("Tarnvale/speaker-diarization-coreml", toneModels);
    // The folder must bear this name: load takes only its parent and places the repository's own
    // folder there.
    const auto folder = hub.cache() / "speaker-diarization";
    DiarizerManager manager;
    manager.initialize(DiarizerModels::load(folder, cpu));
    EXPECT_TRUE(std::filesystem::exists(folder / DiarizerModels::embeddingFile / "model.onnx"));
    const auto result = manager.performCompleteDiarization(tonetest::render({{0, 0, 4}, {1, 4, 9}}, 10));
    std::set<std::string> ids;
    for (const auto& s : result.segments) ids.insert(s.speakerId);
    EXPECT_EQ(ids.size(), 2u);
  }
  // The first hub and its manager are gone by now; this one covers the file that cannot be
  // fetched.
  tonetest::ToneModelHub hub;
  hub.publish("Tarnvale/speaker-diarization-coreml", toneModels);
  hub.expectMissing("wespeaker_v2.mlmodelc/model.onnx",
                    [&] { DiarizerModels::load(hub.cache() / "speaker-diarization", cpu); });
}

}  // namespace
}  // namespace sonwick
