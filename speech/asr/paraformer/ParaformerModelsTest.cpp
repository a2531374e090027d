/*
 * Exercises the model set on a scratch copy of the tone model folder, so a test can delete or
 * rename models without harming the source. SetUp makes a fresh copy for each test and TearDown
 * removes it. The offline switch belongs to ModelHub rather than to the fixture, so it has to be
 * put back between tests.
 */
#include "speech/asr/paraformer/ParaformerModels.h"

#include <gtest/gtest.h>

#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/sensevoice/OfflineToneAudio.h"
#include "speech/models/ModelHub.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;

class ParaformerModelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep concurrent runs apart; the removal below clears what an
    // earlier run with the same id may have left.
    root_ = fs::path(::testing::TempDir()) / ("paraformer-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    folder_ = ParaformerModels::repositoryFolder(root_);
    // The recursive copy creates folder_ itself but needs its parent to exist.
    fs::create_directories(root_);
    fs::copy(testing::offlineToneFolder("paraformer-large-zh"), folder_, fs::copy_options::recursive);
  }
  void TearDown() override {
    // Runs even after a failed assertion, so offline mode does not leak into later tests.
    ModelHub::setOfflineMode(false);
    fs::remove_all(root_);
  }
  fs::path root_, folder_;
};

TEST_F(ParaformerModelsTest, EachPrecisionLoadsItsOwnEncoderAndDecoder) {
  const auto models = ParaformerModels::load(folder_, ParaformerPrecision::int8);
  EXPECT_EQ(models.vocabulary.size(), 9u);
  EXPECT_EQ(models.preprocessor->configuration().computeUnits, quillory::ml::ComputeUnits::cpuOnly);
  EXPECT_EQ(models.decoder->configuration().computeUnits, quillory::ml::ComputeUnits::cpuAndNeuralEngine);
  EXPECT_EQ(ParaformerModels::requiredModels(ParaformerPrecision::int8),
            (std::set<std::string>{"ParaformerPreprocessor.mlmodelc", "ParaformerEncoder_int8.mlmodelc",
                                   "ParaformerCifAlphas.mlmodelc", "ParaformerDecoder_int8.mlmodelc", "vocab.json"}));
  EXPECT_FALSE(paraformerPrecision::fromRawValue("INT8"));

  // Losing the int8 encoder leaves the fp16 set whole, because the two precisions share no encoder
  // or decoder file.
  fs::remove_all(folder_ / "ParaformerEncoder_int8.mlmodelc");
  EXPECT_TRUE(ParaformerModels::modelsExist(folder_, ParaformerPrecision::fp16));
  EXPECT_FALSE(ParaformerModels::modelsExist(folder_, ParaformerPrecision::int8));
}

TEST_F(ParaformerModelsTest, APackageIsCompiledAndAMissingModelNamed) {
  // With the encoder present just as a package, the existence check fails while load still
  // succeeds.
  fs::rename(folder_ / "ParaformerEncoder.mlmodelc", folder_ / "ParaformerEncoder.mlpackage");
  EXPECT_FALSE(ParaformerModels::modelsExist(folder_, ParaformerPrecision::fp16));
  EXPECT_NO_THROW(ParaformerModels::load(folder_, ParaformerPrecision::fp16));
  fs::remove_all(folder_ / "ParaformerEncoder.mlpackage");
  try {
    ParaformerModels::load(folder_, ParaformerPrecision::fp16);
    // Reached if load returns without throwing.
    ADD_FAILURE();
  } catch (const ASRError& e) {
    EXPECT_STREQ(e.what(), "ASR processing failed: Paraformer model not found: ParaformerEncoder");
  }
}

TEST_F(ParaformerModelsTest, DownloadKeepsAPresentSetAndLoadsThroughTheCache) {
  // Without the network, the next two calls can succeed only from the files SetUp copied.
  ModelHub::setOfflineMode(true);
  EXPECT_EQ(ParaformerModels::download(ParaformerPrecision::fp16, false, {}, root_), folder_);
  EXPECT_EQ(ParaformerModels::downloadAndLoad(ParaformerPrecision::fp16, {}, root_).vocabulary.size(), 9u);
  // Has to come last: a forced download gives up the present copy even though the fetch then
  // fails, and the calls above need that copy.
  EXPECT_ANY_THROW(ParaformerModels::download(ParaformerPrecision::fp16, true, {}, root_));
  EXPECT_FALSE(fs::exists(folder_));
}

}  // namespace
}  // namespace sonwick
