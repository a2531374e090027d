#pragma once
// Words that a numeral character is part of ("一共", "统一", "一緒"): a numeral run that stands in
// such a word is no number, and the passes leave it as written.
#include "textnorm/itn/cjk/ScalarText.h"

#include <cstddef>
#include <string_view>

namespace textnorm::itn::cjk {

// A word as its numeral run and what stands right before and after the run in the word.
struct NumeralWord {
  std::u32string_view before, run, after;
};

// Whether the run [from, to) of the text is the numeral run of one of `words`, with the word's
// characters before and after it in place.
bool in_numeral_word(const ScalarText& chars, std::size_t from, std::size_t to, const NumeralWord* words,
                     std::size_t count);
template <std::size_t N>
bool in_numeral_word(const ScalarText& chars, std::size_t from, std::size_t to, const NumeralWord (&words)[N]) {
  return in_numeral_word(chars, from, to, words, N);
}

}  // namespace textnorm::itn::cjk
