#pragma once
// English readings of words that hold letters, spoken as the hand-written roman, serial and
// address grammars say them and written as one name token of the spoken words:
//   "World War II" -> tokens { name: "War second" } after the name of "World"
//   "123 Main St, Dover, DE" -> tokens { name: "one twenty three Main Street, Dover, Delaware" }
// and of codes ("B12" -> "B twelve"), which the post-process speaks in the spoken text.
// The readings that take in several pieces weigh each blank inside them `blankWeight`.
#include "textnorm/grammars/builder/TokenSyntax.h"

namespace textnorm::grammars::en {

// A roman numeral after a capitalised word: an ordinal ("Henry VIII" -> "Henry eighth"), a number
// after a section word ("Chapter IV" -> "Chapter four", "part iv" -> "part four").
Fst romanNumeral(float blankWeight);
// Codes of letters, digits and symbols ("W3C" -> "W three C", "AB-12" -> "AB-twelve", "60/z" ->
// "sixty per Z", with `wholeNumber` speaking the number of a rate), read from the code alone to its
// words.
Fst serial(const Fst& wholeNumber);
// Three digit groups or more parted by colons, said group by group as a code's digits are
// ("12:34:56:78" -> "twelve thirty four fifty six seventy eight"): what no clock or ratio reads.
Fst colonGroups();
// The hand-written whitelist's abbreviations of one piece ("Dr." -> "doctor", "etc." -> "et
// cetera", "U.S.A." -> "USA"), a written capital and a phrase-ending dot left as marks for the
// post-process.
Fst abbreviation();
// Its readings of several pieces: "St. Louis" -> "saint Louis", "No. 5" -> "number" and the
// `number` token of "5", dotted capitals with blanks ("J. K." -> "JK").
Fst joinedAbbreviation(float blankWeight, const Fst& number);
// Street addresses: a house number of up to five digits, a direction, up to four name words
// (street numbers below 10000, any ending), a street suffix, and after a comma the place (names,
// state codes, ZIP codes).
Fst address(float blankWeight);

}  // namespace textnorm::grammars::en
