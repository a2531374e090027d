#pragma once
// Clock times: "12:30" -> "twelve thirty", "3:05 pm" -> "three oh five PM", "10:00" -> "ten
// o'clock", "10 a.m. EST" -> "ten AM EST", "1:02:03" -> "one hour two minutes and three seconds".
// Minutes and seconds of one digit are a time only with a half of the day or a zone ("9:5 pm");
// "3:2" alone is a ratio.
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
std::optional<uint32_t> parse_number(std::string_view text);

}  // namespace textnorm::tn::en::time
