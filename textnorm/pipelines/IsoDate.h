#pragma once
// A date written the international way, year first ("2024-03-15"), in the language's own written
// form before the grammars see it, which read a day, a month and a year only in that order:
// "15.03.2024" in German, "15/03/2024" in Spanish, French, Italian and Hindi. Only a whole date
// of a real day, standing apart from other digits and dashes, is rewritten ("2024-02-30",
// "2024-03", "2020-2024" and "1-2024-03-15" stay as written). A German date with a year of two
// digits after a word that opens a date or labels one gets its century ("am 15.3.24" -> "am
// 15.3.2024", "Stand: 1.2.24"); that of a birth or a death, which has happened, the last century's
// where its year is past this one ("Geboren am 5.5.55" -> "5.5.1955").
#include <string>
#include <string_view>

namespace textnorm::fst {

// The German words before a date of what has happened, lowered: a birth's or a death's, never in
// the future.
inline constexpr std::string_view kGermanPastDateWords[] = {"geboren", "geb.", "gestorben", "gest.", "geburtsdatum", "geburtstag", "sterbedatum"};

// `text` with its year-first dates in the order of `code` ("de", "es", "fr", "it", "hi"); any
// other code gets the text back unchanged.
std::string with_day_first_dates(std::string_view text, std::string_view code);

}  // namespace textnorm::fst
