#pragma once
// Merges the words of a stretch of Mandarin into reading units (不 and 一 lean on the next word,
// A一A and repeated words join, short third-tone words run together, 儿 joins the word before)
// and tells at which words a new unit begins.
#include <string>
#include <vector>

namespace sonwick::MandarinWordBoundaries {

struct Word {
  std::vector<std::string> text;  // characters
  std::vector<int> tones;
  bool operator==(const Word&) const = default;
};

// One flag per word, true where a new unit begins; the first is always false.
std::vector<bool> boundaries(const std::vector<Word>& words);

}  // namespace sonwick::MandarinWordBoundaries
