#pragma once
// Spoken dates: the numerals before 世紀, 年代, 年, 月 and 日 written in digits
// ("二千二十四年三月五日" -> "2024年3月5日"), ranges joined by から before 日, 月 or 年代 written
// with 〜 ("五から十日" -> "5〜10日"), and weekdays shortened ("月曜日" -> "(月)").
#include <string>
#include <string_view>

namespace textnorm::itn::ja::date {

// Every numeral run that ends right before `suffix`, reads and is no part of a word ("三日坊主"),
// written in digits.
std::string convert_before_suffix(std::string_view text, std::u32string_view suffix);

std::string process(std::string_view text);

}  // namespace textnorm::itn::ja::date
