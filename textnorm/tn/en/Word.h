#pragma once
// Single tokens that mix letters with digits or hold symbols: "AT&T" -> "AT and T", "abc123" ->
// "abc one two three", "#1" -> "hash one".
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::word {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::tn::en::word
