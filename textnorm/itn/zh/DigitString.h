#pragma once
// Numbers said digit by digit after a word that names one (手机号, 号码, 编号, 电话, 拨, 打): a run
// of three digit words or more, 幺 among them as one is said in them, written in digits, with 是,
// 为, a colon or a blank between or not ("拨打幺幺零" -> "拨打110", "手机号是一三九一二三四五六七八" ->
// "手机号是13912345678"), and said in groups with commas or blanks between, each group of two
// digit words or more, with hyphens ("电话是一三九，一二三四，五六七八" -> "电话是139-1234-5678"). A cue right after a numeral is none ("三号一二三": a day), and fewer digit
// words, or words of tens and hundreds ("号码是一百二十"), are left to the other passes. Without a
// cue such a run is a number too where it stands alone, out of counting order and in no word
// ("三零二房间" -> "302房间"; "一二三" and "九一八事变" stay).
#include <string>
#include <string_view>

namespace textnorm::itn::zh::digit_string {

std::string process(std::string_view text);

}  // namespace textnorm::itn::zh::digit_string
