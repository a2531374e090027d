#include "speech/tts/pockettts/PocketTtsConstants.h"

#include <gtest/gtest.h>

namespace sonwick {
namespace {

TEST(PocketTtsLanguage, PacksTable) {
  struct Row {
    PocketTtsLanguage language;
    std::string raw, folder;
    int layers;
    float temperature;
  };
  const std::vector<Row> rows = {
      {PocketTtsLanguage::english, "english", "v2.1/english_2026-10", 6, 0.3f},
      {PocketTtsLanguage::english2026Apr, "english_2026-04", "v2.1/english", 6, 0.7f},
      {PocketTtsLanguage::french24L, "french_24l", "v2.1/french_24l", 24, 0.7f},
      {PocketTtsLanguage::german, "german", "v2.1/german", 6, 0.7f},
      {PocketTtsLanguage::german24L, "german_24l", "v2.1/german_24l", 24, 0.7f},
      {PocketTtsLanguage::italian, "italian", "v2.1/italian", 6, 0.7f},
      {PocketTtsLanguage::italian24L, "italian_24l", "v2.1/italian_24l", 24, 0.7f},
      {PocketTtsLanguage::portuguese, "portuguese", "v2.1/portuguese", 6, 0.7f},
      {PocketTtsLanguage::portuguese24L, "portuguese_24l", "v2.1/portuguese_24l", 24, 0.7f},
      {PocketTtsLanguage::spanish, "spanish", "v2.1/spanish", 6, 0.7f},
      {PocketTtsLanguage::spanish24L, "spanish_24l", "v2.1/spanish_24l", 24, 0.7f},
  };
  ASSERT_EQ(allPocketTtsLanguages.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.raw);
    EXPECT_EQ(allPocketTtsLanguages[i], row.language);
    EXPECT_EQ(rawValue(row.language), row.raw);
    EXPECT_EQ(pocketTtsLanguage(row.raw), row.language);
    EXPECT_EQ(repoSubdirectory(row.language), row.folder);
    EXPECT_EQ(transformerLayers(row.language), row.layers);
    EXPECT_EQ(defaultTemperature(row.language), row.temperature);
  }
  for (const char* raw : {"English", "french", "english_2026-10", ""}) EXPECT_FALSE(pocketTtsLanguage(raw)) << raw;
}

TEST(PocketTtsError, DescribesEachKind) {
  EXPECT_STREQ(PocketTTSError::processingFailed("").what(), "Processing failed: ");
  EXPECT_STREQ(PocketTTSError::modelNotFound("PocketTTS model not initialized").what(),
               "Model PocketTTS model not initialized not found");
  EXPECT_STREQ(PocketTTSError::corruptedModel("x").what(), "Model x is corrupted");
  EXPECT_STREQ(PocketTTSError::downloadFailed("x").what(), "Download failed: x");
}

}  // namespace
}  // namespace sonwick
