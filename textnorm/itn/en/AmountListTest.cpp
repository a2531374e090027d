// Counts joined before one amount, with readers that write two count words and an amount of
// "<count> <scale> of euros".
#include "textnorm/itn/en/AmountList.h"

#include <gtest/gtest.h>

namespace textnorm::itn::en {
namespace {

std::optional<std::string> count(std::string_view text) {
  if (text == "one") return "1";
  if (text == "two") return "2";
  return std::nullopt;
}

std::optional<std::string> amount(std::string_view text) {
  const std::size_t blank = text.find(' ');
  constexpr std::string_view kEnd = " of euros";
  if (blank == std::string_view::npos || text.size() < kEnd.size() || text.substr(text.size() - kEnd.size()) != kEnd) {
    return std::nullopt;
  }
  const auto figures = count(text.substr(0, blank));
  if (!figures) return std::nullopt;
  return "€" + *figures + " " + std::string(text.substr(blank + 1, text.size() - kEnd.size() - blank - 1));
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
}

}  // namespace
}  // namespace textnorm::itn::en
