#pragma once
// English quantities with a unit, written as a number and the unit's abbreviation ("five
// kilograms" -> "5 kg", "sixty kilometers per hour" -> "60 km/h"). A whole number and a share of
// one is the decimal or the mixed number that names it ("two and a half hours" -> "2.5 h", "two and
// a third miles" -> "2 1/3 mi"), and before a word an amount is left in ("one and a half euros")
// the decimal.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace textnorm::itn::en::measure {

struct UnitMapping {
  std::string_view spoken;  // the ending, with its leading space
  std::string_view written;
};

std::optional<std::string> parse(std::string_view text);
// An optional "minus ", a number and a unit, from a lower-cased text: (written value, unit).
std::optional<std::pair<std::string, std::string>> parse_number_with_unit(std::string_view text);
// The unit of one unit word (after "per", "square" or "cubic").
std::optional<std::string_view> unit_abbreviation(std::string_view word);
// The spoken unit endings in the order they are tried: the first that ends the text wins.
const std::vector<UnitMapping>& unit_mappings();
// The currencies and units English money and measures leave as words ("twenty euros"), and the
// words that count an amount, lower-cased.
bool is_amount_word(std::string_view word);

}  // namespace textnorm::itn::en::measure
