#pragma once
// Decoding of one embedded grammar member (bytes held in a string view): a gzip member (RFC 1952) holding an OpenFst binary
// vector transducer with standard (tropical, 32-bit float) arcs.
//
// The reader checks what OpenFst's own reader leaves alone: the transducer type must be
// "vector", the arc type "standard", the version at least 2 and the flags at most 7. It also
// refuses what would make the engine misbehave: labels outside the byte range, arcs to states
// that do not exist, weights that are not numbers, counts larger than the bytes left, and
// cycles of input-epsilon arcs that may have a negative weight (their best path has no end).
// Arcs stored out of input-label order are put in order, keeping the order of equal labels. The
// grammar comes back as a LoadedGrammar.
#include "textnorm/fst/Grammar.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace textnorm::fst {

// The decompressed bytes of one gzip member; CRC32 and ISIZE are checked at its end. Throws
// GrammarLoadError ("bundled grammar is valid gzip: ...").
std::string inflate_member(std::string_view member);

// Parses decompressed OpenFst binary bytes. Throws GrammarLoadError ("bundled grammar is valid
// OpenFST binary: ...").
std::unique_ptr<const Grammar> read_fst_binary(std::string_view bytes);

// Both steps; the decompressed bytes are released before the grammar is returned.
std::unique_ptr<const Grammar> load_embedded_fst(std::string_view member);

// The cycles made only of input-epsilon arcs: whether one holds an arc of negative weight (a cycle
// whose total might be negative; conservative: every such cycle is found), and for every state
// whether it lies on one (empty when none does).
struct EpsilonCycles {
  bool negative = false;
  std::vector<bool> onCycle;
};
EpsilonCycles epsilon_cycles(const Grammar& grammar);

}  // namespace textnorm::fst
