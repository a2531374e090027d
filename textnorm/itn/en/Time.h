#pragma once
// English clock times spoken as words, written hh:mm with the period and zone ("half past ten p m"
// -> "10:30 p.m.", "five thirty P M E S T" -> "05:30 P.M. EST").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::en::time {

// What a score or ratio word in the clause before a text says of its "<minutes> to <hour>": after
// one (`score`: "won", "beat") a day after it ("today") makes it no time, and after a word for
// where a count stands (`standing`: "odds", "score", "tied") a time word before it ("at") does not
// either; a period, a zone, "o'clock" or a minutes word still do.
enum class ScoreClause : std::uint8_t { none, score, standing };

// The word right before a text that asks for a clock: none; a cue of a clock time ("by", "around",
// "before", "after"), after which an hour from ten to twelve and minutes of two digits are a clock
// time ("by eleven fifteen"), which alone they are not ("eleven fifteen" may be a year); or a
// time word ("at", "until", "till", "time"), after which the hours past twelve are too ("at
// thirteen fifteen"), where after a cue they may be a year ("by twenty thirty").
enum class TimeCue : std::uint8_t { none, clock, timeWord };

// With `smallNumbersAsWords` set, "<minutes> to <hour>" needs a spoken period.
std::optional<std::string> parse_with_options(std::string_view text, bool smallNumbersAsWords,
                                              ScoreClause scoreClause = ScoreClause::none, TimeCue cue = TimeCue::none);
std::string format_time(int64_t hour, int64_t minute, std::optional<std::string_view> period,
                        std::optional<std::string_view> zone);

}  // namespace textnorm::itn::en::time
