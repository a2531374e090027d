#pragma once
// Hindi writes its numbers in the Devanagari digits ("₹२०.५०", "१/२ किलो", "सन १९४७"), as its spoken
// side writes them, or in the ASCII ones alike, and a fraction also as one character ("½ किलो"):
// the grammars read every shape in ASCII digits ("बीस रुपये और पचास पैसे", "आधा किलो", "सन उन्नीस सौ
// सैंतालीस"), but only some in the Devanagari ones, so the others are written in ASCII first.
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each Devanagari digit as the ASCII digit of its value, and each fraction of one
// character that is a word of its own written with its digits ("½" -> "1/2"). A fraction of one
// character glued to a whole number ("2½") or a letter stays, as Hindi says a whole and a half with
// a word of its own ("ढाई").
std::string with_hindi_digits_in_ascii(std::string_view text);

}  // namespace textnorm::fst
