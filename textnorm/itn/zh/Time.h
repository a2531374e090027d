#pragma once
// Spoken times and durations: "三十分钟" -> "30分钟", "三点" -> "3点", "三点半" -> "03:30",
// "三点十分" -> "03:10", "三点十分五秒" -> "03:10:05", "三点一刻" -> "03:15". A point followed by
// a digit ("三点五") is left to the decimal pass. Minutes past the hour or lacking from it are read
// too: "两点过五分" -> "02:05", "八点差一刻" and "差一刻八点" -> "07:45".
#include <string>
#include <string_view>

namespace textnorm::itn::zh::time {

std::string process(std::string_view text);

}  // namespace textnorm::itn::zh::time
