/*
 * Pins the StyleTTS2 symbol table and its encoder to fixed ids. The first test checks the size,
 * the uniqueness and the borders between symbol groups, the second runs mixed strings through the
 * encoder, and the last walks the punctuation and the IPA run symbol by symbol. A symbol added,
 * removed or moved in the table shows up here as a changed id.
 */
#include "speech/tts/styletts2/StyleTTS2TextCleaner.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>

namespace sonwick {
namespace {

using Ids = std::vector<std::int32_t>;

TEST(StyleTTS2TextCleanerTest, TableHas177DistinctSymbolsInIdOrder) {
  const auto& symbols = StyleTTS2TextCleaner::symbols();
  ASSERT_EQ(StyleTTS2TextCleaner::vocabularySize(), 177U);
  // A set drops repeats, so a size of 177 proves that no symbol occurs twice and that the
  // dictionary lost none to overwriting.
  EXPECT_EQ(std::set<std::string>(symbols.begin(), symbols.end()).size(), 177U);
  EXPECT_EQ(StyleTTS2TextCleaner::dictionary().size(), 177U);
  EXPECT_EQ(symbols[0], "$");
  // Pad and 16 punctuation marks fill 0 to 16, so the 52 letters run from 17 to 68 and IPA starts
  // at 69.
  EXPECT_EQ(symbols[17], "A");
  EXPECT_EQ(symbols[42], "Z");
  EXPECT_EQ(symbols[43], "a");
  EXPECT_EQ(symbols[68], "z");
  EXPECT_EQ(symbols[69], "\u0251");
  EXPECT_EQ(symbols[176], "\u1D7B");
}

TEST(StyleTTS2TextCleanerTest, EncodesWholeCharacters) {
  struct Case {
    std::string text;
    bool pad;
    Ids ids;
  } cases[] = {
      {"", true, {0}},
      {"", false, {}},
      {"$", false, {0}},
      {" \"\u02C8\u02D0", false, {16, 11, 156, 158}},
      // Digits, é and a letter with a combining tilde are dropped whole.
      {"a1\u00E9e\u0303b", false, {43, 44}},
      {"'\u0329", false, {174}},
      {"'", false, {175}},
      {"\u1D7B", false, {176}},
      // Canonical equivalents share an id.
      {"\u00E7c\u0327", false, {78, 78}},
      {"h\u0259", true, {0, 50, 83}},
  };
  // The text is printed on failure because the cases share this one line.
  for (const auto& c : cases) EXPECT_EQ(StyleTTS2TextCleaner::encode(c.text, c.pad), c.ids) << c.text;
}

// Each member of the model's table keeps its id: the punctuation 1 to 16, the IPA letters 69 to 173.
TEST(StyleTTS2TextCleanerTest, EveryPunctuationMarkAndIpaLetterHasItsId) {
  EXPECT_EQ(StyleTTS2TextCleaner::encode(";:,.!?\u00A1\u00BF\u2014\u2026\"\u00AB\u00BB\u201C\u201D ", false),
            (Ids{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
  const std::string ipa =
      "\u0251\u0250\u0252\u00E6\u0253\u0299\u03B2\u0254\u0255\u00E7\u0257\u0256\u00F0\u02A4\u0259\u0258\u025A\u025B"
      "\u025C\u025D\u025E\u025F\u0284\u0261\u0260\u0262\u029B\u0266\u0267\u0127\u0265\u029C\u0268\u026A\u029D\u026D"
      "\u026C\u026B\u026E\u029F\u0271\u026F\u0270\u014B\u0273\u0272\u0274\u00F8\u0275\u0278\u03B8\u0153\u0276\u0298"
      "\u0279\u027A\u027E\u027B\u0280\u0281\u027D\u0282\u0283\u0288\u02A7\u0289\u028A\u028B\u2C71\u028C\u0263\u0264"
      "\u028D\u03C7\u028E\u028F\u0291\u0290\u0292\u0294\u02A1\u0295\u02A2\u01C0\u01C1\u01C2\u01C3\u02C8\u02CC\u02D0"
      "\u02D1\u02BC\u02B4\u02B0\u02B1\u02B2\u02B7\u02E0\u02E4\u02DE\u2193\u2191\u2192\u2197\u2198";
  // 105 ids counted up from 69 end at 173; the two apostrophe symbols and U+1D7B after them are
  // covered by the cases above.
  Ids expected(105);
  std::iota(expected.begin(), expected.end(), 69);
  EXPECT_EQ(StyleTTS2TextCleaner::encode(ipa, false), expected);
}

}  // namespace
}  // namespace sonwick
