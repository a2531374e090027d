#pragma once
// Written amounts with a leading currency symbol: "$5" -> "five dollars", "£1.01" -> "one pound
// one penny", "$2.5M" -> "two point five million dollars", "$15/hr" -> "fifteen dollars per hour",
// "$3/kg" -> "three dollars per kilogram".
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace textnorm::tn::en::money {

// A currency: its symbol, and the names of its whole and its hundredth units, one and more.
struct Currency {
  std::string_view symbol, majorOne, majorOther, minorOne, minorOther;
};

std::optional<std::string> parse(std::string_view text);
// An amount's number and the scale written after it, said as a word: "2 million" -> {"2",
// "million"}, "60k" -> {"60", "thousand"}, "1.5bn" -> {"1.5", "billion"}; nothing without one.
struct Scaled {
  std::string number;
  std::string_view scale;
};
std::optional<Scaled> find_scale(const std::string& amount);
// 1005 -> "one thousand and five", 1234 -> "one thousand two hundred and thirty four".
std::string verbalize_amount(int64_t value);
bool is_valid_amount(std::string_view text);
// A rate's time word after the slash, written short or whole, and how it is said ("hr" and
// "hour" -> "hour": "$15/hr" -> "fifteen dollars per hour").
const std::array<std::pair<std::string_view, std::string_view>, 15>& rate_words();
// The currencies read after their symbol ("$", "US$", "\xE2\x82\xAC" ...).
const std::array<Currency, 13>& currencies();

}  // namespace textnorm::tn::en::money
