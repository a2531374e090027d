#pragma once
// Hindi writes a fraction in the Devanagari digits ("१/२ किलो", "३/४ कप"), as its spoken side
// writes one, in the ASCII digits ("1/2 कप") or as one character ("½ किलो"): the grammars read the
// ASCII shape ("आधा किलो", "तीन चौथाई कप"), so the others are written in it first.
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each number over a number parted by a slash that holds a Devanagari digit written
// in ASCII digits ("१/२" -> "1/2", "१५/८" -> "15/8", as the ASCII pair is read, a date's or a
// fraction's), and each fraction of one character that is a word of its own written with its
// digits ("½" -> "1/2"). A slash glued to a third number or a letter ("१/२/३", "१/२a") is left, and
// so is a fraction of one character after a whole number ("2½"), which Hindi says with a word of
// its own ("ढाई").
std::string with_hindi_fractions_in_ascii(std::string_view text);

}  // namespace textnorm::fst
