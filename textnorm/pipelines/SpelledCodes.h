#pragma once
// Codes written in digits after the word that names them (`core/CodeWord`: "PIN", "PLZ", "code
// postal", "CAP", "पिन"...) are said digit by digit in German, Spanish, French, Italian and Hindi:
// the pass writes their digits as the language's digit words before the grammars read the text,
// which would weigh a number before a noun as its count ("PLZ 10115 Berlin", "Le code est 1234.").
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each run of three to twelve digits that stands alone after a word of a code of
// `language` ("de", "es", "fr", "it", "hi"; any other is left) written as its digit words, and
// the word for a number written short right before it written out ("n.º" -> "número"), and an
// account number after "IBAN" said character by character ("IBAN DE89 3704 ..." -> "IBAN D E
// acht neun drei sieben null vier ..."); the marks after the run and the brackets around the words
// keep their places.
std::string with_spelled_codes(std::string_view text, std::string_view language);

}  // namespace textnorm::fst
