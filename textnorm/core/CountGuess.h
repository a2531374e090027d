#pragma once
// A count that is guessed rather than said: a scale word after a word that guesses how many
// ("a few thousand", "a couple of hundred", "several million", "ein paar hundert", "einige
// tausend") names the order of the count, not a number, and stays a word.
#include "textnorm/core/Pretoken.h"

#include <string_view>
#include <vector>

namespace textnorm {

// Whether the token at `start` is a scale word of `language` ("en" or "de"; any other none) that
// follows a guessing word, in English with an "of" between or not, each a word of its own.
bool scale_after_guess(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language);

}  // namespace textnorm
