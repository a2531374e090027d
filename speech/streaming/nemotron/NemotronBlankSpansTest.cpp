#include "speech/streaming/nemotron/NemotronBlankSpans.h"

#include <gtest/gtest.h>

namespace sonwick {
namespace {

constexpr std::size_t window = 1280;

// Windows of audio: 'L' loud (0.1), '.' quiet (0).
std::vector<float> windows(std::string_view pattern) {
  std::vector<float> samples;
  for (const char c : pattern) samples.insert(samples.end(), window, c == 'L' ? 0.1f : 0.0f);
  return samples;
}

TokenTiming at(std::string piece, std::int64_t frame, std::int64_t id = 1) {
  return {std::move(piece), id, frame * 0.08, frame * 0.08 + 0.08, 1.0f};
}

TEST(NemotronBlankSpansTest, SpansOpenOnLoudWindowsAndCloseAfterTwoQuietOnes) {
  NemotronBlankSpanTracker tracker(0.0025f);
  // One loud window alone; then loud windows split by single quiet ones; then open at the end.
  auto closed = tracker.observe(windows("....L..L.L.LL..LL"));
  EXPECT_EQ(tracker.cursor(), 17);
  ASSERT_EQ(closed.size(), 2u);
  EXPECT_EQ(closed[0].startFrame, 4);
  EXPECT_EQ(closed[0].speechWindows, 1);
  EXPECT_EQ(closed[0].preRollFrames, 3);  // at most three quiet windows before
  EXPECT_EQ(closed[0].audio.size(), 6 * window);
  EXPECT_FALSE(NemotronBlankSpanTracker::isCandidate(closed[0], {}));
  EXPECT_EQ(closed[1].startFrame, 7);
  EXPECT_EQ(closed[1].lastSpeechFrame, 12);
  EXPECT_EQ(closed[1].speechWindows, 4);
  EXPECT_EQ(closed[1].preRollFrames, 0);  // the quiet windows that closed a span are no pre-roll
  EXPECT_EQ(closed[1].audio.size(), 8 * window);  // the two closing windows included
  EXPECT_TRUE(NemotronBlankSpanTracker::isCandidate(closed[1], {}));
  ASSERT_TRUE(tracker.openSpan());
  EXPECT_EQ(tracker.openSpan()->startFrame, 15);
  // The span goes on into the next chunk; a rest shorter than a window is not looked at.
  auto next = windows(".");
  next.resize(next.size() + 1000, 0.1f);
  EXPECT_TRUE(tracker.observe(next).empty());
  EXPECT_EQ(tracker.cursor(), 18);
  const auto last = tracker.closeOpenSpan();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->lastSpeechFrame, 16);
  EXPECT_FALSE(tracker.openSpan());
}

TEST(NemotronBlankSpansTest, LongSpansOverflowAndAreNeverCandidates) {
  NemotronBlankSpanTracker tracker(0.0025f);
  std::string pattern(190, 'L');
  const auto closed = tracker.observe(windows(pattern + ".."));
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_TRUE(closed[0].overflowed);
  EXPECT_TRUE(closed[0].audio.empty());
  EXPECT_FALSE(NemotronBlankSpanTracker::isCandidate(closed[0], {}));
}

TEST(NemotronBlankSpansTest, LexicalTestLooksOneFrameBeforeAndFiveAfter) {
  struct Case {
    TokenTiming timing;
    bool lexical;
  };
  for (const auto& [timing, lexical] : {Case{at("a", 9), true}, Case{at("▁a", 25), true}, Case{at("a", 26), false},
                                        Case{at("a", 8), false}, Case{at(",", 15), false}, Case{at("7", 15), true}}) {
    const std::vector<TokenTiming> timings{timing};
    EXPECT_EQ(spanHasLexicalTokens(timings, 10, 20), lexical) << timing.token << " at " << timing.startTime;
  }
}

TEST(NemotronBlankSpansTest, PartialsHoldBackTokensFromTheSpanOn) {
  const std::set<std::int64_t> tags{500};
  // ids: tag, "a"@2, "b"@5, tag, "c"@12
  const std::vector<int> ids{500, 1, 2, 500, 3};
  const std::vector<TokenTiming> timings{at("a", 2), at(",", 5), at(".", 12)};
  const NemotronBlankSpan span{{}, 10, 11, 2, 3, false};
  // Cut-off at frame 7: tokens after 0.56 s wait, the tag before the first of them stays.
  EXPECT_EQ(heldBackTokenIds(ids, timings, tags, span, 0), (std::vector<int>{500, 1, 2, 500}));
  auto overflowed = span;
  overflowed.overflowed = true;
  EXPECT_EQ(heldBackTokenIds(ids, timings, tags, overflowed, 0), ids);
  EXPECT_EQ(heldBackTokenIds(ids, timings, tags, std::nullopt, 3), (std::vector<int>{500, 1}));
  EXPECT_EQ(heldBackTokenIds(ids, timings, tags, std::nullopt, -4), (std::vector<int>{500}));
  EXPECT_EQ(heldBackTokenIds(ids, timings, tags, std::nullopt, 20), ids);
}

TEST(NemotronBlankSpansTest, RescuedTokensGoBeforeTheFirstLaterTokenAfterItsTag) {
  const std::set<std::int64_t> tags{500};
  std::vector<int> ids{1, 500, 3};
  std::vector<TokenTiming> timings{at("a", 2), at("c", 12)};
  const std::vector<int> rescued{7, 8};
  const std::vector<TokenTiming> rescuedTimings{at("x", 6), at("y", 7)};
  spliceRescuedTokens(ids, timings, tags, rescued, rescuedTimings, 6 * 0.08);
  EXPECT_EQ(ids, (std::vector<int>{1, 500, 7, 8, 3}));
  ASSERT_EQ(timings.size(), 4u);
  EXPECT_EQ(timings[1].token, "x");
  EXPECT_EQ(timings[3].token, "c");
}

}  // namespace
}  // namespace sonwick
