/*
 * Rewrites the tones of a syllable list in place, in two variants. Both first go left to right
 * over 不 and 一, reading the next syllable's tone before that syllable is visited, and then turn
 * third tones into second ones. One variant treats the list as a single stretch; the other uses
 * word ranges and tags to make exceptions and to order the third-tone changes.
 */
#include "speech/tts/frontend/mandarin/MandarinToneSandhi.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace sonwick {

namespace {

using Syllables = std::vector<MandarinPinyinNormalizer::Syllable>;

// 一 with tone 1 before a following tone: 1, 2, 3 give 4; 4 gives 2; anything else leaves it.
void yiBefore(MandarinPinyinNormalizer::Syllable& yi, int nextTone) {
  if (nextTone >= 1 && nextTone <= 3) yi.tone = 4;
  else if (nextTone == 4) yi.tone = 2;
}

// Every maximal run of two or more tone-3 syllables within [lower, upper): all but the last get 2.
void thirdToneRuns(Syllables& syllables, std::size_t lower, std::size_t upper) {
  std::size_t i = lower;
  while (i < upper) {
    if (syllables[i].tone != 3) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < upper && syllables[end].tone == 3) ++end;
    // The last syllable of the run keeps its 3: 3 3 3 becomes 2 2 3, and a run of one is left
    // alone.
    for (std::size_t k = i; k + 1 < end; ++k) syllables[k].tone = 2;
    i = end;
  }
}

}  // namespace

void MandarinToneSandhi::apply(Syllables& syllables) {
  if (syllables.size() < 2) return;
  for (std::size_t i = 0; i + 1 < syllables.size(); ++i) {
    auto& current = syllables[i];
    const int next = syllables[i + 1].tone;  // never changed yet: only syllable i changes at step i
    if (current.base == "bu" && current.tone == 4 && next == 4) {
      current.tone = 2;
    } else if (current.base == "yi" && current.tone == 1) {
      yiBefore(current, next);
    }
  }
  thirdToneRuns(syllables, 0, syllables.size());
}

void MandarinToneSandhiPOS::apply(Syllables& syllables, const std::vector<WordRange>& words,
                                  const std::vector<std::string>& tags) {
  if (syllables.size() < 2) return;
  if (words.size() != tags.size()) {
    std::fputs("MandarinToneSandhiPOS: words and tags differ in count\n", stderr);
    std::abort();
  }
  // A syllable outside all words stays empty here, so a 一 there never counts as a lone numeral.
  std::vector<std::optional<std::size_t>> wordOf(syllables.size());
  for (std::size_t w = 0; w < words.size(); ++w) {
    for (std::size_t k = words[w].lower; k < words[w].upper; ++k) wordOf[k] = w;
  }
  for (std::size_t i = 0; i + 1 < syllables.size(); ++i) {
    auto& current = syllables[i];
    const auto& next = syllables[i + 1];
    if (current.base == "bu" && current.tone == 4 && next.tone == 4) {
      // Compares the bases on both sides, not their tones: the middle of shi4 bu4 shi4 keeps its
      // 4.
      if (!(i > 0 && syllables[i - 1].base == next.base)) current.tone = 2;
    } else if (current.base == "yi" && current.tone == 1) {
      const auto w = wordOf[i];
      const bool loneNumeral = w && words[*w].upper - words[*w].lower == 1 && tags[*w] == "m";
      if (!loneNumeral) yiBefore(current, next.tone);
    }
  }
  for (const auto& word : words) thirdToneRuns(syllables, word.lower, word.upper);
  for (std::size_t w = 1; w < words.size(); ++w) {
    const auto& before = words[w - 1];
    const auto& after = words[w];
    // An empty word has no edge syllable, and for one at index 0 `upper - 1` would wrap around.
    if (before.upper <= before.lower || after.upper <= after.lower) continue;
    // Works on the tones left by the pass inside words: with words a and b c, all tone 3, the list
    // is already 3 2 3 and a stays 3; with a b and c it is 2 3 3 and becomes 2 2 3.
    if (syllables[before.upper - 1].tone == 3 && syllables[after.lower].tone == 3) syllables[before.upper - 1].tone = 2;
  }
}

}  // namespace sonwick
