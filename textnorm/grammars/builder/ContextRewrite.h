#pragma once
// Context-dependent rewriting: a transducer that rewrites, inside any text over an alphabet,
// every stretch that `rewrite` reads wherever `left` stands before it and `right` after it, and
// copies everything else.
//
//   cdrewrite(cross("a", "b"), bytes("c"), bytes("d"), sigma_star)   "cad" -> "cbd", "cab" -> "cab"
//
// The rewrite is obligatory and applied from left to right: the leftmost stretch that may be
// rewritten is, the text it covers is not looked at again, and the left context is matched
// against what has been written so far (so "a" -> "b" after "b" turns "baa" into "bbb"); the
// right context is matched against the text still to come. Where `rewrite` reads stretches of
// several lengths at one place every one of them is a reading. The rewrite's own weights are
// kept; the copying is free.
#include "textnorm/grammars/builder/GrammarBuilder.h"

namespace textnorm::grammars {

// `left` and `right` are read as acceptors (their input side) and may accept the empty text (no
// condition); `rewrite` must read at least one byte (an empty stretch it reads is ignored).
// `sigma_star` names the alphabet: the labels of its arcs (normally byte_except("") starred).
// Throws std::invalid_argument for an empty alphabet.
Fst cdrewrite(const Fst& rewrite, const Fst& left, const Fst& right, const Fst& sigma_star);

}  // namespace textnorm::grammars
