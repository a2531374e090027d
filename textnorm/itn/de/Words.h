#pragma once
// What the German grammars share: the 128-bit values of the number reader and small text helpers
// (lower-casing with trimming, byte-wise prefix and suffix tests, decimal writing).
#include <string>
#include <string_view>

namespace textnorm::itn::de {

__extension__ typedef __int128 Int128;

// Full Unicode lower-casing, then white space trimmed at both ends.
std::string lowered_trimmed(std::string_view text);
std::string trimmed(std::string_view text);
bool starts_with(std::string_view text, std::string_view prefix);
bool ends_with(std::string_view text, std::string_view suffix);
bool contains(std::string_view text, std::string_view part);
// The value in decimal digits, "-" before a negative one.
std::string to_digits(Int128 value);
// The same with at least two digits (5 -> "05", 150 -> "150").
std::string two_digits(Int128 value);

}  // namespace textnorm::itn::de
