#pragma once
// Spoken decimals: a numeral, 点 and digit characters ("三点一四" -> "3.14", "二十点〇五" ->
// "20.05"), with an optional マイナス touching the number ("マイナス三点一四" -> "-3.14").
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace textnorm::itn::ja::decimal {

// Appends the ASCII digits of digit characters (〇 零 一 ... 九); other characters are skipped.
void digits_to_ascii(std::u32string_view digits, std::string& out);
// A decimal at the very start of `text`: a numeral run that reads, 点, and at least one digit
// character. The written decimal and the bytes it spans.
std::optional<std::pair<std::string, std::size_t>> parse_decimal_at(std::string_view text);

std::string process(std::string_view text);

}  // namespace textnorm::itn::ja::decimal
