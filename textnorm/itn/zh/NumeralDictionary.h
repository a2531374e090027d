#pragma once
// The words of a general Chinese dictionary that hold a numeral which counts nothing ("一心一意",
// "十全十美", "七夕节", "三明治"), made from python3-jieba's dictionary by
// tools/make_zh_numeral_words.py (NumeralWordList.inc): a numeral run that stands in one of them is
// part of the word, not a number.
#include "textnorm/itn/cjk/ScalarText.h"

#include <cstddef>
#include <string_view>

namespace textnorm::itn::zh {

// Whether `word` (UTF-8) is one of the dictionary's words.
bool is_numeral_dictionary_word(std::string_view word);

// Whether the numeral run [from, to) of the text lies inside a dictionary word that takes in at
// least one character beside it and starts and ends where no numeral run is cut.
bool in_numeral_dictionary_word(const cjk::ScalarText& chars, std::size_t from, std::size_t to);

}  // namespace textnorm::itn::zh
