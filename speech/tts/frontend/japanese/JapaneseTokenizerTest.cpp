#include <gtest/gtest.h>

#include "speech/tts/frontend/japanese/JapaneseTestDictionary.h"
#include "speech/tts/frontend/japanese/JapaneseTokenizer.h"

namespace sonwick {
namespace {

using namespace sonwick::testing;
namespace fs = std::filesystem;
using Word = JapaneseTokenizer::Word;

std::vector<std::string> surfaces(const std::vector<Word>& words) {
  std::vector<std::string> out;
  for (const Word& w : words) out.push_back(w.surface);
  return out;
}

using Surfaces = std::vector<std::string>;

TEST(JapaneseTokenizer, SegmentsByLowestCostAndKeepsTheFirstOfEqualPaths) {
  const JapaneseTokenizer tokenizer(tinyDictionary());
  struct Case {
    std::string text;
    Surfaces words;
  };
  const std::vector<Case> cases = {
      {"", {}},
      {"   ", {}},
      {"\u3000\n", {}},
      // White space makes no word, and the path runs on across it.
      {" か な ", {"か", "な"}},
      // か + な costs what かな costs: the final node added first wins ...
      {"かな", {"かな"}},
      // ... and so does the first of two equal predecessors.
      {"かなの", {"かな", "の"}},
      {"私は東京タワーに行きます。", {"私", "は", "東京", "タワー", "に", "行き", "ます", "。"}},
      // Katakana invokes unknown words beside dictionary ones: the whole run is cheaper.
      {"タワーズ", {"タワーズ"}},
      // Hiragana does not: a dictionary word starting there keeps unknown words away.
      {"さんぽ", {"さん", "ぽ"}},
      // Unknown runs: the grouped run, or words of at most two characters (kanji never groups).
      {"ぬぬぬ", {"ぬぬぬ"}},
      {"漢字漢字", {"漢字", "漢字"}},
      {"ポケモン漢ポケ", {"ポケモン", "漢", "ポケ"}},
      // もも connects for nothing to the start and the end of the text and for 1000 to a word.
      {"もも", {"もも"}},
      {"ももの", {"も", "も", "の"}},
      {"のもも", {"の", "も", "も"}},
  };
  for (const Case& c : cases) EXPECT_EQ(surfaces(tokenizer.tokenize(c.text)), c.words) << c.text;
}

TEST(JapaneseTokenizer, WordFieldsOfDictionaryAndUnknownWords) {
  const JapaneseTokenizer tokenizer(tinyDictionary());
  const std::vector<Word> expected = {
      {"は", "ワ", "ハ", 6, false},
      {"珈琲", "", "コーヒー", 2, false},
      // A kana field of "*" reads empty.
      {"星", "", "", 2, false},
      {"ポケモン", "", "", 7, true},
      {"「", "", "", 3, true},
      // Above U+FFFF a character takes the categories of code point 0.
      {"🙂", "", "", 0, true},
  };
  EXPECT_EQ(tokenizer.tokenize("は珈琲星ポケモン「🙂"), expected);
  // Bytes that are not UTF-8 still make words, and their surfaces are repaired.
  const auto words = tokenizer.tokenize("か\xff");
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[1].surface, "\ufffd");
}

TEST(JapaneseTokenizer, LongRunOfOneCategoryIsOneWord) {
  const JapaneseTokenizer tokenizer(tinyDictionary());
  std::string run;
  for (int k = 0; k < 20000; ++k) run += "ア";
  const auto words = tokenizer.tokenize(run + "は" + run);
  ASSERT_EQ(words.size(), 3u);
  EXPECT_EQ(words[0].surface, run);
  EXPECT_EQ(words[2].surface, run);
  EXPECT_TRUE(words[2].isUnknown);
}

// A copy of the tiny dictionary with Greek unknown to "unk.dic" and Ω given a category beyond the
// list of names.
TEST(JapaneseTokenizer, CategoriesWithoutUnknownEntriesBreakPathsAndUnnamedOnesReadAsDefault) {
  quillory::files::PrivateTempDir dir;
  for (const auto& file : fs::directory_iterator(tinyDictionaryFolder())) {
    fs::copy_file(file.path(), dir.path() / file.path().filename());
  }
  std::error_code error;
  const std::string text = *quillory::files::readFile(dir.path() / "char.bin", error);
  Bytes charBin(text.begin(), text.end());
  const std::size_t names = 4, mapOffset = 4 + 32 * 11;
  charBin[names + 32 * 9 + 4] = 'X';  // GREEK -> GREEX
  putU32(charBin, mapOffset + 4 * 0x3a9, 20u << 18);
  // Ψ: of category 0 and its own category 32, past the 32 a mask holds, grouped, length 2.
  putU32(charBin, mapOffset + 4 * 0x3a8, 1u | 32u << 18 | 2u << 26 | 1u << 30);
  writeBytes(dir.path() / "char.bin", charBin);
  const JapaneseTokenizer tokenizer(std::make_shared<const JapaneseMecabDictionary>(dir.path()));
  EXPECT_TRUE(tokenizer.tokenize("αβ").empty());
  EXPECT_TRUE(tokenizer.tokenize("かα").empty());
  const std::vector<Word> omega = {{"Ω", "", "", 20, true}, {"か", "カ", "カ", 6, false}};
  EXPECT_EQ(tokenizer.tokenize("Ωか"), omega);
  // A category past the mask makes no run: one unknown word per character, with the last
  // category's entries.
  const std::vector<Word> psi = {{"Ψ", "", "", 32, true}, {"Ψ", "", "", 32, true}};
  EXPECT_EQ(tokenizer.tokenize("ΨΨ"), psi);
}

}  // namespace
}  // namespace sonwick
