#pragma once
// A sign of comparison or of an approximate number written before a number, glued to it at the
// start of a word (">100 users", "~50 Leute", "≥18 only", ">=18 only"), said as the words a language reads it
// with ("more than", "etwa", "at least"), so that the number classes read the number after it.
// A sign after a digit or a letter is no such sign ("x>5", "3~5"), nor is one before nothing but
// digits a telephone number could begin with ("+49 30 123456", "+1-555-0100").
#include <string>
#include <string_view>

namespace textnorm {

// The text with each such sign of `language` ("en", "de", "fr", "es", "it", "hi"; any other has
// none) said; the plus sign only outside English, whose grammars say it themselves ("+5" is "plus
// five"), and only before a number of at most three digits, which no country code with a line is.
std::string with_leading_signs_said(std::string_view text, std::string_view language);

}  // namespace textnorm
