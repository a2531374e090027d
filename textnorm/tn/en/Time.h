#pragma once
// Clock times: "12:30" -> "twelve thirty", "3:05 pm" -> "three oh five PM", "10:00" -> "ten
// o'clock", an hour of the 24-hour clock past noon on the hour "hundred" ("18:00" -> "eighteen
// hundred"), "10 a.m. EST" -> "ten AM EST", "1:02:03" -> "one hour two minutes and three seconds".
// Minutes and seconds of one digit are a time only with a half of the day or a zone ("9:5 pm");
// "3:2" alone is a ratio. Seconds with a decimal make a time taken ("1:23.456" -> "one minute
// twenty three point four five six seconds"), and seconds of zero are not said ("1:45:00" -> "one
// hour forty five minutes").
#include <cstdint>
#include <optional>
#include <array>
#include <string>
#include <string_view>
#include <utility>

namespace textnorm::tn::en::time {

std::optional<std::string> parse(std::string_view text);
// The written halves of the day and their words: "p.m." -> "PM", "am" -> "AM".
const std::array<std::pair<std::string_view, std::string_view>, 6>& halves_of_day();
std::string clock_words(uint32_t hour, uint32_t minute, bool oclock);
// A count of a unit of time as a clock with seconds says it: "one hour", "fifty nine seconds".
std::string length_words(uint32_t count, std::string_view unit);
// Hours, minutes and seconds as a time taken says them: "one hour two minutes and three seconds",
// the seconds left out where they are zero and the minutes with them where those are too ("two
// hours"), and a time of nothing in seconds ("zero seconds").
std::string duration_words(uint32_t hours, uint32_t minutes, uint32_t seconds);
// Minutes and seconds with a decimal ("1:23.456", "0:10.49", the minutes of zero unsaid) or hours,
// minutes and seconds with one ("2:15:30.5"), said as a time taken, or nothing for another text.
std::optional<std::string> duration_with_decimal_seconds(std::string_view text);
std::optional<uint32_t> parse_number(std::string_view text);

}  // namespace textnorm::tn::en::time
