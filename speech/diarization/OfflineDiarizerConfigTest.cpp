#include "speech/diarization/OfflineDiarizerConfig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace sonwick {
namespace {

TEST(OfflineDiarizerConfig, ValidationTable) {
  using Kind = OfflineDiarizationError::Kind;
  struct Case {
    const char* name;
    void (*change)(OfflineDiarizerConfig&);
    std::optional<Kind> kind;
    const char* text;
  } cases[] = {
      {"defaults", [](OfflineDiarizerConfig&) {}, std::nullopt, ""},
      {"threshold 2", [](OfflineDiarizerConfig& c) { c.clustering.threshold = 2.0; }, std::nullopt, ""},
      {"threshold 0", [](OfflineDiarizerConfig& c) { c.clustering.threshold = 0.0; }, Kind::invalidConfiguration,
       "Invalid configuration: clustering.threshold must be within (0, 2], got 0.0"},
      {"Fb 0", [](OfflineDiarizerConfig& c) { c.clustering.warmStartFb = 0.0; }, Kind::invalidConfiguration,
       "Invalid configuration: clustering warm-start Fa/Fb must be positive (Fa=0.07, Fb=0.0)"},
      {"segmentation batch 33", [](OfflineDiarizerConfig& c) { c.segmentation.batchSize = 33; }, Kind::invalidBatchSize,
       "Invalid batch size: segmentation.batchSize must be within 1...32 (the segmentation model's batch range), got 33"},
      {"embedding batch 0", [](OfflineDiarizerConfig& c) { c.embedding.batchSize = 0; }, Kind::invalidBatchSize,
       "Invalid batch size: embeddingBatchSize must be > 0"},
      {"embedding batch 33", [](OfflineDiarizerConfig& c) { c.embedding.batchSize = 33; }, Kind::invalidBatchSize,
       "Invalid batch size: embeddingBatchSize must be <= 32 to fit PLDA batch limits"},
      {"two faults", [](OfflineDiarizerConfig& c) {
         c.clustering.threshold = 3;
         c.embedding.batchSize = 0;
       },
       Kind::invalidConfiguration, "Invalid configuration: clustering.threshold must be within (0, 2], got 3.0"},
      {"NaN step", [](OfflineDiarizerConfig& c) { c.segmentation.stepRatio = NAN; }, Kind::invalidConfiguration,
       "Invalid configuration: segmentation.stepRatio must be within (0, 1], got nan"},
      {"offset above onset", [](OfflineDiarizerConfig& c) { c.segmentation.speechOffsetThreshold = 0.6f; },
       Kind::invalidConfiguration, "Invalid configuration: speechOffsetThreshold must be within [0, speechOnsetThreshold], got 0.6"},
      {"onset 1 offset 1", [](OfflineDiarizerConfig& c) {
         c.segmentation.speechOnsetThreshold = 1;
         c.segmentation.speechOffsetThreshold = 1;
       },
       std::nullopt, ""},
      {"huge window", [](OfflineDiarizerConfig& c) { c.segmentation.windowDurationSeconds = 1e300; },
       Kind::invalidConfiguration, nullptr},
  };
  for (const auto& c : cases) {
    auto config = OfflineDiarizerConfig::defaults();
    c.change(config);
    if (!c.kind) {
      EXPECT_NO_THROW(config.validate()) << c.name;
      continue;
    }
    try {
      config.validate();
      ADD_FAILURE() << c.name;
    } catch (const OfflineDiarizationError& e) {
      EXPECT_EQ(e.kind(), *c.kind) << c.name;
      if (c.text) {
        EXPECT_STREQ(e.what(), c.text) << c.name;
      }
    }
  }
}

TEST(OfflineDiarizerConfig, DerivedSizesSpeakerSettingsAndFlatForm) {
  auto config = OfflineDiarizerConfig::defaults();
  EXPECT_EQ(config.samplesPerWindow(), 160000);
  EXPECT_EQ(config.samplesPerStep(), 32000);
  config.segmentation.stepRatio = 1e-9;
  EXPECT_EQ(config.samplesPerStep(), 1);

  auto bounded = OfflineDiarizerConfig::defaults().withSpeakers(2, 5).withSpeakers(3);
  EXPECT_EQ(bounded.clustering.numSpeakers, 3);
  EXPECT_FALSE(bounded.clustering.minSpeakers || bounded.clustering.maxSpeakers);
  EXPECT_FALSE(bounded.withSpeakers(2, std::nullopt).clustering.numSpeakers);

  config.clusteringThreshold() = 0.5;
  EXPECT_EQ(config.clustering.threshold, 0.5);
  const auto flat = OfflineDiarizerConfig::flat(0.7, 0.07, 0.8, 10, 16000, 0.2, 8, false, EmbeddingSkipStrategy::none(),
                                                1, 0.1, true, 0.5f, 0.4f, 0, 0, 20, 1e-4, "x.json");
  EXPECT_EQ(flat.segmentation.batchSize, 32);
  EXPECT_TRUE(flat.clustering.constrainedAssignment);
  EXPECT_EQ(flat.embeddingBatchSize(), 8);
  EXPECT_EQ(flat.embeddingExportPath(), "x.json");
}

}  // namespace
}  // namespace sonwick
