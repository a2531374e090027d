#pragma once
// Written cardinals: "1,234" and "1234" -> "one thousand two hundred and thirty four"; "12345"
// and "007" are read digit by digit; "-5" -> "minus five".
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::cardinal {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::tn::en::cardinal
