// The small text helpers the grammars (and the Spanish and English spoken-to-written ones) share:
// each class's first and last member and the characters just outside it, affixes equal to the
// whole text, empty pieces, and the numbers' limits.
#include "textnorm/tn/en/Ascii.h"

#include <gtest/gtest.h>

#include <limits>

namespace textnorm::tn::en {
namespace {

TEST(Ascii, ClassesEndAtTheirLastMember) {
  for (const char c : std::string_view("09")) EXPECT_TRUE(isDigit(c)) << c;
  for (const char c : std::string_view("/:")) EXPECT_FALSE(isDigit(c)) << c;
  for (const char c : std::string_view("AZ")) EXPECT_TRUE(isUpper(c)) << c;
  for (const char c : std::string_view("@[")) EXPECT_FALSE(isUpper(c)) << c;
  for (const char c : std::string_view("az")) EXPECT_TRUE(isLower(c)) << c;
  for (const char c : std::string_view("`{")) EXPECT_FALSE(isLower(c)) << c;
  // The last two bytes are one accented letter in UTF-8; neither is an ASCII letter, so both must
  // come out as they went in.
  EXPECT_EQ(lowerAscii("AZaz@[`{09\xC3\x89"), "azaz@[`{09\xC3\x89");
  EXPECT_EQ(upperAscii("AZaz@[`{09\xC3\xA9"), "AZAZ@[`{09\xC3\xA9");
  EXPECT_FALSE(allDigits(""));
  EXPECT_FALSE(allLetters(""));
  EXPECT_TRUE(allDigits("09"));
  EXPECT_FALSE(allDigits("0a"));
  EXPECT_TRUE(allLetters("aZ"));
  EXPECT_FALSE(allLetters("a1"));
}

TEST(Ascii, AffixesPiecesAndReplacing) {
  const struct {
    const char* text;
    const char* affix;
    bool starts, ends;
  } affixes[] = {{"km", "km", true, true}, {"5 km", "km", false, true}, {"kmh", "km", true, false},
                 {"m", "km", false, false}, {"x", "", true, true},        {"", "", true, true}};
  for (const auto& a : affixes) {
    EXPECT_EQ(startsWith(a.text, a.affix), a.starts) << a.text << " " << a.affix;
    EXPECT_EQ(endsWith(a.text, a.affix), a.ends) << a.text << " " << a.affix;
  }
  EXPECT_EQ(splitAt("a--b", '-'), (std::vector<std::string_view>{"a", "", "b"}));
  // A separator at either end has an empty piece beside it, so one separator alone gives two
  // pieces, and a text without any gives one.
  EXPECT_EQ(splitAt("-", '-'), (std::vector<std::string_view>{"", ""}));
  EXPECT_EQ(splitAt("", '-'), (std::vector<std::string_view>{""}));
  const std::vector<std::string_view> abc{"a", "b", "c"};
  EXPECT_EQ(joinWords(abc, 1, 3), "b c");
  EXPECT_EQ(joinWords(abc, 0, 1), "a");
  EXPECT_EQ(joinWords(abc, 2, 2), "");
  EXPECT_EQ(replaceAll("-a-b--", "-", " "), " a b  ");
  // Matches do not overlap: the first two hyphens are taken together and the third, with no
  // partner left, is copied as it is.
  EXPECT_EQ(replaceAll("---", "--", "x"), "x-");
  EXPECT_EQ(replaceAll("abc", "-", " "), "abc");
  // The literal is broken after the no-break space because "a" is a hex digit too and would be
  // taken into the escape.
  EXPECT_EQ(trim(" \xC2\xA0" "a b\t"), "a b");
  // Only the end is cut; the leading blank has to survive.
  EXPECT_EQ(trimEnd(" a b \t"), " a b");
  EXPECT_EQ(trimEnd(" \t"), "");
  EXPECT_TRUE(holdsWhiteSpace("a\xC2\xA0" "b"));
  EXPECT_FALSE(holdsWhiteSpace("ab"));
  EXPECT_EQ(words(" a \xC2\xA0 b\t"), (std::vector<std::string>{"a", "b"}));
}

TEST(Ascii, NumbersReadToTheirLimits) {
  EXPECT_EQ(parseInt64("+5"), 5);
  EXPECT_EQ(parseInt64("-0"), 0);
  EXPECT_EQ(parseInt64("007"), 7);
  // One sign at most, and only in front: "+-5" fails since a "-" is left where digits must begin.
  // White space is not trimmed and a decimal point is not accepted.
  for (const char* no : {"", "+", "-", "5-", "+-5", "1 2", "1.5"}) EXPECT_EQ(parseInt64(no), std::nullopt) << no;
  EXPECT_EQ(parseUint32("4294967295"), std::numeric_limits<uint32_t>::max());
  // 4294967296 is 2^32, one past the largest value. Unlike parseInt64, the unsigned readers take
  // no sign, not even "+".
  for (const char* no : {"4294967296", "+1", "-1", ""}) EXPECT_EQ(parseUint32(no), std::nullopt) << no;
  EXPECT_EQ(parseUint128("0"), uint128{0});
  EXPECT_EQ(parseUint128("+1"), std::nullopt);
}

}  // namespace
}  // namespace textnorm::tn::en
