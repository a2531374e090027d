#pragma once
// Chinese numerals: the reader ("一千零五" -> 1005, "三亿五千万" -> 350000000), the formatters
// of cardinal and ordinal runs, and the last pass of the Chinese pipeline, which writes every
// numeral run that reads in digits ("我有一千二百三十四本书" -> "我有1,234本书").
#include "textnorm/itn/cjk/Grouping.h"
#include "textnorm/itn/cjk/ScalarText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::zh::cardinal {

// The thirty-five numeral characters: the digits with their financial forms and the units
// 十 拾, 百 佰, 千 仟, 万 萬, 亿 億.
bool is_numeral(char32_t c);
// The value of one of the twenty-five digit characters; none for every other character.
std::optional<int> digit_value(char32_t c);
bool is_digit(char32_t c);
// A character that counts what a numeral before it counts in python3-jieba's dictionary ("个", "年", "双").
bool is_counting_character(char32_t c);
// 到 or 至 between the two sides of a range ("十到二十", "百分之十至二十").
bool joins_range(char32_t c);

// The part of a number below 10 000 ("十五", "两百", "三百零五"); none when it does not read.
std::optional<std::int64_t> parse_section(std::u32string_view chars);
// A whole numeral; none for an empty text, any other character, a text of big units alone, or a
// numeral that does not read ("一二三", "一千零零五").
std::optional<std::int64_t> zh_to_number(std::u32string_view chars);
std::optional<std::int64_t> zh_to_number(std::string_view text);
// The value of a run in plain digits ("十二" -> "12").
std::optional<std::string> zh_to_digits(std::u32string_view chars);

using cjk::format_with_commas;

// A numeral run written as a cardinal: "一千二百三十四" -> "1,234", "三万" -> "3万",
// "一千二百亿" -> "1,200亿"; none when it does not read.
std::optional<std::string> format_zh_cardinal(std::u32string_view run);
std::optional<std::string> format_zh_cardinal(std::string_view run);
// The same shapes in plain digits, for ordinals: "二十一" -> "21", "一万五千" -> "15000".
std::optional<std::string> format_zh_ordinal(std::u32string_view run);
std::optional<std::string> format_zh_ordinal(std::string_view run);

// Whether the numeral run [from, to) of the text is part of a word rather than a number: "一共",
// "统一", "百分点", "星期一", the words of jieba's dictionary whose numeral counts nothing
// ("一心一意", "七夕节"), or a numeral beside 几 ("几十万").
bool in_word(const cjk::ScalarText& chars, std::size_t from, std::size_t to);

// Whether the numeral run [from, to) after 第 is part of a word rather than an ordinal: a word of
// jieba's dictionary takes it in with more after it than one counting character or one character
// the dictionary numbers with three ordinals or more ("第三者", "第一印象", "第三世界"; "第三章",
// "第一批", "第五课" and "第一" are ordinals).
bool in_ordinal_word(const cjk::ScalarText& chars, std::size_t from, std::size_t to);

// Every numeral run that reads and is no part of a word, written as a cardinal.
std::string replace_zh_numbers(std::string_view text);

}  // namespace textnorm::itn::zh::cardinal
