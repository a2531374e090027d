// Counts joined before one amount, with readers that write five counts and an amount of
// "<count> of euros" or "<count> <word> of euros".
#include "textnorm/itn/en/AmountList.h"

#include <gtest/gtest.h>

namespace textnorm::itn::en {
namespace {

std::optional<std::string> count(std::string_view text) {
  const std::pair<std::string_view, const char*> counts[] = {
      {"one", "1"}, {"two", "2"}, {"ten", "10"}, {"one thousand", "1000"}, {"ten thousand", "10000"}};
  for (const auto& [said, written] : counts) {
    if (text == said) return written;
  }
  return std::nullopt;
}

// "<count> of euros", or "<count> <word> of euros" with the word kept.
std::optional<std::string> amount(std::string_view text) {
  constexpr std::string_view kEnd = " of euros";
  if (text.size() < kEnd.size() || text.substr(text.size() - kEnd.size()) != kEnd) return std::nullopt;
  const std::string_view head = text.substr(0, text.size() - kEnd.size());
  if (const auto figures = count(head)) return "€" + *figures;
  const std::size_t blank = head.rfind(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto figures = count(head.substr(0, blank));
  if (!figures) return std::nullopt;
  return "€" + *figures + " " + std::string(head.substr(blank + 1));
}

// A smaller count before the last count's scale takes that scale.
TEST(AmountList, ASmallerCountTakesTheScaleOfTheLast) {
  EXPECT_EQ(joined_amounts("one or ten thousand of euros", amount, count, {" or "}), "€1000 or €10000");
  EXPECT_EQ(joined_amounts("ten or one thousand of euros", amount, count, {" or "}), "€10 or €1000");
}

// Plain counts share the last count's scale only when they are smaller than what it scales.
TEST(AmountList, PlainCountsShareTheScaleOfALargerLast) {
  EXPECT_EQ(counts_sharing_scale("one or ten thousand", count, count, {" or "}).value_or("-"), "1000 or 10000");
  EXPECT_EQ(counts_sharing_scale("ten or one thousand", count, count, {" or "}).value_or("-"), "-");
  // A reading that does not begin with its figures ("€10000") is an amount, no plain count.
  EXPECT_EQ(counts_sharing_scale("one or ten thousand of euros", amount, count, {" or "}).value_or("-"), "-");
}

// A count no count reader takes is read with the words after the last count, a count of one
// word too.
TEST(AmountList, ACountOnlyTheAmountReaderTakesIsReadWithTheLastAmountsWords) {
  EXPECT_EQ(joined_amounts("ten big or two of euros", amount, count, {" or "}), "€10 big or €2");
}

// A count shares the last count's scale only where its own reading ends as the last one's does.
TEST(AmountList, ACountWhoseReadingEndsOtherwiseSharesNoScale) {
  const auto number = [](std::string_view text) -> std::optional<std::string> {
    const std::pair<std::string_view, const char*> read[] = {
        {"two thousand km", "2000 kms"}, {"one thousand km", "1000 km"}, {"ten thousand km", "10000 km"}};
    for (const auto& [said, written] : read) {
      if (text == said) return written;
    }
    return count(text);
  };
  EXPECT_EQ(counts_sharing_scale("two or ten thousand km", number, count, {" or "}).value_or("-"), "-");
  EXPECT_EQ(counts_sharing_scale("one or ten thousand km", number, count, {" or "}).value_or("-"), "1000 or 10000 km");
}

// A reading of a count without a figure is no amount of it: the counts stay unread.
TEST(AmountList, AReadingWithoutAFigureIsNoAmount) {
  const auto words = [](std::string_view text) -> std::optional<std::string> {
    if (text == "many of euros") return std::string("many euros");
    return amount(text);
  };
  EXPECT_EQ(joined_amounts("many or two of euros", words, count, {" or "}).value_or("-"), "-");
  EXPECT_EQ(joined_amounts("ten big or two of euros", words, count, {" or "}).value_or("-"), "€10 big or €2");
  // A count that reads takes the pattern of the last amount where its own reading has no figure.
  const auto wordsForTwo = [](std::string_view text) -> std::optional<std::string> {
    if (text == "two of euros") return std::string("two euros");
    return amount(text);
  };
  EXPECT_EQ(joined_amounts("two or ten of euros", wordsForTwo, count, {" or "}).value_or("-"), "€2 or €10");
}

// Where the pattern of the last amount keeps its scale as a word and the smaller count's own
// reading with that scale makes no amount, the count alone goes into the pattern.
TEST(AmountList, APatternThatKeepsTheScaleTakesTheCountAlone) {
  const auto scaled = [](std::string_view text) -> std::optional<std::string> {
    if (text == "ten thousand of euros") return std::string("\u20AC10 thousand");
    return std::nullopt;
  };
  EXPECT_EQ(joined_amounts("one or ten thousand of euros", scaled, count, {" or "}).value_or("-"),
            "\u20AC1 thousand or \u20AC10 thousand");
}

// A count of one takes the singular of a plural scale word that stands as a word of its own.
TEST(AmountList, ACountOfOneTakesTheSingularScale) {
  const std::pair<const char*, const char*> cases[] = {
      {"one or two millions of euros", "€1 million or €2 millions"},
      {"two or one millions of euros", "€2 millions or €1 millions"},
      {"one or two multimillions of euros", "€1 multimillions or €2 multimillions"},
      {"one or two millionsx of euros", "€1 millionsx or €2 millionsx"},
  };
  for (const auto& [spoken, written] : cases) {
    EXPECT_EQ(joined_amounts(spoken, amount, count, {" or "}, {{"millions", "million"}}), written) << spoken;
  }
  // A scale word glued to the figures is no word of its own.
  const auto glued = [](std::string_view text) -> std::optional<std::string> {
    if (text == "one millions of euros") return std::string("1millions");
    if (text == "two millions of euros") return std::string("2millions");
    return std::nullopt;
  };
  EXPECT_EQ(joined_amounts("one or two millions of euros", glued, count, {" or "}, {{"millions", "million"}}).value_or("-"),
            "1millions or 2millions");
}

}  // namespace
}  // namespace textnorm::itn::en
