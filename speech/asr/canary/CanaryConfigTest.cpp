/*
 * Pins down the values that the model's prompt and the segmentation depend on, without loading a
 * model. Prompts are compared token by token for allowed pairs, and refused pairs are checked down
 * to the message text. The name tables are tested by round trip as well as by single entries, and
 * the pause preset field by field, including the limits of its one argument.
 */
#include "speech/asr/canary/CanaryConfig.h"

#include <gtest/gtest.h>

#include <cmath>

#include "speech/asr/parakeet/ASRError.h"

namespace sonwick {
namespace {

using Prompt = std::vector<std::int32_t>;
using L = CanaryLanguage;

TEST(CanaryPrompt, AllowedPairsBuildTheTenTokens) {
  struct Case {
    L source, target;
    bool pnc;
    Prompt prompt;
  };
  // The first row ties the builder to the ready-made English constant; the others spell out the
  // ids by hand, such as 78 for German and 64 for English, with 5 for punctuation and 6 without.
  const std::vector<Case> cases{
      {L::english, L::english, true, Prompt(CanaryConfig::promptEnTranscribePnc.begin(), CanaryConfig::promptEnTranscribePnc.end())},
      {L::german, L::english, false, {16053, 7, 4, 16, 78, 64, 6, 9, 11, 13}},
      {L::english, L::ukrainian, true, {16053, 7, 4, 16, 64, 192, 5, 9, 11, 13}},
      {L::french, L::french, true, {16053, 7, 4, 16, 71, 71, 5, 9, 11, 13}},
      {L::bulgarian, L::bulgarian, false, {16053, 7, 4, 16, 46, 46, 6, 9, 11, 13}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CanaryConfig::makePrompt(c.source, c.target, c.pnc), c.prompt) << canaryLanguage::rawValue(c.source);
  }
}

TEST(CanaryPrompt, PairsWithoutEnglishAreRejected) {
  for (const bool pnc : {true, false}) {
    try {
      CanaryConfig::makePrompt(L::german, L::french, pnc);
      // Reached only when nothing was thrown; without it a builder that accepted the pair would
      // pass unnoticed.
      ADD_FAILURE();
    } catch (const ASRError& e) {
      EXPECT_EQ(e.kind(), ASRError::Kind::processingFailed);
      EXPECT_STREQ(e.what(),
                   "ASR processing failed: canary-1b-v2 only supports translation to or from English; "
                   "de\u2192fr is not a trained task");
    }
  }
  EXPECT_THROW(CanaryConfig::makePrompt(L::ukrainian, L::russian, true), ASRError);
}

TEST(CanaryConfig, LanguagesAndPrecisionsByTheirExactNames) {
  ASSERT_EQ(canaryLanguage::allCases().size(), 25u);
  EXPECT_EQ(canaryLanguage::allCases().front(), L::bulgarian);
  EXPECT_EQ(canaryLanguage::allCases().back(), L::ukrainian);
  for (const auto language : canaryLanguage::allCases()) {
    // Also catches a code used twice: the lookup returns the first match, so the second language
    // would come back as the first.
    EXPECT_EQ(canaryLanguage::fromRawValue(canaryLanguage::rawValue(language)), language);
  }
  EXPECT_EQ(canaryLanguage::tokenId(L::maltese), 127);
  EXPECT_EQ(canaryLanguage::fromRawValue("sv"), L::swedish);
  // Codes match case-sensitively: "en" is a language, "EN" is not.
  EXPECT_FALSE(canaryLanguage::fromRawValue("EN"));
  EXPECT_FALSE(canaryLanguage::fromRawValue(""));

  const std::vector<std::pair<CanaryPrecision, std::string>> names{
      {CanaryPrecision::int4, "EncoderInt4"}, {CanaryPrecision::fp16, "Encoder"}, {CanaryPrecision::int8, "EncoderInt8"}};
  for (const auto& [precision, encoder] : names) {
    EXPECT_EQ(canaryPrecision::fromRawValue(canaryPrecision::rawValue(precision)), precision);
    EXPECT_EQ(canaryPrecision::encoderName(precision), encoder);
  }
  EXPECT_EQ(canaryPrecision::decoderName(CanaryPrecision::int4), "DecoderInt4");
  EXPECT_FALSE(canaryPrecision::fromRawValue("fp32"));
}

TEST(CanaryConfig, PauseSplittingPresetNeverCutsForLength) {
  const auto preset = CanaryConfig::vadSegmentation(0.5);
  EXPECT_EQ(preset.minSpeechDuration, 0.15);
  EXPECT_EQ(preset.minSilenceDuration, 0.5);
  EXPECT_TRUE(std::isinf(preset.maxSpeechDuration));
  EXPECT_EQ(preset.speechPadding, 0.1);
  // The comparison is exact, so the f suffix matters: 0.3f and 0.3 are different numbers once both
  // are widened to double.
  EXPECT_EQ(preset.silenceThresholdForSplit, 0.3f);
  EXPECT_FALSE(preset.negativeThreshold);
  EXPECT_EQ(preset.negativeThresholdOffset, 0.15f);
  EXPECT_EQ(preset.minSilenceAtMaxSpeech, 0.098);
  EXPECT_TRUE(preset.useMaxPossibleSilenceAtMaxSpeech);
  // Zero is the lowest pause accepted; anything below it, and NaN, must throw.
  EXPECT_EQ(CanaryConfig::vadSegmentation(0).minSilenceDuration, 0.0);
  EXPECT_THROW(CanaryConfig::vadSegmentation(-0.1), std::invalid_argument);
  EXPECT_THROW(CanaryConfig::vadSegmentation(std::nan("")), std::invalid_argument);
}

}  // namespace
}  // namespace sonwick
