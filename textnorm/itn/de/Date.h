#pragma once
// German dates: day, month and year ("erster mai zweitausendvierundzwanzig" -> "1. Mai 2024"),
// day and month ("dritter oktober" -> "3. Okt."), month and year ("januar zweitausend" ->
// "Jan. 2000"), decades ("neunzehnhundertachtziger" -> "1900 achtziger") and years alone, also
// spoken as a pair ("neunzehn vierundachtzig" -> "1984").
#include "textnorm/itn/de/Words.h"

#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::de::date {

// 1000..9999 as one number, or a pair of 10..99 and 1..99 (as two words or one compound).
std::optional<Int128> parse_year(std::string_view text);
// The number of a spoken ordinal day ("ersten" 1, "sechster" 6, "zwanzigsten" 20); no range test.
std::optional<Int128> parse_day(std::string_view text);
std::optional<std::string> parse(std::string_view span);
// The month's name with its capital that a short month this grammar writes stands for ("Mär."
// -> "März", "Jän." -> "Jänner"; "Mai", which it writes whole, too), or nothing.
std::optional<std::string> month_of_short_name(std::string_view written);

}  // namespace textnorm::itn::de::date
