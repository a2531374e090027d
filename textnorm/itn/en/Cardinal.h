#pragma once
// English cardinals spoken as words ("two hundred and five" -> 205). The standard reading is the
// base of nearly every other English spoken-to-written grammar; the aviation reading also takes
// small numbers without scale words as digit groups ("one twenty three" -> 123).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::itn::en {

__extension__ typedef __int128 int128;

// The value in decimal ASCII digits, "-" before a negative one.
std::string to_decimal(int128 value);
// Sums and products of spoken values; nothing when the result does not fit (a spoken number is
// then no number).
std::optional<int128> checked_add(int128 a, int128 b);
std::optional<int128> checked_mul(int128 a, int128 b);
// 10 to the power `exponent` (0 to 38), for the scale words' tables.
int128 power10(int exponent);

}  // namespace textnorm::itn::en

namespace textnorm::itn::en::cardinal {

using Reading = std::optional<int128> (*)(std::string_view);

// The text with each hyphen between two letters as a blank ("twenty-five" -> "twenty five"); a
// hyphen that stands alone or at a word's edge stays, so the word holding it is no number word:
// "- five" is a dash (a list's bullet) before a number, "-five" a sign the number does not take.
std::string hyphens_as_blanks(std::string_view text);
// Any case; hyphens inside a word count as spaces; "a" only before a scale word, "and" only after
// one.
std::optional<int128> words_to_number(std::string_view text);
std::optional<int128> words_to_number_aviation(std::string_view text);
// The general reader over number words already cleaned of "a" and "and".
std::optional<int128> parse_word_sequence(const std::vector<std::string_view>& words);
// The count said before a scale word that is written as a word ("five hundred" of "five hundred
// million", "one thousand" of "one thousand million"): a number with no larger scale word of its
// own, or "a" for one. One with a larger scale takes the scale word into its last group ("one
// million two hundred thousand" is 1200000).
std::optional<int128> count_of_scale(std::string_view text, std::string_view scale);
// '0' for "o", "oh" and "zero", '1'..'9' for "one".."nine".
std::optional<char> digit_word_to_char(std::string_view word);
// The class grammar: "minus"/"negative" in front, a lone "zero" and a capitalised "Twelve" stay
// words; digits said one by one keep their leading zeros ("oh oh seven" -> "007").
std::optional<std::string> parse_signed(std::string_view text, Reading reading);

}  // namespace textnorm::itn::en::cardinal
