#include "textnorm/fst/Engine.h"

#include "textnorm/fst/CostShift.h"
#include "textnorm/fst/GrammarArchive.h"
#include "textnorm/fst/LazyComposeReference.h"
#include "textnorm/fst/TestGrammars.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <utility>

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
  EXPECT_EQ(testing::lazy_compose_reference(grammar, "ab"), "<ab>"s);
  EXPECT_FALSE(grammar.Properties(::fst::kILabelSorted, true)) << "the engine sorts a copy of its arcs";
  EXPECT_EQ(engine::apply(grammar, "ab"), "<ab>"s);
  EXPECT_EQ(engine::apply(grammar, ""), "<>"s);
}

TEST(Engine, LongTextsKeepTheirPathThroughEachCompaction) {
  // One grammar state a layer: the store holds one node a byte and the start's.
  const Fst copy = identity();
  const Fst tagger = testing::digitTagger();
  for (const std::size_t length : {kFewestToCompact - 2, kFewestToCompact - 1, kFewestToCompact, kFewestToCompact + 1,
                                   2 * kFewestToCompact + 3, 5 * kFewestToCompact}) {
    std::string text;
    for (std::size_t k = 0; k < length; ++k) text.push_back(static_cast<char>('a' + k % 26));
    EXPECT_EQ(engine::apply(copy, text), text) << length;
  }
  // Dead branches beside the path: the digits are tagged where a run ends, many bytes later.
  std::string digits(3 * kFewestToCompact, '7');
  digits += " x";
  std::string spelled = "seven";
  for (std::size_t k = 1; k + 2 < digits.size(); ++k) spelled += " seven";
  EXPECT_EQ(engine::apply(tagger, digits),
            "tokens { cardinal { integer: \"" + spelled + "\" } } tokens { name: \"x\" } ");
}

TEST(Engine, ANulByteReadsAsNothing) {
  const Fst grammar = sequence({cross("a", "x"), cross("b", "y")});
  EXPECT_EQ(testing::lazy_compose_reference(grammar, "a\0b"s), "xy"s);
  EXPECT_EQ(engine::apply(grammar, "a\0b"s), "xy"s);
  EXPECT_EQ(engine::apply(grammar, "\0ab\0\0"s), "xy"s);
}

TEST(Engine, InvalidOutputBytesBecomeReplacementCharacters) {
  EXPECT_EQ(engine::apply(cross("a", "x\xFFy"), "a"), "x\xEF\xBF\xBDy"s);
}

// A grammar made in place has its arcs sorted by input label for the search, and the arcs of one
// label keep the order they were added in: of two equal paths the first added wins.
TEST(Engine, AGrammarMadeInPlaceKeepsTheOrderOfEachLabelsArcs) {
  Fst grammar;
  grammar.AddState();
  grammar.AddState();
  grammar.SetStart(0);
  grammar.AddArc(0, StdArc('y', 'c', 1, 1));
  grammar.AddArc(0, StdArc('x', 'a', 1, 1));
  grammar.AddArc(0, StdArc('x', 'b', 1, 1));
  grammar.SetFinal(1, 0);
  ASSERT_FALSE(grammar.Properties(::fst::kILabelSorted, true));
  EXPECT_EQ(engine::apply(grammar, "x"), "a"s);
  EXPECT_EQ(engine::apply(grammar, "y"), "c"s);
}

Fst handMade(int states, int start, const std::vector<std::tuple<int, int, int, float, int>>& arcs,
             const std::vector<std::pair<int, float>>& finals);

TEST(Engine, AnOutputLabelWritesItsLowByte) {
  // 0x161 writes 'a', 0x200 nothing; on one path, and where two paths of equal cost write other
  // bytes (the ordered search settles it: "a", not "a" and a NUL).
  const Fst one = handMade(3, 0, {{0, 'x', 0x161, 0, 1}, {1, 'y', 0x200, 0, 2}}, {{2, 0}});
  EXPECT_EQ(engine::apply(one, "xy"), "a"s);
  const Fst tied = handMade(3, 0, {{0, 'x', 0x161, 0, 1}, {1, 'y', 0x200, 0, 2}, {0, 'x', 'b', 0, 2}, {2, 'y', 0, 0, 1}},
                            {{1, 0}, {2, 0}});
  EXPECT_EQ(engine::apply(tied, "xy"), "a"s);
}

Fst handMade(int states, int start, const std::vector<std::tuple<int, int, int, float, int>>& arcs,
             const std::vector<std::pair<int, float>>& finals) {
  Fst fst;
  for (int s = 0; s < states; ++s) fst.AddState();
  fst.SetStart(start);
  // Sorted by input label, each label's arcs in the order given.
  auto sorted = arcs;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return std::get<1>(a) < std::get<1>(b); });
  for (const auto& [from, in, out, weight, to] : sorted) fst.AddArc(from, StdArc(in, out, weight, to));
  for (const auto& [state, weight] : finals) fst.SetFinal(state, weight);
  return fst;
}

// The grammar as the loader reads it, its arcs in the order they have.
std::unique_ptr<const Grammar> loaded(const Fst& grammar) {
  std::ostringstream out;
  grammar.Write(out, ::fst::FstWriteOptions("test"));
  return read_fst_binary(out.str());
}

TEST(Engine, TiesGoAsTheDepthFirstRelaxationOfTheCompositionLeavesThem) {
  // Each grammar beside the plain lazy composition it stands for, and the path that wins.
  const struct {
    const char* what;
    Fst grammar;
    const char* text;
    const char* spoken;
  } cases[] = {
      // The search finishes 3, 1, 2, 0, so 2 is relaxed before 1 and its path stays.
      {"a diamond", handMade(4, 0, {{0, 'x', 'a', 1, 1}, {0, 'x', 'b', 1, 2}, {1, 'y', 'c', 1, 3}, {2, 'y', 'd', 1, 3}}, {{3, 0}}),
       "xy", "bd"},
      {"two arcs of one state into one state: the first", handMade(2, 0, {{0, 'x', 'a', 1, 1}, {0, 'x', 'b', 1, 1}}, {{1, 0}}),
       "x", "a"},
      {"two final states of equal cost: the one numbered first",
       handMade(3, 0, {{0, 'x', 'y', 0, 2}, {0, 'x', 'x', 0, 1}}, {{1, 0}, {2, 0}}), "x", "y"},
      {"a tie between a byte arc and one that reads nothing after it",
       handMade(4, 0, {{0, 'x', 'a', 1, 1}, {0, 'x', 'b', 0, 2}, {2, 0, 'c', 1, 1}, {1, 0, 'd', 0, 3}}, {{3, 0}}), "x", "ad"},
      {"a tie between a byte arc and one that reads nothing before it",
       handMade(4, 0, {{0, 0, 'a', 1, 1}, {0, 'x', 'b', 1, 2}, {1, 'x', 'c', 0, 2}, {2, 0, 'd', 0, 3}}, {{3, 0}}), "x", "bd"},
      {"ties inside a layer of arcs that read nothing",
       handMade(5, 0, {{0, 0, 'a', 1, 1}, {0, 0, 'b', 1, 2}, {1, 0, 'c', 0, 3}, {2, 0, 'd', 0, 3}, {3, 'x', 'e', 0, 4},
                       {1, 'x', 'f', 0, 4}}, {{4, 0}}),
       "x", "af"},
      {"ties among the arcs that read nothing of one group: the state relaxed first",
       handMade(7, 0, {{0, 0, 'a', 0, 1}, {0, 0, 'b', 0, 2}, {1, 0, 'c', 0, 3}, {2, 0, 'y', 0, 6}, {2, 0, 'd', 0, 3},
                       {3, 'x', 'e', 0, 4}}, {{4, 0}}),
       "x", "bde"},
      {"final states of equal cost: numbered as their sources were expanded, not as they were reached",
       handMade(4, 0, {{0, 0, 'a', 0, 1}, {0, 'x', 'b', 0, 2}, {1, 'x', 'c', 0, 3}}, {{2, 0}, {3, 0}}), "x", "b"},
      // The cheapest path is 0 -> 2 -> 1 -> 3 (cost 0), but 1 is relaxed (at 5) before the arc
      // back from 2 lowers it, so 4 (at 3) wins.
      {"a cycle of arcs that read nothing: relaxed once in finishing order",
       handMade(5, 0, {{0, 0, 'a', 5, 1}, {0, 0, 'b', 0, 2}, {1, 0, 'c', 1, 2}, {2, 0, 'd', 0, 1}, {1, 0, 'e', 0, 3},
                       {0, 0, 'f', 3, 4}}, {{3, 0}, {4, 0}}),
       "", "f"},
      // 2 lowers 1 (to 0) after 1 has passed its cost (5) on to 3, and 3 is then reached from 2
      // at 3; 1 is not relaxed again.
      {"a cycle of arcs that read nothing through the layer's first state: relaxed once too",
       handMade(4, 0, {{0, 'x', 'a', 5, 1}, {0, 'x', 'b', 0, 2}, {1, 0, 'c', 0, 2}, {1, 0, 'd', 0, 3}, {2, 0, 'e', 0, 1},
                       {2, 0, 'g', 3, 3}}, {{3, 0}}),
       "x", "bg"},
      {"paths of equal cost that write the same bytes in other steps",
       handMade(5, 0, {{0, 0, 'a', 1, 1}, {0, 0, 0, 1, 2}, {1, 0, 0, 0, 3}, {2, 0, 'a', 0, 3}, {3, 'x', 'b', 0, 4},
                       {0, 'x', 'c', 2, 4}}, {{4, 0}}),
       "x", "ab"},
      {"a tie found after the tied state has passed its cost on",
       handMade(6, 0, {{0, 0, 'a', 0, 1}, {0, 0, 'b', 0, 2}, {1, 0, 'c', 1, 4}, {2, 0, 'd', 0, 3}, {3, 0, 'e', 1, 4},
                       {4, 0, 'f', 0, 5}}, {{5, 0}}),
       "", "bdef"},
      {"a tied state lowering the cost of one reached before",
       handMade(5, 0, {{0, 0, 'a', 0, 1}, {0, 0, 'b', 0, 2}, {0, 0, 'g', 5, 3}, {1, 0, 'c', 1, 4}, {2, 0, 'd', 1, 4},
                       {4, 0, 'f', 0, 3}}, {{3, 0}}),
       "", "bdf"},
      {"final states of equal cost in a layer that reads nothing",
       handMade(4, 0, {{0, 'x', 'a', 0, 1}, {1, 0, 'b', 0, 3}, {0, 'x', 'c', 0, 2}, {2, 0, 'd', 0, 3}, {1, 0, 'e', 0, 2}},
                {{2, 0}, {3, 0}}),
       "x", "c"},
      // The composition numbers 6 while it expands 1 (after 1's arcs that read nothing, 3 and 4),
      // and 7 only when it expands 2, which 0 found after 1.
      {"final states of equal cost: one found past a group that read nothing, one from a later group",
       handMade(8, 0, {{0, 'x', 'a', 0, 1}, {0, 'x', 'b', 0, 2}, {1, 0, 'c', 0, 3}, {3, 0, 'd', 0, 4}, {1, 'y', 'e', 0, 5},
                       {5, 0, 'f', 0, 6}, {2, 'y', 'g', 0, 7}}, {{6, 0}, {7, 0}}),
       "xy", "aef"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing::lazy_compose_reference(c.grammar, c.text), std::string(c.spoken)) << c.what;
    EXPECT_EQ(engine::apply(c.grammar, c.text), std::string(c.spoken)) << c.what;
    // Loaded, where the loader tells which states lie on a cycle of arcs that read nothing.
    EXPECT_EQ(engine::apply(*loaded(c.grammar), c.text), std::string(c.spoken)) << c.what << ", loaded";
  }
}

// A path's cost is a 32-bit float summed byte by byte, as the composition sums it, and a float
// past 2^13 no longer holds a step of 2^-12 (half its precision there): two paths that differ by
// that much would tie, and the tie go as the relaxation order leaves it (first arc, the state
// relaxed first), not to the cheaper one. The costs of a layer are lowered alike once its cheapest
// passes 2^12, so the cheaper path wins however far into the text the choice comes. Each text
// costs one a byte (or minus one) up to the choice; the dearer arc comes first.
// A layer's costs are lowered only once its cheapest reaches the bound, and then by a whole
// multiple of it, toward zero, so that no cost changes by rounding; a cost that is no number is
// not moved.
TEST(CostShift, AWholeMultipleOfTheBoundFromTheBoundOn) {
  const std::pair<float, float> cases[] = {{0.0f, 0.0f},         {1.0f, 0.0f},          {4095.99f, 0.0f},     {-4095.99f, 0.0f},
                                           {4096.0f, 4096.0f},   {-4096.0f, -4096.0f},  {8191.5f, 4096.0f},   {8192.0f, 8192.0f},
                                           {-12289.0f, -12288.0f}, {std::numeric_limits<float>::infinity(), 0.0f},
                                           {-std::numeric_limits<float>::infinity(), 0.0f}, {std::nanf(""), 0.0f}};
  for (const auto& [best, shift] : cases) EXPECT_EQ(cost_shift(best), shift) << best;
}

TEST(Engine, PathsFarIntoALongTextAreToldApartByTheirCosts) {
  constexpr float kStep = 1.0f / 4096;
  // A choice of two arcs into one state; the state loops on 'z'.
  const Fst twoArcs = handMade(2, 0, {{0, 'x', 'x', 1, 0}, {0, 'y', 'b', kStep, 1}, {0, 'y', 'a', 0, 1}, {1, 'z', 'z', 0, 1}},
                               {{1, 0}});
  const Fst falling = handMade(2, 0, {{0, 'x', 'x', -1, 0}, {0, 'y', 'b', kStep, 1}, {0, 'y', 'a', 0, 1}}, {{1, 0}});
  // Two paths through other states (the dearer relaxed first) that meet again at 3.
  const Fst diamond = handMade(4, 0, {{0, 'x', 'x', 1, 0}, {0, 'y', 'a', 0, 1}, {0, 'y', 'b', kStep, 2}, {1, 'z', 'c', 0, 3},
                                      {2, 'z', 'd', 0, 3}}, {{3, 0}});
  // The choice among arcs that read nothing.
  const Fst epsilons = handMade(3, 0, {{0, 'x', 'x', 1, 0}, {0, 'y', 0, 0, 1}, {1, 0, 'b', kStep, 2}, {1, 0, 'a', 0, 2}},
                                {{2, 0}});
  // Every layer tied (two arcs of one cost, one writing 'x', the other 'X'): the ordered search
  // settles the text, and lowers its costs too.
  const Fst tiedLoop = handMade(2, 0, {{0, 'x', 'x', 1, 0}, {0, 'x', 'X', 1, 0}, {0, 'y', 'b', kStep, 1}, {0, 'y', 'a', 0, 1}},
                                {{1, 0}});
  // A layer of costs far apart, one under the bound and one past it: both are lowered alike (by
  // nothing), or 2's dearer path would win.
  const Fst farApart = handMade(4, 0, {{0, 'x', 'x', 1, 0}, {0, 'y', 'a', 0, 1}, {0, 'y', 'b', 4999, 2}, {1, 'z', 'c', 5000, 3},
                                       {2, 'z', 'd', 2, 3}}, {{3, 0}});
  const struct {
    const char* what;
    const Fst& grammar;
    std::size_t bytes;  // before the choice
    const char* after;  // read after the bytes
    const char* spoken;  // written after them
  } cases[] = {
      {"two arcs, just below the bound", twoArcs, 4095, "y", "a"},
      {"two arcs, at the bound", twoArcs, 4096, "y", "a"},
      {"two arcs, just past it", twoArcs, 4097, "y", "a"},
      {"two arcs, between 2^12 and 2^13", twoArcs, 6000, "y", "a"},
      {"two arcs, between 2^13 and 2^14", twoArcs, 12000, "y", "a"},
      {"two arcs, at 2^15", twoArcs, 32768, "y", "a"},
      {"two arcs, past 2^15, more text after the choice", twoArcs, 40000, "yzzz", "azzz"},
      {"falling costs, at the bound", falling, 4096, "y", "a"},
      {"falling costs, between 2^12 and 2^13", falling, 6000, "y", "a"},
      {"falling costs, past 2^15", falling, 32769, "y", "a"},
      {"a diamond, between 2^12 and 2^13", diamond, 6000, "yz", "ac"},
      {"a diamond, at 2^15", diamond, 32768, "yz", "ac"},
      {"arcs that read nothing, between 2^12 and 2^13", epsilons, 6000, "y", "a"},
      {"arcs that read nothing, at 2^15", epsilons, 32768, "y", "a"},
      {"every layer tied, between 2^12 and 2^13", tiedLoop, 6000, "y", "a"},
      {"every layer tied, at 2^15", tiedLoop, 32768, "y", "a"},
      {"a layer of costs far apart", farApart, 10, "yz", "ac"},
  };
  for (const auto& c : cases) {
    const std::string text = std::string(c.bytes, 'x') + c.after;
    const std::string spoken = std::string(c.bytes, 'x') + c.spoken;
    EXPECT_EQ(testing::lazy_compose_reference(c.grammar, text), spoken) << c.what;
    EXPECT_EQ(engine::apply(c.grammar, text), spoken) << c.what;
  }
}

TEST(Engine, TiedPathsOfLongTextsKeepTheirOrderThroughEachCompaction) {
  // Each 'x' ties two arcs into 2 ('b' first), whose arc that reads nothing makes 1 cheaper than
  // its own byte arc does: the best path into 1 comes from an entry of its layer made after it.
  const Fst grammar = handMade(3, 0, {{0, 'x', 'a', 1, 1}, {0, 'x', 'b', 0, 2}, {0, 'x', 'd', 0, 2}, {2, 0, 'c', 0, 1},
                                      {1, 0, 0, 0, 0}}, {{0, 0}});
  EXPECT_EQ(testing::lazy_compose_reference(grammar, "xx"), "bcbc"s);
  // Three nodes a byte and the start's: the second text is compacted once, when its store fills
  // its first blocks exactly; the third, several times.
  for (const std::size_t length : {std::size_t{2}, kFewestToCompact / 3 + 1, 2 * kFewestToCompact + 1}) {
    std::string spoken;
    for (std::size_t k = 0; k < length; ++k) spoken += "bc";
    EXPECT_EQ(engine::apply(grammar, std::string(length, 'x')), spoken) << length;
  }
}

TEST(Engine, ASearchKeepsNothingOfTheGrammarBefore) {
  // The thread's search reads each state's arcs once a call: the same states of another grammar
  // are read again.
  const Fst x = handMade(3, 0, {{0, 'a', 'x', 0, 1}, {1, 0, 'z', 0, 2}}, {{2, 0}});
  const Fst y = handMade(3, 0, {{0, 'a', 'y', 0, 2}, {2, 'b', 'w', 0, 1}}, {{1, 0}, {2, 0}});
  EXPECT_EQ(engine::apply(x, "a"), "xz"s);
  EXPECT_EQ(engine::apply(y, "ab"), "yw"s);
  EXPECT_EQ(engine::apply(*loaded(x), "a"), "xz"s);
  EXPECT_EQ(engine::apply(y, "a"), "y"s);
  // The same of the ordered search, which ties send these to: its states of a grammar, their arcs
  // and where those lead are read again for the next.
  const Fst tiedX = handMade(2, 0, {{0, 'a', 'x', 0, 1}, {0, 'a', 'y', 0, 1}}, {{1, 0}});
  const Fst tiedY = handMade(3, 0, {{0, 'a', 'p', 0, 2}, {0, 'a', 'q', 0, 2}, {2, 'b', 'r', 0, 1}}, {{1, 0}});
  EXPECT_EQ(engine::apply(tiedX, "a"), "x"s);
  EXPECT_EQ(engine::apply(tiedY, "ab"), "pr"s);
  EXPECT_EQ(engine::apply(tiedX, "a"), "x"s);
}

TEST(Engine, ASearchKeepsNothingOfTheLayersOfTheCallBefore) {
  // After "a" the thread's search holds 2 (with an arc that reads nothing to 3) in its layer and
  // its work list; a search of "b" starts from 0 alone, so 3's cheaper "b" is out of its reach.
  const Fst grammar = handMade(6, 0, {{0, 'a', 'x', 0, 1}, {0, 'a', 'y', 0, 2}, {2, 0, 'z', 0, 3}, {3, 'b', 'q', 0, 4},
                                      {0, 'b', 'B', 1, 5}},
                               {{1, 0}, {3, 1}, {4, 0}, {5, 0}});
  EXPECT_EQ(engine::apply(grammar, "a"), "x"s);
  EXPECT_EQ(testing::lazy_compose_reference(grammar, "b"), "B"s);
  EXPECT_EQ(engine::apply(grammar, "b"), "B"s);
}

TEST(Engine, ALayerWhoseStatesAllReadNothingNextIsQueuedWhole) {
  // A binary tree read one byte a level: the layer after its last byte holds every leaf, and each
  // leaf has an arc that reads nothing (to the final state, the leftmost leaf the cheapest).
  constexpr int kDepth = 12;
  constexpr int kLeaves = 1 << kDepth;
  constexpr int kFinal = 2 * kLeaves - 1;
  std::vector<std::tuple<int, int, int, float, int>> arcs;
  for (int n = 0; n < kLeaves - 1; ++n) {
    arcs.emplace_back(n, 'x', 0, 0.0f, 2 * n + 1);
    arcs.emplace_back(n, 'x', 0, 0.0f, 2 * n + 2);
  }
  for (int leaf = 0; leaf < kLeaves; ++leaf) {
    arcs.emplace_back(kLeaves - 1 + leaf, 0, 'a' + leaf % 26, static_cast<float>(leaf), kFinal);
  }
  const Fst tree = handMade(kFinal + 1, 0, arcs, {{kFinal, 0}});
  const std::string text(kDepth, 'x');
  EXPECT_EQ(testing::lazy_compose_reference(tree, text), "a"s);
  EXPECT_EQ(engine::apply(tree, text), "a"s);
  EXPECT_EQ(engine::apply(tree, text + "x"), std::nullopt);
}

TEST(Engine, StatesOfEarlierLayersAreNotRelaxedAgain) {
  // Layer 0 holds 0, 1 and 6 (1's arc that reads nothing writes 'z' into final 6), layer 1 holds
  // 2 and 3 (3's arc that reads nothing waits its turn), layer 2 only 5, dearer than 6 would be.
  const Fst grammar = handMade(7, 0, {{0, 0, 0, 0, 1}, {1, 0, 'z', 0, 6}, {0, 'x', 'a', 0, 2}, {0, 'x', 0, 0, 3},
                                      {3, 0, 0, 0, 4}, {2, 'y', 'b', 5, 5}}, {{5, 0}, {6, 0}});
  EXPECT_EQ(testing::lazy_compose_reference(grammar, "xy"), "ab"s);
  EXPECT_EQ(engine::apply(grammar, "xy"), "ab"s);
}

TEST(Engine, PredecessorsThatLoopGiveNothing) {
  // The negative arc 2 -> 1 makes 1 the successor of 2 and 2 the successor of 1; the walk back
  // from 2 would never end.
  const Fst cyclic = handMade(3, 0, {{0, 'a', 'a', 0, 1}, {1, 0, 'b', 0, 2}, {2, 0, 'c', -5, 1}}, {{2, 0}});
  EXPECT_EQ(testing::lazy_compose_reference(cyclic, "a"), std::nullopt);
  EXPECT_EQ(engine::apply(cyclic, "a"), std::nullopt);
}

}  // namespace
}  // namespace textnorm::fst::engine
