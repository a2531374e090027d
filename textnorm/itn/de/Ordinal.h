#pragma once
// German ordinals: "zwanzigste" -> "20.", "der einundzwanzigste" -> "der 21."; the ordinals of
// null to neun are claimed but kept as words. Forms ending in n ("zwanzigsten") are not read.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::de::ordinal {

// The stem left by an ordinal ending as a number word: "er"/"ers" -> "eins", "ach" -> "acht",
// "drit" -> "drei", "sech" -> "sechs", "sieb" -> "sieben"; any other stem as it is.
std::string_view corrected_stem(std::string_view stem);
std::optional<std::string> parse(std::string_view span);

}  // namespace textnorm::itn::de::ordinal
