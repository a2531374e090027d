#pragma once
// French cardinals spoken as words ("deux mille vingt-trois" -> 2023), the standard forms and the
// Belgian and Swiss ones ("septante", "huitante", "octante", "nonante"). The reading is the base of
// every other French spoken-to-written grammar.
#include "textnorm/itn/en/Cardinal.h"

#include <optional>
#include <string>
#include <string_view>

namespace textnorm::itn::fr {

using en::int128;

// The value in decimal digits with a space before every group of three counted from the right
// once it has four digits or more ("1 234", "1 000 000").
std::string grouped(int128 value);
// The text with every typographic apostrophe (U+2019) written as "'", so that "c’est" and "d’union"
// read as "c'est" and "d'union" do.
std::string with_plain_apostrophes(std::string_view text);

}  // namespace textnorm::itn::fr

namespace textnorm::itn::fr::cardinal {

// Lower-case number words; hyphens count as spaces and "et" between two words is dropped. Nothing
// for a word that is no number word, for a total of zero, and for a value past 128 bits.
std::optional<int128> words_to_number(std::string_view text);
// The value of one compound number below a hundred however the recogniser writes it: one word, or
// words parted by blanks, hyphens or both ("quatre vingt dix neuf", "soixante-dix sept", "vingt et
// un"). A one after a tens word takes its "et" but after "quatre vingt", and "vingt" after a unit
// follows "quatre": "vingt un", "six vingt" and "vingt zero" are two numbers.
std::optional<int128> compound_below_hundred(std::string_view text);
// The class grammar: lone digits one to nine stay words, "zero" is claimed as itself, several
// words need a scale word or "et", or to be one compound below a hundred (after "moins" too).
std::optional<std::string> parse(std::string_view text);

}  // namespace textnorm::itn::fr::cardinal
