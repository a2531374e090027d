#pragma once
// Simple equations: "2+2=4" -> "two plus two equals four", "x = 5" -> "x equals five".
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::math {

std::optional<std::string> parse(std::string_view text);
std::string space_operator(std::string_view text, char op, std::string_view spaced);

}  // namespace textnorm::tn::en::math
