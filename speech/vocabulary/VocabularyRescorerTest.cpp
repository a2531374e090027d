/*
 * Pins down the rescorer's text normalising, term forms, boost weights, JSON form and loading by
 * exact expected values. The cases work on static functions and plain value objects, except the
 * creation test, which builds a whole rescorer. That one reads a tokenizer from the folder under
 * QUILLORY_FIXTURES, so it depends on the files there. Tables of inputs and results run in loops
 * and print the input with a failure, so that the failing row can be told.
 */
#include "speech/vocabulary/VocabularyRescorer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sonwick {
namespace {

using Form = VocabularyRescorer::NormalizedForm;
namespace fs = std::filesystem;

TEST(VocabularyRescorerTest, NormalisationSimilarityAndAlphanumerics) {
  // A straight apostrophe survives but a curly one is dropped, so the two spellings of "don't"
  // normalise differently. A no-break space is dropped as well, joining "a" and "b", while tabs
  // and line breaks become a single space.
  const std::pair<const char*, const char*> normalised[] = {
      {" Big,   Apple! ", "big apple"}, {"Rock-n-Roll", "rock-n-roll"}, {"don't", "don't"},
      {"don\u2019t", "dont"},           {"e.g.", "eg"},                  {"AT&T", "att"},
      {"?!,.", ""},                     {"", ""},                        {"a\u00a0b\tc\r\nd", "ab c d"},
  };
  for (const auto& [in, out] : normalised) EXPECT_EQ(VocabularyRescorer::normalizeText(in), out) << in;

  // One differing letter out of ten gives 1 - 1/10, and the capital K costs nothing. Two empty
  // strings count as equal, but an empty one against any text scores 0.
  EXPECT_FLOAT_EQ(VocabularyRescorer::stringSimilarity("Kubernetes", "kubernetis"), 0.9f);
  EXPECT_FLOAT_EQ(VocabularyRescorer::stringSimilarity("abc", "abd"), 1.0f - 1.0f / 3.0f);
  EXPECT_EQ(VocabularyRescorer::stringSimilarity("", ""), 1.0f);
  EXPECT_EQ(VocabularyRescorer::stringSimilarity("", "x"), 0.0f);
  EXPECT_EQ(VocabularyRescorer::stringSimilarity("ABC", "abc"), 1.0f);

  // The word boundary mark U+2581 is not alphanumeric, so a token made only of it does not count
  // as spoken text; an accented letter does.
  EXPECT_FALSE(VocabularyRescorer::containsAlphanumeric("\u2581"));
  EXPECT_FALSE(VocabularyRescorer::containsAlphanumeric(","));
  EXPECT_FALSE(VocabularyRescorer::containsAlphanumeric(""));
  EXPECT_TRUE(VocabularyRescorer::containsAlphanumeric("\u00e9"));
}

TEST(VocabularyRescorerTest, NormalizedFormsOfATermAndItsSpellingVariants) {
  // "New  York!" normalises to the term's own form and adds no duplicate. The number is the word
  // count, so the hyphen keeps "new-york" at one, and the last field keeps the alias as it was
  // written.
  EXPECT_EQ(VocabularyRescorer::buildNormalizedForms("New York", {"new-york", "NY", "New  York!"}),
            (std::vector<Form>{{"new york", 2, std::nullopt}, {"new-york", 1, "new-york"}, {"ny", 1, "NY"}}));
  // A text that normalises to nothing gives no form of its own; its aliases still do.
  EXPECT_EQ(VocabularyRescorer::buildNormalizedForms("?!", {"bang"}), (std::vector<Form>{{"bang", 1, "bang"}}));

  // Both terms normalise to "iphone" and therefore share their forms: "IPHONE" has no aliases of
  // its own but still gets "eye phone". The table is keyed by the text together with the aliases
  // as given.
  const std::vector<CustomVocabularyTerm> terms{
      CustomVocabularyTerm("iPhone", std::nullopt, std::vector<std::string>{"eye phone"}), CustomVocabularyTerm("IPHONE")};
  const auto table = VocabularyRescorer::buildNormalizedTermForms(terms);
  const std::vector<Form> expected{{"iphone", 1, std::nullopt}, {"eye phone", 2, "eye phone"}};
  EXPECT_EQ(table.at({"iPhone", {"eye phone"}}), expected);
  EXPECT_EQ(table.at({"IPHONE", {}}), expected);
  EXPECT_TRUE(VocabularyRescorer::buildNormalizedTermForms({}).empty());
}

TEST(VocabularyRescorerTest, AdaptiveBoostWeight) {
  VocabularyRescorer::Config config;
  // Up to three tokens the weight stays at its base. Beyond that each doubling adds 0.3 of the
  // base: 6 tokens give 1.3 times 4.5, 12 give 1.6 times and 24 give 1.9 times.
  for (int tokens : {0, 1, 2, 3}) EXPECT_EQ(config.adaptiveCbw(4.5f, tokens), 4.5f) << tokens;
  EXPECT_FLOAT_EQ(config.adaptiveCbw(4.5f, 6), 5.85f);
  EXPECT_FLOAT_EQ(config.adaptiveCbw(4.5f, 12), 7.2f);
  EXPECT_FLOAT_EQ(config.adaptiveCbw(4.5f, 24), 8.55f);

  config.shortTermCbwTaperPivot = 4;
  // Below the pivot the weight shrinks with the square of tokens over pivot: 2 of 4 gives a
  // quarter, 3 of 4 gives 0.5625. Zero tokens count as one. At the pivot itself the growth for
  // long terms applies again.
  const std::pair<int, float> tapered[] = {{0, 4.5f / 16}, {1, 4.5f / 16}, {2, 4.5f / 4}, {3, 4.5f * 0.5625f}};
  for (const auto& [tokens, weight] : tapered) EXPECT_FLOAT_EQ(config.adaptiveCbw(4.5f, tokens), weight) << tokens;
  EXPECT_NEAR(config.adaptiveCbw(4.5f, 4), 4.5f * 1.1245f, 1e-3);
  // The taper starts at a pivot of 2.
  config.shortTermCbwTaperPivot = 2;
  EXPECT_FLOAT_EQ(config.adaptiveCbw(4.5f, 1), 4.5f / 4);
  EXPECT_EQ(config.adaptiveCbw(4.5f, 2), 4.5f);

  // With adaptive thresholds off, even 24 tokens get the plain base weight.
  config.useAdaptiveThresholds = false;
  EXPECT_EQ(config.adaptiveCbw(4.5f, 24), 4.5f);
}

TEST(VocabularyRescorerTest, ResultJsonAndRawValues) {
  const VocabularyRescorer::RescoringResult kept{"word", -3.5f, std::nullopt, std::nullopt, false, "kept"};
  const auto json = kept.toJson();
  // Of the six fields only four are written, because absent optionals are left out of the JSON and
  // not stored as null.
  EXPECT_EQ(json.size(), 4u);
  EXPECT_EQ(VocabularyRescorer::RescoringResult::fromJson(quillory::json::Json::parse(json.dump())), kept);
  // Reading is more lenient than writing: an explicit null means absent, a whole number serves as
  // a score and unknown keys are ignored. A missing required field still throws.
  const auto withNulls = quillory::json::Json::parse(
      R"({"originalWord": "a", "originalScore": 1, "replacementWord": null, "replacementScore": null,
          "shouldReplace": true, "reason": "r", "extra": 5})");
  EXPECT_EQ(VocabularyRescorer::RescoringResult::fromJson(withNulls).replacementWord, std::nullopt);
  EXPECT_THROW(VocabularyRescorer::RescoringResult::fromJson(quillory::json::Json::parse(R"({"originalWord": "a"})")),
               quillory::json::DecodeError);

  // Raw strings must match exactly; an unknown one gives no value and does not throw.
  EXPECT_EQ(VocabularyRescorer::candidateOrigin("wordcentric"), std::nullopt);
  EXPECT_EQ(VocabularyRescorer::candidateOrigin("spotterRescue"), VocabularyRescorer::CandidateOrigin::spotterRescue);
  EXPECT_EQ(VocabularyRescorer::legacyApplicationOutcome("supersededByOverlap"),
            VocabularyRescorer::LegacyApplicationOutcome::supersededByOverlap);
}

TEST(VocabularyRescorerTest, CreateLoadsTheTokenizerAndTheTermTable) {
  const fs::path folder = fs::path(QUILLORY_FIXTURES) / "onnx" / "ctc-tone" / "parakeet-ctc-110m-coreml";
  CustomVocabularyContext vocabulary;
  vocabulary.terms = {CustomVocabularyTerm("Quillory", std::nullopt, std::vector<std::string>{"quill ory"})};
  // An empty CtcModels is enough here, since creation succeeds with only the tokenizer in the
  // folder and the vocabulary.
  const auto rescorer = VocabularyRescorer::create(CtcKeywordSpotter(CtcModels{}, 1024), vocabulary,
                                                   VocabularyRescorer::Config::defaults(), folder);
  EXPECT_EQ(rescorer.ctcTokenizer().encode("Quillory"), (std::vector<int>{101, 102, 103, 104}));
  EXPECT_EQ(rescorer.vocabularyNormalizedSet(), (std::set<std::string>{"quillory", "quill ory"}));
  EXPECT_FALSE(rescorer.useBKTree());
  // A term that is not in the table gets its forms computed, with the aliases of its variants.
  EXPECT_EQ(rescorer.normalizedForms(CustomVocabularyTerm("QUILLORY")).size(), 2u);
  // A folder that does not exist surfaces as the tokenizer's own error type.
  EXPECT_THROW(VocabularyRescorer::create(CtcKeywordSpotter(CtcModels{}, 1024), vocabulary, {}, folder / "nowhere"),
               CtcTokenizer::Error);
}

}  // namespace
}  // namespace sonwick
