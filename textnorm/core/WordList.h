#pragma once
// The checks the closed word lists of the sentence rules are read with, and the form of a word
// they hold: the lists spell the straight apostrophe ("jusqu'à", "let's").
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm {

// Whether `word` is one of `words`, compared as given.
template <std::size_t N>
bool listed(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// Whether `word` is one of `words`, compared as given.
inline bool listed(const std::vector<std::string_view>& words, std::string_view word) {
  return std::find(words.begin(), words.end(), word) != words.end();
}

// Whether `word` ends in `ending` with something before it ("schönes" in "es", not "es" itself).
inline bool has_ending(std::string_view word, std::string_view ending) {
  return word.size() > ending.size() && word.substr(word.size() - ending.size()) == ending;
}

// `word` with each typographic apostrophe (U+2019) as a straight one, as the lists spell it.
inline std::string with_straight_apostrophes(std::string word) {
  for (auto at = word.find("\u2019"); at != std::string::npos; at = word.find("\u2019")) word.replace(at, 3, "'");
  return word;
}

}  // namespace textnorm
