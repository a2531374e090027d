#pragma once
// Spoken Spanish punctuation names written as their marks ("punto y coma" -> ";").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::es::punctuation {

// The whole span must be one name (any case, outer white space).
std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::es::punctuation
