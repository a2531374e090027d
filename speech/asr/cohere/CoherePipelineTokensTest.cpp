/*
 * Checks the static token steps of CoherePipeline on plain lists and scores, with no model or
 * audio involved. Most tests are tables of cases run through one function, chosen around its
 * limits: empty input, ids outside the scores, and requests past the cache. The scoring functions
 * change the given row in place, so those tests compare the whole row afterwards, while the text
 * and join tests compare returned values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "speech/asr/cohere/CoherePipeline.h"

namespace sonwick {
namespace {

using Ids = std::vector<std::int64_t>;

TEST(CoherePipelineTokens, BudgetsByCacheAndRequest) {
  struct Case {
    std::int64_t cache;
    std::optional<std::int64_t> request;
    std::int64_t budget;
  };
  // The rows fix the prompt at 10 positions: 10 slots leave one token, 9 leave none, and 5 are
  // clamped to 0 even though 3 were requested.
  for (const Case c : {Case{108, std::nullopt, 99}, Case{108, 20, 20}, Case{108, 500, 99}, Case{108, -1, 0},
                       Case{108, 0, 0}, Case{9, std::nullopt, 0}, Case{5, 3, 0}, Case{10, std::nullopt, 1}}) {
    EXPECT_EQ(CoherePipeline::tokenBudget(c.cache, c.request), c.budget) << c.cache;
  }
}

TEST(CoherePipelineTokens, PenalisesSeenTokensOnce) {
  struct Case {
    float penalty;
    Ids history;
    std::vector<float> scores, expected;
  };
  // The first row has id 2 twice and a negative score: -1.0 becomes -1.2, not -1.44, so the repeat
  // counts once. The other rows show that a penalty of 1 and an empty history change nothing.
  const std::vector<Case> cases = {
      {1.2f, {1, 2, 2, 40}, {0.5f, 2.4f, -1.0f, 3.0f}, {0.5f, 2.0f, -1.2f, 3.0f}},  // 40 lies outside
      {1.0f, {1, 2}, {0.5f, 2.4f, -1.0f}, {0.5f, 2.4f, -1.0f}},
      {2.0f, {}, {0.5f, 2.4f}, {0.5f, 2.4f}},
  };
  // Each case is taken by value because the penalty overwrites its scores.
  for (auto c : cases) {
    CoherePipeline::applyRepetitionPenalty(c.scores, c.history, c.penalty);
    for (std::size_t i = 0; i < c.scores.size(); ++i) EXPECT_FLOAT_EQ(c.scores[i], c.expected[i]) << i;
  }
  // An id one past the scores is outside them: what lies beyond the span is left alone.
  std::vector<float> row = {1.0f, 2.0f, 4.0f};
  // The span covers two of the three values, so id 1 is halved from 2.0 to 1.0, and id 2, equal to
  // the span's size, must leave the 4.0 behind it alone.
  CoherePipeline::applyRepetitionPenalty(std::span(row).first(2), Ids{1, 2}, 2.0f);
  EXPECT_EQ(row, (std::vector<float>{1.0f, 1.0f, 4.0f}));
}

TEST(CoherePipelineTokens, BlocksRepeatedNgrams) {
  struct Case {
    std::int64_t size;
    Ids history;
    std::vector<std::size_t> banned;
  };
  // With size 2, the final 5 was followed by 6 earlier, so 6 is banned; in 5 6 the final 6 has no
  // earlier occurrence. Size 1 bans every seen id within the ten scores, which leaves out 99. Size
  // 0, and size 4 with only two ids, ban nothing.
  const std::vector<Case> cases = {
      {2, {5, 6, 7, 5}, {6}},
      {2, {5, 6}, {}},
      {1, {1, 3, 3, 99}, {1, 3}},
      {3, {1, 2, 3, 1, 2, 4, 1, 2}, {3, 4}},
      {0, {1, 1, 1}, {}},
      {4, {1, 2}, {}},
  };
  for (const auto& c : cases) {
    std::vector<float> scores(10, 1.0f);
    CoherePipeline::applyNgramBlock(scores, c.history, c.size);
    for (std::size_t id = 0; id < scores.size(); ++id) {
      const bool banned = std::find(c.banned.begin(), c.banned.end(), id) != c.banned.end();
      EXPECT_EQ(scores[id], banned ? -1e9f : 1.0f) << "size " << c.size << " id " << id;
    }
  }
}

TEST(CoherePipelineTokens, TurnsIdsIntoTextWithBytePieces) {
  // Ids 3 and 4 are dropped for their low number, even though 4 maps to plain text, and 16 is
  // dropped for its "<|" prefix. 12, 13 and 14 are the three bytes of one character, and 17 is a
  // byte that is never valid in UTF-8.
  const std::unordered_map<std::int64_t, std::string> vocabulary = {
      {3, "<|endoftext|>"}, {4, "x"},  {10, "\u2581ab"}, {11, "cd"},       {12, "<0xE2>"}, {13, "<0x82>"},
      {14, "<0xAC>"},       {15, "!"}, {16, "<|en|>"},   {17, "<0xFF>"},   {18, ""},       {19, "\u2581"},
      {20, "a\n"},          {21, "\t"}, {22, "<0xZZ>"},  {23, "\u2581\u2581"}, {24, "<0x39>"}, {25, "<0x6f>"},
      {26, "<0x4F>"}};
  struct Case {
    Ids ids;
    std::string text;
  };
  // Besides the whole character, the rows cover ids that leave no text, with 99 absent from the
  // vocabulary, an invalid byte that becomes U+FFFD, and trimming that removes tabs and spaces at
  // the ends but keeps a final newline.
  const std::vector<Case> cases = {
      {{10, 11, 12, 13, 14, 15}, "abcd\u20ac!"},
      {{3, 4, 16, 10, 18, 99}, "ab"},
      {{10, 17}, "ab\uFFFD"},
      {{12, 13, 10}, "\uFFFD ab"},  // an unfinished sequence before a text piece
      {{19, 10, 20}, "aba\n"},
      {{21, 23, 10, 21}, "ab"},
      {{22}, "<0xZZ>"},
      {{24, 25, 26}, "9oO"},  // the last digit and letters of either case
      {{}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CoherePipeline::decodeTokens(c.ids, vocabulary), c.text);
}

TEST(CoherePipelineTokens, JoinsWindowsAtTheirLongestSharedRun) {
  struct Case {
    Ids previous, next, joined;
  };
  Ids longTail(60);
  // The ids 100 to 159, all different, so a run can match in one place only.
  std::iota(longTail.begin(), longTail.end(), 100);
  Ids lateRun(longTail.begin() + 40, longTail.begin() + 50);  // the run ends 10 tokens before the tail's end
  lateRun.insert(lateRun.end(), {7, 8});
  Ids farHead(40, 1);
  farHead.insert(farHead.end(), longTail.begin() + 50, longTail.begin() + 56);  // the run ends 46 tokens into the head
  // The first row shares 3 4 5 6, four tokens, and is joined; the second shares only 4 5 6, one
  // too few, and is concatenated. An empty list on either side gives back the other.
  const std::vector<Case> cases = {
      {{1, 2, 3, 4, 5, 6}, {3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
      {{1, 2, 3, 4, 5, 6}, {4, 5, 6, 9}, {1, 2, 3, 4, 5, 6, 4, 5, 6, 9}},
      {{}, {1, 2}, {1, 2}},
      {{1, 2}, {}, {1, 2}},
      // The run wins over the tokens of the earlier window after it.
      {longTail, lateRun, [&] {
         Ids j(longTail.begin(), longTail.begin() + 50);
         j.insert(j.end(), {7, 8});
         return j;
       }()},
      // Equal runs: the one ending later in the tail.
      {{1, 2, 3, 4, 9, 1, 2, 3, 4}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 9, 1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) EXPECT_EQ(CoherePipeline::mergeOverlappingTokens(c.previous, c.next), c.joined);
  // A run found only far into the head would drop too much: the lists are kept whole.
  Ids plain = longTail;
  plain.insert(plain.end(), farHead.begin(), farHead.end());
  // The run of 6 leaves 4 tokens after it in the tail and ends 46 into the head. Together that is
  // 50, more than the span of 48 that transcribeLong also uses.
  EXPECT_EQ(CoherePipeline::mergeOverlappingTokens(longTail, farHead), plain);
}

// The expected values scale the first argument by 438 / 3500 and round up, so 100 gives 12.51 and
// then 13. The result stays at 1 or more even for 0, and the last row shows it held to the 400
// frames given as the second argument.
TEST(CoherePipelineTokens, CountsValidEncoderFrames) {
  EXPECT_EQ(CoherePipeline::encoderValidFrames(3500, 438, 3500, 438), 438);
  EXPECT_EQ(CoherePipeline::encoderValidFrames(1, 438, 3500, 438), 1);
  EXPECT_EQ(CoherePipeline::encoderValidFrames(0, 438, 3500, 438), 1);
  EXPECT_EQ(CoherePipeline::encoderValidFrames(100, 438, 3500, 438), 13);  // 12.51 rounded up
  EXPECT_EQ(CoherePipeline::encoderValidFrames(3500, 400, 3500, 438), 400);
}

}  // namespace
}  // namespace sonwick
