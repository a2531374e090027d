#pragma once
// German spelled-out e-mail and web addresses: the words for "@", ".", ":", "/", a few other marks
// and the digits become those characters, every other word is copied, and the pieces are joined
// without spaces ("x punkt y at z" -> "x.y@z"). A span needs " at ", " punkt " or "doppelpunkt",
// and what it spells must be a whole address (`en::is_whole_address`).
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::de::electronic {

std::optional<std::string> parse(std::string_view span);

}  // namespace textnorm::itn::de::electronic
