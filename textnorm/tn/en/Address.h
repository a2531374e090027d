#pragma once
// Street addresses: a house number, a direction, up to four name words (a direction or one name at
// least), a suffix: "123 Main St" -> "one twenty three Main Street", "42 N 5th Ave, Springfield,
// IL 12345" -> "forty two North fifth Avenue, Springfield, Illinois one two three four five". After
// the street only place names (a capital, then letters), state codes and ZIP codes may follow.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace textnorm::tn::en::address {

using Table = std::unordered_map<std::string_view, std::string_view>;

// Written abbreviation -> word: street suffixes (keys in lower case), directions, state codes.
const Table& street_suffixes();
const Table& directions();
const Table& states();

// A house number of up to five digits: as a year up to four ("1600" -> "sixteen hundred"), digit by
// digit when it has five or a leading zero ("12345", "0123" -> "zero one two three").
std::optional<std::string> house_number_words(std::string_view digits);
std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::tn::en::address
