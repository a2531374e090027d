#pragma once
// The languages whose grammars are written from a Language description.
#include "textnorm/grammars/language/Language.h"

namespace textnorm::grammars::lang {

Language german();
Language spanish();
Language french();
Language hindi();
Language italian();
Language japanese();
Language chinese();

}  // namespace textnorm::grammars::lang
