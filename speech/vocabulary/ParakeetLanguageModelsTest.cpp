/*
 * Exercises presence checks, encoder choice, downloading, vocabulary parsing and error texts
 * against a temporary repository folder. The fixture writes small model folders and a vocabulary,
 * and a fake loader, filled with the paths it may load, stands in for real model loading. Tests
 * then read back the result, the captured log or the loader's list of loaded locations. Every path
 * registered with a loader has to match the one built under the fixture's folder.
 */
#include "speech/vocabulary/ParakeetLanguageModels.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/files/AtomicFile.h"
#include "platform/files/PrivateTempDir.h"
#include "platform/log/Logger.h"
#include "platform/ml/FakeModel.h"
#include "speech/asr/parakeet/AsrModels.h"
#include "speech/models/ModelHub.h"
#include "tests/support/ErrorMatchers.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

// The braces fill the struct by position, so the order must follow its fields: joint comes before
// the two full-precision values there, though it is the last parameter here.
ParakeetLanguageModelConfig config(bool fp32, std::optional<std::string> fp32File, std::optional<std::string> joint) {
  return {1024, Repo::parakeetJa, "Test Parakeet", "TestParakeet", "Preprocessor.mlmodelc", "Encoder.mlmodelc",
          "Decoderv2.mlmodelc", "vocab.json", joint, fp32, fp32File};
}

// Ignores the configuration and returns a non-null model, which is all that load's null checks
// need.
std::shared_ptr<ml::Model> fake(const ml::ModelConfiguration&) {
  return std::make_shared<ml::FakeModel>(ml::ModelDescription{}, nullptr);
}

// Offline mode is set through a static call and so outlives the fixture object; TearDown resets it
// so that later tests in the process are unaffected.
class ParakeetLanguageModelsTest : public ::testing::Test {
 protected:
  // A complete repository folder whose compiled models pass the cache's checks.
  fs::path folder(std::initializer_list<const char*> models, bool withVocabulary = true) {
    // The folder takes the repository's own name because load and download pass the hub only the
    // parent directory and the repository.
    const fs::path repo = root.path() / folderName(Repo::parakeetJa);
    // Each model is a directory with one file inside. Nothing is deleted here, so a later call
    // adds to what earlier calls in the same test wrote.
    for (const char* m : models) quillory::files::writeAtomically(repo / m / "model.onnx", std::string("\x08\x07", 2));
    if (withVocabulary) quillory::files::writeAtomically(repo / "vocab.json", R"(["a", "b", "c"])");
    return repo;
  }
  void SetUp() override { ModelHub::setOfflineMode(true); }
  void TearDown() override { ModelHub::setOfflineMode(false); }
  quillory::files::PrivateTempDir root{"parakeet-language"};
  quillory::ScopedLogCapture capture;
};

// Starts with the full-precision encoder alone on disk, which is enough for presence, then loads
// with that encoder and checks the vocabulary, the blank id and the joint.
TEST_F(ParakeetLanguageModelsTest, EncoderChoiceAndPresence) {
  const auto both = config(true, "EncoderFp32.mlmodelc", "Jointerv2.mlmodelc");
  const auto repo = folder({"Preprocessor.mlmodelc", "Decoderv2.mlmodelc", "Jointerv2.mlmodelc", "EncoderFp32.mlmodelc"});
  EXPECT_TRUE(ParakeetLanguageModels::modelsExist(both, repo));
  // Removing a single required file is enough to turn the answer to false.
  fs::remove(repo / "vocab.json");
  EXPECT_FALSE(ParakeetLanguageModels::modelsExist(both, repo));
  folder({"Encoder.mlmodelc"}, false);  // the repository's own list needs it to load

  // Three of the five entries survive: "x" is no number and 2147483648 is one above the largest
  // 32-bit int, while -2147483648 is exactly the smallest and stays.
  quillory::files::writeAtomically(repo / "vocab.json",
                                   R"({"0": "a", "7": "b", "x": "c", "-2147483648": "low", "2147483648": "high"})");
  ml::FakeModelLoader loader;
  for (const char* m : {"Preprocessor.mlmodelc", "Decoderv2.mlmodelc", "Jointerv2.mlmodelc", "EncoderFp32.mlmodelc", "Encoder.mlmodelc"}) {
    loader.add(repo / m, fake);
  }
  const auto models = ParakeetLanguageModels::load(both, repo, false, std::nullopt, {}, {}, loader);
  EXPECT_EQ(models.vocabulary, (std::unordered_map<int, std::string>{{0, "a"}, {7, "b"}, {-2147483648, "low"}}));
  EXPECT_EQ(models.blankId, 1024);
  EXPECT_TRUE(models.joint);
  // load writes several log lines, so all captured messages are searched for the exact text. The
  // fp32 label in it shows which branch of chosenEncoder ran.
  bool fp32Line = false;
  for (const auto& m : capture.sink().messages()) fp32Line |= m == "Loaded preprocessor, encoder (fp32), decoder, and joint";
  EXPECT_TRUE(fp32Line);
}

TEST_F(ParakeetLanguageModelsTest, DownloadFetchesTheChosenEncoderAndTheOtherOnlyWhenAsked) {
  struct Case {
    const char* name;
    bool hasFp32;
    std::optional<std::string> fp32File;
    bool int8, both;
    std::vector<std::string> fetched;  // besides the preprocessor and the decoder
  };
  const std::optional<std::string> fp32 = "EncoderFp32.mlmodelc";
  // In the last case useInt8Encoder is false and no full-precision name exists, so the choice
  // falls back to Encoder.mlmodelc, and asking for both adds nothing. In the first, hasFp32 is
  // false, so the given full-precision name is ignored.
  const Case cases[] = {
      {"one encoder: the other is never fetched", false, fp32, false, true, {"Encoder.mlmodelc"}},
      {"8-bit alone", true, fp32, true, false, {"Encoder.mlmodelc"}},
      {"full precision alone", true, fp32, false, false, {"EncoderFp32.mlmodelc"}},
      {"8-bit and the other", true, fp32, true, true, {"Encoder.mlmodelc", "EncoderFp32.mlmodelc"}},
      {"no full-precision file: the other does not exist", true, std::nullopt, false, true, {"Encoder.mlmodelc"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every model on disk but no vocabulary, so the set is incomplete and is fetched.
    const auto repo = folder({"Preprocessor.mlmodelc", "Decoderv2.mlmodelc", "Jointerv2.mlmodelc", "Encoder.mlmodelc",
                              "EncoderFp32.mlmodelc"}, false);
    // All cases share one folder, and passing false above only skips writing the vocabulary.
    // Removing it here keeps the set incomplete on every pass; otherwise download would return
    // early and load nothing.
    fs::remove(repo / "vocab.json");
    // A fresh loader for each case keeps the recorded locations of one case out of the next.
    ml::FakeModelLoader loader;
    for (const char* m : {"Preprocessor.mlmodelc", "Decoderv2.mlmodelc", "Jointerv2.mlmodelc", "Encoder.mlmodelc",
                          "EncoderFp32.mlmodelc"}) {
      loader.add(repo / m, fake);
    }
    // No joint is configured, so Jointerv2.mlmodelc must not show up among the loaded names
    // although it is on disk and registered.
    ParakeetLanguageModels::download(config(c.hasFp32, c.fp32File, std::nullopt), repo, c.int8, c.both, false, {}, {},
                                     loader);
    std::vector<std::string> loaded;
    for (const auto& location : loader.loadedLocations()) loaded.push_back(location.filename().string());
    std::vector<std::string> expected{"Preprocessor.mlmodelc", "Decoderv2.mlmodelc"};
    expected.insert(expected.end(), c.fetched.begin(), c.fetched.end());
    // Order is left open, but the match is exact in number: an extra model or an encoder loaded
    // twice fails the case.
    EXPECT_THAT(loaded, ::testing::UnorderedElementsAreArray(expected));
  }
}

TEST_F(ParakeetLanguageModelsTest, AFullPrecisionFileCountsOnlyForASetThatHasOne) {
  // The set says it has one encoder: its full-precision file does not stand in for it.
  const auto repo = folder({"Preprocessor.mlmodelc", "Decoderv2.mlmodelc", "EncoderFp32.mlmodelc"});
  EXPECT_FALSE(ParakeetLanguageModels::modelsExist(config(false, "EncoderFp32.mlmodelc", std::nullopt), repo));
  // The same folder passes once hasFp32Encoder is true, because then either encoder file will do.
  EXPECT_TRUE(ParakeetLanguageModels::modelsExist(config(true, "EncoderFp32.mlmodelc", std::nullopt), repo));

  const auto defaults = ParakeetLanguageModels::defaultConfiguration();
  EXPECT_EQ(defaults.computeUnits, ml::ComputeUnits::cpuAndNeuralEngine);
  EXPECT_TRUE(defaults.allowLowPrecisionAccumulationOnGPU);
}

// Goes from a joint that fails to load, through a malformed and then an absent vocabulary, to a
// complete set. The steps share one folder, so each depends on what the previous one left there.
TEST_F(ParakeetLanguageModelsTest, MissingPiecesFailWithTheirTexts) {
  const auto repo = folder({"Preprocessor.mlmodelc", "Decoderv2.mlmodelc", "Encoder.mlmodelc", "Jointerv2.mlmodelc"});
  ml::FakeModelLoader loader;
  for (const char* m : {"Preprocessor.mlmodelc", "Decoderv2.mlmodelc", "Encoder.mlmodelc"}) loader.add(repo / m, fake);
  // A joint network that cannot be loaded fails the set (the hub's error passes through).
  EXPECT_THROW(
      ParakeetLanguageModels::load(config(false, std::nullopt, "Jointerv2.mlmodelc"), repo, true, std::nullopt, {}, {}, loader),
      std::exception);
  const auto noJoint = config(false, std::nullopt, std::nullopt);
  // The same loader succeeds once no joint is configured, which pins the failure above on the
  // joint. The three tokens are the fixture's "a", "b" and "c".
  EXPECT_EQ(ParakeetLanguageModels::load(noJoint, repo, true, std::nullopt, {}, {}, loader).vocabulary.size(), 3u);
  // This is valid JSON of an accepted outer type, so the failure comes from the check on each
  // element and not from the parser.
  quillory::files::writeAtomically(repo / "vocab.json", "[1, 2]");
  EXPECT_THAT([&] { ParakeetLanguageModels::loadVocabulary(noJoint, repo); },
              quillory::testing::throwsError<AsrModelsError>(
                  AsrModelsError::Kind::loadingFailed,
                  "Failed to load ASR models: Failed to parse vocab.json - expected array or dictionary format"));
  fs::remove(repo / "vocab.json");
  EXPECT_THAT([&] { ParakeetLanguageModels::loadVocabulary(noJoint, repo); },
              quillory::testing::throwsError<AsrModelsError>(
                  AsrModelsError::Kind::modelNotFound, "ASR model 'vocab.json' not found at: " + (repo / "vocab.json").string()));
  // Already complete: download returns without asking the hub.
  quillory::files::writeAtomically(repo / "vocab.json", "[]");
  // An empty array is enough for the early return, since modelsExist asks only whether the
  // vocabulary file is there.
  EXPECT_EQ(ParakeetLanguageModels::download(noJoint, repo, true, false, false, {}, {}, loader), repo);
}

}  // namespace
}  // namespace sonwick
