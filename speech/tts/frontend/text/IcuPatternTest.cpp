/*
 * Checks matching and replacing with two compiled patterns, one of ASCII digits and one with an
 * accented letter.
 */
#include <gtest/gtest.h>

#include "speech/tts/frontend/text/IcuPattern.h"

namespace sonwick {
namespace {

TEST(IcuPatternTest, ContainsAndReplaces) {
  const auto digits = icuPattern::compile("[0-9]+");
  EXPECT_TRUE(icuPattern::contains(*digits, "room 42"));
  EXPECT_TRUE(icuPattern::contains(*digits, "7"));
  EXPECT_FALSE(icuPattern::contains(*digits, "no digits"));
  // "+" needs at least one digit, so an empty text has no match.
  EXPECT_FALSE(icuPattern::contains(*digits, ""));
  // "$0" in the template stands for the whole match.
  EXPECT_EQ(icuPattern::replaceAll(*digits, "1 and 22 and 333", "<$0>"), "<1> and <22> and <333>");
  EXPECT_EQ(icuPattern::replaceFirst(*digits, "1 and 22 and 333", "#"), "# and 22 and 333");
  EXPECT_EQ(icuPattern::replaceAll(*digits, "none", "#"), "none");

  // The accented letter shows that pattern, text and replacement are all read as UTF-8 and that
  // case folding reaches beyond ASCII.
  const auto word = icuPattern::compile("caf\u00e9", UREGEX_CASE_INSENSITIVE);
  EXPECT_TRUE(icuPattern::contains(*word, "un CAF\u00c9 noir"));
  EXPECT_EQ(icuPattern::replaceFirst(*word, "Caf\u00e9 caf\u00e9", "th\u00e9"), "th\u00e9 caf\u00e9");
}

}  // namespace
}  // namespace sonwick
