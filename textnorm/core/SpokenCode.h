#pragma once
// A code said digit by digit after the word that names it: in German, French, Spanish and English
// the digit words after a word of a code, with "ist" or "lautet" ("est", "es", "is") or a colon
// between or not, are the code's digits in one run ("die PIN ist eins zwei drei vier" is "die PIN
// ist 1234", "le code est un deux trois quatre" "le code est 1234"), and so are numbers of two
// digits among them, as codes are said ("die pin ist zwölf eins drei" is 1213, "my zip code is
// ninety two one oh one" 92101); a word that says a digit twice or three times ("doppel",
// "double", "triple", "doble") says the digit after it so often.
#include "textnorm/core/Pretoken.h"
#include "textnorm/core/SentenceLoop.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace textnorm {

// The digit `word` (lower case) says in `language` ("de", "fr", "es" or "en"), as a character; the
// German "ein" and "eine" (an article, or the particle of a verb after a code: "geben Sie die TAN
// eins zwei drei ein") and the Spanish article "un" say none.
std::optional<char> spoken_digit(std::string_view language, std::string_view word);

// The two digits of a number from 10 to 99 said from token `k` of `language` in up to three words
// that begin with no digit's word ("zwölf", "fünfundzwanzig", "ninety two", "treinta y cuatro",
// "soixante-quinze", its hyphens glued tokens of it), up to at most `endLimit`, and the tokens it
// takes.
std::optional<std::pair<std::string, std::size_t>> spoken_pair_at(const std::vector<Pretoken>& tokens, std::size_t k,
                                                                   std::size_t endLimit, std::string_view language);

// Whether `article` after `verb` (both lower case) is the German article of a number to dial after
// a verb of calling ("ruf die 110 an", "wähl die eins eins zwei"), which is said digit by digit.
bool dials_number_after(std::string_view language, std::string_view verb, std::string_view article);

// The code's digits said from token `start` up to at most `endLimit`, two or more, after a word of
// a code of `language` ("de", "fr", "es" or "en"; any other has none), where the last and the word after them
// say no number (`isNumberWord`, lower case: "eins zwei hundert" is no code); none elsewhere.
std::optional<SpanMatch> spoken_code(const std::vector<Pretoken>& tokens, std::size_t start, std::size_t endLimit,
                                     std::string_view language, const NumberWordTest& isNumberWord);

}  // namespace textnorm
