#pragma once
// French ordinals with the endings the grammars do not read: raised ("1ʳᵉ", "1ᵉʳˢ", "2ᵈᵉ",
// "XXᵉ"), in the plural ("1ers", "3es", "3èmes") and with "ère" or "ième", written with the
// endings they read ("1re", "1er", "2de", "XXe", "3e"); a plural's "s" is kept apart from its
// number for the grammars with a word joiner and glued to the said ordinal after them ("Les 1ers
// jours" -> "Les 1er \u2060s jours" -> "Les premier \u2060s jours" -> "Les premiers jours").
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each French ordinal (`code` "fr"; any other is left) of digits or capital roman
// numerals and an ending of the first ("er", "re", "ère"), of the second ("d", "de", "nd",
// "nde") or of any ("e", "ème", "ième"), raised or not, with an "s" or none, a word of its own
// with the marks that end it or none, written with the plain ending of its number and gender
// and its plural's "s" apart. A first with another number's ending, or another with the first's,
// is left.
std::string with_french_ordinals_plain(std::string_view text, std::string_view code);

// The spoken text of a text `with_french_ordinals_plain` wrote, each plural's "s" glued to its
// ordinal again.
std::string with_french_plurals_joined(std::string_view spoken);

}  // namespace textnorm::fst
