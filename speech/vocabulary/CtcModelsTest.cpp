/*
 * Checks how a CTC model set is named, found, fetched and loaded, and how a term file gets its
 * token ids from one. Most loading runs on temporary folders with a fake model loader that hands
 * out empty models by path; the download test adds a local mock server, and the last test uses the
 * tone model fixture instead. ModelHub's session, sleeper and offline mode outlive a single call,
 * so a test that sets them has to put them back before it ends.
 */
#include "speech/vocabulary/CtcModels.h"
#include "speech/vocabulary/CustomVocabulary.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/ml/FakeModel.h"
#include "platform/net/HttpSession.h"
#include "speech/asr/parakeet/AsrModels.h"
#include "speech/models/ModelHub.h"
#include "speech/runtime/Sleeper.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/mock-hub/MockHub.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;
using quillory::testing::ScopedEnv;

// Factory for FakeModelLoader::add. It ignores the configuration because the tests read the
// requested configurations from the loader's own record.
std::shared_ptr<ml::Model> fakeModel(const ml::ModelConfiguration&) {
  return std::make_shared<ml::FakeModel>(ml::ModelDescription{}, nullptr);
}

TEST(CtcModelsTest, VariantsAndTheirFolders) {
  EXPECT_EQ(ctcModelVariant::fromRawValue("ctc06b"), CtcModelVariant::ctc06b);
  EXPECT_EQ(ctcModelVariant::rawValue(CtcModelVariant::ctc110m), "ctc110m");
  EXPECT_EQ(ctcModelVariant::rawValue(CtcModelVariant::ctc06b), "ctc06b");
  // The lookup is exact: neither another letter case nor a spelling with dash and dot counts as a
  // raw value.
  EXPECT_EQ(ctcModelVariant::fromRawValue("CTC06B"), std::nullopt);
  EXPECT_EQ(ctcModelVariant::fromRawValue("ctc-0.6b"), std::nullopt);
  const auto folder = CtcModels::defaultCacheDirectory(CtcModelVariant::ctc06b);
  // Compared from the leaf upwards, since the data home above "Sonwick" depends on the
  // environment.
  EXPECT_EQ(folder.filename(), "parakeet-ctc-0.6b-coreml");
  EXPECT_EQ(folder.parent_path().filename(), "Models");
  EXPECT_EQ(folder.parent_path().parent_path().filename(), "Sonwick");
}

TEST(CtcModelsTest, VocabularyIdsAreDecimalNamesAndAnUnusableFileFails) {
  quillory::files::PrivateTempDir dir("ctc-vocab");
  // A sign is allowed, so "+12" becomes 12 and "-3" stays negative. "7x" and the empty name are
  // not whole decimal numbers; they are left out without spoiling the two good entries.
  quillory::files::writeAtomically(dir.path() / "vocab.json", R"({"+12": "a", "-3": "b", "7x": "c", "": "d"})");
  EXPECT_EQ(CtcModels::loadVocabulary(dir.path()), (std::unordered_map<int, std::string>{{12, "a"}, {-3, "b"}}));
  const auto file = dir.path() / "vocab.json";
  // An array, an object whose value is no string, and an object whose id is no number: in each
  // case no entry is left, which must fail rather than give an empty vocabulary.
  for (const char* unusable : {R"(["a", "b"])", R"({"1": 5})", R"({"x": "a"})"}) {
    quillory::files::writeAtomically(file, unusable);
    EXPECT_THAT([&] { CtcModels::loadVocabulary(dir.path()); },
                quillory::testing::throwsError<AsrModelsError>(
                    AsrModelsError::Kind::loadingFailed,
                    "Failed to load ASR models: vocab.json at " + file.string() + " holds no token: it must map ids to pieces"))
        << unusable;
  }
  // A missing file is reported as another kind of error than an unusable one.
  EXPECT_THAT([&] { CtcModels::loadVocabulary(dir.path() / "nowhere"); },
              quillory::testing::throwsError<AsrModelsError>(
                  AsrModelsError::Kind::modelNotFound,
                  "ASR model 'vocab.json' not found at: " + (dir.path() / "nowhere" / "vocab.json").string()));
}

TEST(CtcModelsTest, LoadDirectUsesTheFolderAndItsComputeUnits) {
  quillory::files::PrivateTempDir dir("ctc-direct");
  ml::FakeModelLoader loader;
  EXPECT_THAT([&] { CtcModels::loadDirect(dir.path(), CtcModelVariant::ctc110m, loader); },
              quillory::testing::throwsError<AsrModelsError>(
                  AsrModelsError::Kind::modelNotFound,
                  "ASR model 'MelSpectrogram' not found at: " + (dir.path() / "MelSpectrogram.mlmodelc").string()));
  // Empty folders are enough to pass the presence check, because the fake loader supplies the
  // models by path.
  for (const char* model : {"MelSpectrogram.mlmodelc", "AudioEncoder.mlmodelc"}) {
    fs::create_directories(dir.path() / model);
    loader.add(dir.path() / model, fakeModel);
  }
  // Both models load before the missing vocabulary is noticed.
  EXPECT_THAT([&] { CtcModels::loadDirect(dir.path(), CtcModelVariant::ctc110m, loader); },
              quillory::testing::throwsError<AsrModelsError>(
                  AsrModelsError::Kind::modelNotFound, "ASR model 'vocab.json' not found at: " + (dir.path() / "vocab.json").string()));
  // The count covers both calls so far, so the first one, which failed on the missing folder,
  // loaded nothing.
  EXPECT_EQ(loader.loadCount(), 2);
  quillory::files::writeAtomically(dir.path() / "vocab.json", R"({"0": "▁a"})");
  const auto models = CtcModels::loadDirect(dir.path(), CtcModelVariant::ctc110m, loader);
  EXPECT_EQ(models.directory, dir.path());
  EXPECT_EQ(models.vocabulary.size(), 1u);
  const auto configs = loader.loadedConfigurations();
  // Read from the end so that loads recorded during the failed attempt do not shift the positions.
  // The front end is loaded first, the encoder second.
  EXPECT_EQ(configs[configs.size() - 2].computeUnits, ml::ComputeUnits::cpuOnly);
  EXPECT_EQ(configs.back().computeUnits, ml::ComputeUnits::cpuAndNeuralEngine);
}

TEST(CtcModelsTest, LoadFetchesIntoTheRepositoryFolderAndReportsTwoStages) {
  // With a proxy set in the environment, requests meant for the local mock server could be sent
  // elsewhere.
  ScopedEnv https{"https_proxy", std::nullopt};
  ScopedEnv http{"http_proxy", std::nullopt};
  quillory::testing::MockHub hub;
  ScopedEnv registry{"REGISTRY_URL", hub.baseUrl()};
  VirtualSleeper sleeper;
  quillory::net::CurlSession session{std::nullopt, hub.certificateAuthority()};
  // ModelHub is given the addresses of locals, so both have to be taken back while these are still
  // alive.
  ModelHub::setSleeper(&sleeper);
  ModelHub::setSession(&session);
  ModelHub::forgetIntactFolders();
  const std::string repo = "Tarnvale/parakeet-ctc-110m-coreml";
  hub.addFile(repo, "MelSpectrogram.mlmodelc/model.onnx", std::string("\x08\x07", 2));
  hub.addFile(repo, "AudioEncoder.mlmodelc/model.onnx", std::string("\x08\x07", 2));
  hub.addFile(repo, "vocab.json", R"({"0": "▁a", "1": "b"})");

  quillory::files::PrivateTempDir cache("ctc-hub");
  // The folder name must be the repository's own, because load() fetches into a folder of that
  // name and the fake models are registered by path beforehand.
  const fs::path repository = cache.path() / "parakeet-ctc-110m-coreml";
  ml::FakeModelLoader loader;
  loader.add(repository / "MelSpectrogram.mlmodelc", fakeModel);
  loader.add(repository / "AudioEncoder.mlmodelc", fakeModel);

  std::vector<DownloadProgress> events;
  // Loaded from the repository folder; the vocabulary comes from the folder given, which here
  // is that same folder.
  const auto models =
      CtcModels::load(repository, CtcModelVariant::ctc110m, [&](const DownloadProgress& p) { events.push_back(p); }, {},
                      loader);
  // Reset before the checks, because a failing ASSERT returns from the test at once and would
  // leave the pointers behind.
  ModelHub::setSession(nullptr);
  ModelHub::setSleeper(nullptr);
  EXPECT_EQ(models.directory, repository);
  EXPECT_EQ(models.vocabulary.at(1), "b");
  EXPECT_TRUE(CtcModels::modelsExist(repository));
  ASSERT_FALSE(events.empty());
  int completions = 0;
  double previous = 0;
  for (const auto& event : events) {
    // The small slack allows for rounding in the fractions.
    EXPECT_GE(event.fractionCompleted, previous - 1e-9);
    previous = event.fractionCompleted;
    // A compiling event without a model name marks the end of the whole load, so exactly one is
    // expected.
    completions += event.phase.kind == DownloadPhase::Kind::compiling && event.phase.modelName.empty();
  }
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(events.back().fractionCompleted, 1.0);
  // The front end fills the first half, the encoder the second: each compiles halfway through
  // its own share.
  std::map<std::string, double> compiled;
  for (const auto& e : events) {
    if (e.phase.kind == DownloadPhase::Kind::compiling && !e.phase.modelName.empty())
      compiled[e.phase.modelName] = e.fractionCompleted;
  }
  // The front end gives 0 + 0.5 * 0.5 = 0.25 and the encoder 0.5 + 0.5 * 0.5 = 0.75. Both are
  // exact in binary, so plain equality works.
  EXPECT_EQ(compiled, (std::map<std::string, double>{{"AudioEncoder.mlmodelc", 0.75}, {"MelSpectrogram.mlmodelc", 0.25}}));
}

TEST(CtcModelsTest, AVocabularyFileGetsItsTokensFromTheDefaultModelFolder) {
  quillory::files::PrivateTempDir data("ctc-data-home");
  // Has to be set before defaultCacheDirectory is called, since that path is built from the data
  // home.
  ScopedEnv home{"XDG_DATA_HOME", data.path().string()};
  const fs::path cached = CtcModels::defaultCacheDirectory(CtcModelVariant::ctc110m);
  // Only the parent is made here: the recursive copy creates the last folder itself, but not the
  // levels above it.
  fs::create_directories(cached.parent_path());
  fs::copy(fs::path(QUILLORY_FIXTURES) / "onnx" / "ctc-tone" / "parakeet-ctc-110m-coreml", cached, fs::copy_options::recursive);
  quillory::files::writeAtomically(data.path() / "terms.txt", "Quillory: quill aura\nnew\n");
  // Offline, the load has to make do with the copied fixture.
  ModelHub::setOfflineMode(true);
  const auto loaded = CustomVocabularyContext::loadWithCtcTokens(data.path() / "terms.txt", CtcModelVariant::ctc110m);
  ModelHub::setOfflineMode(false);
  ASSERT_EQ(loaded.vocab.terms.size(), 2u);
  // Only the term's text is encoded; the alias is kept as text and adds no ids.
  EXPECT_EQ(loaded.vocab.terms[0].ctcTokenIds, (std::vector<int>{101, 102, 103, 104}));
  EXPECT_EQ(loaded.vocab.terms[0].aliases, std::vector<std::string>{"quill aura"});
  EXPECT_EQ(loaded.vocab.terms[1].ctcTokenIds, (std::vector<int>{105, 106}));
  EXPECT_EQ(loaded.models.vocabulary.size(), 1024u);
}

}  // namespace
}  // namespace sonwick
