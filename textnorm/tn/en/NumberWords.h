#pragma once
// English number words shared by every written-to-spoken grammar: lower-case words separated by
// single spaces, no hyphens, no commas.
#include "textnorm/tn/en/Ascii.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace textnorm::tn::en {

// 1234 -> "one thousand two hundred thirty four"; -7 -> "minus seven"; 0 -> "zero".
std::string number_to_words(int64_t n);
// Cardinal words with "and" after the hundreds of the last group: 101 -> "one hundred and one".
std::string number_to_words_and(uint128 n);
// Every ASCII digit its word: "007" -> "zero zero seven"; other characters are skipped.
std::string spell_digits(std::string_view text);
// 0-999 (below 2000): 123 -> "one hundred twenty three"; 0 -> "".
std::string group_to_words(unsigned n);
// The ones word of 0-19.
std::string_view ones_word(unsigned n);
std::string remove_commas(std::string_view text);

}  // namespace textnorm::tn::en

namespace textnorm::tn {

// Digits with "," and "." between them, at most one leading mark, no two marks side by side.
bool looks_like_number(std::string_view text);
// As looks_like_number, or groups of such numbers cut at spaces and no-break spaces, each later
// group beginning with three digits.
bool looks_like_grouped_number(std::string_view text);

}  // namespace textnorm::tn
