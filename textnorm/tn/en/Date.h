#pragma once
// Written dates: decades ("1980s" -> "nineteen eighties"), dates with month names ("January 5,
// 2020" -> "january fifth, twenty twenty"), numeric dates, quarters ("2Q2020"), years with an
// era ("44 b.c." -> "forty four BC"), a month and a day past twelve ("12/25" -> "december
// twenty fifth"), years written short ("'08" -> "oh eight") and bare years
// ("1984" -> "nineteen eighty four").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::date {

std::optional<std::string> parse(std::string_view text);
// Digits of a month (1 to 12), a slash and two digits of a day past the months' numbers (13 to
// 31), so that the pair is no fraction's by its shape alone: "12/25", "01/20"; not "1/2" or "13/25".
bool is_month_and_day(std::string_view text);
// Two years in a row parted by a slash, the second written whole or by its last two digits, as
// a season or a fiscal year names them ("2020/21" -> "twenty twenty to twenty one", "1999/2000",
// "2009/10"); both years from 1000 to 2099, as a bare year reads. A fraction or a date has no
// such shape ("1/2", "12/25").
std::optional<std::string> season(std::string_view text);
// 2005 -> "two thousand five", 1984 -> "nineteen eighty four", 1905 -> "nineteen oh five".
std::string verbalize_year(uint32_t year);
std::optional<std::string> month_name(std::string_view word);
std::optional<std::string> month_by_number(uint32_t month);
std::string day_ordinal(uint32_t day);
// Whether `day` is one of the days of month `month` (1 to 12) in a leap year, February's 29th
// included.
bool is_day_of_month(long long month, long long day);
std::optional<uint32_t> parse_day(std::string_view word);
std::optional<std::string> speak_short_year(std::string_view text);
std::optional<std::string> plural_number_word(std::string_view word);
std::optional<std::string> parse_written_date(std::string_view text);
std::string append_year(const std::string& date, const std::optional<std::string>& year, bool comma);

}  // namespace textnorm::tn::en::date
