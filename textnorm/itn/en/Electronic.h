#pragma once
// English e-mail and web addresses spoken as words ("john dot smith at example dot com" ->
// "john.smith@example.com", "w w w dot example dot org" -> "www.example.org").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en::electronic {

std::optional<std::string> parse(std::string_view text);
// The written form of a spoken host, path or domain; from the first plain word that is not part
// of an address ("is", "the" ..., or a second plain word between two separators) the rest is
// copied as spoken.
std::string convert_spoken_address(std::string_view text);

}  // namespace textnorm::itn::en::electronic
