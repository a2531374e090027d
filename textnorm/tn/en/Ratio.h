#pragma once
// Two or three numbers joined by ":" that are no clock time: "3:2" -> "three to two", "16:9" ->
// "sixteen to nine", "1:2:3" -> "one to two to three", a map's "1:25,000" or "1:25000" -> "one to
// twenty five thousand", "1:1.5" -> "one to one point five". Tried after the time grammar, which
// takes "10:30"; a whole number with a leading zero ("24:00", "5:03:7") is no side of a ratio,
// and three in a clock's shape out of its bounds ("25:10:10") are none either.
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::ratio {

std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::tn::en::ratio
