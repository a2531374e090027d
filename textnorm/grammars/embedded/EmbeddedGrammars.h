#pragma once
// The grammars built into the library: one process-wide set of slots over the embedded members.
#include "textnorm/fst/GrammarSlots.h"

namespace textnorm::grammars {

const fst::GrammarMembers& embedded_members();
fst::GrammarSlots& embedded_grammars();

}  // namespace textnorm::grammars
