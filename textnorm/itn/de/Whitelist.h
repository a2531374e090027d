#pragma once
// Common German abbreviations: "zum beispiel" -> "z.B.", "doktor müller" -> "Dr. müller". A key
// matches the whole span, or as a whole word at its start, inside it or at its end; only the
// first key that matches is written, and the text around it keeps its case.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::de::whitelist {

std::optional<std::string> parse(std::string_view span);

// The abbreviation of a span that is one key whole ("doktor" -> "Dr."), or nothing: a sentence
// reads a key alone and the words around it by their own readings.
std::optional<std::string> term(std::string_view span);

// Whether a lower-case word is a title or label the list writes short ("doktor", "nummer"): short
// only before a name or a number.
bool is_title(std::string_view word);

}  // namespace textnorm::itn::de::whitelist
