#pragma once
// Two values joined by "-", "+" or "x": "$5-$10" -> "five dollars to ten dollars", "$5-10" -> "five
// to ten dollars", "1990-2000"
// -> "nineteen ninety to two thousand", "5+3" -> "five plus three", "5-10" -> "five-ten".
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::range {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::tn::en::range
