#pragma once
// The nouns a count is said before: after a number, such a word is what the number counts
// ("two kids", "zwei Kinder", "dos hijos", "deux enfants"), so the number is a count of its own
// and no part of a run of digits said before it.
#include <string_view>

namespace textnorm {

// Whether `word` is a noun a count stands before in `language`: in English a word of time, or a
// plural of lower-case letters (an "s" after at least two letters, not "ss", "us" or "is") that
// is no function word and no verb's "-s" form ("works"), or a plural without an "s"; in German a
// word of letters with a capital first ("Kinder"), as German writes its nouns, that is no word
// said around the clause ("Bitte"); in Spanish and French a plural of letters ending in "s" (or
// "x" in French: "chevaux") that is no function word, no word said around the clause and no verb
// ("hijos", "enfants"; not "gracias", "finis"). Any other language has none.
bool is_counted_noun(std::string_view language, std::string_view word);

}  // namespace textnorm
