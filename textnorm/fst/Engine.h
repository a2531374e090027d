#pragma once
// Applies one grammar to one text: the text's bytes as a linear acceptor, composed with the
// grammar (sorted matchers on both sides), and the cheapest path found by one relaxation pass in
// depth-first finishing order, run on the composition as it is expanded (states that reach no
// final state are never chosen, and arcs that read and write nothing are relaxed like any other,
// so no trimming or epsilon removal is needed). The result is that path's output
// bytes as UTF-8 (invalid sequences become U+FFFD), or nothing when the grammar has no path for
// the text or the path writes nothing. The grammar is only read.
#include "textnorm/fst/Grammar.h"

#include <optional>
#include <string>
#include <string_view>

namespace textnorm::fst::engine {

std::optional<std::string> apply(const Grammar& grammar, std::string_view text);

// The output labels of the cheapest path of a transducer, or nothing when no final state is
// reached. The walk back along the predecessors stops after as many steps as
// the transducer has states, so predecessors that loop (a negative cycle) give nothing.
std::optional<std::string> best_path_output(const Grammar& composed);

}  // namespace textnorm::fst::engine
