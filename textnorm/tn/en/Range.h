#pragma once
// Two values joined by "-", "+" or "x": "$5-$10" -> "five dollars to ten dollars", "$5-10" -> "five
// to ten dollars", "1990-2000"
// -> "nineteen ninety to two thousand", "5+3" -> "five plus three", "5-10" -> "five-ten", "5-6 pm"
// -> "five to six PM", "late-1980s" -> "late nineteen eighties".
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::range {

std::optional<std::string> parse(std::string_view text);

// The words said before a decade, joined to it by a hyphen ("mid-1990s", "early-'80s").
const std::array<std::string_view, 5>& decade_prefixes();

}  // namespace textnorm::tn::en::range
