/*
 * Exercises loading and stepping of the diarization graphs with small tone graphs whose outputs
 * can be worked out by hand. The step tests plant a value in one feature band of a memory or chunk
 * row and expect the matching speaker to stand out in the matching packed row. Further tests put a
 * wrapper or a fake in place of the graph to check how output arrays are bound and read. The
 * loading tests damage, remove or relabel files in temporary folders and check the resulting
 * error, log lines or folder content.
 */
#include "speech/diarization/nemotron3/Nemotron3Models.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/diarization/ToneModelHub.h"
#include "speech/diarization/nemotron3/Nemotron3ToneFixtures.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using quillory::testing::throwsError;
// Matches both the error kind and the full text, so a test also pins which of the several checks
// refused the call.
auto invalidState(const std::string& message) {
  return throwsError<Nemotron3Error>(Nemotron3Error::Kind::invalidState,
                                     "Invalid Nemotron 3 diarization state: " + message);
}
auto loadFailed(const std::string& message) {
  return throwsError<Nemotron3Error>(Nemotron3Error::Kind::modelLoadFailed,
                                     "Failed to load Nemotron 3 diarization model: " + message);
}
using nemotron3test::fixtures;
using nemotron3test::D;
using nemotron3test::S;
using nemotron3test::split;

// A flat folder for `load`: the graph folder and the weight files side by side.
fs::path flatFolder(const fs::path& folder, const Nemotron3Config& config) {
  // The graph folder is only linked, while the weight files are real copies, so a test can
  // overwrite or delete them without touching the fixtures.
  fs::create_directories(folder);
  fs::create_directory_symlink(fixtures / config.hubSubdirectory() / config.modelFileName,
                               folder / config.modelFileName);
  for (const char* name : {Nemotron3Models::silenceFileName, Nemotron3Models::projectionFileName})
    fs::copy_file(fixtures / name, folder / name);
  return folder;
}

// The folder is built once per model file name and lives until the program ends, but each call
// loads a fresh record, so arrays and options are not shared between tests.
Nemotron3Models loadFixture(const Nemotron3Config& config) {
  static quillory::files::PrivateTempDir dir{"nemotron3-models-test"};
  const auto folder = dir.path() / config.modelFileName;
  if (!fs::exists(folder)) flatFolder(folder, config);
  return Nemotron3Models::load(config, folder, ComputeUnits::cpuOnly);
}

// The tone graphs: speaker s of a packed row is sigmoid(e[b_s] - mean(e[0..127]) - 5).
constexpr std::int64_t bands[] = {12, 24, 37, 50, 62, 75, 88, 104};
// The contrast is the band's value minus the row's mean. A lone 16 among 128 values has the mean
// 0.125, so its contrast is 15.875.
float probability(float contrast) { return 1.0f / (1.0f + std::exp(-(contrast - 5.0f))); }

TEST(Nemotron3Models, MonolithicStepPacksTheMemoriesAndTheChunk) {
  auto models = loadFixture(Nemotron3Config::fast32());
  const auto& c = models.config();
  // The geometry behind the numbers: 288 mel frames make 36 encoder frames, and 264 cache, 40 FIFO
  // and 36 chunk frames make 340 packed rows, or 2720 at the tenfold finer 10 ms output's factor
  // of 8.
  EXPECT_EQ(models.chunkArray.shape(), (ml::Shape{1, 288, 128}));
  EXPECT_EQ(models.predsBacking.shape(), (ml::Shape{1, 340, 8}));
  EXPECT_EQ(models.hiresBacking.shape(), (ml::Shape{1, 2720, 8}));
  EXPECT_EQ(models.embsBacking.shape(), (ml::Shape{1, 36, 512}));
  EXPECT_FALSE(models.preEncodeProjection);
  EXPECT_FALSE(models.packedArray.valid());
  EXPECT_EQ(models.silenceEmbedding[300], 1.0f);

  Nemotron3StreamingState state(c);
  // Two cache frames and one FIFO frame are valid, so the cache takes packed rows 0 and 1, the
  // FIFO row 2, and the chunk starts at row 3.
  state.spkcacheLength = 2;
  state.spkcache[std::size_t(1 * D + bands[3])] = 64;  // cache row 1: speaker 3 stands out by 64 / 128
  state.fifoLength = 1;
  state.fifo[bands[5]] = 128;  // FIFO row 0: speaker 5
  std::vector<float> chunk(100 * 128, 0.0f);  // shorter than the input: the rest is zero
  // Only 100 of 288 mel frames are given: twelve full groups of eight and a group with four, hence
  // 13 encoder frames.
  for (std::int64_t m = 0; m < 100; ++m) chunk[std::size_t(m * 128 + bands[0])] = 16;
  const auto out = models.run(chunk, 100, state);
  EXPECT_EQ(out.chunkLength, 13);
  ASSERT_EQ(out.predictions.size(), std::size_t(340 * S));
  ASSERT_EQ(out.highResPredictions.size(), std::size_t(2720 * S));
  ASSERT_EQ(out.chunkEmbeddings.size(), std::size_t(36 * D));
  EXPECT_FLOAT_EQ(out.chunkEmbeddings[bands[0]], 16);
  // The last group holds 16 in four of its eight mel frames, and the expected embedding is their
  // average, 4 * 16 / 8 = 8.
  EXPECT_FLOAT_EQ(out.chunkEmbeddings[std::size_t(12 * D + bands[0])], 8);  // 4 of 8 mel frames
  // Row 1 comes from the cache: a single 64 gives the row a mean of 64 / 128 = 0.5.
  EXPECT_FLOAT_EQ(out.predictions[1 * S + 3], probability(64 - 0.5f));
  // Row 2 is the FIFO frame, where a single 128 gives a mean of 1.
  EXPECT_FLOAT_EQ(out.predictions[2 * S + 5], probability(128 - 1));
  EXPECT_FLOAT_EQ(out.predictions[3 * S + 0], probability(16 - 0.125f));
  EXPECT_EQ(out.predictions[(3 + 13) * S + 0], 0.0f);  // behind the valid rows: padding
  // Fine frame 5 of packed row 3 for speaker 0. The tone graph scales it by 0.995, so an offset
  // within the row would show up.
  EXPECT_FLOAT_EQ(out.highResPredictions[(3 * 8 + 5) * S], out.predictions[3 * S] * (1 - 0.005f));

  // Rounding up at its edges: (0 + 7) / 8 is 0, (1 + 7) / 8 and (8 + 7) / 8 are 1, and (9 + 7) / 8
  // is 2.
  for (const auto& [length, encoder] : {std::pair{0, 0}, {1, 1}, {8, 1}, {9, 2}})
    EXPECT_EQ(models.run(chunk, length, state).chunkLength, encoder);
  EXPECT_THAT([&] { models.runSplit(chunk, 100, state); },
              invalidState("runSplit called on a non-split configuration"));
  // One past each limit fails, with a message that names the length at fault.
  state.fifoLength = 41;
  EXPECT_THAT([&] { models.run(chunk, 100, state); }, invalidState("FIFO length of 41 outside 0 ... 40"));
  state.fifoLength = 40;
  EXPECT_THAT([&] { models.run(chunk, 289, state); }, invalidState("chunk length of 289 outside 0 ... 288"));
  EXPECT_THAT([&] { models.run(chunk, -1, state); }, invalidState("chunk length of -1 outside 0 ... 288"));
  state.spkcacheLength = 265;
  // A chunk length of 288 is itself allowed, so the refusal must come from the cache length.
  EXPECT_THAT([&] { models.run(chunk, 288, state); }, invalidState("speaker-cache length of 265 outside 0 ... 264"));
}

TEST(Nemotron3Models, SplitStepProjectsAndMasksThePadding) {
  auto models = loadFixture(split());
  ASSERT_TRUE(models.preEncodeProjection);
  EXPECT_FALSE(models.embsBacking.valid());
  Nemotron3StreamingState state(split());
  std::vector<float> chunk(288 * 128, 0.0f);
  // Twenty mel frames are two full groups and one half-filled group, so three encoder frames hold
  // audio and the third averages to 8.
  for (std::int64_t m = 0; m < 20; ++m) chunk[std::size_t(m * 128 + bands[2])] = 16;
  const auto out = models.runSplit(chunk, 20, state);
  EXPECT_EQ(out.chunkLength, 3);
  EXPECT_FLOAT_EQ(out.chunkEmbeddings[bands[2]], 16);
  EXPECT_FLOAT_EQ(out.chunkEmbeddings[std::size_t(2 * D + bands[2])], 8);
  const float* packed = models.packedArray.dataAs<float>();
  EXPECT_FLOAT_EQ(packed[bands[2]], 16);  // empty memories: the chunk comes first
  // Row 3 is the first row behind the valid ones, so the packed values, the bias and the mask must
  // all switch there.
  EXPECT_EQ(packed[3 * D + bands[2]], 0.0f);
  const float* bias = models.attnBiasArray.dataAs<float>();
  EXPECT_EQ(bias[2], 0.0f);
  EXPECT_EQ(bias[3], -30000.0f);
  EXPECT_EQ(models.outputMaskArray.dataAs<float>()[3], 0.0f);
  EXPECT_FLOAT_EQ(out.predictions[2], probability(16 - 0.125f));
  EXPECT_EQ(out.predictions[3 * S + 2], 0.0f);

  // Full memories and a full chunk: no padding at all.
  state.spkcacheLength = 264;
  state.fifoLength = 40;
  models.runSplit(chunk, 288, state);
  for (std::int64_t i = 0; i < 340; ++i) ASSERT_EQ(bias[i], 0.0f);

  // What would read past the packed sequence or the chunk fails.
  EXPECT_THAT([&] { models.runSplit(chunk, 289, state); }, invalidState("chunk length of 289 outside 0 ... 288"));
  // One value short of 36 rows of 1,024. Only 20 mel frames are valid here, but the projection
  // covers every row, so the full size is required.
  EXPECT_THAT([&] { models.runSplit(std::span(chunk).first(36 * 1024 - 1), 20, state); },
              invalidState("a chunk of 36863 values, 36864 needed"));
  EXPECT_NO_THROW(models.runSplit(std::span(chunk).first(36 * 1024), 20, state));
  state.spkcacheLength = 265;
  EXPECT_THAT([&] { models.runSplit(chunk, 20, state); },
              invalidState("speaker-cache length of 265 outside 0 ... 264"));
  // The cache length is checked before the FIFO length, so it has to be valid again for the FIFO
  // check to be reached.
  state.spkcacheLength = 0;
  state.fifoLength = 41;
  EXPECT_THAT([&] { models.runSplit(chunk, 20, state); }, invalidState("FIFO length of 41 outside 0 ... 40"));
  state.fifoLength = 40;
  // The length of 40 is within its limit, but the data is one value short of 40 whole frames, so
  // copying them would read past the end.
  state.fifo.resize(40 * D - 1);
  EXPECT_THAT([&] { models.runSplit(chunk, 20, state); },
              invalidState("the memories hold fewer frames than their lengths"));
}

// A graph that refuses pre-bound outputs: one warning, then every step without them.
class NoBackings : public ml::Model {
 public:
  explicit NoBackings(std::shared_ptr<ml::Model> inner) : inner_(std::move(inner)) {}
  const ml::ModelDescription& description() const override { return inner_->description(); }
  const ml::ModelConfiguration& configuration() const override { return inner_->configuration(); }
  // Counts refused calls too, which lets the test tell a retry from a direct call.
  ml::DictionaryFeatureProvider predict(const ml::FeatureProvider& inputs, const ml::PredictionOptions& o) override {
    ++calls;
    if (!o.outputBackings.empty()) throw ml::ModelError("no backings here");
    return inner_->predict(inputs, o);
  }
  int calls = 0;

 private:
  std::shared_ptr<ml::Model> inner_;
};

TEST(Nemotron3Models, RejectedBackingsAreDroppedForGood) {
  const auto loaded = loadFixture(Nemotron3Config::fast32());
  auto graph = std::make_shared<NoBackings>(loaded.model);
  Nemotron3Models models(Nemotron3Config::fast32(), graph, loaded.silenceEmbedding, std::nullopt, 0);
  // Copied before the first step, so it can show below that the options are shared and not
  // duplicated.
  const auto copy = models;
  quillory::ScopedLogCapture log;
  const Nemotron3StreamingState state(Nemotron3Config::fast32());
  const std::vector<float> chunk(288 * 128, 1.0f);
  models.run(chunk, 288, state);
  models.run(chunk, 288, state);
  // The first step takes two calls, one refused and one repeated without backings; the second step
  // takes a single call.
  EXPECT_EQ(graph->calls, 3);
  int warnings = 0;
  // Adds one for each message that begins with this text; a second warning would mean the backings
  // had been tried again.
  for (const auto& m : log.sink().messages()) warnings += m.find("Output backings rejected (no backings here)") == 0;
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(copy.predictionOptions->outputBackings.empty());
}

// Backings take the element type the graph declares, float16 when it declares none; such outputs
// are read element by element.
TEST(Nemotron3Models, Float16OutputsAreReadThroughTheirBackings) {
  const auto& config = split();
  ml::ModelDescription description;
  // Only the 10 ms output is declared. "speaker_preds" is left out on purpose of the description,
  // so its backing must take the float16 default.
  description.outputs.push_back({"speaker_preds_10ms", ml::ElementType::float16, {1, 2720, S}, {}});
  auto graph = std::make_shared<ml::FakeModel>(description, [](const ml::FakeModel::Features&) {
    // 0.5 and 0.25 are exact in float16, so the results can be compared for equality.
    return ml::FakeModel::Features{
        {"speaker_preds", ml::MultiArray::fromFloats({1, 340, S}, std::vector<float>(340 * S, 0.5f))},
        {"speaker_preds_10ms", ml::MultiArray::fromFloats({1, 2720, S}, std::vector<float>(2720 * S, 0.25f))}};
  });
  // The weights are all zero but have the sizes the constructor demands; the fake ignores its
  // inputs, so their values do not matter.
  Nemotron3Models models(config, graph, std::vector<float>(D, 0.0f), std::vector<float>(1024 * 512, 0.0f), 0);
  EXPECT_EQ(models.predsBacking.elementType(), ml::ElementType::float16);
  EXPECT_EQ(models.hiresBacking.elementType(), ml::ElementType::float16);
  const auto out = models.runSplit(std::vector<float>(288 * 128, 0.0f), 8, Nemotron3StreamingState(config));
  EXPECT_EQ(out.predictions, std::vector<float>(340 * S, 0.5f));
  EXPECT_EQ(out.highResPredictions, std::vector<float>(2720 * S, 0.25f));
}

TEST(Nemotron3Models, LocalFolderErrors) {
  quillory::files::PrivateTempDir dir{"nemotron3-flat"};
  const auto& config = split();
  // The folder is still empty, so both names of the graph are tried and the message gives the
  // folder searched.
  EXPECT_THAT([&] { Nemotron3Models::load(config, dir.path(), ComputeUnits::cpuOnly); },
              loadFailed("Neither " + config.modelFileName + " nor its .mlpackage found at " + dir.path().string()));
  const auto folder = flatFolder(dir.path(), config);
  EXPECT_NO_THROW(Nemotron3Models::load(config, folder, ComputeUnits::cpuOnly));
  struct Case {
    const char* file;
    std::size_t bytes;
    std::string message;  // empty: loads
  };
  // 2050 bytes are 512 floats and two spare bytes, which loads; 2044 bytes are 511 floats.
  // 2,097,148 bytes are one float short of the 1024 x 512 projection.
  const Case cases[] = {
      {Nemotron3Models::silenceFileName, 2050, ""},
      {Nemotron3Models::silenceFileName, 2044, "learnable_sil_emb.bin has 511 floats, expected 512"},
      {Nemotron3Models::projectionFileName, 2097148,
       "Split-graph mode requires pre_encode_proj_t.bin ([1024,512] fp32) in " + folder.string()},
  };
  for (const auto& [file, bytes, message] : cases) {
    SCOPED_TRACE(bytes);
    // The intact content is put back after each case, so every load sees at most one altered file.
    const auto kept = quillory::files::readFile(fixtures / file, *std::make_unique<std::error_code>()).value();
    quillory::files::writeAtomically(folder / file, std::string(bytes, '\0'));
    if (message.empty())
      EXPECT_NO_THROW(Nemotron3Models::load(config, folder, ComputeUnits::cpuOnly));
    else
      EXPECT_THAT([&] { Nemotron3Models::load(config, folder, ComputeUnits::cpuOnly); }, loadFailed(message));
    quillory::files::writeAtomically(folder / file, kept);
  }
  fs::remove(folder / Nemotron3Models::silenceFileName);
  EXPECT_THAT([&] { Nemotron3Models::load(config, folder, ComputeUnits::cpuOnly); },
              loadFailed("Missing learnable_sil_emb.bin in " + folder.string()));

  // Only the package form of the graph: loaded as it is.
  quillory::files::PrivateTempDir packageDir{"nemotron3-package"};
  const auto& mono = Nemotron3Config::fast32();
  // The link carries only the ".mlpackage" name, so the load succeeds just when the extension is
  // swapped after the configured name was not found.
  fs::create_directory_symlink(fixtures / "monolithic/v2" / mono.modelFileName,
                               packageDir.path() / "Nemotron3Diarizer_fast32.mlpackage");
  fs::copy_file(fixtures / Nemotron3Models::silenceFileName, packageDir.path() / Nemotron3Models::silenceFileName);
  const auto models = Nemotron3Models::load(mono, packageDir.path(), ComputeUnits::cpuOnly);
  EXPECT_GE(models.compilationDuration, 0.0);
  EXPECT_FALSE(models.preEncodeProjection);  // monolithic: the projection is not read
}

// The hub route: graph and weight files land in "nemotron-3-diarization", the marker names the
// release, a stale cache is replaced whole, a missing weight file alone is fetched again.
TEST(Nemotron3Models, KeepsTheCacheCurrentWithTheHub) {
  tonetest::ToneModelHub hub;
  hub.publish("Tarnvale/nemotron-3-diarization-coreml", fixtures);
  // The cache folder is the hub name without "-coreml".
  const auto repo = hub.cache() / "nemotron-3-diarization";
  quillory::ScopedLogCapture log;
  auto logged = [&](const std::string& text) {
    for (const auto& m : log.sink().messages())
      if (m.find(text) != std::string::npos) return true;
    return false;
  };
  int progress = 0;
  const auto models = Nemotron3Models::loadFromHuggingFace(split(), hub.cache(), ComputeUnits::cpuOnly,
                                                           [&](const DownloadProgress&) { ++progress; });
  EXPECT_GT(progress, 0);
  EXPECT_TRUE(models.preEncodeProjection);
  EXPECT_TRUE(fs::exists(repo / "split/Nemotron3Diarizer_s32_split.mlmodelc/model.onnx"));
  // Only the subdirectory of the requested configuration is downloaded.
  EXPECT_FALSE(fs::exists(repo / "monolithic"));
  std::error_code error;
  EXPECT_EQ(quillory::files::readFile(repo / Nemotron3Models::weightsMarkerFileName, error), "ga-2026-09-23\n");
  EXPECT_TRUE(logged("Downloading split/Nemotron3Diarizer_s32_split.mlmodelc from Tarnvale/nemotron-3-diarization-coreml..."));

  // Graph present, silence embedding gone: only that file is fetched, without progress reports.
  fs::remove(repo / Nemotron3Models::silenceFileName);
  log.sink().clear();
  progress = 0;
  // Trailing blanks and newlines around the right tag must not make the cache stale; otherwise the
  // graph would be downloaded again and progress reported.
  quillory::files::writeAtomically(repo / Nemotron3Models::weightsMarkerFileName, "ga-2026-09-23  \n\n");
  Nemotron3Models::loadFromHuggingFace(split(), hub.cache(), ComputeUnits::cpuOnly,
                                       [&](const DownloadProgress&) { ++progress; });
  EXPECT_EQ(progress, 0);
  // This line is logged for the graph only, so its absence shows that the graph was kept.
  EXPECT_FALSE(logged("Downloading "));
  EXPECT_TRUE(fs::exists(repo / Nemotron3Models::silenceFileName));

  // Another release's cache, or one without a marker, is replaced whole.
  for (const char* marker : {"ga-2025-01-01", ""}) {
    log.sink().clear();
    if (*marker)
      quillory::files::writeAtomically(repo / Nemotron3Models::weightsMarkerFileName, marker);
    else
      fs::remove(repo / Nemotron3Models::weightsMarkerFileName);
    // A file the hub does not have can only vanish if the whole folder is removed.
    quillory::files::writeAtomically(repo / "leftover.bin", "x");
    // Asks for the monolithic graph this time, so a surviving "split" folder or projection would
    // reveal a partial cleanup.
    Nemotron3Models::loadFromHuggingFace(Nemotron3Config::fast32(), hub.cache(), ComputeUnits::cpuOnly);
    EXPECT_TRUE(logged(std::string("Cached Nemotron 3 models are from ") + (*marker ? marker : "an earlier release") +
                       "; replacing with ga-2026-09-23."));
    EXPECT_FALSE(fs::exists(repo / "leftover.bin"));
    EXPECT_FALSE(fs::exists(repo / "split"));
    EXPECT_FALSE(fs::exists(repo / Nemotron3Models::projectionFileName));  // a monolithic graph needs none
    EXPECT_TRUE(fs::exists(repo / "monolithic/v2/Nemotron3Diarizer_fast32.mlmodelc/model.onnx"));
  }

  // A file the hub lacks ends the load with the download layer's error, naming it.
  fs::remove(repo / Nemotron3Models::silenceFileName);
  // Graph and marker are current at this point, so the silence embedding is the only file the load
  // has to ask the hub for.
  hub.expectMissing(Nemotron3Models::silenceFileName, [&] {
    Nemotron3Models::loadFromHuggingFace(Nemotron3Config::fast32(), hub.cache(), ComputeUnits::cpuOnly);
  });
}

}  // namespace
}  // namespace sonwick
