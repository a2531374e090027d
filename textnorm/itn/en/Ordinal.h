#pragma once
// English ordinals spoken as words, written as digits with their suffix ("twenty first" -> "21st").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en::ordinal {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::en::ordinal
