#pragma once
// German decimals: "drei komma eins vier" -> "3,14", "zwei komma fünf millionen" -> "2,5
// millionen", and a whole number before a large scale word: "zwei millionen" -> "2 millionen".
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::de::decimal {

std::optional<std::string> parse(std::string_view span);
// The digits said after "komma": each a digit word, or two in a number from ten to ninety-nine,
// as prices and heights are said ("null fünf" -> "05", "vierzig" -> "40", "eins fünfundzwanzig" ->
// "125"); none when a word is neither ("eine", "hundert").
std::optional<std::string> fraction_digits(std::string_view words);

}  // namespace textnorm::itn::de::decimal
