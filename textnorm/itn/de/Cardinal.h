#pragma once
// German cardinals: compound number words cut into their parts ("einundzwanzig" -> "ein und
// zwanzig"), the value of a text of number words, and the cardinal class grammar, which writes
// numbers from ten on as plain digits and keeps "null" to "neun" as words.
//
// The reader never gives 0 (a text worth 0, "null" among them, has no value), and a text whose
// value does not fit in a signed 128-bit integer has none either.
#include "textnorm/itn/de/Words.h"

#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::de::cardinal {

// The same words with every compound number word replaced by its parts, single spaces between;
// "-" counts as a space, and a word the vocabulary does not cover wholly stays as it is.
std::string split_compounds(std::string_view text);
// The value of lower-case German number words ("hundert" alone is 100, "tausend" alone none);
// none for anything else and for 0.
std::optional<Int128> words_to_number(std::string_view text);
// Whether `word` (lower case) is a scale word alone ("hundert", "tausend", "millionen" ...).
bool is_scale_word(std::string_view word);
// The written cardinal of a span, or none.
std::optional<std::string> parse(std::string_view span);

}  // namespace textnorm::itn::de::cardinal
