#pragma once
// Spoken French punctuation marks written as the mark ("point virgule" -> ";"); the whole span
// must be one name.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::fr::punctuation {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::fr::punctuation
