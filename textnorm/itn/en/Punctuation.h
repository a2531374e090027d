#pragma once
// Spoken English punctuation names written as their marks ("question mark" -> "?").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en::punctuation {

// The whole span must be one name, its words one space apart (any case, outer white space).
std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::en::punctuation
