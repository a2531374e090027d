#pragma once
// A loaded grammar: a weighted transducer over the bytes of UTF-8 text (label = byte value,
// 0 = nothing), tropical weights, arcs of every state sorted by input label. Immutable once
// loaded and shared read-only by every thread.
#include <fst/vector-fst.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace textnorm::fst {

using Grammar = ::fst::StdVectorFst;

// A grammar as the loader read it, with the states that lie on a cycle of arcs that read nothing,
// found once as it was read so that a search need not walk them. Only ever handed out const: a
// change to its arcs would leave that wrong.
class LoadedGrammar final : public Grammar {
 public:
  // `onCycle`: one flag a state, or empty when no state lies on such a cycle.
  LoadedGrammar(Grammar grammar, std::vector<bool> onCycle) : Grammar(std::move(grammar)), onCycle_(std::move(onCycle)) {}
  const std::vector<bool>& onEpsilonCycle() const { return onCycle_; }

 private:
  std::vector<bool> onCycle_;
};

// A grammar member that cannot be decoded. The message starts with "bundled grammar is valid
// gzip" or "bundled grammar is valid OpenFST binary", then says what was wrong.
class GrammarLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace textnorm::fst
