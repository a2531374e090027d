#pragma once
// Written decimals, optionally with a scale: "3.14" -> "three point one four", "1.5 million" ->
// "one point five million", "2.5 K" -> "two point five K", "5 million" -> "five million".
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::decimal {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::tn::en::decimal
