#pragma once
// English e-mail and web addresses spoken as words ("john dot smith at example dot com" ->
// "john.smith@example.com", "w w w dot example dot org" -> "www.example.org"). A span is an
// address only when every word of it spells the address and the address is whole
// (`is_whole_address`); "it", "the" ... and a second plain word between two separators are words
// of the sentence.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en::electronic {

std::optional<std::string> parse(std::string_view text);
// The written form of a spoken host, path or domain; nothing when a word of it is a word of the
// sentence ("is", "the" ..., or a second plain word between two separators).
std::optional<std::string> convert_spoken_address(std::string_view text);

}  // namespace textnorm::itn::en::electronic
