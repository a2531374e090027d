#pragma once
// Spoken dates: the digits before 年 written one by one ("二〇二四年" -> "2024年"), the numerals
// before 月 and 日 read as numbers ("十二月二十五日" -> "12月25日"), and the era words unified
// ("纪元前" -> "公元前", "纪元" -> "公元").
#include <string>
#include <string_view>

namespace textnorm::itn::zh::date {

// Every numeral run that ends right before `marker` and reads, written in digits.
std::string convert_before(std::string_view text, char32_t marker);

std::string process(std::string_view text);

}  // namespace textnorm::itn::zh::date
