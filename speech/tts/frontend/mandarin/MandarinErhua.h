#pragma once
// A word's trailing 儿 (兒) is either a syllable of its own (女儿) or an erhua suffix that only
// r-colours the syllable before it (一点儿). Decides which, and folds suffix syllables into the
// syllable before them.
#include <cstddef>
#include <string>
#include <vector>

#include "speech/tts/frontend/mandarin/MandarinPinyinNormalizer.h"

namespace sonwick::MandarinErhua {

// `word` and the characters read just before it, as characters.
bool isSuffix(const std::vector<std::string>& word, const std::vector<std::string>& preceding);
// Folds every suffix er into a non-er syllable before it (which gets `erhua`); returns the removed
// positions, last first.
std::vector<std::size_t> merge(std::vector<MandarinPinyinNormalizer::Syllable>& syllables);
// The same with one boundary flag per syllable: a boundary before a removed suffix moves to the
// syllable after it.
void merge(std::vector<MandarinPinyinNormalizer::Syllable>& syllables, std::vector<bool>& boundaries);

}  // namespace sonwick::MandarinErhua
