#pragma once
// Written ordinals: "1st" -> "first", "1,000,000th" -> "one millionth"; a suffix that does not
// fit the number is spoken after it ("22th" -> "twenty two th").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::tn::en::ordinal {

std::optional<std::string> parse(std::string_view text);
// "twenty one" -> "twenty first"; "zero" -> "zeroth".
std::string words_to_ordinal(std::string_view cardinalWords);
std::string number_to_ordinal_words(int64_t n);

}  // namespace textnorm::tn::en::ordinal
