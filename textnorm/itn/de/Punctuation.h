#pragma once
// Spoken German punctuation names as their marks ("fragezeichen" -> "?"); the whole span must be
// the name.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::de::punctuation {

std::optional<std::string> parse(std::string_view span);

}  // namespace textnorm::itn::de::punctuation
