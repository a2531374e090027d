#pragma once
// English dates spoken as words: quarters ("Q1 2020"), eras ("500BC"), decades ("1990s"), days of
// a month ("21 may", "may 5 2020") and bare years ("1999").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en::date {

std::optional<std::string> parse(std::string_view text);
bool month_name(std::string_view word);
// The ASCII digits of a day said as an ordinal ("twenty first" -> "21"), from the first to the
// thirty-first of a month; nothing for any other text.
std::optional<std::string> day_of_ordinal(std::string_view text);
// A spoken year from a lower-cased text ("nineteen oh five" -> 1905, "two thousand and five" ->
// 2005).
std::optional<int64_t> parse_year(std::string_view text);

}  // namespace textnorm::itn::en::date
