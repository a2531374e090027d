#pragma once
// Spoken ordinals: the numeral before 番目 and the numeral after 第 written in digits
// ("三番目" -> "3番目", "第二十一回" -> "第21回"); a numeral after 第 that is part of a word
// stays ("第三者").
#include <string>
#include <string_view>

namespace textnorm::itn::ja::ordinal {

std::string process(std::string_view text);

}  // namespace textnorm::itn::ja::ordinal
