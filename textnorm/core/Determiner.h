#pragma once
// The determiners of the languages whose sentences the span loop reads: the articles, the
// demonstratives and possessives, and the prepositions joined with an article ("del", "au",
// "zum"). After one, a word is a noun of the sentence: "the dot on the map" names a dot, where
// "done dot" dictates the mark.
#include <string_view>

namespace textnorm {

// `word` compared in lower case; "en", "de", "es" and "fr" have lists, any other language none.
bool is_determiner(std::string_view language, std::string_view word);

}  // namespace textnorm
