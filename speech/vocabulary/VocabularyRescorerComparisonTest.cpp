/*
 * Checks the acoustic comparison on hand-made frame scores, so the outcome depends on which token
 * is placed in which frame and not on a recording. The helpers build one shared case, a two-word
 * span and a one-word term whose tokens are heard inside it. Each test then varies one thing at a
 * time, such as the word confidence, the weight or the neighbouring exact spans, and looks at the
 * decision, the boost or the window that results.
 */
#include <gtest/gtest.h>

#include "platform/log/Logger.h"
#include "speech/vocabulary/CtcToneFolder.h"
#include "speech/vocabulary/VocabularyRescorer.h"

namespace sonwick {
namespace {

using R = VocabularyRescorer;
namespace fs = std::filesystem;

using testing::ctcToneFolder;

// The comparison takes only the blank id from the spotter, so default-constructed models are
// enough.
R rescorer(R::Config config = {}) {
  CustomVocabularyContext vocabulary;
  vocabulary.terms = {CustomVocabularyTerm("Quillory")};
  return R::create(CtcKeywordSpotter(CtcModels{}, 1024), vocabulary, config, ctcToneFolder);
}

// 40 frames of 80 ms over 1,025 classes: the blank everywhere except where a token is spoken.
CtcFrames frames(const std::vector<std::pair<int, int>>& spoken) {
  CtcFrames m(40, std::vector<float>(1025, -30.0f));
  for (auto& f : m) f[1024] = -0.01f;
  for (const auto& [frame, token] : spoken) {
    // The blank has to drop as well, or it would stay as likely as the spoken token in that frame.
    m[static_cast<std::size_t>(frame)][1024] = -30.0f;
    m[static_cast<std::size_t>(frame)][static_cast<std::size_t>(token)] = -0.01f;
  }
  return m;
}

// "quill aura" spoken where the term's tones are heard ("▁qu" "ill" "or" "y" are 101-104).
R::CTCMatchCandidate candidate(const char* original = "quill aura") {
  R::CTCMatchCandidate c;
  c.origin = R::CandidateOrigin::termCentricMultiWord;
  c.originalPhrase = original;
  c.vocabTerm = "Quillory";
  c.vocabTokens = {101, 102, 103, 104};
  // Agrees with the texts: "quill aura" is 4 edits from "quillory" over 10 characters, so 1 - 4/10
  // = 0.6, which is below the close-spelling limit.
  c.similarity = 0.6f;
  c.spanLength = 2;
  c.spanIndices = {0, 1};
  // With 80 ms frames the span covers frames 10 to 20, and the tokens spoken in the tests, at
  // frames 11 to 16, fall inside it.
  c.spanStartTime = 0.8;
  c.spanEndTime = 1.6;
  return c;
}

// Without a confidence the words never count as confident, so the boost stays in force by default.
std::vector<R::WordTiming> words(std::optional<float> confidence = std::nullopt) {
  return {{"quill", 0.8, 1.2, IndexRange{0, 2}, confidence}, {"aura", 1.2, 1.6, IndexRange{2, 3}, confidence}};
}

TEST(VocabularyRescorerComparisonTest, TheTermWinsWhereTheAudioHearsIt) {
  const auto m = frames({{11, 101}, {12, 102}, {14, 103}, {16, 104}});
  const auto result = rescorer().compareWithCTC(candidate(), words(), {}, m, 0.08, 4.5f, 0.1);
  EXPECT_TRUE(result.comparisonWasPerformed);
  EXPECT_TRUE(result.shouldReplace) << result.reason;
  EXPECT_EQ(result.replacement, "Quillory");
  EXPECT_TRUE(result.reason.starts_with("CTC-vs-CTC (multi-word): 'Quillory'="));
  EXPECT_NE(result.reason.find(" > 'quill aura'="), std::string::npos);
  ASSERT_TRUE(result.acousticFrameRange);
  // The aligned range starts at the first spoken token, not at the window's start at frame 9.
  EXPECT_EQ(result.acousticFrameRange->lower, 11);
  EXPECT_EQ(result.sourceFrameRange, (IndexRange{10, 20}));
  EXPECT_EQ(result.effectiveBoost, R::Config{}.adaptiveCbw(4.5f, 4));  // four tokens grow the boost

  // Silence where the term would be: the original words win.
  const auto silent = rescorer().compareWithCTC(candidate(), words(), {}, frames({}), 0.08, 0.0f, 0.1);
  EXPECT_FALSE(silent.shouldReplace);
}

TEST(VocabularyRescorerComparisonTest, BoostIsWithdrawnForConfidentWordsAndAnAdjacentExactSpan) {
  const auto m = frames({{11, 101}, {12, 102}, {14, 103}, {16, 104}});
  // Confident content words, a textually distant candidate: no positive boost.
  auto confident = rescorer().compareWithCTC(candidate(), words(0.995f), {}, m, 0.08, 4.5f, 0.1);
  // Both conditions of the gate hold: each word is confident and a similarity of 0.6 is not close.
  EXPECT_EQ(confident.effectiveBoost, 0.0f);
  auto close = candidate();
  // Raising the similarity alone reopens the boost, although the words are as confident as before.
  close.similarity = 0.8f;
  EXPECT_EQ(rescorer().compareWithCTC(close, words(0.995f), {}, m, 0.08, 4.5f, 0.1).effectiveBoost, R::Config{}.adaptiveCbw(4.5f, 4));
  R::Config gateOff;
  gateOff.confidentWordBiasGate = false;
  EXPECT_EQ(rescorer(gateOff).compareWithCTC(candidate(), words(0.995f), {}, m, 0.08, 4.5f, 0.1).effectiveBoost, R::Config{}.adaptiveCbw(4.5f, 4));
  // A negative boost stays negative.
  EXPECT_EQ(rescorer().compareWithCTC(candidate(), words(0.995f), {}, m, 0.08, -1.0f, 0.1).effectiveBoost, R::Config{}.adaptiveCbw(-1.0f, 4));

  // The term already written inside the span: nothing to score.
  const std::map<std::string, std::vector<IndexRange>> inside{{"quillory", {{1, 2}}}};
  const auto there = rescorer().compareWithCTC(candidate(), words(), inside, m, 0.08, 4.5f, 0.1);
  // Word 1 lies in both the span [0,2) and the exact range [1,2), so the window is empty and the
  // term gets no finite score.
  EXPECT_FALSE(there.rawVocabularyCTCScore);
  EXPECT_FALSE(there.shouldReplace);
}

TEST(VocabularyRescorerComparisonTest, WindowsAroundNeighbouringExactSpans) {
  auto c = candidate();
  c.vocabTerm = "New Quillory";
  std::vector<R::WordTiming> w{{"new", 0.4, 0.8, std::nullopt, std::nullopt},
                               {"quill", 0.8, 1.2, std::nullopt, std::nullopt},
                               {"aura", 1.2, 1.6, std::nullopt, std::nullopt}};
  c.spanIndices = {1, 2};
  // "new" already stands just before the span and is the term's first word, which the span lacks.
  const auto window = R::acousticWindow(c, w, {{"new", {{0, 1}}}}, 40, 0.08, 0.1);
  // The margin alone would start at frame 9; "new" ends at 0.8 s, which moves the start to frame
  // 10.
  EXPECT_EQ(window.startFrame, 10);
  // Nothing stands after the span, so the end keeps its margin: 20 + 1.
  EXPECT_EQ(window.endFrame, 21);
  EXPECT_TRUE(window.exactSpanAdjacent);
  c.spanIndices.clear();
  // Without indices there is no span to be next to, so neighbours are not looked at.
  EXPECT_FALSE(R::acousticWindow(c, w, {{"new", {{0, 1}}}}, 40, 0.08, 0.1).exactSpanAdjacent);
}

TEST(VocabularyRescorerComparisonTest, TextualTestsAndDiagnostics) {
  auto c = candidate("Quilory's");
  // Dropping the possessive leaves "quilory", one edit away from "quillory".
  EXPECT_TRUE(R::isNearExactMatch(c));
  c.originalPhrase = "quill aura";
  EXPECT_FALSE(R::isNearExactMatch(c));
  EXPECT_FALSE(R::isTextuallyClose(c));
  c.matchedAlias = "quill ora";
  // The alias decides here: "quill ora" is 2 edits from the 10 characters of "quill aura", giving
  // 0.8.
  EXPECT_TRUE(R::isTextuallyClose(c));
  // Words without letters or digits never count as confident.
  std::vector<R::WordTiming> punctuation{{"?", 0, 1, std::nullopt, 1.0f}, {"!", 1, 2, std::nullopt, 1.0f}};
  EXPECT_FALSE(R::spanWordsConfident(candidate(), punctuation));
  EXPECT_EQ(R::ctcScoreLine(candidate(), -1.234f), "    CTC('quill aura'): -1.23");
  // No comparison operator in the text, so it is returned as it is, whatever the flags say.
  EXPECT_EQ(R::diagnosticReason("No tokenizer available", true, true), "No tokenizer available");
  EXPECT_EQ(R::diagnosticReason("CTC-vs-CTC: 'a'=1 > 'b'=-inf", true, true),
            "CTC comparison passed: one or more finite diagnostic scores were unavailable");
  EXPECT_EQ(R::diagnosticReason("x <= y", false, false),
            "CTC comparison unavailable: required finite score evidence was missing");
}

}  // namespace
}  // namespace sonwick
