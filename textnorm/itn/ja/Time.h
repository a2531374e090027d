#pragma once
// Spoken times: the kanji numeral in front of 時 and in front of 分 written in digits
// ("三時十五分" -> "3時15分", "午後十二時" -> "午後12時"). A 分 followed by の is a fraction and
// stays. Every 時 counts, also inside a longer word ("三時間" -> "3時間"), unless the numeral is
// part of a word ("一時しのぎ").
#include <string>
#include <string_view>

namespace textnorm::itn::ja::time {

std::string process(std::string_view text);

}  // namespace textnorm::itn::ja::time
