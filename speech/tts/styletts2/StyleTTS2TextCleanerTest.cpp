#include "speech/tts/styletts2/StyleTTS2TextCleaner.h"

#include <gtest/gtest.h>

#include <set>

namespace sonwick {
namespace {

using Ids = std::vector<std::int32_t>;

TEST(StyleTTS2TextCleanerTest, TableHas177DistinctSymbolsInIdOrder) {
  const auto& symbols = StyleTTS2TextCleaner::symbols();
  ASSERT_EQ(StyleTTS2TextCleaner::vocabularySize(), 177U);
  EXPECT_EQ(std::set<std::string>(symbols.begin(), symbols.end()).size(), 177U);
  EXPECT_EQ(StyleTTS2TextCleaner::dictionary().size(), 177U);
  EXPECT_EQ(symbols[0], "$");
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
  for (const auto& c : cases) EXPECT_EQ(StyleTTS2TextCleaner::encode(c.text, c.pad), c.ids) << c.text;
}

}  // namespace
}  // namespace sonwick
