#pragma once
// German shorthand the grammars read no number of, written out before them: a clock time with a
// point that opens a range of clock times ("9.00 bis 18.00 Uhr", "9.00-18.00 Uhr" -> "9 bis 18.00
// Uhr"; the grammars read such a time only right before "Uhr"), a count glued to "x" that says how
// often ("3x täglich" -> "3-mal täglich"), the sides of a dimension joined by "x" or "×", glued or
// with blanks ("3x4 m" -> "3 mal 4 m", "1920x1080" -> "1920 mal 1080", "20 x 30 cm" -> "20 mal 30
// cm"), the labels "S.", "Art." and "Kap." before a number ("S. 12" -> "Seite 12") and the section sign before a number ("§ 5" -> "Paragraf
// 5", "§§ 5-7" -> "Paragrafen 5-7").
#include <string>
#include <string_view>

namespace textnorm::fst {

std::string with_german_shorthand_written_out(std::string_view text);

}  // namespace textnorm::fst
