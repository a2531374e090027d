#pragma once
// Fixed Spanish phrases and titles written as their abbreviations ("estados unidos" -> "EE. UU.",
// "el doctor garcía" -> "el Dr. garcía"). One phrase of a longer span is replaced, between word
// boundaries (a space, a comma or a full stop).
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::es::whitelist {

std::optional<std::string> parse(std::string_view text);

// The abbreviation of a span that is one phrase whole ("doctor" -> "Dr."), or nothing: a sentence
// reads a phrase alone and the words around it by their own readings.
std::optional<std::string> term(std::string_view text);

// Whether a lower-case word is a title the list writes short ("doctor", "señora"): short only
// before a name.
bool is_title(std::string_view word);

}  // namespace textnorm::itn::es::whitelist
