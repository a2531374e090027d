#pragma once
// The Hindi telephone pass, run after the cardinal pass: groups of Devanagari digits of four
// digits or more together are joined ("९ ८ ७ ६" -> "९८७६"; "डबल" and "ट्रिपल" before one digit
// say it twice and three times: "९ डबल ८ ७" -> "९८८७"), a plus word before them takes the
// first two as the country code ("प्लस ९१ ९८७६५४३२१०" -> "+९१ ९८७६५४३२१०"), and runs of English
// digit words are written in Devanagari digits ("one two three four" -> "१२३४").
#include "textnorm/itn/hi/Words.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::hi::telephone {

// A word of one or more Devanagari digits (U+0966..U+096F) and nothing else.
bool is_digit_token(std::string_view word);

struct DigitRun {
  std::string digits;
  std::size_t consumed = 0;
};
// The digit tokens from `start` concatenated, a repeated digit as often as it is said; none when
// they hold fewer than four digits.
std::optional<DigitRun> collect_digit_run(const Words& words, std::size_t start);
// "zero" to "nine" (lower case) as a Devanagari digit.
std::optional<std::string_view> english_digit(std::string_view word);

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::telephone
