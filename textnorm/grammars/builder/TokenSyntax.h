#pragma once
// Pieces of the token syntax the classify grammars write and the verbalize grammars read:
//   tokens { name: "I" } tokens { cardinal { integer: "twenty five" } }
// and the grammars of a language whose words all pass unchanged (every piece between white space
// a `name` token, spoken as written).
#include "textnorm/grammars/builder/GrammarBuilder.h"

namespace textnorm::grammars {

// One ASCII white-space byte: space, tab, line feed, vertical tab, form feed, carriage return.
Fst white_space();
// One byte of a word: any byte but NUL and ASCII white space.
Fst word_byte();
// Writes `tokens { name: "<piece>" } ` for a run of word bytes.
Fst name_token();
// Classifies a whole text into the given tokens, read between runs of white space (dropped).
Fst classify_pieces(const Fst& token);
// Reads the literal text of the syntax with any white space (deleted) before each of its parts.
Fst read_syntax(std::string_view literal);
// Reads `tokens { name: "<value>" }` and writes the value.
Fst name_verbalizer();
// Copies any text unchanged.
Fst identity();

}  // namespace textnorm::grammars
