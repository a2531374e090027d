/*
 * Checks how custom terms become boosts for the token ids that could spell them next. The helper
 * tests take the stages one at a time: surface forms, lower-cased scalars, then the lookup of
 * pieces at a position. The later tests build a whole bias over a small vocabulary, feed it
 * emitted ids through advance and compare the candidates. Expected lists are in ascending id
 * order, so a changed order fails too.
 */
#include "speech/streaming/nemotron/NemotronVocabularyBias.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "tests/support/TestEnvironment.h"

namespace sonwick {
namespace {

using Candidate = NemotronVocabularyBias::Candidate;

CustomVocabularyTerm term(std::string text, std::optional<float> weight = std::nullopt,
                          std::optional<std::vector<std::string>> aliases = std::nullopt) {
  return CustomVocabularyTerm(std::move(text), weight, std::move(aliases));
}

// Ids 1 and 10 differ only in case, so both must turn up for the same term.
const std::unordered_map<std::int64_t, std::string> vocabulary{
    {1, "\u2581new"}, {2, "\u2581ne"}, {3, "\u2581n"},  {4, "\u2581york"}, {5, "\u2581y"},     {6, "\u2581yo"},
    {7, "<de>"},      {8, "\u6771"},   {9, "\u4eac"},   {10, "\u2581New"}, {11, "\u2581nexus"}, {1024, "<blank>"}};

TEST(NemotronBiasHelpers, SurfaceFormsAndPieceScalars) {
  struct FormCase {
    CustomVocabularyTerm term;
    std::vector<std::string> forms;
  } forms[] = {
      {term("New York", std::nullopt, std::vector<std::string>{"NY", "N Y C", "Big Apple"}),
       {"New York", "N Y C", "Big Apple"}},
      {term("ab"), {}},
      {term("\u6771\u4eac"), {"\u6771\u4eac"}},  // two Han characters suffice
      {term("New York", 0.0f), {}},
      {term("New York", -1.0f), {}},
      {term("New York", 8.0f), {"New York"}},  // above 6: the default boost, still positive
  };
  // "NY" and "ab" fall away as two Latin letters, and a weight of zero or less leaves no form at
  // all.
  for (const auto& c : forms) EXPECT_EQ(termSurfaceForms(c.term, 4.5f), c.forms) << c.term.text;
  // A weight up to 6.0 is the boost; above it (not clamped to 6), absent or not a number: the default.
  const std::pair<std::optional<float>, float> weights[] = {
      {2.0f, 2.0f}, {6.0f, 6.0f}, {std::nextafter(6.0f, 7.0f), 4.5f}, {8.0f, 4.5f},
      {std::nullopt, 4.5f}, {std::numeric_limits<float>::quiet_NaN(), 4.5f}};
  for (const auto& [weight, boost] : weights) EXPECT_EQ(termBoost(term("x", weight), 4.5f), boost) << weight.value_or(-1);
  // With no weight of its own the term takes the default boost, and a default of zero leaves
  // nothing to apply.
  EXPECT_TRUE(termSurfaceForms(term("New York"), 0.0f).empty());

  const std::pair<std::string, std::u32string> scalars[] = {
      {"New York", U"\u2581new\u2581york"},
      {"  Caf\u0065\u0301  ", U"\u2581caf\u00e9"},  // composed after lower-casing
      {"\u6771\u4eac \u99c5", U"\u6771\u4eac\u99c5"},
      {"", U""},
  };
  // Outer spaces vanish and each Latin word gains a leading mark, but Han text gets none, even
  // after an inner space.
  for (const auto& [text, expected] : scalars) EXPECT_EQ(pieceScalars(text), expected) << text;

  const std::unordered_map<std::string, std::vector<std::int64_t>> ids{
      {"\u2581new", {1}}, {"\u2581ne", {2}}, {"\u2581n", {3}}, {"\u2581york", {4}}, {"\u2581", {20}}, {"ork", {21}}};
  std::map<std::int64_t, float> boosts{{2, 9.0f}};
  // Four pieces match at position 0. Id 1 is added, id 2 keeps its larger 9.0, and "▁n" and "▁"
  // are too short to open a term.
  addPieceCandidates(U"\u2581new\u2581york", 0, ids, boosts, 4.5f);
  EXPECT_EQ(boosts, (std::map<std::int64_t, float>{{1, 4.5f}, {2, 9.0f}}));
  boosts.clear();
  // Position 4 is the second word mark; "▁york" matches there, while the bare mark (id 20) still
  // gets no boost.
  addPieceCandidates(U"\u2581new\u2581york", 4, ids, boosts, 4.5f);  // continuations: no length limit
  EXPECT_EQ(boosts, (std::map<std::int64_t, float>{{4, 4.5f}}));
  // Position 6 is the "o" of "york", so "ork" matches; id 4 remains from the call before, as
  // results accumulate in the map.
  addPieceCandidates(U"\u2581new\u2581york", 6, ids, boosts, 5.0f);
  EXPECT_EQ(boosts, (std::map<std::int64_t, float>{{4, 4.5f}, {21, 5.0f}}));
  addPieceCandidates(U"\u2581new", 4, ids, boosts, 5.0f);  // past the end: nothing
  EXPECT_EQ(boosts.size(), 2u);
}

TEST(NemotronBiasHelpers, CjkRangesAndLogSwitch) {
  for (const auto& [text, cjk] : std::vector<std::pair<std::string, bool>>{
           {"", false}, {"abc", false}, {"\u3042", true}, {"a\u4e00", true}, {"\uac00", true}, {"\uf900", true},
           {"\u3000", false}}) {
    // One matching character among others is enough, but the ideographic space U+3000 does not
    // count.
    EXPECT_EQ(containsCJKCharacter(text), cjk) << text;
  }
  for (const auto& [value, on] : std::vector<std::pair<const char*, bool>>{
           {nullptr, false}, {"", false}, {"0", false}, {"false", false}, {"FALSE", false}, {"1", true},
           {"true", true}, {"yes", true}, {"on", true}}) {
    EXPECT_EQ(parseBiasLogSwitch(value), on) << (value ? value : "(unset)");
  }
}

TEST(NemotronVocabularyBias, FollowsTheEmittedText) {
  auto bias = NemotronVocabularyBias::make({term("New York")}, vocabulary, 4.5f);
  ASSERT_TRUE(bias);
  const std::vector<Candidate> fresh{{1, 4.5f}, {2, 4.5f}, {10, 4.5f}};  // ▁n covers one letter only
  EXPECT_EQ(bias->candidates(), fresh);

  bias->advance(1);
  // The match now stands before "▁york", so ids 4, 5 and 6 join the fresh starts; "▁y" is allowed
  // here despite its single letter.
  EXPECT_EQ(bias->candidates(),
            (std::vector<Candidate>{{1, 4.5f}, {2, 4.5f}, {4, 4.5f}, {5, 4.5f}, {6, 4.5f}, {10, 4.5f}}));
  bias->advance(1024);  // the blank has no piece: the cached list stays
  bias->advance(7);     // neither has a language tag
  EXPECT_EQ(bias->candidates().size(), 6u);
  bias->advance(4);  // the whole term: only fresh starts remain
  EXPECT_EQ(bias->candidates(), fresh);
  bias->advance(1);
  // Without the reset the pieces of "york" would still be listed after the preceding "▁new".
  bias->reset();
  EXPECT_EQ(bias->candidates(), fresh);
}

TEST(NemotronVocabularyBias, TermsBoostsAndScripts) {
  // One term is too short and the other has weight zero, so there is nothing to bias and make
  // returns an empty result.
  EXPECT_FALSE(NemotronVocabularyBias::make({term("ab"), term("New York", 0.0f)}, vocabulary, 4.5f));
  // Two terms starting alike: one candidate with the larger boost.
  auto bias = NemotronVocabularyBias::make({term("New York", 2.0f), term("Nexus", 3.0f)}, vocabulary, 4.5f);
  ASSERT_TRUE(bias);
  // "▁ne" opens both terms and takes max(2.0, 3.0) = 3.0; the other ids each belong to one term.
  EXPECT_EQ(bias->candidates(), (std::vector<Candidate>{{1, 2.0f}, {2, 3.0f}, {10, 2.0f}, {11, 3.0f}}));
  auto han = NemotronVocabularyBias::make({term("\u6771\u4eac")}, vocabulary, 4.5f);
  ASSERT_TRUE(han);
  EXPECT_EQ(han->candidates(), (std::vector<Candidate>{{8, 4.5f}}));
  han->advance(8);
  // Id 9 continues the term, while id 8 stays because the term may also start again.
  EXPECT_EQ(han->candidates(), (std::vector<Candidate>{{8, 4.5f}, {9, 4.5f}}));
}

}  // namespace
}  // namespace sonwick
