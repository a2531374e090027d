#pragma once
// The Spanish inverse-normalisation chain: the custom rules, then the Spanish class grammars in a
// fixed order; the first written form wins.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm {

// On a text the caller has trimmed (or a span text), without a fallback.
std::optional<std::string> normalize_es(std::string_view text);

// The same on a span of a sentence, where an abbreviation is written only for a span that is its
// phrase whole ("doctor"): the words around a phrase are read by their own grammars ("el doctor
// garcía llega a las tres y media" -> "el Dr. garcía llega a las 3:30").
std::optional<std::string> normalize_es_span(std::string_view text);

}  // namespace textnorm
