#pragma once
// Roman numerals of Spanish, French and Italian, which their grammars do not read, written in
// the digits the grammars read as each language says them: after a name a ruler's number
// ("Felipe VI" -> "Felipe 6.º", sexto, and "Alfonso XIII" -> "Alfonso 13", trece, as Spanish
// says numbers past ten; "Louis XIV" -> "Louis 14", quatorze, but "François Ier" -> "1er";
// "Luigi XIV" -> "Luigi 14°", quattordicesimo; German says it as the ordinal after its article,
// "Friedrich II." -> "Friedrich der Zweite", "Elisabeth II." -> "Elisabeth die Zweite"), a day
// before a month's name ("Via XX Settembre" -> "Via 20 Settembre"), a century after its word ("el siglo XXI" ->
// "21", "il XXI secolo" -> "21°"), a French ordinal with its ending ("XXIe siècle" -> "21e",
// "IIIe République" -> "3e"), and a part of a text after its word ("capítulo XII" -> "12").
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with the roman numerals of `code` ("es", "fr", "it", "de"; any other is left) written in
// digits: numerals of 1 to 39 in capitals, I, V and X only, standing as a word of their own
// (the marks that end it kept after it) or, in French, with an ordinal's ending glued. A ruler's
// numeral follows a capitalised word that is no article or preposition; the Italian "I", which is
// an article too, only where a mark or the end follows it; the German one only with the point
// after it ("Ludwig XIV."), which it takes in.
std::string with_roman_numerals_in_digits(std::string_view text, std::string_view code);

}  // namespace textnorm::fst
