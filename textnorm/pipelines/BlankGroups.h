#pragma once
// Numbers whose thousands are parted by a blank ("2 500", "21 000", "1 000 000"), as German,
// Spanish and Italian write them too, made the shape their grammars read ("2.500"): a pass before
// the grammar, so that no grammar carries the blank as a group mark of its own.
#include <functional>
#include <string>
#include <string_view>

namespace textnorm::fst {

// The text with each run of a head of one to three digits, not from a zero, and one group of
// exactly three digits or more after single blanks written with `mark` between its groups in
// place of the blanks; the run must be whole (no digit, point, comma, slash or dash glued before
// it, but the dash of a range after a run joined, "10 000-20 000"; no further blank-parted digits
// after it, no "+" or closing bracket before it) and its
// digits, unparted, no shape of `telephone` ("91 234 56 78", "0 800 123 456", "+34 612 345 678",
// "(030) 123 456" and a shape the language dials, "892 892", stay as written). Every other byte is
// kept.
std::string withJoinedBlankGroups(std::string_view text, char mark, const std::function<bool(std::string_view digits)>& telephone);

}  // namespace textnorm::fst
