#pragma once
// French writes a clock time with blanks around its "h" ("à 9 h 05", as the spoken side writes
// it) as well as glued ("9h05"); the grammars read the glued form alone as one time and the other
// as hours and a number of two digits ("neuf heures zéro cinq").
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each hour of one or two digits up to 24, "h" as a word of its own and minutes of
// two digits below 60 written glued ("9 h 05" -> "9h05") for `code` "fr"; any other is left.
std::string with_french_clocks_glued(std::string_view text, std::string_view code);

}  // namespace textnorm::fst
