/*
 * Pins down what the settings enums promise to stored settings and to the windows: raw strings,
 * case order, prices, capabilities, texts and the JSON form, with the transcription route tested
 * alongside. Lookups run through fromRawValue, rawValue and allCases, so a renamed stored string
 * or a reordered case list fails here. The texts are compared in English first and then under a
 * ScopedTranslation, which supplies the translated strings for one test.
 */
#include "app/notes-model/SettingsEnums.h"
#include "app/notes-model/TranscriptionRoute.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/json/Json.h"
#include "tests/support/ScopedTranslation.h"

namespace quillory {
namespace {

// A lookup compares the whole string and its letter case. A string that names no case gives an
// empty optional, not the nearest case or a default.
TEST(SettingsEnums, StoredStringsMatchOnlyExactly) {
  EXPECT_EQ(fromRawValue<TranscriptionModel>("gpt-4o-mini-transcribe"), TranscriptionModel::fast);
  EXPECT_EQ(fromRawValue<TranscriptionModel>("whisper-1"), TranscriptionModel::whisper);
  EXPECT_EQ(fromRawValue<AIProvider>("openAI"), AIProvider::openAI);
  EXPECT_EQ(fromRawValue<PaletteTiming>("off"), PaletteTiming::off);
  // The near misses are a model id in the wrong case, the beginning of a real id ("gpt-4o-mini" of
  // "gpt-4o-mini-transcribe") and the empty string.
  for (const char* unknown : {"Whisper-1", "gpt-4o-mini", ""}) {
    EXPECT_FALSE(fromRawValue<TranscriptionModel>(unknown)) << unknown;
  }
  EXPECT_FALSE(fromRawValue<AIProvider>("openrouter"));
  EXPECT_FALSE(fromRawValue<AIProvider>("OpenAI"));
  EXPECT_FALSE(fromRawValue<PaletteTiming>("Off"));
  // The title of this case is spelled "Bottom centre", but that spelling is no stored value.
  EXPECT_FALSE(fromRawValue<PalettePlacement>("bottomCentre"));
}

// Every case round-trips through its stored string, and no two cases share one.
template <typename E>
void expectRoundTrip() {
  // If two cases shared a string, its lookup could return only one of them and the other would
  // fail here, so this one comparison also catches duplicates.
  for (E value : allCases<E>()) EXPECT_EQ(fromRawValue<E>(rawValue(value)), value) << rawValue(value);
}

TEST(SettingsEnums, EveryCaseRoundTripsInDeclaredOrder) {
  expectRoundTrip<AIProvider>();
  expectRoundTrip<TranscriptionModel>();
  expectRoundTrip<PushToTalkMode>();
  expectRoundTrip<PaletteTiming>();
  expectRoundTrip<PalettePlacement>();
  expectRoundTrip<CleanupStrength>();
  // The round trip passes in any order, so the ends of the lists are checked separately.
  EXPECT_EQ(allCases<TranscriptionModel>().front(), TranscriptionModel::transcribe);
  EXPECT_EQ(allCases<TranscriptionModel>().back(), TranscriptionModel::diarize);
  EXPECT_EQ(allCases<PalettePlacement>().front(), PalettePlacement::caret);
  EXPECT_EQ(allCases<PalettePlacement>().back(), PalettePlacement::lastMoved);
  EXPECT_EQ(allCases<PushToTalkMode>().size(), 3u);
}

TEST(SettingsEnums, TranscriptionRoutesTheirTextsAndUnknownValues) {
  EXPECT_EQ(allCases<TranscriptionRoute>().size(), 3u);
  EXPECT_EQ(fromRawValue<TranscriptionRoute>("local"), TranscriptionRoute::local);
  EXPECT_EQ(fromRawValue<TranscriptionRoute>("hybrid"), TranscriptionRoute::hybrid);
  EXPECT_FALSE(fromRawValue<TranscriptionRoute>("Local"));
  EXPECT_FALSE(fromRawValue<TranscriptionRoute>(""));
  EXPECT_EQ(title(TranscriptionRoute::local), "On device");
  EXPECT_EQ(detail(TranscriptionRoute::hybrid), "On-device first, cloud if unavailable");
}

TEST(SettingsEnums, ModelPricesAndCapabilities) {
  struct Row {
    TranscriptionModel model;
    const char* price;
    bool temperature;
    bool confidence;
  };
  // Prices carry four decimals, so 0.003 reads "0.0030". The diarising model has no price per
  // minute, and its row expects the per-token text instead.
  const Row rows[] = {
      {TranscriptionModel::transcribe, "About $0.0045 / minute", false, false},
      {TranscriptionModel::fast, "About $0.0030 / minute", true, true},
      {TranscriptionModel::accurate, "About $0.0060 / minute", true, true},
      {TranscriptionModel::miniSnapshot, "About $0.0030 / minute", true, true},
      {TranscriptionModel::whisper, "About $0.0060 / minute", true, false},
      {TranscriptionModel::diarize, "$2.50 input / $10 output per 1M tokens", false, false},
  };
  for (const Row& row : rows) {
    // Names the model in a failure message, as all rows share the same three checks.
    SCOPED_TRACE(std::string(rawValue(row.model)));
    EXPECT_EQ(priceText(row.model), row.price);
    EXPECT_EQ(supportsTemperature(row.model), row.temperature);
    EXPECT_EQ(supportsConfidenceScores(row.model), row.confidence);
  }
}

TEST(SettingsEnums, EnglishTextsWithoutTranslation) {
  EXPECT_EQ(title(AIProvider::openRouter), "OpenRouter");
  EXPECT_EQ(cleanupDetail(AIProvider::openRouter), "Hundreds of models, one key");
  EXPECT_EQ(detail(PushToTalkMode::tapToToggle), "Press to start, press again to stop \u2014 no hold behaviour");
  EXPECT_EQ(title(PaletteTiming::off), "Off");
  EXPECT_EQ(title(PalettePlacement::bottomCenter), "Bottom centre");
  EXPECT_EQ(detail(CleanupStrength::polished), "Also smooths sentences and breaks the text into paragraphs.");
  EXPECT_EQ(detail(TranscriptionModel::miniSnapshot), "Pinned mini version for consistent behavior");
}

TEST(SettingsEnums, TextsFollowTheInterfaceLanguageButProviderNamesDoNot) {
  // Translations are keyed by the English text. The number goes into %1 after the lookup, so the
  // German sentence can put the dollar sign behind it. The "OpenAI" entry is there to show that it
  // is not used.
  testing::ScopedTranslation german({{"Hold only", "Nur halten"},
                                     {"About $%1 / minute", "Etwa %1 $ / Minute"},
                                     {"OpenAI", "OffeneKI"}});
  EXPECT_EQ(title(PushToTalkMode::pressAndHold), "Nur halten");
  EXPECT_EQ(priceText(TranscriptionModel::fast), "Etwa 0.0030 $ / Minute");
  EXPECT_EQ(title(AIProvider::openAI), "OpenAI");
  EXPECT_EQ(title(PushToTalkMode::hybrid), "Hold or press");  // untranslated text falls back to English
}

TEST(SettingsEnums, CleanupStrengthJson) {
  EXPECT_EQ(toJson(CleanupStrength::polished), nlohmann::json("polished"));
  EXPECT_EQ(cleanupStrengthFromJson(nlohmann::json("light")), CleanupStrength::light);
  EXPECT_THROW(cleanupStrengthFromJson(nlohmann::json("Polished")), json::DecodeError);
  // A value that is no string must fail with the same error type as an unknown string, so that
  // callers have one exception to catch.
  EXPECT_THROW(cleanupStrengthFromJson(nlohmann::json(1)), json::DecodeError);
}

}  // namespace
}  // namespace quillory
