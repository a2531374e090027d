/*
 * Tests the detector in three layers: the segment rules on made-up scores, the windowing with a
 * fake model pair, and the loading with a fake loader. The fake pair passes one input sample per
 * frame through as that frame's score, so every score can be checked against the audio and a lost,
 * doubled or shifted frame shows up at once.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/audio/vad/FsmnVadManager.h"

namespace sonwick {
namespace {
namespace ml = quillory::ml;
namespace fs = std::filesystem;

// Expands (score, count) pairs into a flat list: {{0.1f, 300}, {0.9f, 200}} gives 500 scores, 3 s
// of speech and 2 s without, as the limit for speech is 0.2.
std::vector<float> scoresOf(std::vector<std::pair<float, int>> runs) {
  std::vector<float> out;
  for (auto [score, count] : runs) out.insert(out.end(), static_cast<std::size_t>(count), score);
  return out;
}

TEST(FsmnVad, TurnsFrameScoresIntoSegments) {
  // 70 s of speech: cut at 60 s, the next segment starts 34 frames before that cut.
  EXPECT_EQ(FsmnVadManager::segmentsFromScores(scoresOf({{0.1f, 7000}})),
            (std::vector<FsmnVadSegment>{{0, 60000}, {59660, 70000}}));
  // Speech then silence: the end lies 9 frames after the first frame with the window off.
  const auto ended = FsmnVadManager::segmentsFromScores(scoresOf({{0.1f, 300}, {0.9f, 200}}));
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_EQ(ended[0].startMs, 0);
  // The vote drops to 15 at frame 304, the window closes there; 80 frames later (383) the
  // segment ends at 383 - 70 = 313.
  EXPECT_EQ(ended[0].endMs, 3130);
  EXPECT_TRUE(FsmnVadManager::segmentsFromScores(scoresOf({{0.9f, 500}})).empty());
  // Speech to the very end closes at the frame count.
  EXPECT_EQ(FsmnVadManager::segmentsFromScores(scoresOf({{0.9f, 100}, {0.1f, 100}})).back().endMs, 2000);
}

// Fake pair: features[t][0] = the sample at t * 160; the score is that feature.
FsmnVadModels fakeModels() {
  ml::ModelDescription pd;
  pd.inputs = {ml::floatFeature("waveform", {1, -1})};
  pd.outputs = {ml::floatFeature("features", {1, -1, 400})};
  auto pre = std::make_shared<ml::FakeModel>(pd, [](const ml::FakeModel::Features& in) {
    const auto& w = in.at("waveform");
    const std::int64_t length = w.shape()[1];
    // Frames are 400 samples long and start every 160, and only whole ones count: 300 samples give
    // none, 400 give one, 560 give two.
    const std::int64_t frames = length >= 400 ? (length - 400) / 160 + 1 : 0;
    ml::MultiArray features({1, frames, 400}, ml::ElementType::float32);
    // Dividing by 32768 undoes the scaling in scoreWindow, so the score equals the caller's own
    // sample.
    for (std::int64_t t = 0; t < frames; ++t) features.dataAs<float>()[t * 400] = w.dataAs<float>()[t * 160] / 32768.0f;
    return ml::FakeModel::Features{{"features", features}};
  });
  ml::ModelDescription sd;
  auto feats = ml::floatFeature("feats", {1, -1, 400});
  // These are the bucket lengths that scoreWindow picks from; the two lists have to change
  // together.
  feats.enumeratedShapes = {{1, 512, 400}, {1, 1024, 400}, {1, 2048, 400}, {1, 3072, 400}};
  sd.inputs = {feats};
  sd.outputs = {ml::floatFeature("scores", {1, -1, 2})};
  auto scorer = std::make_shared<ml::FakeModel>(sd, [](const ml::FakeModel::Features& in) {
    const auto& f = in.at("feats");
    const std::int64_t d = f.shape()[1];
    ml::MultiArray scores({1, d, 2}, ml::ElementType::float32);
    // Sets only the first of the two values per frame, the one that scoreWindow reads.
    for (std::int64_t t = 0; t < d; ++t) scores.dataAs<float>()[t * 2] = f.dataAs<float>()[t * 400];
    return ml::FakeModel::Features{{"scores", scores}};
  });
  return FsmnVadModels{pre, scorer};
}

TEST(FsmnVad, ScoresLongRecordingsInSeamlessWindows) {
  FsmnVadManager manager(fakeModels());
  // Longer than one window of 488320 samples, so two are needed: 3050 frames, then 700 of which
  // the first two are repeats, 3748 in all.
  std::vector<float> audio(600000);
  // Neighbouring frames differ by 0.00016, enough for the comparison below to notice a shift by a
  // single frame. The ramp starts again every 1000 frames.
  for (std::size_t k = 0; k < audio.size(); ++k) audio[k] = static_cast<float>(k % 160000) / 1e6f;
  const auto scores = manager.computeScores(audio);
  ASSERT_EQ(scores.size(), 3748u);  // (600000 - 400) / 160 + 1: no frame repeated or missing
  for (std::size_t t = 0; t < scores.size(); ++t) ASSERT_FLOAT_EQ(scores[t], audio[t * 160]) << t;
  EXPECT_TRUE(manager.computeScores({}).empty());
  // Too short for a single frame, so the preprocessor returns none and the scorer isn't run.
  EXPECT_TRUE(manager.computeScores(std::vector<float>(300, 0.f)).empty());

  // Quiet audio scores low, which is speech.
  const auto segments = manager.detect(std::vector<float>(16000 * 3, 0.0f));
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].startMs, 0);
  // 48000 samples hold 298 whole frames, so the segment ends at 2980 ms and not at 3000.
  EXPECT_EQ(segments[0].endMs, 2980);
}

TEST(FsmnVad, LoadsCompiledModelsOrPackages) {
  quillory::files::PrivateTempDir dir("fsmn-test");
  ml::FakeModelLoader loader;
  auto models = fakeModels();
  EXPECT_FALSE(FsmnVadModels::modelsExist(dir.path()));
  try {
    // The folder is empty, and the preprocessor is looked up first, so the error names it.
    FsmnVadModels::load(dir.path(), loader);
    FAIL();
  } catch (const FsmnVadError& e) {
    EXPECT_STREQ(e.what(), "ASR processing failed: FSMN-VAD model not found: FsmnVadPreprocessor");
  }
  // One model lies there compiled and the other as a package, so a single load takes both paths
  // through the lookup.
  fs::create_directories(dir.path() / "FsmnVadPreprocessor.mlmodelc");
  fs::create_directories(dir.path() / "FsmnVad.mlpackage");
  std::ofstream(dir.path() / "FsmnVad.mlpackage" / "model.onnx") << "graph";
  loader.add(dir.path() / "FsmnVadPreprocessor.mlmodelc", [&](const ml::ModelConfiguration&) { return models.preprocessor; });
  loader.add(dir.path() / "FsmnVad.mlpackage", [&](const ml::ModelConfiguration&) { return models.scorer; });
  quillory::ScopedLogCapture capture;
  auto loaded = FsmnVadModels::load(dir.path(), loader);
  EXPECT_EQ(loaded.scorer, models.scorer);
  // The configurations are listed in load order, preprocessor before scorer, so swapping the two
  // loads would break these checks.
  EXPECT_EQ(loader.loadedConfigurations().at(0).computeUnits, ml::ComputeUnits::cpuOnly);
  EXPECT_EQ(loader.loadedConfigurations().at(1).computeUnits, ml::ComputeUnits::cpuAndNeuralEngine);
  // Stops the test if nothing was logged, since back() on an empty list is undefined.
  ASSERT_FALSE(capture.sink().messages().empty());
  EXPECT_EQ(capture.sink().messages().back(), "Loaded FSMN-VAD models");
}

}  // namespace
}  // namespace sonwick
