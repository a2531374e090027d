#pragma once
// Months written short ("Mär.", "Okt.", "janv.", "févr."), as German and French dates write them
// and the spoken side writes German ones, written with their names, which the grammars read as a
// date's month: "Am 3. Mär. 1990." -> "Am 3. März 1990.", "Le 3 janv. 2020." -> "Le 3 janvier
// 2020."; the grammars leave a short month as it stands and read the day before it and the year
// after it as counts.
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each short month of `code` ("de", "fr"; any other is left) written with its name
// where a date is around it: after a day ("3.", "3", "1er") or before a year of four digits. The
// month's point goes with it, but where the month ends the text or a capital follows, which make
// it the sentence's stop too; the other marks after it keep their places.
std::string with_short_months_named(std::string_view text, std::string_view code);

}  // namespace textnorm::fst
