#pragma once
// Roman numerals: the class grammar for "Chapter IV" -> "Chapter four" and "Henry VIII" ->
// "Henry eighth", and the pre-pass that speaks roman list markers ("i.", "ii)", "(iv)").
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::roman {

// The words, in any case, before which a numeral is a number ("Chapter IV" -> "Chapter four");
// after any other capitalised word it is an ordinal ("Henry VIII" -> "Henry eighth").
inline constexpr std::array<std::string_view, 6> kSectionWords = {"part", "class", "chapter", "article", "section", "paragraph"};

// Before a numeral of 1 to 39 in capitals: a number ("World War I" -> "World War one").
inline constexpr std::string_view kWorldWar = "World War ";

// 1-3999 in canonical form ("IV", "MCMXCIV"); nothing for "IIII", "IC", "VX".
std::optional<uint32_t> roman_value(std::string_view text);
// The canonical numeral of 1-3999 in capitals ("XIV").
std::string to_roman(uint32_t value);
// 1-39: up to three "X" and a units numeral ("xiv" 14).
std::optional<uint32_t> small_roman_value(std::string_view text);
std::optional<std::string> parse(std::string_view text);
std::string spell_enumerators(std::string_view text);

}  // namespace textnorm::tn::en::roman
