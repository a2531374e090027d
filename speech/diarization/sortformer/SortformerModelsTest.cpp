/*
 * Checks SortformerModels from file naming to inference, with two kinds of model behind it. ONNX
 * fixtures loaded for the CPU exercise load and runMainModel on real graphs, while fakeModels
 * answers with canned outputs to reach missing or empty outputs and malformed metadata. The hub
 * test serves a fixture from a mock server and swaps ModelHub's process-wide session and sleeper,
 * which it has to put back before the replacements are destroyed.
 */
#include "speech/diarization/sortformer/SortformerModels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/files/PrivateTempDir.h"
#include "platform/ml/FakeModel.h"
#include "speech/models/Net.h"
#include "speech/runtime/Sleeper.h"
#include "tests/support/ErrorMatchers.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/mock-hub/MockHub.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
const fs::path fixtures = fs::path(QUILLORY_ONNX_FIXTURES) / "streaming-diarizer-tone" / "sortformer";
constexpr std::int64_t d = SortformerConfig::preEncoderDims;

SortformerModels loadFixture(const char* path) {
  return SortformerModels::load(SortformerConfig::defaultPreset(), fixtures / path, ComputeUnits::cpuOnly);
}

TEST(SortformerModels, FileNamesAndComputeUnits) {
  using V = SortformerConfig::Variant;
  using P = SortformerConfig::Precision;
  EXPECT_EQ(ModelNames::Sortformer::fileName(V::fastV2_1, P::fp16), "v3/fp16/Sortformer_v2.1.mlmodelc");
  EXPECT_EQ(ModelNames::Sortformer::fileName(V::balancedV2, P::palettized),
            "v3/palettized/SortformerNvidiaLow_v2.mlmodelc");
  auto high = SortformerConfig::highContextV2_1();
  // The limit is inclusive: 7.9 still means the CPU alone, 8.0 opens all units. A palettized
  // model, or a configuration without a variant, gets all units even at 2.0.
  EXPECT_EQ(SortformerModels::recommendedComputeUnits(high, 7.9), ComputeUnits::cpuOnly);
  EXPECT_EQ(SortformerModels::recommendedComputeUnits(high, 8.0), ComputeUnits::all);
  high.precision = P::palettized;
  EXPECT_EQ(SortformerModels::recommendedComputeUnits(high, 2.0), ComputeUnits::all);
  EXPECT_EQ(SortformerModels::recommendedComputeUnits(SortformerConfig({.modelVariant = std::nullopt}), 2.0),
            ComputeUnits::all);
  // The expected message blames the configuration, not the unusable folder, so the variant has to
  // be checked before the path matters.
  EXPECT_THAT([] { SortformerModels::loadFromHuggingFace(SortformerConfig({.modelVariant = std::nullopt}), "/nonexistent"); },
              quillory::testing::throwsError<SortformerError>(
                  SortformerError::Kind::modelLoadFailed, "Failed to load Sortformer model: Unsupported Sortformer configuration"));
}

// The default preset's file comes from the hub repository into the root's "sortformer" folder.
TEST(SortformerModels, LoadsThePresetsFileFromTheHub) {
  using quillory::testing::ScopedEnv;
  // libcurl takes proxies from these variables, and one set on the machine could keep requests
  // from reaching the mock hub.
  ScopedEnv https{"https_proxy", std::nullopt};
  ScopedEnv http{"http_proxy", std::nullopt};
  quillory::testing::MockHub hub;
  ScopedEnv registry{"REGISTRY_URL", hub.baseUrl()};
  VirtualSleeper sleeper;
  CurlSession session{std::nullopt, hub.certificateAuthority()};
  quillory::files::PrivateTempDir cache{"sortformer-models-test"};
  ModelHub::setSleeper(&sleeper);
  ModelHub::setSession(&session);
  ModelHub::forgetIntactFolders();
  // Locals are destroyed in reverse order, so this guard, declared after the session and the
  // sleeper, clears ModelHub's pointers while both still exist. It also runs when the load throws,
  // so later tests do not meet dangling pointers.
  struct Restore {
    ~Restore() {
      ModelHub::setSession(nullptr);
      ModelHub::setSleeper(nullptr);
    }
  } restore;
  std::ifstream file(fixtures / "v3/fp16/Sortformer_v2.1.mlmodelc/model.onnx", std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  hub.addFile("Tarnvale/diar-streaming-sortformer-coreml", "v3/fp16/Sortformer_v2.1.mlmodelc/model.onnx", bytes.str());

  const auto models =
      SortformerModels::loadFromHuggingFace(SortformerConfig::defaultPreset(), cache.path(), ComputeUnits::cpuOnly);
  EXPECT_EQ(models.embeddedConfig(), (SortformerModels::EmbeddedConfig{6, 1, 7, 40, 188}));
  EXPECT_TRUE(fs::exists(cache.path() / "sortformer" / "v3/fp16/Sortformer_v2.1.mlmodelc/model.onnx"));
}

// A graph that answers `outputs` to every step, with `metadata` as its creator-defined entries.
SortformerModels fakeModels(quillory::ml::FakeModel::Features outputs, std::map<std::string, std::string> metadata = {}) {
  quillory::ml::ModelDescription description;
  description.metadata.creatorDefined = std::move(metadata);
  return SortformerModels(SortformerConfig::defaultPreset(),
                          std::make_shared<quillory::ml::FakeModel>(
                              description, [outputs](const quillory::ml::FakeModel::Features&) { return outputs; }),
                          0);
}

// The five geometry entries are decimal integers within the 64-bit range, or the model has none.
TEST(SortformerModels, EmbeddedGeometryEntriesAreCheckedIntegers) {
  // A leading plus is accepted, and the cache length is the largest signed 64-bit value, which has
  // to parse without overflow.
  std::map<std::string, std::string> entries{{"chunk_len", "+6"},  {"chunk_left_context", "1"},
                                             {"chunk_right_context", "7"}, {"fifo_len", "40"},
                                             {"spkcache_len", "9223372036854775807"}};
  EXPECT_EQ(fakeModels({}, entries).embeddedConfig(),
            (SortformerModels::EmbeddedConfig{6, 1, 7, 40, 9223372036854775807}));
  entries["chunk_left_context"] = "-1";
  EXPECT_EQ(fakeModels({}, entries).embeddedConfig()->chunkLeftContext, -1);
  // The first two lie one beyond either end of the 64-bit range and the third far beyond; the
  // others hold no digits, two signs, a space or a hex prefix.
  for (const char* bad : {"9223372036854775808", "-9223372036854775809", "99999999999999999999", "", "+", "-",
                          "+-1", " 6", "6 ", "0x6"}) {
    // The other four entries stay valid, so one bad entry is enough to discard the whole geometry.
    entries["fifo_len"] = bad;
    EXPECT_FALSE(fakeModels({}, entries).embeddedConfig()) << '"' << bad << '"';
  }
}

// Each output is taken from its first name when usable, else from its second; the lengths must
// also hold a value. When neither name serves, the step names what is missing.
TEST(SortformerModels, OutputsFallBackToTheirSecondName) {
  namespace ml = quillory::ml;
  const auto preds = ml::MultiArray::fromFloats({1, 4}, std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
  const auto embs = ml::MultiArray::fromFloats({1, 2}, std::vector<float>{5, 6});
  // An empty list gives an array that is present but has no element, unlike an output that is
  // absent.
  auto lengths = [](std::vector<std::int32_t> values) {
    ml::MultiArray array({std::int64_t(values.size())}, ml::ElementType::int32);
    for (std::size_t i = 0; i < values.size(); ++i) array.setValue(std::int64_t(i), values[i]);
    return array;
  };
  const std::vector<float> chunk(112 * 128, 0.0f);
  auto run = [&](ml::FakeModel::Features outputs) { return fakeModels(std::move(outputs)).runMainModel(chunk, 112, {}, 0, {}, 0); };

  // The empty array under the `_out` name is passed over, so the length 9 comes from the plain
  // name.
  const auto fallback = run({{"speaker_preds", preds},
                             {"chunk_pre_encoder_lengths_out", lengths({})},
                             {"chunk_pre_encoder_lengths", lengths({9})},
                             {"chunk_pre_encoder_embs", embs}});
  EXPECT_EQ(fallback.chunkLength, 9);
  EXPECT_EQ(fallback.predictions, (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(fallback.chunkEmbeddings, (std::vector<float>{5, 6}));
  // With both lengths usable, the `_out` name goes first: 3 wins over 9.
  EXPECT_EQ(run({{"speaker_preds_out", preds},
                 {"chunk_pre_encoder_lengths_out", lengths({3})},
                 {"chunk_pre_encoder_lengths", lengths({9})},
                 {"chunk_pre_encoder_embs_out", embs}})
                .chunkLength,
            3);

  using quillory::testing::throwsError;
  const auto failed = [](const std::string& message) {
    return throwsError<SortformerError>(SortformerError::Kind::inferenceFailed, "Inference failed: " + message);
  };
  EXPECT_THAT([&] { run({{"chunk_pre_encoder_lengths", lengths({9})}, {"chunk_pre_encoder_embs", embs}}); },
              failed("Missing speaker_preds or speaker_preds_out"));
  // An int32 array under the right name does not count as predictions, so the step fails as if the
  // output were absent.
  EXPECT_THAT([&] { run({{"speaker_preds", lengths({1})}, {"chunk_pre_encoder_lengths", lengths({9})}, {"chunk_pre_encoder_embs", embs}}); },
              failed("Missing speaker_preds or speaker_preds_out"));
  EXPECT_THAT([&] { run({{"speaker_preds", preds}, {"chunk_pre_encoder_lengths", lengths({})}, {"chunk_pre_encoder_embs", embs}}); },
              failed("Missing chunk_pre_encoder_lengths or chunk_pre_encoder_lengths_out"));
  EXPECT_THAT([&] { run({{"speaker_preds", preds}, {"chunk_pre_encoder_lengths", lengths({9})}}); },
              failed("Missing chunk_pre_encoder_embs_out"));
}

TEST(SortformerModels, EmbeddedGeometryFromMetadata) {
  const auto models = loadFixture("v3/fp16/Sortformer_v2.1.mlmodelc");
  EXPECT_EQ(models.embeddedConfig(), (SortformerModels::EmbeddedConfig{6, 1, 7, 40, 188}));
  EXPECT_FALSE(loadFixture("SortformerOut.mlmodelc").embeddedConfig());  // "6.0" is no integer
  // The 112 feature frames match the embedded geometry: 6 core, 1 left and 7 right frames make 14,
  // at 8 feature frames each.
  EXPECT_EQ(models.chunkArray.shape(), (quillory::ml::Shape{1, 112, 128}));
  EXPECT_EQ(models.spkcacheArray.shape(), (quillory::ml::Shape{1, 188, 512}));
}

// The fixture's rows are packed as the real model packs them: valid cache rows, valid FIFO rows,
// then the chunk; speaker s of a row is sigmoid(e[b_s] + 6) of its embedding e.
constexpr std::int64_t bands[] = {12, 37, 71, 104};
// Levels 4 and 5 give about 0.99995 and 0.99998, so a loose tolerance could not tell them apart.
float speakerProbability(float level) { return 1.0f / (1.0f + std::exp(-(level + 6.0f))); }

TEST(SortformerModels, RunsAChunkWithEitherOutputNames) {
  for (const char* path : {"v3/fp16/Sortformer_v2.1.mlmodelc", "SortformerOut.mlmodelc"}) {
    SCOPED_TRACE(path);
    const auto models = loadFixture(path);
    std::vector<float> chunk(112 * 128, 0.0f);
    // Each group of eight feature frames carries the number of its encoder frame: frames 40 to 47
    // hold 5, which is expected in embedding row 5 below.
    for (std::int64_t frame = 0; frame < 112; ++frame) chunk[std::size_t(frame * 128 + bands[0])] = float(frame / 8);
    std::vector<float> cache(2 * d, 0.0f), fifo(3 * d, 0.0f);
    cache[bands[1]] = 5;          // cache row 0, speaker 1
    fifo[2 * d + bands[3]] = 4;  // FIFO row 2, speaker 3
    // Only 100 of the 112 frames are declared valid: 100 / 8 rounds up to 13, while the embeddings
    // still come back with all 14 rows.
    const auto out = models.runMainModel(chunk, 100, cache, 2, fifo, 3);
    EXPECT_EQ(out.chunkLength, 13);
    ASSERT_EQ(out.chunkEmbeddings.size(), std::size_t(14 * d));
    EXPECT_FLOAT_EQ(out.chunkEmbeddings[std::size_t(5 * d + bands[0])], 5);
    // At least 19 rows are needed; the assertion ends the test before the indexing below could run
    // past the end.
    ASSERT_GE(out.predictions.size(), std::size_t((2 + 3 + 14) * 4));
    EXPECT_FLOAT_EQ(out.predictions[1], speakerProbability(5));
    // Two cache rows come before the FIFO, so FIFO row 2 is row 4 and speaker 3 sits at index 19.
    // Chunk frame 5 follows five rows and starts at row 10, index 40.
    EXPECT_FLOAT_EQ(out.predictions[(2 + 2) * 4 + 3], speakerProbability(4));
    EXPECT_FLOAT_EQ(out.predictions[(2 + 3 + 5) * 4], speakerProbability(5));

    // The next call starts from zeroed inputs: nothing of the previous cache is left.
    const auto fresh = models.runMainModel(chunk, 112, {}, 0, {}, 0);
    // Without cache and FIFO rows the chunk starts at row 0, so its frame 5 moves from row 10 to
    // row 5.
    EXPECT_FLOAT_EQ(fresh.predictions[5 * 4], speakerProbability(5));
    EXPECT_EQ(fresh.chunkLength, 14);
  }
}

}  // namespace
}  // namespace sonwick
