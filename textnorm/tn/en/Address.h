#pragma once
// Street addresses: "123 Main St" -> "one twenty three Main Street", "42 N 5th Ave, Springfield,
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

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::tn::en::address
