/*
 * Runs the suffix decision and both forms of merging over small tables of cases. Words are split
 * into graphemes before they are passed in, and syllables are built by two helpers, one for
 * ordinary syllables and one for an er already marked as a suffix. Merging changes its arguments
 * in place, so the tests compare the lists afterwards as well as the returned positions.
 */
#include <gtest/gtest.h>

#include "platform/text/Unicode.h"
#include "speech/tts/frontend/mandarin/MandarinErhua.h"

namespace sonwick {
namespace {

using Syllable = MandarinPinyinNormalizer::Syllable;

TEST(MandarinErhua, SuffixTest) {
  const struct {
    std::string word;
    std::string preceding;
    bool suffix;
  } cases[] = {
      {"花儿", "", false},   {"一点儿", "", true},  {"儿", "女", false},      {"儿", "好玩", true},
      {"儿", "", false},     {"婴幼兒", "", false}, {"老媳妇儿", "", true},   {"儿", "小婴幼", false},
      {"", "好", false},     {"儿子", "", false},   {"媳妇儿", "", true},     {"儿", "媳妇", true},
      {"儿", "很婴", false},  // 婴儿 as the last two
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MandarinErhua::isSuffix(quillory::text::graphemes(c.word), quillory::text::graphemes(c.preceding)), c.suffix)
        << c.word << " after " << c.preceding;
  }
  // Every word whose 儿 is its own syllable, alone and after another character, and every word
  // whose 儿 is always erhua.
  const char* never[] = {
      "虐儿", "为儿", "护儿", "瞒儿", "救儿", "替儿", "有儿", "一儿", "我儿", "俺儿", "妻儿", "拐儿", "聋儿", "乞儿", "患儿", "幼儿", "孤儿",
      "婴儿", "婴幼儿", "连体儿", "脑瘫儿", "流浪儿", "体弱儿", "混血儿", "蜜雪儿", "舫儿", "祖儿", "美儿", "应采儿", "可儿", "侄儿", "孙儿", "侄孙儿",
      "女儿", "男儿", "红孩儿", "花儿", "虫儿", "马儿", "鸟儿", "猪儿", "猫儿", "狗儿", "少儿",
  };
  for (const char* word : never) {
    EXPECT_FALSE(MandarinErhua::isSuffix(quillory::text::graphemes(word), {})) << word;
    // With 好 in front the whole text is in no list, so these pass only through the lookup of the
    // last two or three characters.
    EXPECT_FALSE(MandarinErhua::isSuffix(quillory::text::graphemes(std::string("好") + word), {})) << word;
  }
  for (const char* word : {"小院儿", "胡同儿", "范儿", "老汉儿", "撒欢儿", "寻老礼儿", "妥妥儿", "媳妇儿"}) {
    EXPECT_TRUE(MandarinErhua::isSuffix(quillory::text::graphemes(word), {})) << word;
  }
}

Syllable plain(const char* base) { return {base, 1}; }
// The third value is erhua and the fourth isErhuaSuffix. Without the fourth an er stays a syllable
// of its own, as the last merging case shows.
Syllable suffix() { return {"er", 2, false, true}; }

TEST(MandarinErhua, MergingSuffixes) {
  // With two suffixes after "a", the last one follows an er and stays, while the first is folded,
  // so only position 1 is returned. An empty base takes no suffix either.
  const struct {
    std::vector<Syllable> in;
    std::vector<Syllable> out;
    std::vector<std::size_t> removed;
  } cases[] = {
      {{plain("hua"), suffix()}, {{"hua", 1, true}}, {1}},
      {{suffix()}, {suffix()}, {}},
      {{{"er", 2}, suffix()}, {{"er", 2}, suffix()}, {}},
      {{plain("a"), suffix(), suffix()}, {{"a", 1, true}, suffix()}, {1}},
      {{plain("ma"), suffix(), plain("ge"), suffix()}, {{"ma", 1, true}, {"ge", 1, true}}, {3, 1}},
      {{plain(""), suffix()}, {plain(""), suffix()}, {}},
      {{plain("hua"), {"er", 2}}, {plain("hua"), {"er", 2}}, {}},
  };
  for (const auto& c : cases) {
    auto syllables = c.in;
    EXPECT_EQ(MandarinErhua::merge(syllables), c.removed);
    EXPECT_EQ(syllables, c.out);
  }
  // Positions 3 and 1 go. Neither carried a boundary, so the flags of ma and hua remain unchanged.
  std::vector<Syllable> syllables = {plain("ma"), suffix(), plain("hua"), suffix()};
  std::vector<bool> flags = {true, false, true, false};
  MandarinErhua::merge(syllables, flags);
  EXPECT_EQ(flags, (std::vector<bool>{true, true}));
  syllables = {plain("ma"), suffix(), plain("hua")};
  // The boundary sits on the suffix itself and must pass to hua, whose own flag was false.
  flags = {true, true, false};
  MandarinErhua::merge(syllables, flags);
  EXPECT_EQ(flags, (std::vector<bool>{true, true}));
  syllables = {plain("ma"), suffix()};
  flags = {false, true};  // a boundary before a removed last suffix has nowhere to go
  MandarinErhua::merge(syllables, flags);
  EXPECT_EQ(flags, (std::vector<bool>{false}));
}

}  // namespace
}  // namespace sonwick
