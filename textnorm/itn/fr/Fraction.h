#pragma once
// French fractions and mixed numbers ("trois quarts" -> "3/4", "deux et demi" -> "2 1/2"); the
// denominators run from "demi" to "centième".
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::fr::fraction {

std::optional<std::string> parse(std::string_view text);
// A numerator and a denominator word ("onze seizièmes" -> "11/16"), a numerator above 1 taking
// the plural; "demi" alone is "1/2".
std::optional<std::string> parse_fraction_words(std::string_view text);

}  // namespace textnorm::itn::fr::fraction
