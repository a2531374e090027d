/*
 * Checks the keyword alignment on small hand-made matrices whose best score, start and end can be
 * worked out on paper, then on random ones against an exhaustive search. The arrays alignKeyword
 * returns are indexed by end counter, so entry t speaks of paths that end just before frame t, and
 * spans are half-open in the same way. The exhaustive search takes its states from expandTokens,
 * so it checks the walk through the states and not the expansion itself.
 */
#include "speech/vocabulary/CtcDPAlgorithm.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace sonwick::CtcDPAlgorithm {
namespace {

Frames constantFrames(std::size_t count, std::size_t width, float value) {
  return Frames(count, std::vector<float>(width, value));
}

TEST(CtcDPAlgorithmTest, OneTokenPeak) {
  // Token 1 is likely at frame 4 only; the blank (0) costs -5 everywhere.
  Frames frames = constantFrames(10, 2, -10.0f);
  for (auto& frame : frames) frame[0] = -5.0f;
  frames[4][1] = -1.0f;
  const auto alignment = alignKeyword(frames, {1}, 0);
  // Entry 5 covers frames 0 to 4. A path that starts at frame 4 pays only the peak's -1; an
  // earlier start would add at least one frame that costs 5 or more.
  EXPECT_EQ(alignment.scores[5], -1.0f);
  EXPECT_EQ(alignment.startFrames[5], 4);
  EXPECT_EQ(alignment.endFrames[5], 5);
  EXPECT_EQ(findKeywordSpans(frames, {1}, true, 0, -2.0f), (std::vector<Span>{{-1.0f, 4, 5}}));
  EXPECT_TRUE(findKeywordSpans(frames, {1}, true, 0, -0.5f).empty());
}

TEST(CtcDPAlgorithmTest, RepeatedTokensNeedABlankBetweenThem) {
  // Column 0, the blank, stays impossible, so a keyword that needs a blank frame has no path at
  // all.
  Frames frames = constantFrames(4, 9, impossibleScore);
  for (auto& frame : frames) frame[7] = frame[8] = 0.0f;
  const auto repeated = alignKeyword(frames, {7, 7}, 0);
  for (float score : repeated.scores) EXPECT_LT(score, -1e38f);
  const auto distinct = alignKeyword(frames, {7, 8}, 0);
  // Two tokens need two frames, so counter 1 has no path; from counter 2 on, 7 steps straight to 8
  // at no cost.
  EXPECT_LT(distinct.scores[1], -1e38f);
  for (std::size_t t = 2; t <= 4; ++t) EXPECT_EQ(distinct.scores[t], 0.0f) << t;
}

TEST(CtcDPAlgorithmTest, WildcardsBlankOutsideTheFrameAndShortInputs) {
  const Frames frames = constantFrames(5, 3, -1.0f);
  // One wildcard: a plateau of zeros, whose last counter is the span.
  EXPECT_EQ(findKeywordSpans(frames, {-1}, true, 0, 0.0f), (std::vector<Span>{{0.0f, 0, 5}}));
  EXPECT_EQ(scoringTokenCount({-1, 4, -1, 2}), 2u);
  // A blank id beyond the frame makes blank frames free.
  const auto free = alignKeyword(frames, {1}, 99);
  EXPECT_EQ(free.scores[5], -1.0f);
  // T = N examines only that counter; T < N finds nothing.
  EXPECT_EQ(findKeywordSpans(constantFrames(2, 3, -1.0f), {1, 2}, false, 0, -5.0f).size(), 1u);
  EXPECT_TRUE(findKeywordSpans(constantFrames(1, 3, -1.0f), {1, 2}, false, 0, -5.0f).empty());
  EXPECT_TRUE(findKeywordSpans({}, {1}, false, 0, -5.0f).empty());
}

TEST(CtcDPAlgorithmTest, PeaksThatTouchAreMerged) {
  // "1 2" is spoken at frames 2-3 and, better, at frames 4-5: the first span ends where the
  // second starts.
  Frames frames = constantFrames(8, 3, -20.0f);
  for (auto& frame : frames) frame[0] = -0.01f;
  frames[2][1] = frames[3][2] = -1.0f;
  frames[4][1] = frames[5][2] = -0.5f;
  // Scores are per token: frames 2 and 3 sum to -2, which over two tokens is -1, and frames 4 and
  // 5 sum to -1, which gives -0.5.
  EXPECT_EQ(findKeywordSpans(frames, {1, 2}, false, 0, -4.0f), (std::vector<Span>{{-1.0f, 2, 4}, {-0.5f, 4, 6}}));
  EXPECT_EQ(findKeywordSpans(frames, {1, 2}, true, 0, -4.0f), (std::vector<Span>{{-0.5f, 4, 6}}));
  EXPECT_EQ(findKeywordSpans(frames, {1, 2}, true, 0, -0.7f), (std::vector<Span>{{-0.5f, 4, 6}}));
  EXPECT_TRUE(findKeywordSpans(frames, {1, 2}, true, 0, -0.4f).empty());
  // Equal peaks keep the earlier start.
  frames[4][1] = frames[5][2] = -1.0f;
  // The merged span still runs to the later end, 6.
  EXPECT_EQ(findKeywordSpans(frames, {1, 2}, true, 0, -4.0f), (std::vector<Span>{{-1.0f, 2, 6}}));
}

// The best score of a path over frames [start, end) through the keyword's states, by trying
// every sequence of states.
float bruteForceBest(const Frames& frames, const std::vector<int>& tokens, int blank, std::size_t end) {
  const auto states = expandTokens(tokens);
  const std::size_t last = states.size() - 2;
  float best = impossibleScore;
  for (std::size_t start = 0; start < end; ++start) {
    std::function<void(std::size_t, std::size_t, float)> walk = [&](std::size_t f, std::size_t s, float score) {
      const auto& frame = frames[f];
      const auto& state = states[s];
      // The token id indexes the frame directly, so this search takes no wildcard (-1) keywords.
      score += state.kind == ExpandedSymbol::Kind::blank ? frame[blank] : frame[state.tokenId];
      if (f + 1 == end) {
        if (s >= last) best = std::max(best, score);
        return;
      }
      // A path may stay, move one state on or move two. The double step may skip only a blank, and
      // not one between two equal tokens, which would otherwise collapse into a single token.
      for (std::size_t next = s; next <= std::min(s + 2, states.size() - 1); ++next) {
        if (next == s + 2) {
          const auto& into = states[next];
          if (into.kind == ExpandedSymbol::Kind::blank) continue;
          if (states[s].kind == ExpandedSymbol::Kind::token && states[s].tokenId == into.tokenId) continue;
        }
        walk(f + 1, next, score);
      }
    };
    // Starting at state 1, the first token, is enough: the frame values used here are negative, so
    // a leading blank could only lower the score.
    walk(start, 1, 0.0f);
  }
  return best;
}

TEST(CtcDPAlgorithmTest, MatchesEveryAlignmentTriedByHand) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> uniform(-6.0f, -0.1f);
  const std::vector<std::vector<int>> keywords{{1}, {1, 2}, {2, 2}, {1, 2, 1}};
  for (int trial = 0; trial < 10; ++trial) {
    Frames frames(6, std::vector<float>(3));
    for (auto& frame : frames) {
      for (auto& v : frame) v = uniform(random);
    }
    for (const auto& keyword : keywords) {
      const auto alignment = alignKeyword(frames, keyword, 0);
      // Fewer frames than tokens hold no path. {2, 2} needs three frames, so at t = 2 the search
      // returns impossibleScore.
      for (std::size_t t = keyword.size(); t <= frames.size(); ++t) {
        EXPECT_NEAR(alignment.scores[t], bruteForceBest(frames, keyword, 0, t), 1e-4)
            << "trial " << trial << ", keyword of " << keyword.size() << ", end " << t;
      }
    }
  }
}

}  // namespace
}  // namespace sonwick::CtcDPAlgorithm
