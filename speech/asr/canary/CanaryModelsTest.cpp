/*
 * Checks loading, completeness and download of the model set against real files on disk. Each test
 * gets its own copy of the tone model folder, so it can delete or rename files without affecting
 * the others. Offline mode stands in for the network: a call that succeeds under it had no need to
 * fetch.
 */
#include "speech/asr/canary/CanaryModels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log/Logger.h"
#include "speech/asr/parakeet/ASRError.h"
#include "speech/asr/sensevoice/OfflineToneAudio.h"
#include "speech/models/ModelHub.h"

namespace sonwick {
namespace {

namespace fs = std::filesystem;
namespace ml = quillory::ml;

class CanaryModelsTest : public ::testing::Test {
 protected:
  // The process id and test name keep parallel runs apart. Clearing the root first removes
  // leftovers that would otherwise mix with the fresh copy.
  void SetUp() override {
    root_ = fs::path(::testing::TempDir()) / ("canary-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    folder_ = CanaryModels::repositoryFolder(root_);
    fs::create_directories(root_);
    fs::copy(testing::offlineToneFolder("canary-1b-v2"), folder_, fs::copy_options::recursive);
  }
  // Offline mode is set through a static call and would outlast the test, so it is switched off
  // here for whichever test runs next.
  void TearDown() override {
    ModelHub::setOfflineMode(false);
    fs::remove_all(root_);
  }
  fs::path root_, folder_;
};

TEST_F(CanaryModelsTest, EachPrecisionLoadsItsModelsWhereTheyMayRun) {
  quillory::ScopedLogCapture log;
  const struct {
    CanaryPrecision precision;
    ml::ComputeUnits encoderDecoder;
  } cases[] = {{CanaryPrecision::int4, ml::ComputeUnits::cpuAndNeuralEngine},
               {CanaryPrecision::fp16, ml::ComputeUnits::cpuAndNeuralEngine},
               {CanaryPrecision::int8, ml::ComputeUnits::cpuOnly}};
  for (const auto& c : cases) {
    const auto models = CanaryModels::load(folder_, c.precision);
    EXPECT_EQ(models.preprocessor->configuration().computeUnits, ml::ComputeUnits::cpuOnly);
    EXPECT_EQ(models.encoder->configuration().computeUnits, c.encoderDecoder);
    EXPECT_EQ(models.decoder->configuration().computeUnits, c.encoderDecoder);
    EXPECT_EQ(models.projection->configuration().computeUnits, ml::ComputeUnits::cpuAndNeuralEngine);
    EXPECT_EQ(models.vocabulary.size(), 20u);
  }
  const auto messages = log.sink().messages();
  EXPECT_NE(std::find(messages.begin(), messages.end(), "Loaded Canary (encoder/decoder: int4)"), messages.end());
}

TEST_F(CanaryModelsTest, APrecisionIsCompleteWithItsOwnFiveFiles) {
  EXPECT_EQ(CanaryModels::requiredModels(CanaryPrecision::int4),
            (std::set<std::string>{"Preprocessor.mlmodelc", "Projection.mlmodelc", "EncoderInt4.mlmodelc",
                                   "DecoderInt4.mlmodelc", "vocab.json"}));
  // The fp16 set has a decoder of another name in the same folder, so it stays complete while int4
  // does not.
  fs::remove_all(folder_ / "DecoderInt4.mlmodelc");
  EXPECT_TRUE(CanaryModels::modelsExist(folder_, CanaryPrecision::fp16));
  EXPECT_FALSE(CanaryModels::modelsExist(folder_, CanaryPrecision::int4));
  try {
    CanaryModels::load(folder_, CanaryPrecision::int4);
    // Reached only if load returns; without it a load that fails to throw would pass unnoticed.
    ADD_FAILURE();
  } catch (const ASRError& e) {
    EXPECT_STREQ(e.what(), "ASR processing failed: Canary model not found: DecoderInt4");
  }
}

TEST_F(CanaryModelsTest, APackageIsCompiledButDoesNotCountAsPresent) {
  // Presence and loadability differ here: the renamed encoder makes the set incomplete, yet load
  // still accepts it.
  fs::rename(folder_ / "Encoder.mlmodelc", folder_ / "Encoder.mlpackage");
  EXPECT_FALSE(CanaryModels::modelsExist(folder_, CanaryPrecision::fp16));
  EXPECT_NO_THROW(CanaryModels::load(folder_, CanaryPrecision::fp16));
  fs::remove(folder_ / "vocab.json");
  // A missing vocabulary surfaces as a system error, unlike a missing model, which gives an
  // ASRError.
  EXPECT_THROW(CanaryModels::load(folder_, CanaryPrecision::fp16), std::system_error);
}

TEST_F(CanaryModelsTest, DownloadKeepsAPresentSetAndForceStartsAfresh) {
  ModelHub::setOfflineMode(true);
  EXPECT_EQ(CanaryModels::download(CanaryPrecision::int8, false, {}, root_), folder_);
  EXPECT_EQ(CanaryModels::downloadAndLoad(CanaryPrecision::int8, {}, root_).vocabulary.size(), 20u);
  // With force the folder is deleted before the fetch fails, so the old set is gone afterwards.
  EXPECT_ANY_THROW(CanaryModels::download(CanaryPrecision::int8, true, {}, root_));
  EXPECT_FALSE(fs::exists(folder_));
}

}  // namespace
}  // namespace sonwick
