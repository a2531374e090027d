#pragma once
// Pieces the English classifiers share beyond the builder's own.
#include "textnorm/grammars/builder/TokenParts.h"

namespace textnorm::grammars::en {

// "007" -> "zero zero seven".
Fst spelledDigits();

}  // namespace textnorm::grammars::en
