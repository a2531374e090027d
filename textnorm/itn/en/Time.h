#pragma once
// English clock times spoken as words, written hh:mm with the period and zone ("half past ten p m"
// -> "10:30 p.m.", "five thirty P M E S T" -> "05:30 P.M. EST").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en::time {

// With `smallNumbersAsWords` set, "<minutes> to <hour>" needs a spoken period.
std::optional<std::string> parse_with_options(std::string_view text, bool smallNumbersAsWords);
std::string format_time(int64_t hour, int64_t minute, std::optional<std::string_view> period,
                        std::optional<std::string_view> zone);

}  // namespace textnorm::itn::en::time
