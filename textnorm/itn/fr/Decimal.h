#pragma once
// French decimals spoken with "virgule", written with a decimal comma and digit groups spaced
// ("mille cinq virgule cinq" -> "1 005,5"), and numbers before a large scale word, which keeps
// the input's spelling ("deux virgule cinq millions" -> "2,5 millions").
#include "textnorm/itn/fr/Cardinal.h"

#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::fr::decimal {

std::optional<std::string> parse(std::string_view text);
// Trimmed and lower-cased: "zero" and "zéro" are 0, any other text the cardinal reading.
std::optional<int128> parse_integer(std::string_view text);
// A lower-cased, trimmed text with "virgule": the sign, the integer digits and the fraction digits.
std::optional<std::string> parse_plain(std::string_view text);

}  // namespace textnorm::itn::fr::decimal
