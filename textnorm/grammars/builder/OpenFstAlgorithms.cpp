// The one instantiation of each algorithm OpenFstAlgorithms.h declares.
#include "textnorm/grammars/builder/OpenFstAlgorithms.h"

namespace fst {

// Each signature here must match its extern declaration in the header exactly. A declaration with
// no definition here leaves its callers with an unresolved symbol at link time.
template void Compose<StdArc>(const Fst<StdArc>&, const Fst<StdArc>&, MutableFst<StdArc>*, const ComposeOptions&);
template void Connect<StdArc>(MutableFst<StdArc>*);
template void Determinize<StdArc>(const Fst<StdArc>&, MutableFst<StdArc>*, const DeterminizeOptions<StdArc>&);
template void Difference<StdArc>(const Fst<StdArc>&, const Fst<StdArc>&, MutableFst<StdArc>*, const DifferenceOptions&);
template void Minimize<StdArc>(MutableFst<StdArc>*, MutableFst<StdArc>*, float, bool);
// Reverse takes two arc types, for the source and for the result; both are StdArc here.
template void Reverse<StdArc, StdArc>(const Fst<StdArc>&, MutableFst<StdArc>*, bool);
template void RmEpsilon<StdArc>(MutableFst<StdArc>*, bool, StdArc::Weight, StdArc::StateId, float);

}  // namespace fst
