#pragma once
// The Hindi time pass: spoken clock times and short durations become colon-separated times in
// Devanagari digits ("पांच बजकर दस मिनट" -> "५:१०", "साढ़े सात बजे" -> "७:३०", "दस मिनट बीस
// सेकंड" -> "००:१०:२०").
#include "textnorm/itn/hi/Words.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::hi::time {

// At least two digits, zero-padded, in Devanagari digits (5 -> "०५", 120 -> "१२०").
std::string pad2(std::uint64_t value);
// The hour, ":", the minutes (0 when absent) and, when present, ":" and the seconds.
std::string format_clock(std::int64_t hour, std::optional<std::int64_t> minutes, std::optional<std::int64_t> seconds);

// "बजे", "बजकर", "बजके".
bool is_clock_word(std::string_view word);
bool is_minute_word(std::string_view word);
bool is_second_word(std::string_view word);
// The words after which a number is a measure, not a time: the first word of a spoken unit
// ("किलो", "घंटे", ...) and the decimal point.
bool is_unit_word(std::string_view word);

struct NumberBefore {
  std::size_t next;  // past the unit word, or the start
  std::optional<std::int64_t> value;
};
// The number-ish words from `start` and the unit word right after them.
NumberBefore number_before_unit(const Words& words, std::size_t start, bool (*unit)(std::string_view));

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::time
