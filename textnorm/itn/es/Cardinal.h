#pragma once
// Spanish cardinals spoken as words ("dos mil veintiuno" -> 2021), on the long scale ("billón" is
// 10^12). The reading is the base of every other Spanish spoken-to-written grammar.
#include "textnorm/itn/en/Cardinal.h"

#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::es::cardinal {

using textnorm::itn::en::int128;

// The value of a text made only of number words ("y" is dropped); nothing for any other word, for
// a value that does not fit 128 bits, and for zero unless the text is "cero".
std::optional<int128> words_to_number(std::string_view text);
// Whether words of a sentence are one number: they read (with their accents or without), and are
// not "veinte y" and a unit, the
// old spelling of 21 to 29 that the reader takes alone, where beside other words the "y" joins
// two things ("tres euros con veinte y dos euros con diez" is 3,20 and 2,10).
bool read_in_sentence(std::string_view text);
// "cero" 0, "un"/"uno"/"una" 1 .. "nueve" 9; exact match of the whole word.
std::optional<int> word_to_digit(std::string_view word);
// Exact values of one word of the tables: "cero" .. "veintinueve", "treinta" .. "noventa", "cien"
// .. "novecientas".
std::optional<int> unit_value(std::string_view word);
std::optional<int> tens_value(std::string_view word);
std::optional<int> hundred_value(std::string_view word);
// The class grammar: digits without grouping, "menos" in front, single digits left as words, a
// range "entre .. y .." and a ", " in front kept.
std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::es::cardinal
