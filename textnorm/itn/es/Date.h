#pragma once
// Spoken Spanish dates: centuries ("siglo veintiuno" -> "siglo xxi"), years before Christ
// ("quinientos antes de cristo" -> "500 a. c."), full dates and day-and-month dates with an
// optional article or weekday ("el primero de enero" -> "el 1 de enero").
#include "textnorm/itn/es/Cardinal.h"

#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::es::date {

std::optional<std::string> parse(std::string_view text);
// "un", "uno", "una", "primer" and "primero" 1, otherwise the cardinal reading; no range check.
std::optional<cardinal::int128> parse_day(std::string_view text);

}  // namespace textnorm::itn::es::date
