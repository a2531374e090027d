/*
 * Builds small transducers with the builder functions and checks them by running text through the
 * engine. The first test takes one operation per row and compares the output text; the second
 * writes a grammar to its embedded form, loads it back, and checks which epsilon cycles the writer
 * refuses.
 */
#include "textnorm/grammars/builder/GrammarBuilder.h"

#include "textnorm/fst/Engine.h"
#include "textnorm/fst/GrammarArchive.h"
#include "textnorm/grammars/builder/TokenSyntax.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace textnorm::grammars {
namespace {

std::string run(const Fst& grammar, std::string_view text) { return fst::engine::apply(grammar, text).value_or("<none>"); }

TEST(GrammarBuilder, OperationsRelateTheTextsTheySay) {
  // The blank line comes before the last entry, so the "3" row also shows that entries after a
  // blank line are still read.
  const Fst digits = string_map("1\tone\n2\ttwo\n\n3\n");
  const struct {
    const char* what;
    Fst grammar;
    const char* input;
    const char* output;
  } cases[] = {
      {"bytes", bytes("ab"), "ab", "ab"},
      {"bytes reject", bytes("ab"), "abc", "<none>"},
      {"cross", cross("ab", "xyz"), "ab", "xyz"},
      {"cross of machines", cross(byte_of("ab"), bytes("!")), "b", "!"},
      {"insert", sequence({bytes("a"), insert("-"), bytes("b")}), "ab", "a-b"},
      {"remove", sequence({remove("x"), bytes("b")}), "xb", "b"},
      {"unite", unite({cross("a", "1"), cross("b", "2")}), "b", "2"},
      {"star", star(cross("a", "b")), "aaa", "bbb"},
      {"plus", plus(bytes("a")), "", "<none>"},
      {"optional", sequence({optional(bytes("-")), bytes("1")}), "1", "1"},
      {"string map", digits, "2", "two"},
      {"string map, one column", digits, "3", "3"},
      // Lines may end in CR LF: the CR belongs to neither column.
      {"string map, CR LF", string_map("4\tfour\r\n5\r\n"), "4", "four"},
      {"string map, CR LF, one column", string_map("4\tfour\r\n5\r\n"), "5", "5"},
      {"compose", compose(cross("a", "b"), cross("b", "c")), "a", "c"},
      {"invert", invert(cross("a", "b")), "b", "a"},
      {"project input", project_input(cross("a", "b")), "a", "a"},
      {"project output", project_output(cross("a", "b")), "b", "b"},
      {"weights", unite({weighted(cross("a", "dear"), 2), weighted(cross("a", "cheap"), -1)}), "a", "cheap"},
      {"byte except", plus(byte_except("x")), "abx", "<none>"},
      {"optimize", optimize(unite({cross("ab", "1"), cross("ab", "1"), cross("ac", "2")})), "ac", "2"},
      {"syntax", sequence({read_syntax("tokens { name: \""), bytes("v")}), "  tokens{ name:\"v", "v"},
  };
  // Where two paths read the same text the lower total weight wins: in the "weights" row "cheap"
  // at -1 beats "dear" at 2.
  for (const auto& c : cases) EXPECT_EQ(run(c.grammar, c.input), c.output) << c.what;
  EXPECT_THROW(string_map("a\tb\tc"), std::invalid_argument);
}

TEST(GrammarBuilder, MembersRoundTripAndNegativeEpsilonCyclesAreRefused) {
  // The brackets are written without reading anything, so "aa" becomes "<bb>" and the round trip
  // covers input-epsilon arcs as well as byte arcs.
  const Fst grammar = optimize(sequence({insert("<"), star(cross("a", "b")), insert(">")}));
  const auto loaded = fst::load_embedded_fst(gzip_member(grammar, "x.fst"));
  EXPECT_EQ(run(*loaded, "aa"), "<bb>");
  // An inserted word repeated at a negative weight: a cycle that reads nothing and costs less
  // each time round.
  const Fst cyclic = star(weighted(insert("x"), -1));
  // After n turns the path weighs -n, so no number of turns is the best one.
  EXPECT_TRUE(fst::epsilon_cycles(cyclic).negative);
  EXPECT_THROW(gzip_member(cyclic, "cyclic.fst"), std::invalid_argument);
  // The same cycle at weight 1 is accepted, because zero turns is then the cheapest path; the sign
  // of the weight decides, not the cycle.
  EXPECT_NO_THROW(gzip_member(star(weighted(insert("x"), 1)), "positive.fst"));
}

}  // namespace
}  // namespace textnorm::grammars
