#pragma once
// Two counts parted by a spoken colon are a ratio, a score or a clock said without its hour word,
// written with the colon between their digits: "tres dos puntos uno" -> "3:1", "dix deux points
// trente" -> "10:30", "zehn doppelpunkt null fünf" -> "10:05". The count after the colon may say
// its leading zero.
#include "textnorm/itn/en/Cardinal.h"

#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en {

// `text` (lower case) as a count, `colon` (the colon's words with a blank on each side) and a
// count, each read by `count`; the second may be `zero` and one digit. Nothing where either side
// is no count of 0 or more, or the colon is not said once.
std::optional<std::string> counts_around_colon(std::string_view text, std::string_view colon, std::string_view zero,
                                               cardinal::Reading count);

}  // namespace textnorm::itn::en
