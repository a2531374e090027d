/*
 * Checks how token timings become words, how words are located in a text, and the small helpers
 * for characters and capitals. The cases call the functions directly on short literals and compare
 * exact results, with no model or fixture. Ranges exclude their end and count tokens for timings
 * but UTF-8 bytes for text, so one curly quote shifts the following word by three.
 */
#include <gtest/gtest.h>

#include "speech/vocabulary/VocabularyRescorer.h"
#include "speech/vocabulary/WordBoundary.h"

namespace sonwick {
namespace {

using R = VocabularyRescorer;

// Gives each token 0.1 seconds, one after the other and skipped ones included, so expected times
// follow from the position in the list.
std::vector<TokenTiming> tokens(std::initializer_list<std::pair<const char*, float>> list) {
  std::vector<TokenTiming> out;
  double t = 0;
  for (const auto& [token, confidence] : list) {
    out.push_back({token, 0, t, t + 0.1, confidence});
    t += 0.1;
  }
  return out;
}

TEST(VocabularyRescorerWordsTest, WordTimingsFromTokens) {
  EXPECT_TRUE(R::makeWordTimings({}).empty());
  EXPECT_TRUE(R::makeWordTimings(tokens({{"<blank>", 1}, {"<pad>", 1}, {"", 1}})).empty());

  // The lone mark strips to nothing and leaves no open word, so "Boston" opens it and the range
  // starts at token 1.
  const auto lone = R::makeWordTimings(tokens({{"\u2581", 1}, {"Boston", 1}}));
  ASSERT_EQ(lone.size(), 1u);
  EXPECT_EQ(lone[0].word, "Boston");
  EXPECT_EQ(lone[0].tokenRange, (IndexRange{1, 2}));

  const auto words = R::makeWordTimings(tokens({{"\u2581Bos", 0.9f}, {"ton", 0.8f}, {"\u2581world", 0.7f}, {",", 0.1f}}));
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].word, "Boston");
  EXPECT_EQ(words[0].tokenRange, (IndexRange{0, 2}));
  EXPECT_EQ(words[0].minConfidence, 0.8f);
  EXPECT_EQ(words[1].word, "world,");
  EXPECT_EQ(words[1].tokenRange, (IndexRange{2, 4}));
  EXPECT_EQ(words[1].minConfidence, 0.7f);  // the comma takes no part

  // The blank in the middle does not split the word, and the times still run from the first token
  // to the last; only the token range is lost.
  const auto gap = R::makeWordTimings(tokens({{"\u2581New", 1}, {"<blank>", 1}, {"York", 1}}));
  ASSERT_EQ(gap.size(), 1u);
  EXPECT_EQ(gap[0].word, "NewYork");
  EXPECT_EQ(gap[0].tokenRange, std::nullopt);
  EXPECT_DOUBLE_EQ(gap[0].startTime, 0.0);
  EXPECT_DOUBLE_EQ(gap[0].endTime, 0.3);

  // The first word is a mere space and is dropped. The question mark has no letter or digit, so it
  // gets no confidence although its token scored 1.
  const auto blankWord = R::makeWordTimings(tokens({{"\u2581 ", 1}, {"\u2581?", 1}}));
  ASSERT_EQ(blankWord.size(), 1u);
  EXPECT_EQ(blankWord[0].word, "?");
  EXPECT_EQ(blankWord[0].minConfidence, std::nullopt);
}

TEST(VocabularyRescorerWordsTest, WordsAreFoundInTheTextOnlyWhenTheAlignmentIsUnique) {
  // The comma is peeled off, leaving bytes 0 to 4. The exclamation mark is not, so the second word
  // has no range even though the alignment succeeded.
  EXPECT_EQ(R::alignWordsToText({"Good,", "morning!"}, "Good, morning!"),
            (std::vector<std::optional<IndexRange>>{IndexRange{0, 4}, std::nullopt}));
  // Each curly quote takes three bytes: "Quoted" fills 3 to 9, the closing quote and the space
  // lead to 13, and the final full stop is left out.
  EXPECT_EQ(R::alignWordsToText({"\u201CQuoted\u201D", "text."}, "\u201CQuoted\u201D text."),
            (std::vector<std::optional<IndexRange>>{IndexRange{3, 9}, IndexRange{13, 17}}));
  // Three refusals that empty the whole result: different case, text left over after the last
  // word, and an empty word.
  const std::vector<std::optional<IndexRange>> none(2);
  EXPECT_EQ(R::alignWordsToText({"good", "morning"}, "Good morning"), none);
  EXPECT_EQ(R::alignWordsToText({"good", "morning"}, "good morning then"), none);
  EXPECT_EQ(R::alignWordsToText({"good", ""}, "good morning"), none);
  EXPECT_TRUE(R::alignWordsToText({}, "anything").empty());
  // "a" could be either of the two: not unique.
  EXPECT_EQ(R::alignWordsToText({"a"}, "a a"), std::vector<std::optional<IndexRange>>(1));
  // Repeated words are fine when each has only one possible place, here with nothing but a comma
  // and a space between them.
  EXPECT_EQ(R::alignWordsToText({"a", "a"}, "a, a"),
            (std::vector<std::optional<IndexRange>>{IndexRange{0, 1}, IndexRange{3, 4}}));
}

TEST(VocabularyRescorerWordsTest, SmallWordFunctions) {
  for (const char* c : {"+", "=", "$", "\u20AC", "#", "a", "7", "_"}) EXPECT_TRUE(R::isWordCharacter(c)) << c;
  for (const char* c : {"!", "?", ":", "(", "\""}) EXPECT_FALSE(R::isWordCharacter(c)) << c;

  EXPECT_EQ(R::substring("caf\u00e9", {0, 4}), std::nullopt);  // ends inside é
  EXPECT_EQ(R::substring("abc", {1, 9}), std::nullopt);
  EXPECT_EQ(R::substring("abc", {0, 0}), "");
  // The accented letter takes bytes 3 and 4, so this range covers exactly that character.
  EXPECT_EQ(R::substring("caf\u00e9!", {3, 5}), "\u00e9");

  EXPECT_EQ(R::preserveLeadingCapital("Berlin", "berlin-mitte"), "Berlin-mitte");
  EXPECT_EQ(R::preserveLeadingCapital("berlin", "berlin-mitte"), "berlin-mitte");
  EXPECT_EQ(R::preserveLeadingCapital("Berlin", ""), "");
  // A digit is not upper case, so the replacement keeps its small letter.
  EXPECT_EQ(R::preserveLeadingCapital("3D", "dee"), "dee");
  EXPECT_EQ(R::preserveLeadingCapital("Strasse", "\u00dfx"), "SSx");

  // Only one mark is removed, even when two stand in front. A leading space marks a new word as
  // well, but a mark at the end does not.
  EXPECT_EQ(stripWordBoundaryPrefix("\u2581\u2581a"), "\u2581a");
  EXPECT_TRUE(isWordBoundary(" a"));
  EXPECT_FALSE(isWordBoundary("a\u2581"));
}

}  // namespace
}  // namespace sonwick
