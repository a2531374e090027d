// Whole-text Japanese and Chinese inverse normalisation through the C entry: the pipelines run
// on the trimmed text, ignore the span and the flags, and take no custom rules.
#include "textnorm/api/Nemo.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Passes `flags` as all three switches (aviation, keep second, small numbers), so 1 turns them on
// together.
std::string normalised(const char* text, const char* language, unsigned span = 0, int flags = 0) {
  char* result = nemo_normalize_sentence_lang_with_options(text, language, flags, span, flags, flags);
  EXPECT_NE(result, nullptr) << text;
  // EXPECT_NE lets the function run on after a failure, and a std::string must not be built from
  // NULL; the marker makes the caller's comparison fail readably.
  std::string copy = result ? result : "<null>";
  // Freed after the copy is made; NULL is harmless here.
  nemo_free_string(result);
  return copy;
}

TEST(JapaneseChinesePipelines, RewriteWholeSentences) {
  EXPECT_EQ(normalised("  二千二十四年三月五日月曜日の三時十五分に三分の一を払った  ", "ja"),
            "2024年3月5日(月)の3時15分に1/3を払った");
  EXPECT_EQ(normalised("マイナス三点一四と第二十一回と一万二千円", "ja"), "-3.14と第21回と12,000円");
  // The Chinese clock time is padded to 03:10, and the amount before 元 has no comma, while the
  // count of books in the next sentence has one: 1,234.
  EXPECT_EQ(normalised("我在二〇二四年十二月二十五日三点十分花了一千二百三十四元买了三分之一", "zh"),
            "我在2024年12月25日03:10花了¥1234买了1/3");
  EXPECT_EQ(normalised("首席执行官有五美元和负三点五和第二十一名和一千二百三十四本书", "zh"),
            "CEO有US$5和-3.5和第21名和1,234本书");
}

TEST(JapaneseChinesePipelines, TextWithNothingToRewriteComesBackTrimmed) {
  // Only the ends are trimmed; spaces inside the text stay, even two in a row.
  EXPECT_EQ(normalised(" \t こんにちは、 世界 \n", "ja"), "こんにちは、 世界");
  EXPECT_EQ(normalised("  你好，  世界  ", "zh"), "你好，  世界");
  EXPECT_EQ(normalised("   ", "ja"), "");
  EXPECT_EQ(normalised("", "zh"), "");
}

TEST(JapaneseChinesePipelines, SpanAndFlagsHaveNoEffect) {
  const char* sentences[] = {
      "我有一千二百三十四本书", "三点十分开会", "二〇二四年十二月二十五日", "三又四分之一", "第一万五千名",
  };
  for (const char* sentence : sentences) {
    // Span 16 is the reference; a span of 1 would break up these numbers if the pipeline used it.
    const std::string widest = normalised(sentence, "zh", 16);
    EXPECT_EQ(normalised(sentence, "zh", 1), widest) << sentence;
    EXPECT_EQ(normalised(sentence, "zh", 0, 1), widest) << sentence;
  }
  EXPECT_EQ(normalised("三時十五分", "ja", 1, 1), "3時15分");
}

TEST(JapaneseChinesePipelines, CodesMatchExactly) {
  // Any other spelling of the code is English, which leaves kanji alone.
  for (const char* code : {"JA", "ZH", "ja-JP", "zh_CN", "j"}) {
    EXPECT_EQ(normalised("三分の一", code), "三分の一") << code;
  }
}

TEST(JapaneseChinesePipelines, CustomRulesTakeNoPart) {
  nemo_clear_rules();
  // Both phrases are ones the pipelines rewrite themselves, so "one hundred" or "three" in a
  // result would show a rule at work.
  nemo_add_rule("一百元", "one hundred");
  nemo_add_rule("三時", "three");
  EXPECT_EQ(normalised("一百元", "zh"), "¥100");
  EXPECT_EQ(normalised("三時", "ja"), "3時");
  nemo_clear_rules();
}

}  // namespace
