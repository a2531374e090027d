#pragma once
// French measures: a number and a unit written as the unit's abbreviation ("cinquante kilomètres
// par heure" -> "50 km/h", "moins dix degrés celsius" -> "-10 °C").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::fr::measure {

std::optional<std::string> parse(std::string_view text);
// A lower-case, trimmed number: thousands grouped with spaces, "zéro" is "0", a number with
// "virgule" is the decimal grammar's.
std::optional<std::string> parse_number(std::string_view text);

}  // namespace textnorm::itn::fr::measure
