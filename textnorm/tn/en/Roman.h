#pragma once
// Roman numerals: the class grammar for "Chapter IV" -> "Chapter four" and "Henry VIII" ->
// "Henry eighth", and the pre-pass that speaks roman list markers ("i.", "ii)", "(iv)").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::roman {

// 1-3999 in canonical form ("IV", "MCMXCIV"); nothing for "IIII", "IC", "VX".
std::optional<uint32_t> roman_value(std::string_view text);
// 1-39: up to three "X" and a units numeral ("xiv" 14).
std::optional<uint32_t> small_roman_value(std::string_view text);
std::optional<std::string> parse(std::string_view text);
std::string spell_enumerators(std::string_view text);

}  // namespace textnorm::tn::en::roman
