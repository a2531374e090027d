#pragma once
// Written fractions and mixed numbers: "3/4" -> "three quarters", "1 1/2" -> "one and a half",
// "5/8" -> "five eighths", "4/1" -> "four over one".
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::fraction {

std::optional<std::string> parse(std::string_view text);
std::optional<std::string> parse_simple(std::string_view text, bool mixed);

}  // namespace textnorm::tn::en::fraction
