#pragma once
// Applies one grammar to one text: the cheapest path of the text's bytes through the grammar,
// found layer by layer (one layer per byte: the grammar states reached after so many bytes),
// the arcs that read nothing relaxed inside a layer, and only back-pointers kept, so that time
// grows with the text times the states a layer holds and memory with the back-pointers the
// last layer still leads to. Equal costs are settled as a depth-first relaxation of the
// composition of the text's acceptor with the grammar settles them (OpenFst's lazy compose with
// sorted matchers, states relaxed in reverse finishing order, the first relaxation of a cost
// kept, the final state numbered first among equals), the costs of each layer lowered alike
// once its cheapest passes a bound (`CostShift.h`), so that ties are not made by rounding far into
// a long text. That order is only worked out when it
// matters: a first search without it (a plain relaxation from a work list, a hash of each
// state's output so far) finds the answer whenever every cheapest path writes the same bytes,
// and the ordered search runs only when two cheapest paths write different ones or arcs that
// read nothing form a cycle. The result is that path's output bytes (an output label writes its
// low byte; one whose low byte is 0 writes nothing, as the label 0 does) as UTF-8 (invalid
// sequences become U+FFFD), or nothing when the grammar has no path for the text or the path
// writes nothing. A NUL byte in the text reads as no byte. The grammar is only read; one whose
// arcs are not sorted by input label is read as if they were (stably).
#include "textnorm/fst/Grammar.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace textnorm::fst::engine {

// The store of back-pointers (one per byte written, or per state of every layer in the ordered
// search) is compacted to what the current layer still leads back to once it holds at least this
// many and has doubled since the last compaction (grown by half, in the first search, which then
// compacts the newer nodes alone and the whole store only once those it kept have grown by half,
// or tripled when the last compaction of the whole store found the older nodes still led back to).
inline constexpr std::size_t kFewestToCompact = 1 << 16;

std::optional<std::string> apply(const Grammar& grammar, std::string_view text);

}  // namespace textnorm::fst::engine
