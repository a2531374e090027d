#pragma once
// Street addresses: "123 Main St" -> "one twenty three Main Street", "42 N 5th Ave, Springfield,
// IL 12345" -> "forty two North fifth Avenue, Springfield, Illinois one two three four five".
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::address {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::tn::en::address
