#pragma once
// Spans the other English classes leave alone: spelled codes that end in a number word ("b two"
// -> "b2") and cardinals with a trailing mark ("twenty one." -> "21 .").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en::word {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::en::word
