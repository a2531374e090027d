#pragma once
// A day and a month written with a slash ("5/6", "30/06") in Spanish, French, Italian and Hindi,
// read as a date where the words around it name a day: after the article a day takes ("el 5/6",
// "le 5/6", "il 30/6", "l'8/3", "del 1/5 al 3/5") or before a Hindi postposition of a day ("30/6
// तक"), the pair is written with the month's name ("el 5 de junio", "le 5 juin", "il 30 giugno",
// "30 जून तक"), which the grammars read as a date; they read the bare pair as a fraction ("cinco
// sextos") or leave it.
#include <array>
#include <string>
#include <string_view>

namespace textnorm::fst {

// The names of the months of `code` ("es", "fr", "it", "de", "hi") as its grammars read them, January
// first, or none for another language.
const std::array<std::string_view, 12>* month_names_of(std::string_view code);

// `text` with each day and month of `code` ("es", "fr", "it", "hi"; any other is left) written
// with the month's name: the day one the month has, the month 1 to 12, either with a leading
// zero or not, and no share "of" something after it ("el 3/4 de la población" stays); the
// marks after the pair keep their places.
std::string with_named_slashed_months(std::string_view text, std::string_view code);

// `text` with each German day and month written with their points and without a year ("01.10.")
// where no word before them names a date, after a colon, an opening bracket or opening a
// sentence ("Geboren: 01.10.", "(Stand: 01.10.)", "01.10. war ein Montag"), written with the
// month's name ("1. Oktober"), which the grammars read as a date there; the point that ends the
// pair ends it no more, the marks after it keep their places. After a word of a date ("am
// 01.10.") the grammars read the pair as it stands.
std::string with_named_dotted_months(std::string_view text);

}  // namespace textnorm::fst
