/*
 * Decides from two word lists whether a final 儿 is a suffix, and folds marked suffixes out of a
 * syllable list. The word test works on characters, while merging looks only at syllables and
 * relies on isErhuaSuffix having been set beforehand. The merge with boundary flags runs the plain
 * one and replays its removed positions on the flags.
 */
#include "speech/tts/frontend/mandarin/MandarinErhua.h"

#include <algorithm>
#include <unordered_set>

namespace sonwick::MandarinErhua {

namespace {

const std::unordered_set<std::string>& mustErhuaWords() {
  static const std::unordered_set<std::string> words = {"小院儿", "胡同儿", "范儿",   "老汉儿",
                                                        "撒欢儿", "寻老礼儿", "妥妥儿", "媳妇儿"};
  return words;
}

// Entries have two or three characters, the tail lengths isSuffix looks up, and are spelt with 儿
// because 兒 is rewritten before the lookup.
const std::unordered_set<std::string>& notErhuaWords() {
  static const std::unordered_set<std::string> words = {
      "虐儿", "为儿", "护儿", "瞒儿", "救儿", "替儿", "有儿", "一儿", "我儿", "俺儿", "妻儿",
      "拐儿", "聋儿", "乞儿", "患儿", "幼儿", "孤儿", "婴儿", "婴幼儿", "连体儿", "脑瘫儿", "流浪儿",
      "体弱儿", "混血儿", "蜜雪儿", "舫儿", "祖儿", "美儿", "应采儿", "可儿", "侄儿", "孙儿", "侄孙儿",
      "女儿", "男儿", "红孩儿", "花儿", "虫儿", "马儿", "鸟儿", "猪儿", "猫儿", "狗儿", "少儿"};
  return words;
}

bool isEr(const std::string& character) { return character == "儿" || character == "兒"; }

std::string joinedTail(const std::vector<std::string>& characters, std::size_t count) {
  std::string text;
  // The clamp keeps the start index from wrapping below zero when the text is shorter than count.
  for (std::size_t i = characters.size() - std::min(count, characters.size()); i < characters.size(); ++i) text += characters[i];
  return text;
}

}  // namespace

bool isSuffix(const std::vector<std::string>& word, const std::vector<std::string>& preceding) {
  if (word.empty() || !isEr(word.back())) return false;
  std::vector<std::string> text;
  if (word.size() == 1) {
    if (preceding.empty()) return false;
    // A lone 儿 is judged with up to two characters before it, enough to complete a three-character
    // entry: after 小婴幼 it is looked up as 婴幼儿.
    text.assign(preceding.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(2, preceding.size())), preceding.end());
    text.push_back(word[0]);
  } else {
    text = word;
  }
  for (auto& character : text) {
    if (character == "兒") character = "儿";
  }
  const std::string whole = joinedTail(text, text.size());
  if (mustErhuaWords().contains(whole)) return true;
  const auto& never = notErhuaWords();
  // Unlisted words count as suffixed. The tail lookups also catch a listed word at the end of a
  // longer one, such as 女儿 in 小女儿.
  return !(never.contains(whole) || never.contains(joinedTail(text, 2)) || never.contains(joinedTail(text, 3)));
}

std::vector<std::size_t> merge(std::vector<MandarinPinyinNormalizer::Syllable>& syllables) {
  std::vector<std::size_t> removed;
  if (syllables.size() < 2) return removed;
  // Going from the end keeps lower indexes valid after an erase, so the removed positions refer to
  // the original list.
  std::size_t i = syllables.size() - 1;
  while (i >= 1) {
    const auto& previous = syllables[i - 1];
    if (syllables[i].isErhuaSuffix && syllables[i].base == "er" && !previous.base.empty() && previous.base != "er") {
      syllables[i - 1].erhua = true;
      syllables.erase(syllables.begin() + static_cast<std::ptrdiff_t>(i));
      removed.push_back(i);
      // The syllable before has just taken the suffix and is not an er, so it is stepped over; at
      // i = 1 the subtraction would wrap.
      if (i < 2) break;
      i -= 2;
    } else {
      --i;
    }
  }
  return removed;
}

void merge(std::vector<MandarinPinyinNormalizer::Syllable>& syllables, std::vector<bool>& boundaries) {
  // Positions come last first, so each still fits the shrinking flags. With flags {true, true,
  // false} and position 1 removed, the result is {true, true}.
  for (const std::size_t p : merge(syllables)) {
    if (p >= boundaries.size()) continue;
    if (boundaries[p] && p + 1 < boundaries.size()) boundaries[p + 1] = true;
    boundaries.erase(boundaries.begin() + static_cast<std::ptrdiff_t>(p));
  }
}

}  // namespace sonwick::MandarinErhua
