#include <gtest/gtest.h>

#include "speech/tts/frontend/text/EnglishTextNormalizer.h"

namespace sonwick {
namespace {

using namespace EnglishTextNormalizer;

// Many cases expect their own input back. They pin down refusals, such as a lone "(v)", hour 13 or
// a wrong ordinal suffix, and matter as much as the conversions when a pattern is loosened.
TEST(EnglishTextNormalizerTest, RomanNumeralsAndRules) {
  struct Case {
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {"Chapter (iv) and (v)", "Chapter (four) and (five)"},
      {"See (v).", "See (v)."},
      {"see (ii)", "see (two)"},
      {"(IV)", "(IV)"},
      {"(IV) and (x)", "(four) and (ten)"},
      {"(i)", "(one)"},
      {"(xx)", "(xx)"},
      {"(xxi)", "(twenty one)"},
      {"i. one\nii. two", "one. one\ntwo. two"},
      {"(xl)", "(xl)"},
      // Every unit of the numerals and the largest one.
      {"(iii), (iv), (v), (vi), (vii), (viii), (ix), (x), (xxxix)",
       "(three), (four), (five), (six), (seven), (eight), (nine), (ten), (thirty nine)"},
      {"(iiii) and (ii)", "(iiii) and (two)"},
      {"a(ii)", "a(ii)"},
      {"7:30 pm", "seven thirty p m"},
      {"7:30 A.M.", "seven thirty a m"},
      {"at 10:05am", "at ten oh five a m"},
      {"13:30 pm", "13:30 pm"},
      // Every hour of the clock's two digits, and the one past them.
      {"12:30 pm 11:59 AM 10:00 pm 1:15 am", "twelve thirty p m eleven fifty nine a m ten o'clock p m one fifteen a m"},
      {"0:30 pm", "0:30 pm"},
      {"1990s", "nineteen nineties"},
      {"'90s", "nineties"},
      {"1995s", "1995s"},
      {"00s", "00s"},
      {"3.14", "three point one four"},
      {"1.2.3", "1.2.3"},
      {"21st", "twenty first"},
      {"21th", "21th"},
      {"11st", "11st"},
      {"12th", "twelfth"},
      {"2nd 3rd 4th 13th 22nd 23rd 111th 112th", "second third fourth thirteenth twenty second twenty third "
                                                 "one hundred eleventh one hundred twelfth"},
      {"2th 3th 4st 13rd 12nd", "2th 3th 4st 13rd 12nd"},
      {"1000 1999", "one thousand nineteen ninety nine"},
      {"007", "zero zero seven"},
      {"1066", "ten sixty six"},
      {"2099", "twenty ninety nine"},
      {"2100", "two thousand one hundred"},
      {"999", "nine hundred ninety nine"},
      {"3000 feet", "three thousand feet"},
      {"1,234", "1,234"},
      {"abc123", "abc123"},
      {"99999999999999999999", "99999999999999999999"},
  };
  // The two ways a library can add nothing: no result at all, or the same text returned. Both must
  // lead to the rule passes.
  const NemoTextNormalizer::LibraryCall nothing = [](const char*, const char*) { return std::nullopt; };
  const NemoTextNormalizer::LibraryCall echo = [](const char* text, const char*) { return std::string(text); };
  for (const auto& c : cases) {
    EXPECT_EQ(normalize(c.text, nothing), c.expected) << c.text;
    EXPECT_EQ(normalize(c.text, echo), c.expected) << c.text;
    EXPECT_EQ(normalizeWithRules(c.text), c.expected) << c.text;
  }
}

TEST(EnglishTextNormalizerTest, ALibraryResultStandsAlone) {
  std::string seen;
  const NemoTextNormalizer::LibraryCall library = [&](const char* text, const char* language) {
    seen = std::string(text) + "|" + language;
    return std::string("spoken");
  };
  // Had the rules run after the library, or in its place, the 42 would show up as words; the bare
  // "spoken" shows its answer is returned untouched.
  EXPECT_EQ(normalize("(ii) and (iv) 42", library), "spoken");
  EXPECT_EQ(seen, "(two) and (four) 42|en");  // the numerals go first
}

TEST(EnglishTextNormalizerTest, Acronyms) {
  for (const char* yes : {"NASA", "AI", "ABCDE"}) EXPECT_TRUE(isAcronym(yes)) << yes;
  // The refusals cover length on both sides, lower case, a digit, capitals outside ASCII and an
  // empty word. The last one has two characters, but its accented A takes three bytes.
  for (const char* no : {"A", "ABCDEF", "NaSA", "U2", "\u00c9T\u00c9", "", "A\u0301B"}) EXPECT_FALSE(isAcronym(no)) << no;
  EXPECT_EQ(letterNameOverrides(), (std::set<std::string>{"AI", "US"}));
}

}  // namespace
}  // namespace sonwick
