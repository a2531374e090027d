#pragma once
// The Hindi ordinal pass: number words ending in "वीं", "वां" or "वें" become Devanagari digits
// with the suffix ("एक सौ पांचवें" -> "१०५वें", "बीसवीं सदी" -> "२०वीं सदी").
#include <string>
#include <string_view>

namespace textnorm::itn::hi::ordinal {

std::string process(std::string_view text);

}  // namespace textnorm::itn::hi::ordinal
