#pragma once
// The two checks the closed word lists of the sentence rules are read with.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>

namespace textnorm {

// Whether `word` is one of `words`, compared as given.
template <std::size_t N>
bool listed(const std::string_view (&words)[N], std::string_view word) {
  return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// Whether `word` ends in `ending` with something before it ("schönes" in "es", not "es" itself).
inline bool has_ending(std::string_view word, std::string_view ending) {
  return word.size() > ending.size() && word.substr(word.size() - ending.size()) == ending;
}

}  // namespace textnorm
