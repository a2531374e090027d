#pragma once
// German compounds that open with a number written in digits and a hyphen ("3-stündige",
// "5-jähriges", "die 20-Jährigen", "eine 3-Zimmer-Wohnung", "ein 2-Euro-Stück"): written out, the
// number and one word after it are one word ("dreistündige", "die Zwanzigjährigen"), and before a
// chain of words it keeps their hyphens ("Drei-Zimmer-Wohnung", "Zwei-Euro-Stück"); a compound
// whose last word is a noun begins with a capital. The grammars read a number only between
// blanks: the first pass parts the number from its words with a blank and a word joiner, the
// grammars say the number alone, and the second joins the words again.
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with the digits (one to three, no leading zero) that open a word and a hyphen before a
// word of two letters or more parted from that word by a blank and a word joiner ("3-stündige" ->
// "3 \u2060stündige"). The counts of how often ("3-mal", "3-fache") the grammars read whole.
std::string with_number_compounds_apart(std::string_view text);

// `spoken` with each number word before a blank and a word joiner joined to the words after it
// as one compound.
std::string with_number_compounds_joined(std::string_view spoken);

}  // namespace textnorm::fst
