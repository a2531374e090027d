#pragma once
// OpenFst's algorithms that the grammar builders call, over the tropical arcs of the grammars,
// instantiated once (OpenFstAlgorithms.cpp) for every file that includes this header. Each is a
// large template whose instantiation and optimisation cost a file that calls it most of its
// compile time; declared here, the file only calls it.
#include <fst/fstlib.h>

namespace fst {

extern template void Compose<StdArc>(const Fst<StdArc>&, const Fst<StdArc>&, MutableFst<StdArc>*, const ComposeOptions&);
extern template void Connect<StdArc>(MutableFst<StdArc>*);
extern template void Determinize<StdArc>(const Fst<StdArc>&, MutableFst<StdArc>*, const DeterminizeOptions<StdArc>&);
extern template void Difference<StdArc>(const Fst<StdArc>&, const Fst<StdArc>&, MutableFst<StdArc>*,
                                        const DifferenceOptions&);
extern template void Minimize<StdArc>(MutableFst<StdArc>*, MutableFst<StdArc>*, float, bool);
extern template void Reverse<StdArc, StdArc>(const Fst<StdArc>&, MutableFst<StdArc>*, bool);
extern template void RmEpsilon<StdArc>(MutableFst<StdArc>*, bool, StdArc::Weight, StdArc::StateId, float);

}  // namespace fst
