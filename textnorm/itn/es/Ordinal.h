#pragma once
// Spoken Spanish ordinals from the tenth up written with the indicator of their gender
// ("vigésima primera" -> "21.ª"); the first to ninth stay words. A parenthesised prefix such as
// "(b)" stays in front.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::es::ordinal {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::es::ordinal
