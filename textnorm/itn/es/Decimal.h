#pragma once
// Spoken Spanish decimals with the decimal comma or point ("tres coma catorce" -> "3,14",
// "punto cinco" -> ".5") and numbers with a large scale word ("dos coma cinco millones" ->
// "2,5 millones", "dos millones" -> "2 millones").
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace textnorm::itn::es::decimal {

std::optional<std::string> parse(std::string_view text);
// The trimmed text without a trailing large scale word ("millón" .. "cuatrillones", the longest
// that fits) and that word; the word is empty when there is none.
std::pair<std::string, std::string_view> split_scale_suffix(std::string_view text);
// The digits of the words after the separator, read in groups ("ciento treinta y dos" 132,
// "cero cinco" 05); nothing when a word cannot be read.
std::optional<std::string> fraction_digits(std::string_view text);
// "un"/"uno"/"una" 1 .. "nueve" 9 ("cero" has none).
std::optional<int> digit_value(std::string_view word);

}  // namespace textnorm::itn::es::decimal
