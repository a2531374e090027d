#pragma once
// The Hindi grammars read four digits as a year after a word of a year, a month's name or before an
// event ("सन 1947", "मई 1990 में", "1985 में पैदा"), and as a count elsewhere: where the words
// around them name a year the grammars do not see, a year of 1100 to 1999, which a year says in
// hundreds ("उन्नीस सौ सैंतालीस") and a count does not, is said as a year before the grammars.
#include <functional>
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each year of four ASCII digits, 1100 to 1999, said as `say` says it after the
// year word "सन" (`say` is the Hindi road): after a month's name and a comma ("5 मई, 1990 को" ->
// "5 मई, उन्नीस सौ नब्बे को"), opening a sentence before "में", "से", "तक", "का", "की" or "के" ("1947 में
// आज़ादी मिली", "1999 तक वह यहाँ था", "1857 का विद्रोह"), and after a subject's pronoun before "से" or "तक" ("वह 1999 से यहाँ है"), but
// before "से" and a word of comparison or "में से", where it is a count ("1500 से ज़्यादा", "1985 में
// से 12").
std::string with_hindi_years_said(std::string_view text, const std::function<std::string(std::string_view)>& say);

}  // namespace textnorm::fst
