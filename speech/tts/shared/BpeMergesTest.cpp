/*
 * Checks the merge loop against a table of symbols, ranks and expected results, and the key
 * normalization it relies on separately.
 */
#include <gtest/gtest.h>

#include "speech/tts/shared/BpeMerges.h"

namespace sonwick {
namespace {

using Symbols = std::vector<std::string>;

// The case with "ab c" ranked 1 shows that a merged symbol takes part in the next pass: a, b, c
// becomes ab, c and then abc. The accented case keeps its decomposed spelling in the result
// although its key matched the precomposed one.
TEST(BpeMergesTest, LowestRankFirstUntilNoPairHasOne) {
  const struct {
    Symbols symbols;
    std::map<std::string, std::int64_t> ranks;
    Symbols merged;
  } cases[] = {
      {{"a", "b"}, {{"a b", 0}}, {"ab"}},
      {{"a", "b", "c"}, {{"a b", 1}, {"b c", 0}}, {"a", "bc"}},
      {{"a", "b", "c"}, {{"a b", 0}, {"b c", 1}}, {"ab", "c"}},
      {{"a", "b", "c"}, {{"a b", 0}, {"ab c", 1}}, {"abc"}},
      {{"x", "a", "b"}, {{"a b", 0}}, {"x", "ab"}},
      {{"a", "a", "a"}, {{"a a", 0}}, {"aa", "a"}},  // the leftmost of equal pairs, one a pass
      {{"a", "a"}, {{"a b", 0}}, {"a", "a"}},
      {{"a"}, {{"a b", 0}}, {"a"}},
      {{}, {{"a b", 0}}, {}},
      {{"e\u0301", "x"}, {{"\u00e9 x", 0}}, {"e\u0301x"}},  // keys compare in their canonical form
  };
  // The symbol count only labels a failure; several cases share it.
  for (const auto& c : cases) EXPECT_EQ(applyBpeMerges(c.symbols, c.ranks), c.merged) << c.symbols.size();
}

TEST(BpeMergesTest, CanonicalKeys) {
  EXPECT_EQ(canonicalKey("ab c"), "ab c");
  // Both spellings must end as the one precomposed character, or a stored key and a lookup could
  // miss each other.
  EXPECT_EQ(canonicalKey("e\u0301"), "\u00e9");
  EXPECT_EQ(canonicalKey("\u00e9"), "\u00e9");
  EXPECT_EQ(canonicalKey(""), "");
  EXPECT_EQ(canonicalKey("a\x80"), "a\uFFFD");  // a stray continuation byte is no ASCII
}

}  // namespace
}  // namespace sonwick
