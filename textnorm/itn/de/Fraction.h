#pragma once
// German fractions: "drei viertel" -> "3/4", "drei zwei hundertstel" -> "3/200", and mixed
// numbers: "zwei ein halb" -> "2 1/2"; "minus" in front gives "-".
#include "textnorm/itn/de/Words.h"

#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::de::fraction {

// The value of a one-word denominator ("halb" 2, "drittel" 3 ... "hundertstel" 100), or none.
std::optional<Int128> denominator_value(std::string_view word);
// Numerator digits, "/", denominator digits; no lower-casing, trimming or sign of its own.
std::optional<std::string> parse_fraction_words(std::string_view text);
std::optional<std::string> parse(std::string_view span);

}  // namespace textnorm::itn::de::fraction
