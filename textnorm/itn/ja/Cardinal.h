#pragma once
// Kanji numerals: the reader ("三百五十" -> 350, "十二万三千四百五十六" -> 123456), and the last
// pass of the Japanese pipeline, which writes every readable run of numerals in digits with
// thousands commas ("一万二千円" -> "12,000円"). Runs that do not read are copied unchanged.
#include "textnorm/itn/cjk/Grouping.h"
#include "textnorm/itn/cjk/ScalarText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::ja::cardinal {

// The seventeen numeral characters: 〇 零 一 ... 九 (digits), 十 百 千, 万 億 兆.
bool is_numeral(char32_t c);
// 〇 and 零 are 0, 一 to 九 1 to 9; none for every other character (the units included).
std::optional<int> digit_value(char32_t c);

// The part of a number below 万: digits with 千, 百, 十 each at most once, in that order, each
// with at most one digit in front ("千百十一" -> 1111, "百二" -> 102); 0 to 9999 or none.
std::optional<std::int64_t> parse_group(std::u32string_view chars);
// A whole numeral, split at its first 兆, 億 and 万 ("万" -> 10000, "一億二千万" -> 120000000);
// none for an empty text, any other character, or a part that does not read ("一二三", "九九").
std::optional<std::int64_t> kanji_to_number(std::u32string_view chars);
std::optional<std::int64_t> kanji_to_number(std::string_view text);
// The value of a run in plain digits ("二十一" -> "21"), as the passes write their numbers.
std::optional<std::string> kanji_to_digits(std::u32string_view chars);

using cjk::format_with_commas;

// Whether the numeral run [from, to) of the text is part of a word rather than a number: "一緒",
// "一番", "統一", "万が一", and the words of mecab-ipadic's dictionary whose numeral counts nothing
// ("三日坊主", "十人十色"); a count in the dictionary stays a number ("三日", "一人前").
bool in_word(const cjk::ScalarText& chars, std::size_t from, std::size_t to);

// Every numeral run that reads and is no part of a word, with thousands commas.
std::string replace_kanji_numbers(std::string_view text);
// ゼロ said as a side of a score or a ratio, across 対 from a number in digits, written 0: "3対ゼロ" ->
// "3対0", "ゼロ対3" -> "0対3"; any other ゼロ stays a word ("ゼロから").
std::string write_score_zeros(std::string_view text);

}  // namespace textnorm::itn::ja::cardinal
