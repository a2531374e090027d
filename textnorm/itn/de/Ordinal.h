#pragma once
// German ordinals: "zwanzigste" -> "20.", "der einundzwanzigste" -> "der 21."; the ordinals of
// null to neun are claimed but kept as words (those ending in n are not claimed: "zweiten").
// Every ending is read, -en too, but that one only alone ("zwanzigsten" -> "20.", "im zwanzigsten"
// is no ordinal: in a sentence its article stays a word and a month after it makes a date).
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::de::ordinal {

// The stem left by an ordinal ending as a number word: "er"/"ers" -> "eins", "ach" -> "acht",
// "drit" -> "drei", "sech" -> "sechs", "sieb" -> "sieben"; any other stem as it is.
std::string_view corrected_stem(std::string_view stem);
std::optional<std::string> parse(std::string_view span);

}  // namespace textnorm::itn::de::ordinal
