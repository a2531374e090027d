#pragma once
// Written telephone numbers and dashed letter-number codes: "(555) 123-4567" -> "five five five,
// one two three, four five six seven"; "1-800-FLOWERS" -> "one, eight hundred, FLOWERS".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::tn::en::telephone {

std::optional<std::string> parse(std::string_view text);
std::vector<std::string> split_digit_groups(std::string_view text);

}  // namespace textnorm::tn::en::telephone
