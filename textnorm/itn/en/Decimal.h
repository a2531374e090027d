#pragma once
// English decimals spoken with "point" ("three point one four" -> "3.14"); a trailing large scale
// word stays a word ("one point five million" -> "1.5 million"), and a whole number with a half or
// a quarter before it is a decimal too ("one and a half million" -> "1.5 million").
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en::decimal {

std::optional<std::string> parse(std::string_view text);
// The "point" reader over a lower-cased, trimmed text: an optional sign, the whole part (may be
// absent), exactly one "point", then the fraction words.
std::optional<std::string> parse_point_words(std::string_view text);
// A whole number and a half or a quarter of one, lower-cased and trimmed, as a decimal: "one and a
// half" -> "1.5", "two and three quarters" -> "2.75".
std::optional<std::string> whole_and_share(std::string_view number);
// The decimal of a number said before a scale word: a whole number and a share, or a share of one
// ("half a", "a quarter of a": "0.5"); nothing for any other words.
std::optional<std::string> share_before_scale(std::string_view number);

}  // namespace textnorm::itn::en::decimal
