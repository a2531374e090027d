/*
 * Checks the text matching rules of the rescorer on small vocabularies built by hand, mostly
 * through near misses that sit just on either side of a rule. Candidate search and exact spans run
 * on a rescorer made from a list of terms, while the possessive, punctuation and protection rules
 * are static and need none. Ranges found by the exact-span search are passed straight to the
 * protection check, so that test covers both halves together. Scores compared for equality are
 * values a float holds exactly or results that come straight from a constant or argument.
 */
#include <gtest/gtest.h>

#include "speech/vocabulary/VocabularyRescorer.h"

namespace sonwick {
namespace {

using R = VocabularyRescorer;
namespace fs = std::filesystem;

// Only the vocabulary varies between tests; the models are default-constructed. The fixture
// directory comes from QUILLORY_FIXTURES, which the build must define.
R rescorerWith(std::vector<CustomVocabularyTerm> terms) {
  CustomVocabularyContext vocabulary;
  vocabulary.terms = std::move(terms);
  return R::create(CtcKeywordSpotter(CtcModels{}, 1024), vocabulary, {},
                   fs::path(QUILLORY_FIXTURES) / "onnx" / "ctc-tone" / "parakeet-ctc-110m-coreml");
}

// Times stay zero and the optional fields empty, because the matching code reads only the text of
// each word.
std::vector<R::WordTiming> wordsOf(std::initializer_list<const char*> texts) {
  std::vector<R::WordTiming> words;
  for (const char* t : texts) words.push_back({t, 0, 0, std::nullopt, std::nullopt});
  return words;
}

TEST(VocabularyRescorerMatchingTest, CandidatesForASpan) {
  // Each term serves one rule: a single word for gluing, two words for phrases, one with no
  // letters or digits, and one with its own low minimum of 0.1.
  const auto rescorer = rescorerWith({CustomVocabularyTerm("Kubernetes"), CustomVocabularyTerm("New York"),
                                      CustomVocabularyTerm("?!"), CustomVocabularyTerm("Abcde", 1.0f, std::nullopt,
                                                                                          std::nullopt, std::nullopt, 0.1f)});
  EXPECT_TRUE(rescorer.findCandidateMatches("", {"x"}, std::nullopt, 0.5f).empty());
  // "cube netties" glued scores against the single-word term as a two-word span.
  const auto matches = rescorer.findCandidateMatches("cube", {"netties", "run"}, std::nullopt, 0.5f);
  ASSERT_FALSE(matches.empty());
  EXPECT_EQ(matches[0].term.text, "Kubernetes");
  EXPECT_EQ(matches[0].spanLength, 2);
  // Two next words are enough to glue three: "cu ber netes" is the term as a three-word span.
  const auto three = rescorer.findCandidateMatches("cu", {"ber", "netes"}, std::nullopt, 0.9f);
  ASSERT_FALSE(three.empty());
  EXPECT_EQ(three[0].term.text, "Kubernetes");
  EXPECT_EQ(three[0].spanLength, 3);
  // A multi-word term is compared with phrases only; an empty first next word stops gluing.
  const auto phrase = rescorer.findCandidateMatches("new", {"york"}, std::nullopt, 0.9f);
  // The size is checked as well as the score, so a second, glued reading of "new york" would fail
  // the test.
  ASSERT_EQ(phrase.size(), 1u);
  EXPECT_EQ(phrase[0].spanLength, 2);
  EXPECT_EQ(phrase[0].similarity, 1.0f);
  // A minimum of zero switches off the score gate, so only the empty follower keeps a glued span
  // of "Kubernetes" out of the results.
  for (const auto& m : rescorer.findCandidateMatches("kub", {"", "x"}, std::nullopt, 0.0f)) {
    if (m.term.text == "Kubernetes") EXPECT_EQ(m.spanLength, 1);
  }
  // A term's own minimum similarity replaces the default.
  bool abcde = false;
  for (const auto& m : rescorer.findCandidateMatches("zzzzz", {}, std::nullopt, 0.9f)) abcde |= m.term.text == "Abcde";
  EXPECT_FALSE(abcde);  // similarity 0 is below even 0.1
  // Equal similarity: the longer span comes first.
  const auto same = rescorerWith({CustomVocabularyTerm("abab")}).findCandidateMatches("ab", {"ab", "ab"}, std::nullopt, 0.0f);
  ASSERT_GE(same.size(), 2u);
  EXPECT_GE(same[0].similarity, same[1].similarity);
}

TEST(VocabularyRescorerMatchingTest, ACandidateAtTheMinimumIsOffered) {
  // One edit in four characters gives 0.75, which a float holds exactly, so this hits the
  // inclusive edge of the minimum.
  const auto atMinimum = rescorerWith({CustomVocabularyTerm("abce")}).findCandidateMatches("abcd", {}, std::nullopt, 0.75f);
  ASSERT_EQ(atMinimum.size(), 1u);
  EXPECT_EQ(atMinimum[0].similarity, 0.75f);
}

TEST(VocabularyRescorerMatchingTest, ExactSpansAndTheirProtection) {
  // The four-word term is longer than the two-word transcript, so it also covers terms that can
  // fit no window.
  const auto rescorer = rescorerWith({CustomVocabularyTerm("Acme"), CustomVocabularyTerm("one two three four")});
  const auto words = wordsOf({"Acme's", "office"});
  const auto exact = rescorer.findExactTermSpans(words);
  // The possessive still counts as the term, and the range covers one word because its end is
  // exclusive.
  EXPECT_EQ(exact.spans, (std::vector<IndexRange>{{0, 1}}));
  EXPECT_EQ(exact.spansByForm.at("acme"), (std::vector<IndexRange>{{0, 1}}));

  // Letters and digits of "Acme's" are "acmes": a replacement of the span must keep them.
  R::CTCMatchCandidate candidate;
  candidate.vocabTerm = "Acme Office";
  candidate.originalPhrase = "Acme's office";
  EXPECT_FALSE(R::respectsExactTermSpans(candidate, exact.spans, words));  // no span indices
  candidate.spanIndices = {0, 1};
  EXPECT_FALSE(R::respectsExactTermSpans(candidate, exact.spans, words));
  candidate.vocabTerm = "Acmes Office";
  EXPECT_TRUE(R::respectsExactTermSpans(candidate, exact.spans, words));  // "acmes" at its start
  candidate.vocabTerm = "Office Acmes";
  EXPECT_FALSE(R::respectsExactTermSpans(candidate, exact.spans, words));  // ... but not at its end
  // The candidate covers [1, 2) and the exact span [0, 1); they touch but share no word.
  candidate.spanIndices = {1};
  EXPECT_TRUE(R::respectsExactTermSpans(candidate, exact.spans, words));  // no overlap
  candidate.spanIndices = {0, 1};
  // The candidate covers words 0 and 1 while the exact span runs on through word 2, so replacing
  // would cut it in two.
  EXPECT_FALSE(R::respectsExactTermSpans(candidate, {{1, 3}}, wordsOf({"a", "b", "c"})));  // reaches outside
}

TEST(VocabularyRescorerMatchingTest, PossessivesAndPunctuationCarryOver) {
  // Each row is replacement, original, expected. "jone's" is the row where the s belongs to the
  // name itself, and the curly row shows that the apostrophe is copied rather than rewritten.
  const std::tuple<const char*, const char*, const char*> possessives[] = {
      {"John", "Jon's", "John's"},          {"John", "Jon\u2019s", "John\u2019s"}, {"Jones", "jone's", "Jones"},
      {"Mercedes", "mercedes'", "Mercedes'"}, {"Anything", "s'", "Anything"},     {"John", "Jon", "John"},
      {"John's", "Jon's", "John's"},
  };
  for (const auto& [replacement, original, expected] : possessives) {
    EXPECT_EQ(R::applyPossessive(replacement, original), expected) << original;
  }
  // The opening mark comes from the first word and the closing run from the last; the next two
  // cases vary what the replacement already ends with.
  EXPECT_EQ(R::preservePunctuation({"(cube", "netties),"}, "Kubernetes"), "(Kubernetes),");
  EXPECT_EQ(R::preservePunctuation({"(cube", "netties),"}, "Kubernetes)"), "(Kubernetes),");
  EXPECT_EQ(R::preservePunctuation({"(cube", "netties),"}, "Kubernetes,"), "(Kubernetes,),");
  EXPECT_EQ(R::preservePunctuation({"Right,"}, "Write"), "Write,");
  EXPECT_EQ(R::preservePunctuation({"..."}, "Write"), "Write");
  // Nothing to carry the marks over from, or nothing to carry them to.
  EXPECT_EQ(R::preservePunctuation({"", ""}, "Write"), "Write");
  EXPECT_EQ(R::preservePunctuation({"(right),"}, ""), "");
  EXPECT_EQ(R::stripEdgePunctuation("(Big, apple!)"), "Big apple");
  // A hyphen is not an edge mark, so a word consisting of one survives.
  EXPECT_EQ(R::stripEdgePunctuation("a - b"), "a - b");
  EXPECT_EQ(R::stripPossessiveSuffix("James'"), "James");
  EXPECT_EQ(R::stripPossessiveSuffix("Acme's"), "Acme");
  EXPECT_TRUE(R::isPossessiveForm("Acme's", "Acme"));
  EXPECT_TRUE(R::isPossessiveForm("Jones'", "Jones"));
  EXPECT_FALSE(R::isPossessiveForm("acme's", "Acme"));
}

TEST(VocabularyRescorerMatchingTest, GatesAndSmallHelpers) {
  const auto rescorer = rescorerWith({});
  // Two of nine characters is well under the limit, so 0.5 rises to 0.8. The next case fails even
  // the old threshold and still gets the raised value, since only the logging differs.
  EXPECT_EQ(rescorer.lengthAdjustedThreshold("Al", "Albertson", 0.9f, 0.5f), 0.8f);
  EXPECT_EQ(rescorer.lengthAdjustedThreshold("Al", "Albertson", 0.3f, 0.5f), 0.8f);
  EXPECT_EQ(rescorer.lengthAdjustedThreshold("Alberts", "Albertson", 0.9f, 0.5f), 0.5f);
  EXPECT_EQ(rescorer.lengthAdjustedThreshold("Al", "", 0.9f, 0.5f), 0.5f);
  // Short is four characters or fewer, and only below three quarters of the term's length.
  EXPECT_EQ(rescorer.lengthAdjustedThreshold("Albe", "Albertson", 0.9f, 0.5f), 0.8f);
  EXPECT_EQ(rescorer.lengthAdjustedThreshold("Alber", "Albertson", 0.9f, 0.5f), 0.5f);
  // 3/4 lies exactly on the limit and does not count as below it; 3/5 in the next case does.
  EXPECT_EQ(rescorer.lengthAdjustedThreshold("abc", "abcd", 0.9f, 0.5f), 0.5f);
  EXPECT_EQ(rescorer.lengthAdjustedThreshold("abc", "abcde", 0.9f, 0.5f), 0.8f);
  EXPECT_EQ(rescorer.lengthAdjustedThreshold("Al", "Albertson", 0.9f, 0.85f), 0.85f);  // never lowered
  EXPECT_EQ(R::stopwordSpanMessage({"the", "cube"}, 0.85f),
            "    [STOPWORD] span 'the cube' contains stopword, raising threshold to 0.85");
  // The sizes pin both lists, so adding or removing a word means updating these numbers. A word
  // entered twice would not change them, as the sets merge duplicates.
  EXPECT_EQ(R::wordStopwords().size(), 122u);
  EXPECT_EQ(R::spanStopwords().size(), 83u);
  EXPECT_FALSE(R::isSimilarToAny({}, "a", "b"));
  // One of the two texts resembling a candidate is enough; "x" alone would not pass.
  EXPECT_TRUE(R::isSimilarToAny({"kubernetes"}, "x", "Kubernetes"));
  EXPECT_EQ(R::splitOnSpaceOrHyphen(" rock-n--roll "), (std::vector<std::string>{"rock", "n", "roll"}));
  // Index 2 is an empty word, and it must not leave a trailing space.
  EXPECT_EQ(R::joinedPhrase({0, 2}, {"a", "b", ""}), "a");
}

}  // namespace
}  // namespace sonwick
