#pragma once
// German clock times, written as hours and minutes (and seconds) with "Uhr": "vierzehn uhr
// dreißig" -> "14:30 Uhr", "acht uhr abends" -> "8 Uhr abends", "halb drei" -> "02:30 Uhr",
// "viertel vor drei" -> "02:45 Uhr", "zehn nach acht" -> "08:10 Uhr", "achtuhrdreißig" ->
// "08:30 Uhr". A trailing day period ("abends") is kept as spoken, a time zone spelled letter by
// letter ("c e t") is joined ("cet").
#include "textnorm/itn/de/Words.h"

#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::de::time {

struct Split {
  std::string text;
  std::optional<std::string> tail;  // the zone or the day period split off
};

// Two or more trailing one-letter words (not all the words, of at least three) as one zone.
Split split_time_zone(std::string_view text);
// A trailing "nachts", "mittags", "morgens" or "abends".
Split split_day_period(std::string_view text);
// "ein", "eine", "einer", "eins" 1, "null" 0, else the number reader.
std::optional<Int128> parse_time_number(std::string_view text);
std::optional<std::string> parse(std::string_view span);
// An hour and its minutes said without "uhr" after the words that ask for a clock ("um", "gegen",
// "es ist", "ist es"), with those words: "um zehn dreißig" -> "um 10:30 Uhr", "es ist neun null
// fünf" -> "es ist 09:05 Uhr". Elsewhere the pair is a year or two numbers.
std::optional<std::string> parse_after_cue(std::string_view span);

}  // namespace textnorm::itn::de::time
