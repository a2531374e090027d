#pragma once
// Pieces the English classifiers share beyond the builder's own.
#include "textnorm/grammars/builder/TokenParts.h"

#include <cstddef>
#include <string_view>

namespace textnorm::grammars::en {

// Marks the classify leaves in the spoken words for the post-process, which takes them out: a
// phrase-ending abbreviation whose dot a reading took in ("etc." -> "et cetera" and the stop
// mark) gets its dot back before a blank and a capitalised word, the capital mark standing for a
// written capital that the reading does not keep ("Mr." -> "mister"). Unicode noncharacters, which
// no text for speech holds.
inline constexpr std::string_view kStopMark = "\xEF\xB7\x90";     // U+FDD0
inline constexpr std::string_view kCapitalMark = "\xEF\xB7\x91";  // U+FDD1

// Up to `most` of `part` in a row.
Fst upTo(std::size_t most, const Fst& part);
// An ASCII letter, either case.
Fst anyLetter();
// "007" -> "zero zero seven".
Fst spelledDigits();
// One capital letter as the hand-written whitelist tells them: A-Z and the upper-case letters
// from U+00C0 on.
Fst capitalLetter();

}  // namespace textnorm::grammars::en
