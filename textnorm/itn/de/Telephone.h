#pragma once
// German telephone numbers spoken digit by digit (seven digits or more, nothing else; "doppel"
// says the digit after it twice), grouped by their count: "123-4567", "(0301) 2345-6789",
// "(0301) 234-567"; or said in pairs, after digits said one by one or as three pairs or more,
// each pair a group of its own: "030 12 34 56", "12 34 56".
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::de::telephone {

std::optional<std::string> parse(std::string_view span);
// The digit a word of a telephone number says ("null" is '0', "eins", "ein" and "eine" '1', "zwo" '2'), in
// lower case.
std::optional<char> digit_char(std::string_view word);

}  // namespace textnorm::itn::de::telephone
