#pragma once
// A loaded grammar: a weighted transducer over the bytes of UTF-8 text (label = byte value,
// 0 = nothing), tropical weights, arcs of every state sorted by input label. Immutable once
// loaded and shared read-only by every thread.
#include <fst/vector-fst.h>

#include <stdexcept>
#include <string>

namespace textnorm::fst {

using Grammar = ::fst::StdVectorFst;

// A grammar member that cannot be decoded. The message starts with "bundled grammar is valid
// gzip" or "bundled grammar is valid OpenFST binary", then says what was wrong.
class GrammarLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace textnorm::fst
