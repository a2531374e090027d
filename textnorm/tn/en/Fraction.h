#pragma once
// Written fractions and mixed numbers: "3/4" -> "three quarters", "1 1/2" -> "one and a half",
// "5/8" -> "five eighths", "4/1" -> "four over one".
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::fraction {

std::optional<std::string> parse(std::string_view text);
// What may follow a denominator and is dropped, compared in lower case, the longest first: an
// ordinal's suffix, in the plural or not, or a plural's "s" ("1/3rd", "2/3rds", "3/4s").
const std::array<std::string_view, 9>& denominator_suffixes();
std::optional<std::string> parse_simple(std::string_view text, bool mixed);

}  // namespace textnorm::tn::en::fraction
