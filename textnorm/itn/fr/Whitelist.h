#pragma once
// Titles and forms of address written as their abbreviations ("madame" -> "Mᵐᵉ"); the whole
// span must be one entry.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::fr::whitelist {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::fr::whitelist
