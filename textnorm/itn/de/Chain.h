#pragma once
// The German chain: the custom rules, then the class grammars in a fixed order (whitelist,
// punctuation, time, date, money, measure, electronic, ordinal, fraction, decimal, cardinal,
// telephone); the first written form wins, exactly as its grammar wrote it. No trimming and no
// fallback: the one-expression entry and the sentence loop add those.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm {

std::optional<std::string> normalize_de(std::string_view text);

// The same on a span of a sentence, where an abbreviation is written only for a span that is its
// key whole ("doktor"): the words around a key are read by their own grammars ("doktor meier kommt
// um drei uhr" -> "Dr. meier kommt um 03:00 Uhr").
std::optional<std::string> normalize_de_span(std::string_view text);

}  // namespace textnorm
