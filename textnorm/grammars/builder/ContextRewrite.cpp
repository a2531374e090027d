#include "textnorm/grammars/builder/ContextRewrite.h"

#include "textnorm/grammars/builder/OpenFstAlgorithms.h"

#include <set>
#include <stdexcept>

// The rewrite is the composition of five transducers over the alphabet and three markers that
// no grammar uses (labels above the bytes):
//   1. `>` is written before every place where the right context begins;
//   2. before every place where a rewritable stretch followed by `>` begins, either `<1`
//      (rewrite here) or `<2` (leave it) is written;
//   3. a `<1` stretch is rewritten up to its closing `>`, the markers inside it are deleted, and
//      every other `>` goes;
//   4. a `<1` is kept only where the left context ends, and deleted;
//   5. a `<2` is kept only where the left context does not end, and deleted.
// Steps 1 and 2 find the places by running a deterministic recogniser of "anything, then the
// pattern reversed" over the reversed text: its final states are the places where the pattern
// begins. Steps 4 and 5 run the recogniser of "anything, then the left context" forwards.

namespace textnorm::grammars {
namespace {

using ::fst::StdArc;
using Weight = StdArc::Weight;
using Labels = std::set<int>;

constexpr int kRightMark = 0x10001;    // `>`
constexpr int kRewriteMark = 0x10002;  // `<1`
constexpr int kKeepMark = 0x10003;     // `<2`

Fst anyOf(const Labels& labels) {
  Fst out;
  const int start = out.AddState();
  const int end = out.AddState();
  out.SetStart(start);
  out.SetFinal(end, Weight::One());
  for (const int label : labels) out.AddArc(start, StdArc(label, label, Weight::One(), end));
  return out;
}

Fst arc(int input, int output) {
  Fst out;
  const int start = out.AddState();
  const int end = out.AddState();
  out.SetStart(start);
  out.SetFinal(end, Weight::One());
  out.AddArc(start, StdArc(input, output, Weight::One(), end));
  return out;
}

Labels alphabetOf(const Fst& sigmaStar) {
  Labels labels;
  for (::fst::StateIterator<Fst> s(sigmaStar); !s.Done(); s.Next()) {
    for (::fst::ArcIterator<Fst> arcs(sigmaStar, s.Value()); !arcs.Done(); arcs.Next()) {
      if (arcs.Value().ilabel != 0) labels.insert(arcs.Value().ilabel);
      if (arcs.Value().olabel != 0) labels.insert(arcs.Value().olabel);
    }
  }
  return labels;
}

Fst reversed(const Fst& fst) {
  Fst out;
  ::fst::Reverse(fst, &out);
  ::fst::RmEpsilon(&out);
  return out;
}

// The minimal deterministic recogniser of the input side of `fst`, weights dropped.
Fst recogniser(const Fst& fst) {
  Fst in = fst;
  ::fst::Project(&in, ::fst::ProjectType::INPUT);
  ::fst::ArcMap(&in, ::fst::RmWeightMapper<StdArc>());
  ::fst::RmEpsilon(&in);
  Fst out;
  ::fst::Determinize(in, &out);
  ::fst::Minimize(&out);
  return out;
}

bool isFinal(const Fst& fst, int state) { return fst.Final(state) != Weight::Zero(); }

// Copies what the (complete) recogniser reads and writes one of `marks` at every place where it
// is in a final state.
Fst markWhereFinal(const Fst& recognised, const Labels& marks) {
  Fst out = recognised;
  const int states = out.NumStates();
  for (int s = 0; s < states; ++s) {
    if (!isFinal(out, s)) {
      out.SetFinal(s, Weight::One());
      continue;
    }
    const int after = out.AddState();
    for (::fst::ArcIterator<Fst> arcs(recognised, s); !arcs.Done(); arcs.Next()) out.AddArc(after, arcs.Value());
    out.DeleteArcs(s);
    out.SetFinal(s, Weight::Zero());
    out.SetFinal(after, Weight::One());
    for (const int mark : marks) out.AddArc(s, StdArc(0, mark, Weight::One(), after));
  }
  return out;
}

// Copies what the recogniser reads; `mark` may stand only where it is in a final state
// (`whereFinal`) or only where it is not, and is deleted; `passed` goes through anywhere.
Fst allowMark(const Fst& recognised, int mark, bool whereFinal, int passed) {
  Fst out = recognised;
  for (int s = 0; s < out.NumStates(); ++s) {
    if (isFinal(recognised, s) == whereFinal) out.AddArc(s, StdArc(mark, 0, Weight::One(), s));
    if (passed != 0) out.AddArc(s, StdArc(passed, passed, Weight::One(), s));
    out.SetFinal(s, Weight::One());
  }
  return out;
}

}  // namespace

Fst cdrewrite(const Fst& rewrite, const Fst& left, const Fst& right, const Fst& sigma_star) {
  const Labels sigma = alphabetOf(sigma_star);
  if (sigma.empty()) throw std::invalid_argument("a context rewrite needs an alphabet");
  const Fst symbol = anyOf(sigma);
  Labels withRight = sigma;
  withRight.insert(kRightMark);

  // 1. `>` before every right context.
  const Fst markRight = reversed(markWhereFinal(recogniser(sequence({star(symbol), reversed(project_input(right))})), {kRightMark}));

  // 2. `<1` or `<2` before every stretch that is followed by `>`; a `>` may stand between the
  // stretch's symbols (a right context beginning inside it).
  const Fst spread = sequence({symbol, star(sequence({optional(arc(0, kRightMark)), symbol}))});
  const Fst stretch = sequence({project_output(compose(project_input(rewrite), spread)), arc(kRightMark, kRightMark)});
  const Fst markStretches =
      reversed(markWhereFinal(recogniser(sequence({star(anyOf(withRight)), reversed(stretch)})), {kRewriteMark, kKeepMark}));

  // 3. Rewrite the stretches marked `<1`, dropping the markers inside them.
  const Fst dropInside = sequence({symbol, star(sequence({optional(arc(kRightMark, 0)),
                                                          optional(unite({arc(kRewriteMark, 0), arc(kKeepMark, 0)})), symbol}))});
  Labels copied = sigma;
  copied.insert(kKeepMark);
  const Fst outside = unite({anyOf(copied), arc(kRightMark, 0)});
  const Fst rewritten = sequence({arc(kRewriteMark, kRewriteMark), compose(dropInside, rewrite), arc(kRightMark, 0)});
  const Fst replace = star(unite({outside, rewritten}));

  // 4 and 5. The left context decides between `<1` and `<2`.
  const Fst leftEnds = recogniser(sequence({star(symbol), project_input(left)}));
  const Fst checkRewrites = allowMark(leftEnds, kRewriteMark, true, kKeepMark);
  const Fst checkKept = allowMark(leftEnds, kKeepMark, false, 0);

  Fst out = compose(compose(compose(compose(markRight, markStretches), replace), checkRewrites), checkKept);
  ::fst::RmEpsilon(&out);
  ::fst::Connect(&out);
  ::fst::ArcSort(&out, ::fst::ILabelCompare<StdArc>());
  return out;
}

}  // namespace textnorm::grammars
