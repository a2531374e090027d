#include <gtest/gtest.h>

#include "platform/log/Logger.h"
#include "speech/vocabulary/CtcToneFolder.h"
#include "speech/vocabulary/VocabularyRescorer.h"

namespace sonwick {
namespace {

using R = VocabularyRescorer;
namespace fs = std::filesystem;

using testing::ctcToneFolder;

R rescorerOf(std::vector<CustomVocabularyTerm> terms, R::Config config = {}) {
  CustomVocabularyContext vocabulary;
  vocabulary.terms = std::move(terms);
  return R::create(CtcKeywordSpotter(CtcModels{}, 1024), vocabulary, config, ctcToneFolder);
}

CustomVocabularyTerm quillory() {
  return CustomVocabularyTerm("Quillory", std::nullopt, std::nullopt, std::nullopt, std::vector<int>{101, 102, 103, 104});
}

// One token per word, 0.4 s each from 0.
std::vector<TokenTiming> timings(std::initializer_list<const char*> words, float confidence = 0.9f) {
  std::vector<TokenTiming> out;
  double t = 0;
  for (const char* w : words) {
    out.push_back({std::string("\u2581") + w, 0, t, t + 0.4, confidence});
    t += 0.4;
  }
  return out;
}

// 80 ms frames over 1,025 classes, the blank everywhere except where a token is heard.
CtcFrames frames(std::size_t count, const std::vector<std::pair<int, int>>& heard) {
  CtcFrames m(count, std::vector<float>(1025, -30.0f));
  for (auto& f : m) f[1024] = -0.01f;
  for (const auto& [frame, token] : heard) {
    m[static_cast<std::size_t>(frame)][1024] = -30.0f;
    m[static_cast<std::size_t>(frame)][static_cast<std::size_t>(token)] = -0.01f;
  }
  return m;
}

// "quill aura" spoken at 0.8-1.6 s, where the term's tones are heard.
const CtcFrames heardQuillory = frames(40, {{11, 101}, {12, 102}, {14, 103}, {16, 104}});

TEST(VocabularyRescorerPassesTest, AMisheardTermIsReplacedWhereTheAudioHearsIt) {
  const auto rescorer = rescorerOf({quillory()});
  const auto out = rescorer.ctcTokenRescore("I use quill aura, daily", timings({"I", "use", "quill", "aura,", "daily"}),
                                            heardQuillory, 0.08, 3.0f, 0.1, 0.5f);
  EXPECT_TRUE(out.wasModified);
  EXPECT_EQ(out.text, "I use Quillory, daily");
  ASSERT_EQ(out.replacements.size(), 1u);
  EXPECT_EQ(out.replacements[0].originalWord, "quill aura,");
  EXPECT_EQ(out.replacements[0].replacementWord, "Quillory");
  EXPECT_TRUE(out.detectedTerms.empty());

  // Where the audio says nothing of the term, the words stay.
  const auto kept = rescorer.ctcTokenRescore("I use quill aura daily", timings({"I", "use", "quill", "aura", "daily"}),
                                             frames(40, {}), 0.08, 0.0f, 0.1, 0.5f);
  EXPECT_FALSE(kept.wasModified);
  EXPECT_EQ(kept.text, "I use quill aura daily");
}

TEST(VocabularyRescorerPassesTest, ASpanHoldingAStopwordNeedsCloseSpelling) {
  // "quil in" heard where the term's tones are: glued it is one edit from the term. The
  // spotter's rescue is off: it would place the term by the audio alone.
  R::Config noRescue;
  noRescue.spotterRescueEnabled = false;
  struct Case { const char* term; bool replaced; };
  for (const Case& c : {Case{"Quilins", true},     // 6/7 = 0.857
                        Case{"Quilyn", false}}) {  // 5/6 = 0.833
    const auto rescorer = rescorerOf(
        {CustomVocabularyTerm(c.term, std::nullopt, std::nullopt, std::nullopt, std::vector<int>{101, 102, 103, 104})},
        noRescue);
    const auto out = rescorer.ctcTokenRescore("I use quil in now", timings({"I", "use", "quil", "in", "now"}),
                                              heardQuillory, 0.08, 3.0f, 0.1, 0.5f);
    EXPECT_EQ(out.text, c.replaced ? "I use " + std::string(c.term) + " now" : std::string("I use quil in now"))
        << c.term;
  }
}

TEST(VocabularyRescorerPassesTest, NothingToRescoreGivesTheTranscriptBackQuietly) {
  auto rescorer = rescorerOf({quillory()});
  rescorer.debugMode = true;
  quillory::ScopedLogCapture capture;
  EXPECT_EQ(rescorer.ctcTokenRescore("as  is", {}, heardQuillory, 0.08, 3, 0.1, 0.5f).text, "as  is");
  EXPECT_EQ(rescorer.ctcTokenRescore("as  is", timings({"as", "is"}), {}, 0.08, 3, 0.1, 0.5f).text, "as  is");
  EXPECT_TRUE(capture.sink().messages().empty());
  EXPECT_FALSE(rescorer.hasCTCRescoringCandidates("x", {}, 0.5f));
}

TEST(VocabularyRescorerPassesTest, ProbingNeedsNoFrames) {
  // Ten terms or fewer with the rescue on: the audio may hold a term whatever the text says.
  std::vector<CustomVocabularyTerm> ten(10, quillory());
  EXPECT_TRUE(rescorerOf(ten).hasCTCRescoringCandidates("nothing alike", timings({"nothing", "alike"}), 0.5f));
  std::vector<CustomVocabularyTerm> eleven(11, quillory());
  const auto large = rescorerOf(eleven);
  EXPECT_FALSE(large.hasCTCRescoringCandidates("nothing alike", timings({"nothing", "alike"}), 0.5f));
  EXPECT_TRUE(large.hasCTCRescoringCandidates("use quill aura", timings({"use", "quill", "aura"}), 0.5f));
  // The term already written is not a candidate for itself.
  EXPECT_FALSE(large.hasCTCRescoringCandidates("Quillory's", timings({"Quillory's"}), 0.5f));
  // A hyphenated word counts its pieces as words: one word can hold a two-word term.
  std::vector<CustomVocabularyTerm> places(
      11, CustomVocabularyTerm("Port Talbot", std::nullopt, std::nullopt, std::nullopt, std::vector<int>{101, 102}));
  const auto hyphens = rescorerOf(places);
  EXPECT_TRUE(hyphens.hasCTCRescoringCandidates("port-talbat", timings({"port-talbat"}), 0.5f));
  EXPECT_FALSE(hyphens.hasCTCRescoringCandidates("porttalbat", timings({"porttalbat"}), 0.5f));
}

TEST(VocabularyRescorerPassesTest, EvidenceRecordsEveryComparedCandidate) {
  const auto rescorer = rescorerOf({quillory()});
  const auto evidence = rescorer.ctcTokenEvaluateCandidates(
      "I use quill aura daily", timings({"I", "use", "quill", "aura", "daily"}), heardQuillory, 0.08, 3.0f, 0.1, 0.5f);
  EXPECT_EQ(evidence.baseWords.size(), 5u);
  ASSERT_FALSE(evidence.candidates.empty());
  int applied = 0;
  for (std::size_t i = 0; i < evidence.candidates.size(); ++i) {
    const auto& c = evidence.candidates[i];
    EXPECT_EQ(c.candidateID, static_cast<int>(i));
    applied += c.legacyOutcome == R::LegacyApplicationOutcome::applied;
    if (c.basePhrase == "quill aura" && c.legacyOutcome == R::LegacyApplicationOutcome::applied) {
      EXPECT_EQ(c.wordRange, (IndexRange{2, 4}));
      EXPECT_EQ(c.baseTextUTF8Range, (IndexRange{6, 16}));
    }
  }
  EXPECT_EQ(applied, 1);
}

R::PendingReplacement pending(int id, float similarity, std::vector<int> indices, std::optional<IndexRange> acoustic,
                              std::optional<IndexRange> source, const char* term = "Quillory") {
  R::PendingReplacement p;
  p.candidateID = id;
  p.similarity = similarity;
  p.candidate.vocabTerm = term;
  p.candidate.spanIndices = indices;
  p.candidate.spanLength = static_cast<int>(indices.size());
  p.result.acousticFrameRange = acoustic;
  p.result.sourceFrameRange = source;
  p.result.shouldReplace = true;
  return p;
}

std::vector<int> ids(const std::vector<R::PendingReplacement>& list) {
  std::vector<int> out;
  for (const auto& p : list) out.push_back(*p.candidateID);
  return out;
}

TEST(VocabularyRescorerPassesTest, OverlapsResolveByPrecedenceAndLocality) {
  // 0.876 falls in a higher bucket than 0.874 whatever the spans; 0.86 and 0.87 share one.
  EXPECT_TRUE(R::pendingReplacementPrecedes(pending(0, 0.876f, {0, 1}, {}, {}), pending(1, 0.874f, {0}, {}, {})));
  EXPECT_TRUE(R::pendingReplacementPrecedes(pending(0, 0.86f, {0}, {}, {}), pending(1, 0.87f, {0, 1}, {}, {})));
  EXPECT_TRUE(R::pendingReplacementPrecedes(pending(0, 0.87f, {0}, {}, {}), pending(1, 0.86f, {1}, {}, {})));

  // Equal in everything: neither precedes the other.
  EXPECT_FALSE(R::pendingReplacementPrecedes(pending(0, 0.87f, {0}, {}, {}), pending(1, 0.87f, {1}, {}, {})));
  EXPECT_FALSE(R::pendingReplacementPrecedes(pending(1, 0.87f, {1}, {}, {}), pending(0, 0.87f, {0}, {}, {})));

  // Two candidates over one word: the first in precedence wins.
  auto [accepted, superseded] = R::resolveOverlaps({pending(0, 0.7f, {1}, {}, {}), pending(1, 0.9f, {1, 2}, {}, {})}, {});
  EXPECT_EQ(ids(accepted), std::vector<int>{1});
  EXPECT_EQ(superseded, std::set<int>{0});

  // A non-local duplicate of an accepted term's audio is dropped even over other words.
  std::tie(accepted, superseded) =
      R::resolveOverlaps({pending(0, 0.9f, {0}, IndexRange{10, 14}, IndexRange{10, 15}),
                          pending(1, 0.8f, {3}, IndexRange{11, 13}, IndexRange{30, 35})}, {});
  EXPECT_EQ(ids(accepted), std::vector<int>{0});
  // A local candidate displaces a non-local one of the same term placed on its audio elsewhere.
  std::tie(accepted, superseded) =
      R::resolveOverlaps({pending(0, 0.9f, {3}, IndexRange{10, 14}, IndexRange{30, 35}),
                          pending(1, 0.8f, {0}, IndexRange{11, 13}, IndexRange{10, 15})}, {});
  EXPECT_EQ(ids(accepted), std::vector<int>{1});
  EXPECT_EQ(superseded, std::set<int>{0});
  // ... but not when they share a word.
  std::tie(accepted, superseded) =
      R::resolveOverlaps({pending(0, 0.9f, {0, 1}, IndexRange{10, 14}, IndexRange{30, 35}),
                          pending(1, 0.8f, {0}, IndexRange{11, 13}, IndexRange{10, 15})}, {});
  EXPECT_EQ(ids(accepted), std::vector<int>{0});
  // Two local candidates of one term over different words are both kept.
  std::tie(accepted, superseded) =
      R::resolveOverlaps({pending(0, 0.9f, {0}, IndexRange{10, 12}, IndexRange{10, 15}),
                          pending(1, 0.8f, {4}, IndexRange{11, 13}, IndexRange{10, 15})}, {});
  EXPECT_EQ(ids(accepted), (std::vector<int>{0, 1}));
}

TEST(VocabularyRescorerPassesTest, DetectionsMapToWordsAndSpansToTokens) {
  std::vector<R::WordTiming> words{{"a", 0.0, 0.4, IndexRange{0, 1}, {}},
                                   {"b", 0.4, 0.8, IndexRange{1, 3}, {}},
                                   {"c", 2.0, 2.4, IndexRange{4, 5}, {}}};
  EXPECT_EQ(R::wordIndicesForDetection(words, 0.3, 0.5, 0.5), (std::vector<int>{0, 1}));
  EXPECT_EQ(R::wordIndicesForDetection(words, 0.3, 2.1, 0.5), (std::vector<int>{0, 1, 2}));
  // Overlapping no word: the nearest middle within 0.5 s (included), else nothing.
  EXPECT_EQ(R::wordIndicesForDetection(words, 1.0, 1.2, 0.5), std::vector<int>{1});
  EXPECT_EQ(R::wordIndicesForDetection(words, 1.8, 1.9, 0.5), std::vector<int>{2});
  EXPECT_TRUE(R::wordIndicesForDetection(words, 1.5, 1.6, 0.5).empty());
  EXPECT_TRUE(R::wordIndicesForDetection(words, 1.0, 1.0, 0.5).empty());
  EXPECT_EQ(R::spanTokenRange({0, 1}, words), (IndexRange{0, 3}));
  EXPECT_EQ(R::spanTokenRange({1, 2}, words), std::nullopt);  // 3 does not meet 4
  EXPECT_EQ(R::spanTokenRange({}, words), std::nullopt);
}

}  // namespace
}  // namespace sonwick
