/*
 * Exercises how a model set is sized, named, parsed, loaded and downloaded, working on real files
 * in a temporary folder that belongs to one test. The fixture class creates that folder before a
 * test and afterwards deletes it and turns offline mode off again. The two plain tests cover pure
 * functions and touch no files. The fixture tests first put something on disk with copyFixture or
 * writeVocabulary, then check what the code under test makes of it.
 */
#include "speech/asr/sensevoice/SenseVoiceModels.h"

#include <gtest/gtest.h>

#include <fstream>

#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/sensevoice/OfflineToneAudio.h"
#include "speech/models/ModelHub.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;

class SenseVoiceModelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test processes running side by side out of each other's
    // folder. A folder left by an earlier process with the same id is cleared first.
    root_ = fs::path(::testing::TempDir()) / ("sensevoice-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override {
    // The switch is static, so leaving it on would carry over into later tests of the same
    // process.
    ModelHub::setOfflineMode(false);
    fs::remove_all(root_);
  }
  fs::path copyFixture() {
    const fs::path folder = SenseVoiceModels::repositoryFolder(root_);
    fs::copy(testing::offlineToneFolder("sensevoice-small"), folder, fs::copy_options::recursive);
    return folder;
  }
  // The temporary stream is destroyed at the end of the statement, so the text is flushed and
  // closed before a test reads it. A second call replaces the earlier text.
  void writeVocabulary(const std::string& text) { std::ofstream(root_ / "vocab.json") << text; }
  fs::path root_;
};

TEST(SenseVoiceConfig, PicksTheFirstBucketThatHoldsTheFrames) {
  // The cases sit on both sides of the bucket edges: 128 still fits 128, while 129 moves up to
  // 256. Zero frames get the smallest bucket, and 5000, more than any bucket holds, gets the
  // largest instead of failing.
  const std::vector<std::pair<std::int64_t, std::int64_t>> cases{{0, 128},     {1, 128},     {128, 128}, {129, 256},
                                                                 {1024, 1024}, {1025, 1800}, {1800, 1800}, {5000, 1800}};
  for (const auto& [frames, bucket] : cases) EXPECT_EQ(SenseVoiceConfig::pickBucket(frames), bucket) << frames;
}

TEST(SenseVoiceConfig, PrecisionsFromRawValuesAreExact) {
  EXPECT_EQ(senseVoiceEncoderPrecision::fromRawValue("fp16"), SenseVoiceEncoderPrecision::fp16);
  EXPECT_EQ(senseVoiceEncoderPrecision::fromRawValue("int8"), SenseVoiceEncoderPrecision::int8);
  EXPECT_FALSE(senseVoiceEncoderPrecision::fromRawValue("FP16"));
  // The set names one encoder, that of the requested precision, so the other encoders may be
  // absent.
  EXPECT_EQ(SenseVoiceModels::requiredFiles(SenseVoiceEncoderPrecision::fp32),
            (std::set<std::string>{"SenseVoicePreprocessor.mlmodelc", "SenseVoiceSmall_fp32.mlmodelc", "vocab.json"}));
}

TEST_F(SenseVoiceModelsTest, VocabularyIsAnArrayOrAnObjectOfDecimalIds) {
  writeVocabulary(R"(["<unk>", "a"])");
  EXPECT_EQ(loadPieceVocabulary(root_ / "vocab.json"), (PieceVocabulary{{0, "<unk>"}, {1, "a"}}));
  // Object keys are parsed as signed decimals, so "+3" becomes 3. A key that is no number is
  // skipped without failing the file.
  writeVocabulary(R"({"2": "b", "-1": "c", "+3": "d", "abc": "e"})");
  EXPECT_EQ(loadPieceVocabulary(root_ / "vocab.json"), (PieceVocabulary{{2, "b"}, {-1, "c"}, {3, "d"}}));
  // A non-string value, broken syntax, an array of numbers and a bare scalar all end in the same
  // message.
  for (const char* bad : {R"({"1": 5})", "not json", "[1, 2]", "7"}) {
    writeVocabulary(bad);
    try {
      loadPieceVocabulary(root_ / "vocab.json");
      ADD_FAILURE() << bad;
    } catch (const ASRError& e) {
      EXPECT_STREQ(e.what(), "ASR processing failed: Failed to parse vocab.json (expected array or dict)");
    }
  }
  // A file that cannot be opened is reported as a different type from one that cannot be parsed.
  EXPECT_THROW(loadPieceVocabulary(root_ / "missing.json"), std::system_error);
}

TEST_F(SenseVoiceModelsTest, LoadsEachPrecisionAndCompilesAPackage) {
  const auto folder = copyFixture();
  const auto fp16 = SenseVoiceModels::load(folder, SenseVoiceEncoderPrecision::fp16);
  EXPECT_EQ(fp16.vocabulary.size(), 21u);
  EXPECT_EQ(fp16.preprocessor->configuration().computeUnits, quillory::ml::ComputeUnits::cpuOnly);
  EXPECT_EQ(fp16.encoder->configuration().computeUnits, quillory::ml::ComputeUnits::cpuAndNeuralEngine);
  EXPECT_EQ(SenseVoiceModels::load(folder, SenseVoiceEncoderPrecision::fp32).encoder->configuration().computeUnits,
            quillory::ml::ComputeUnits::all);

  // With int8 present just as a package, modelsExist says no, yet load still succeeds by way of
  // the package.
  fs::rename(folder / "SenseVoiceSmall_int8.mlmodelc", folder / "SenseVoiceSmall_int8.mlpackage");
  EXPECT_FALSE(SenseVoiceModels::modelsExist(folder, SenseVoiceEncoderPrecision::int8));
  EXPECT_TRUE(SenseVoiceModels::modelsExist(folder, SenseVoiceEncoderPrecision::fp16));
  EXPECT_NO_THROW(SenseVoiceModels::load(folder, SenseVoiceEncoderPrecision::int8));

  fs::remove_all(folder / "SenseVoiceSmall_int8.mlpackage");
  try {
    SenseVoiceModels::load(folder, SenseVoiceEncoderPrecision::int8);
    ADD_FAILURE();
  } catch (const ASRError& e) {
    EXPECT_STREQ(e.what(), "ASR processing failed: SenseVoice model not found: SenseVoiceSmall_int8");
  }
}

TEST_F(SenseVoiceModelsTest, DownloadKeepsAPresentSetAndForceFetchesAgain) {
  const auto folder = copyFixture();
  // Offline, a fetch would fail, so the two calls below can succeed only from the files already in
  // the folder.
  ModelHub::setOfflineMode(true);
  EXPECT_EQ(SenseVoiceModels::download(SenseVoiceEncoderPrecision::fp16, false, {}, root_), folder);
  EXPECT_EQ(SenseVoiceModels::downloadAndLoad(SenseVoiceEncoderPrecision::fp16, {}, root_).vocabulary.size(), 21u);
  // Forced, the folder goes first and the (offline) fetch is attempted.
  EXPECT_ANY_THROW(SenseVoiceModels::download(SenseVoiceEncoderPrecision::fp16, true, {}, root_));
  EXPECT_FALSE(fs::exists(folder / "vocab.json"));
}

}  // namespace
}  // namespace sonwick
