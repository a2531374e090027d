#pragma once
// The French ordinal two written with the ending of "second" ("2d", "2de", "2nd", "2nde" and
// their plurals), which the grammars leave as written, said as that word ("La 2de fois" -> "La
// seconde fois"); "2e" is "deuxième", which the grammars read.
#include <string>
#include <string_view>

namespace textnorm::fst {

// `text` with each such ordinal of `code` ("fr"; any other is left), a word of its own with the
// marks that end it or none, written as "second", "seconde", "seconds" or "secondes".
std::string with_french_seconds_said(std::string_view text, std::string_view code);

}  // namespace textnorm::fst
