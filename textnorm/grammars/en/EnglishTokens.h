#pragma once
// The English classify and verbalize grammars, class by class. Each classifier reads one piece
// of text and writes its token's fields; each verbalizer reads a token back and speaks it.
#include "textnorm/grammars/builder/TokenSyntax.h"

namespace textnorm::grammars::en {

Fst classify();
Fst verbalize();
Fst postprocess();

}  // namespace textnorm::grammars::en
