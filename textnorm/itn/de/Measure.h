#pragma once
// German measures: a spoken number and a unit word ("fünf kilometer" -> "5 km", "zwei komma fünf
// liter" -> "2,5 l"), rates ("zehn kilometer pro stunde" -> "10 km/h", "fünf pro stunde" ->
// "5 /h"), square and cubic units. Units are matched as endings of the raw text, so a unit glued
// to its number counts too ("fünfmeter" -> "5 m").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::de::measure {

// A fraction, a decimal, a number with a large scale word, a cardinal, or "null" -> "0".
std::optional<std::string> parse_number(std::string_view text);
// A whole and a half said as one word ("zweieinhalb", "anderthalb") as its decimal ("2,5"), or none.
std::optional<std::string> whole_and_half(std::string_view word);
std::optional<std::string> parse(std::string_view span);

}  // namespace textnorm::itn::de::measure
