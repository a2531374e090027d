#pragma once
// The fixed phrases of English and French whose rank word or "one" names no place in an order and
// no count but a manner, a time, a kind or an office ("first aid", "in the first place", "one on
// one", "le premier ministre", "en premier lieu", "de seconde main", "la première fois"): such a
// word stays as said, where the same word before another noun keeps its digits ("first place",
// "au premier étage", "la troisième fois").
#include "textnorm/core/Pretoken.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace textnorm {

// Whether the word at `start` is said inside a fixed phrase of `language` ("en", "fr"; none in
// the others): the phrase's words before and after it stand around it, each after a blank, in any
// case. A French rank word is taken in any of its forms ("premier", "première", "premiers").
bool in_fixed_phrase(const std::vector<Pretoken>& tokens, std::size_t start, std::string_view language);

}  // namespace textnorm
