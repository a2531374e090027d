#pragma once
// Words that a numeral character is part of ("一共", "统一", "一緒"): a numeral run that stands in
// such a word is no number, and the passes leave it as written. A language names them in a short
// table of its own, and in a list drawn from a general dictionary.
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

// Whether the run [from, to) is the 一 of a counter said twice after it, "一个一个", "一人一人",
// or of a counter and its noun said twice, "一个人一个人", with 又 or 比 between or not ("一年又一年",
// "一天比一天"): one by one, each in turn, which counts nothing. The counter and the noun are each one character that is no numeral, a kana or an
// ideograph.
bool in_repeated_counter(const ScalarText& chars, std::size_t from, std::size_t to, CharClass numeral);

// The words of a general dictionary that hold a numeral which counts nothing ("一心一意",
// "三日坊主"): `count` words sorted by their UTF-8 bytes, none longer than `longest` characters,
// `numeral` telling the language's numeral characters.
struct NumeralDictionary {
  const std::string_view* words;
  std::size_t count;
  std::size_t longest;
  CharClass numeral;
};

// Whether the numeral run [from, to) of the text lies inside a word of `dictionary` that takes in
// at least one character beside it, reaches at least to `through` (a counter after the run that the
// word must take in too), and starts and ends where no numeral run is cut.
bool in_dictionary_word(const ScalarText& chars, std::size_t from, std::size_t to, const NumeralDictionary& dictionary,
                        std::size_t through = 0);

}  // namespace textnorm::itn::cjk
