#pragma once
// Tone changes between neighbouring syllables, rewritten in place once the readings are chosen:
// 不 and 一 before certain tones, and third tones before a third tone. Only `tone` ever changes.
#include <cstddef>
#include <string>
#include <vector>

#include "speech/tts/frontend/mandarin/MandarinPinyinNormalizer.h"

namespace sonwick {

namespace MandarinToneSandhi {

// Sees the syllables alone: the variant the Mandarin pipeline runs.
void apply(std::vector<MandarinPinyinNormalizer::Syllable>& syllables);

}  // namespace MandarinToneSandhi

namespace MandarinToneSandhiPOS {

// A word as a half-open range of syllable indices.
struct WordRange {
  std::size_t lower = 0;
  std::size_t upper = 0;
};

// Knows the words and their part-of-speech tags: A 不 A keeps its fourth tone, a lone 一 tagged
// "m" keeps its first, and third tones are resolved inside words before across their edges.
// `words` and `tags` have the same length (checked from two syllables on: a mismatch aborts), and
// every range lies inside the list.
void apply(std::vector<MandarinPinyinNormalizer::Syllable>& syllables, const std::vector<WordRange>& words,
           const std::vector<std::string>& tags);

}  // namespace MandarinToneSandhiPOS

}  // namespace sonwick
