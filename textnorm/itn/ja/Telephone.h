#pragma once
// Telephone numbers said digit by digit after a word that names one: "電話番号は零九零の一二三四の五六七八です"
// -> "電話番号は090-1234-5678です". Each digit is a kanji (零, 〇, 一 ...) or its reading in kana
// (ゼロ, まる, いち, に, よん, きゅう ...); の between groups is said for the hyphen, and a comma
// the recogniser writes for the pause between them stands for it too ("ゼロキューゼロ、いちにさんよん、
// ごろくななはち" -> "090-1234-5678"). With no such word a number is a telephone number where it starts
// with a zero and has ten or eleven digits, in one run or in three groups. A run of three
// digits or more reads alone too ("一一〇番" -> "110番"). A count after the word (a digit before a
// counter or a larger numeral: "電話を三回", "番号は三百件") is no telephone number and is left to the
// other passes.
#include <string>
#include <string_view>

namespace textnorm::itn::ja::telephone {

std::string process(std::string_view text);

}  // namespace textnorm::itn::ja::telephone
