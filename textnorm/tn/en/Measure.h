#pragma once
// A number and a unit abbreviation: "5 km" -> "five kilometers", "-3.5 °C" -> "minus three point
// five degrees Celsius", "10x20 m2" -> "ten by twenty square meters", "5 kg/m" -> "five
// kilograms per meter".
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace textnorm::tn::en::measure {

struct UnitInfo {
  std::string_view singular;
  std::string_view plural;
};

// The unit table, keyed by the written unit (compared exactly).
const std::unordered_map<std::string_view, UnitInfo>& UNITS();

// A unit that is also an English word ("in"): after a blank it is a unit only after a decimal
// number, after feet or between sides ("2 in a row" holds no measure); attached or with a hyphen
// ("5in", "5-in") always.
bool is_also_a_word(std::string_view key);

// Whether the unit is read attached to a number ("5km", "1.5L"); the one-letter units that are as
// often something else ("5m", "5s", "5C") only after a blank.
bool attaches_to_number(std::string_view key);
// Whether the unit is read only attached to a number: the capitals of electricity ("60W", "12V",
// "5A"), which after a blank are as often a direction, a grade or a letter ("123 W Main St", "5 A
// grades").
bool only_attached(std::string_view key);
// The unit's singular after "a" or "an" ("a teaspoon", "an ounce", "an hour").
std::string with_article(std::string_view singular);
// What a rate says after "per" for the unit or time word written after its slash: a unit's
// singular or a time word of the money rates ("kg" -> "kilogram", "wk" -> "week"; "5 lbs/wk",
// "$3/kg"), nothing for any other text.
std::optional<std::string_view> per_word(std::string_view written);
// Every written unit and time word per_word reads, with its word, sorted by what is written.
const std::vector<std::pair<std::string_view, std::string_view>>& per_words();

std::optional<std::string> parse(std::string_view text);
bool unit_matches(std::string_view span, std::string_view key);

}  // namespace textnorm::tn::en::measure
