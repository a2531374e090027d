#include "textnorm/fst/Engine.h"

#include "textnorm/fst/TestGrammars.h"

#include <gtest/gtest.h>

namespace textnorm::fst::engine {
namespace {
using namespace std::string_literals;

using namespace grammars;
using ::fst::StdArc;

TEST(Engine, TakesTheCheapestPathAndItsOutput) {
  const Fst grammar = optimize(unite({weighted(cross("ab", "cheap"), 1), weighted(cross("ab", "dear"), 2),
                                      weighted(cross("ab", "negative"), -3), cross("x", "")}));
  EXPECT_EQ(engine::apply(grammar, "ab"), "negative"s);
  EXPECT_EQ(engine::apply(grammar, "abc"), std::nullopt) << "no path reads the whole text";
  EXPECT_EQ(engine::apply(grammar, "x"), std::nullopt) << "the path writes nothing";
  EXPECT_EQ(engine::apply(identity(), ""), std::nullopt);
  EXPECT_EQ(engine::apply(identity(), "caf\xC3\xA9"), "caf\xC3\xA9"s);
}

TEST(Engine, InputEpsilonArcsAdvanceTheGrammarAlone) {
  const Fst grammar = sequence({insert("<"), identity(), insert(">")});
  EXPECT_EQ(engine::apply(grammar, "ab"), "<ab>"s);
  EXPECT_EQ(engine::apply(grammar, ""), "<>"s);
}

TEST(Engine, InvalidOutputBytesBecomeReplacementCharacters) {
  EXPECT_EQ(engine::apply(cross("a", "x\xFFy"), "a"), "x\xEF\xBF\xBDy"s);
}

Fst handMade(int states, int start, const std::vector<std::tuple<int, int, float, int>>& arcs,
             const std::vector<std::pair<int, float>>& finals) {
  Fst fst;
  for (int s = 0; s < states; ++s) fst.AddState();
  fst.SetStart(start);
  for (const auto& [from, label, weight, to] : arcs) fst.AddArc(from, StdArc(label, label, weight, to));
  for (const auto& [state, weight] : finals) fst.SetFinal(state, weight);
  return fst;
}

TEST(Engine, TiesGoToTheFirstRelaxedPathAndTheLowestFinalState) {
  // Two equal paths into state 3. The depth-first search finishes 3, 1, 2, 0, so 2 is relaxed
  // before 1 and its path stays.
  const Fst diamond = handMade(4, 0, {{0, 'a', 1, 1}, {0, 'b', 1, 2}, {1, 'c', 1, 3}, {2, 'd', 1, 3}}, {{3, 0}});
  EXPECT_EQ(best_path_output(diamond), "bd"s);
  // Two final states of equal total: the lower-numbered one.
  const Fst fork = handMade(3, 0, {{0, 'y', 0, 2}, {0, 'x', 0, 1}}, {{1, 0}, {2, 0}});
  EXPECT_EQ(best_path_output(fork), "x"s);
  EXPECT_EQ(best_path_output(Fst()), std::nullopt);
  EXPECT_EQ(best_path_output(handMade(2, 0, {{0, 'a', 0, 1}}, {})), std::nullopt) << "no final state";
}

TEST(Engine, PredecessorsThatLoopGiveNothing) {
  // The negative arc 2 -> 1 makes 1 the successor of 2 and 2 the successor of 1; the walk back
  // from 2 would never end.
  const Fst cyclic = handMade(3, 0, {{0, 'a', 0, 1}, {1, 'b', 0, 2}, {2, 'c', -5, 1}}, {{2, 0}});
  EXPECT_EQ(best_path_output(cyclic), std::nullopt);
}

}  // namespace
}  // namespace textnorm::fst::engine
