/*
 * Pins the stored form of the transcription options and the upload fields made from them, then the
 * neighbouring language-code, prompt and reply helpers. The settings tests go from a JSON round
 * trip, through a MemorySettingsStore, to the exact fields for a model. ElementsAre compares whole
 * lists in order, so an extra field fails just as a missing one does. The tests share no state:
 * those that need settings or a store build their own.
 */
#include "app/cloud/TranscriptionSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/cloud/OpenAIClient.h"
#include "app/cloud/SpokenLanguages.h"
#include "platform/defaults/MemorySettingsStore.h"
#include "platform/json/Json.h"
#include "platform/text/Unicode.h"
#include <cmath>

namespace quillory {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;

TEST(TranscriptionSettingsTest, LoadsAWholeValueOrFallsBackToDefaults) {
  TranscriptionSettings custom;
  custom.delivery = TranscriptDelivery::live;
  custom.chunking = AudioChunking::custom;
  custom.prefixPaddingMS = 900;
  custom.context = "Cardiology";
  // An empty string is still a string, so the round trip must keep it rather than treat the key as
  // missing.
  custom.liveDelay = "";
  // The false passed here would give finished, so equality also shows that the stored record wins
  // over the switch.
  EXPECT_EQ(TranscriptionSettings::load(custom.toJson(), false), custom);

  TranscriptionSettings finished;
  finished.delivery = TranscriptDelivery::finished;
  EXPECT_EQ(TranscriptionSettings::load(std::nullopt, std::nullopt), TranscriptionSettings{});
  EXPECT_EQ(TranscriptionSettings::load(std::nullopt, false), finished);
  EXPECT_EQ(TranscriptionSettings::load(std::nullopt, true), TranscriptionSettings{});

  // Three copies each differ from a readable record in one place, so the fallback can be put down
  // to that place: a missing key, an unknown word, a fraction where an integer is due. The fourth
  // text is not JSON at all.
  auto stored = json::Json::parse(*custom.toJson());
  auto withoutKey = stored;
  withoutKey.erase("liveDelay");
  auto badCase = stored;
  badCase["delivery"] = "sometimes";
  auto fractional = stored;
  fractional["prefixPaddingMS"] = 1.5;
  for (const auto& broken : {withoutKey.dump(), badCase.dump(), fractional.dump(), std::string("{")}) {
    EXPECT_EQ(TranscriptionSettings::load(broken, false), finished) << broken;
  }
  TranscriptionSettings nan;
  nan.temperature = std::nan("");
  EXPECT_FALSE(nan.toJson());
}

TEST(TranscriptionSettingsTest, SavesToAndLoadsFromTheSettings) {
  MemorySettingsStore store;
  store.set("streamResults", false);
  EXPECT_EQ(TranscriptionSettings::load(store).delivery, TranscriptDelivery::finished);
  TranscriptionSettings custom;
  custom.temperature = 0.4;
  custom.save(store);
  ASSERT_TRUE(store.dataValue("transcriptionSettings"));
  // streamResults is still false in the store, yet the delivery reads afterRecording, because the
  // record is found first.
  EXPECT_EQ(TranscriptionSettings::load(store), custom);
  custom.threshold = std::nan("");
  custom.save(store);  // cannot be encoded: the stored value stays
  EXPECT_EQ(TranscriptionSettings::load(store).temperature, 0.4);
}

TEST(TranscriptionSettingsTest, VocabularyTermsSplitAtCommasAndLineBreaks) {
  // Covers the blank pieces: two commas in a row, a lone tab and the gap inside \r\n. The literal
  // is split after \xA8 because a hex escape takes in the hex digits that follow, and D is one.
  auto terms = vocabularyTerms("Anna,\n Bob ,, \t ,Carol\xE2\x80\xA8" "Dave\r\nEve");
  ASSERT_TRUE(terms);
  EXPECT_THAT(terms.value(), ElementsAre("Anna", "Bob", "Carol", "Dave", "Eve"));
  auto bad = vocabularyTerms("ok, a<b");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().description(), "Vocabulary entries cannot contain < or >.");
}

TEST(TranscriptionSettingsTest, FormFieldsDependOnTheModel) {
  TranscriptionSettings s;
  s.confidenceScores = true;
  s.temperature = 1.7;
  auto fields = [&](TranscriptionModel model, std::optional<std::string> language,
                    std::optional<std::string> prompt, std::string vocabulary = "") {
    return s.formFields(model, language, prompt, vocabulary).value();
  };
  // Codes arrive trimmed and in lower case, one field each. Neither temperature nor include[]
  // appears, though both options are set: this model supports neither.
  EXPECT_THAT(fields(TranscriptionModel::transcribe, " de, EN", "ctx", "A, B"),
              ElementsAre(Pair("model", "gpt-transcribe"), Pair("response_format", "json"),
                          Pair("languages[]", "de"), Pair("languages[]", "en"),
                          Pair("prompt", "ctx"), Pair("keywords[]", "A"), Pair("keywords[]", "B")));
  // Two codes give no language field here, the empty prompt is left out, and the vocabulary with
  // brackets passes because it is not read for this model.
  EXPECT_THAT(fields(TranscriptionModel::accurate, "de,en", "", "<ignored>"),
              ElementsAre(Pair("model", "gpt-4o-transcribe"), Pair("response_format", "json"),
                          Pair("temperature", "1.0"), Pair("include[]", "logprobs")));
  EXPECT_THAT(fields(TranscriptionModel::whisper, "fr", "ctx"),
              ElementsAre(Pair("model", "whisper-1"), Pair("response_format", "json"),
                          Pair("language", "fr"), Pair("prompt", "ctx"), Pair("temperature", "1.0")));
  // The language "auto" yields no code, and the prompt is withheld from this model.
  EXPECT_THAT(fields(TranscriptionModel::diarize, "auto", "ctx"),
              ElementsAre(Pair("model", "gpt-4o-transcribe-diarize"), Pair("response_format", "json")));
  EXPECT_FALSE(s.formFields(TranscriptionModel::transcribe, std::nullopt, std::nullopt, "x>y"));
  s.temperature = 0.3;
  EXPECT_THAT(fields(TranscriptionModel::fast, std::nullopt, std::nullopt),
              ::testing::Contains(Pair("temperature", "0.3")));
}

TEST(TranscriptionSettingsTest, ChunkingFieldsFollowTheMode) {
  TranscriptionSettings s;
  EXPECT_THAT(s.chunkingFields(TranscriptionModel::fast), ElementsAre(Pair("chunking_strategy", "auto")));
  EXPECT_TRUE(s.chunkingFields(TranscriptionModel::whisper).empty());
  s.chunking = AudioChunking::singleBlock;
  EXPECT_TRUE(s.chunkingFields(TranscriptionModel::fast).empty());
  EXPECT_THAT(s.chunkingFields(TranscriptionModel::diarize), ElementsAre(Pair("chunking_strategy", "auto")));
  s.chunking = AudioChunking::custom;
  s.threshold = 0.45;
  s.prefixPaddingMS = 2500;
  s.silenceDurationMS = 9000;
  // 0.45 passes unchanged, while 2500 and 9000 are cut to their upper limits.
  EXPECT_THAT(s.chunkingFields(TranscriptionModel::accurate),
              ElementsAre(Pair("chunking_strategy[type]", "server_vad"),
                          Pair("chunking_strategy[threshold]", "0.45"),
                          Pair("chunking_strategy[prefix_padding_ms]", "2000"),
                          Pair("chunking_strategy[silence_duration_ms]", "3000")));
}

TEST(SpokenLanguagesTest, CodesAndTheCodeSwitchingHint) {
  EXPECT_TRUE(languageCodes(std::nullopt).empty());
  EXPECT_TRUE(languageCodes(" AUTO ").empty());
  // Here auto is dropped from among other codes, blank entries vanish, the em space U+2003 is
  // trimmed, and the repeated de is kept.
  EXPECT_THAT(languageCodes(",de,,\xE2\x80\x83" "EN ,auto,de,"), ElementsAre("de", "en", "de"));
  EXPECT_THAT(languageCodes("en\n"), ElementsAre("en\n"));  // a line break is not trimmed
  // A space after a character of two, three or four bytes is trimmed whole.
  EXPECT_THAT(languageCodes("\xC3\xA9 ,\xE2\x82\xAC ,x\xF0\x9F\x98\x80 "),
              ElementsAre("\xC3\xA9", "\xE2\x82\xAC", "x\xF0\x9F\x98\x80"));
  EXPECT_FALSE(codeSwitchingHint("auto, en"));
  // A code without a known name appears in capitals, as IT does here.
  EXPECT_EQ(*codeSwitchingHint("de, fr, it"),
            "The speaker switches between German, French and IT, sometimes mid-sentence. Write "
            "each part in the language it is spoken in; do not translate.");
}

TEST(SpokenLanguagesTest, ChatTranscriptionPromptNamesTheLanguage) {
  const std::string base = OpenAIClient::transcriptionSystemPrompt(std::nullopt);
  EXPECT_EQ(text::graphemeCount(base), 394u);
  EXPECT_EQ(OpenAIClient::transcriptionSystemPrompt("auto"), base);
  EXPECT_EQ(OpenAIClient::transcriptionSystemPrompt("en"), base + " The audio is spoken in English.");
  EXPECT_EQ(OpenAIClient::transcriptionSystemPrompt("pt"), base + " The audio is spoken in PT.");
}

TEST(OpenAIClientRepliesTest, CleanReplyRemovesAnEnclosingFence) {
  // A fence is removed with its info word; a lone fence leaves nothing, an unclosed one loses just
  // its first line, and the text inside is trimmed.
  const std::vector<std::pair<std::string, std::string>> cases{
      {"  words \n", "words"},
      {"```text\nThe words\n```", "The words"},
      {"```", ""},
      {"```\nno closing fence\nsecond", "no closing fence\nsecond"},
      {"```\n\n  spaced  \n\t```\t", "spaced"},
  };
  for (const auto& [reply, cleaned] : cases) EXPECT_EQ(OpenAIClient::cleanReply(reply), cleaned) << reply;
}

TEST(OpenAIClientRepliesTest, AverageLogprobSkipsMissingAndNonFiniteValues) {
  EXPECT_FALSE(OpenAIClient::averageLogprob(std::nullopt));
  EXPECT_FALSE(OpenAIClient::averageLogprob(wire::TokenConfidences{std::nullopt}));
  // The missing and infinite entries leave the count as well as the sum: (-1 - 3) / 2 = -2.
  // Dividing by all 4 entries would give -1.
  EXPECT_DOUBLE_EQ(*OpenAIClient::averageLogprob(
                       wire::TokenConfidences{-1.0, std::nullopt, -INFINITY, -3.0}),
                   -2.0);
}

}  // namespace
}  // namespace quillory
