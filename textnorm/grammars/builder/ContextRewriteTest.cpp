#include "textnorm/grammars/builder/ContextRewrite.h"

#include <fst/fstlib.h>
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

namespace textnorm::grammars {
namespace {

const Fst& anyText() {
  static const Fst sigmaStar = star(byte_except(""));
  return sigmaStar;
}

// Every text the rule writes for `text` (a rule that must rewrite gives exactly one).
std::set<std::string> outputs(const Fst& rule, std::string_view text) {
  Fst written = project_output(compose(bytes(text), rule));
  ::fst::RmEpsilon(&written);
  std::set<std::string> out;
  if (written.Start() == ::fst::kNoStateId) return out;
  std::vector<std::pair<int, std::string>> stack{{written.Start(), ""}};
  while (!stack.empty()) {
    auto [state, prefix] = stack.back();
    stack.pop_back();
    if (written.Final(state) != ::fst::TropicalWeight::Zero()) out.insert(prefix);
    for (::fst::ArcIterator<Fst> arcs(written, state); !arcs.Done(); arcs.Next()) {
      stack.emplace_back(arcs.Value().nextstate, prefix + static_cast<char>(arcs.Value().olabel));
    }
  }
  return out;
}

TEST(ContextRewrite, RewritesWhereBothContextsHoldAndNowhereElse) {
  const Fst none = bytes("");
  const struct {
    const char* what;
    Fst rule;
    const char* input;
    std::set<std::string> written;
  } cases[] = {
      {"both contexts", cdrewrite(cross("a", "b"), bytes("c"), bytes("d"), anyText()), "cad", {"cbd"}},
      {"right context missing", cdrewrite(cross("a", "b"), bytes("c"), bytes("d"), anyText()), "cab", {"cab"}},
      {"left context missing", cdrewrite(cross("a", "b"), bytes("c"), bytes("d"), anyText()), "bad", {"bad"}},
      {"every place", cdrewrite(cross("a", "b"), bytes("c"), bytes("d"), anyText()), "cadxcad", {"cbdxcbd"}},
      {"empty text", cdrewrite(cross("a", "b"), bytes("c"), bytes("d"), anyText()), "", {""}},
      {"no contexts", cdrewrite(cross("a", "b"), none, none, anyText()), "xaay", {"xbby"}},
      {"contexts of several bytes", cdrewrite(cross("ab", "X"), bytes("cd"), bytes("ef"), anyText()), "cdabef", {"cdXef"}},
      {"context cut short", cdrewrite(cross("ab", "X"), bytes("cd"), bytes("ef"), anyText()), "cdabe", {"cdabe"}},
      // The left context is what has been written: each rewritten "b" is the next one's context.
      {"left context on the written text", cdrewrite(cross("a", "b"), bytes("b"), none, anyText()), "baaa", {"bbbb"}},
      // The right context is the text to come, so a stretch may be another's right context.
      {"right context on the input", cdrewrite(cross("a", "b"), none, bytes("a"), anyText()), "aaa", {"bba"}},
      // From the left: "aaa" is "aa" then "a", and the second "a" is not looked at again.
      {"overlapping stretches", cdrewrite(cross("aa", "x"), none, none, anyText()), "aaa", {"xa"}},
      {"adjacent stretches", cdrewrite(cross("aa", "x"), none, none, anyText()), "aaaa", {"xx"}},
      {"rewrite to nothing", cdrewrite(remove(","), byte_of("0123456789"), byte_of("0123456789"), anyText()), "1,000, 2",
       {"1000, 2"}},
      {"several readings", cdrewrite(unite({cross("a", "1"), cross("a", "2")}), none, none, anyText()), "a", {"1", "2"}},
  };
  for (const auto& c : cases) EXPECT_EQ(outputs(c.rule, c.input), c.written) << c.what;
}

TEST(ContextRewrite, KeepsTheRewriteWeightsAndNeedsAnAlphabet) {
  const Fst rule = cdrewrite(weighted(cross("a", "b"), 1.5f), bytes(""), bytes(""), anyText());
  Fst applied = compose(bytes("xaa"), rule);
  EXPECT_FLOAT_EQ(::fst::ShortestDistance(applied).Value(), 3.0f);
  EXPECT_THROW(cdrewrite(cross("a", "b"), bytes(""), bytes(""), bytes("")), std::invalid_argument);
}

}  // namespace
}  // namespace textnorm::grammars
