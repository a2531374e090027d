#pragma once
// Numbers whose thousands are parted by single blanks ("2 500", "21 000", "1 000 000") written
// with the group mark the language's number grammars read ("21,000" in English, "21.000" in
// German, Spanish and Italian): a pass before those grammars, so that none carries the blank as a
// group mark of its own.
#include <functional>
#include <string>
#include <string_view>

namespace textnorm {

// How a language writes the groups of a number.
struct GroupMarks {
  char group;    // between groups of three digits
  char decimal;  // before a decimal part
  // Whether a number with a decimal part keeps its group marks ("10.000,5"); English's decimal
  // reading takes its whole part only ungrouped ("10000.5").
  bool grouped_decimals;
};

// The text with each run of a head of one to three digits, not from a zero, and groups of exactly
// three digits after single blanks (or after `marks.group`, the number already grouped) written
// with `marks.group` between its groups, or with no mark before a decimal part where the language
// groups no decimals ("21 000.5", "10,000.5" -> "21000.5", "10000.5" in English). The run must be
// whole: no ordinal's ending goes on from it ("5 101th" stays; a unit may, "2 500km"), no
// further blank-parted digits stand after it, no other digits stand before it past a blank, no point, comma, slash, colon or dash is glued
// before it (but a minus at the start of a word, "-21 000", the dash of a range after a run
// joined, "10 000-20 000", and the colon of a ratio after digits where its head is no clock's minutes or only zeros follow
// it, "1:50 000", "1:100 000" but "10:30 100"), no "+" or closing bracket stands before it ("+34 612 345 678", "(030)
// 123 456"), and its digits, unparted, are no telephone number of the language (`telephone`,
// where given: "612 345 678" in Spanish). Such a telephone number keeps its blanks, or gets them
// for its group marks ("612.345.678"), but before a blank and more text it is written unparted
// ("612 345 678 euros" -> "612345678 euros"): whether it counts the word after it, and is a
// number, the grammars tell. Every other byte is kept.
std::string with_joined_blank_groups(std::string_view text, GroupMarks marks,
                                     const std::function<bool(std::string_view digits)>& telephone = nullptr);

}  // namespace textnorm
