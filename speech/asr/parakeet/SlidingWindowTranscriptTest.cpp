#include "speech/asr/parakeet/SlidingWindowTranscript.h"

#include <gtest/gtest.h>

namespace sonwick {
namespace {

const AppLogger logger("SlidingWindowASR");

TEST(SlidingWindowTranscript, ConfirmationLagsOneWindow) {
  SlidingWindowTranscript t{"", "a b", std::nullopt};
  t.update(0.9f, "c", true, " ", 12.0, 10.0, logger);
  EXPECT_EQ(t.confirmed, "a b");
  EXPECT_EQ(t.volatileText, "c");
  t.update(0.9f, "d", true, " ", 13.0, 10.0, logger);
  EXPECT_EQ(t.confirmed, "a b c");
  EXPECT_EQ(t.volatileText, "d");
  // Not confirmed: the window text joins the volatile text.
  t.update(0.5f, "e", false, " ", 14.0, 10.0, logger);
  EXPECT_EQ(t.volatileText, "d e");
  // A confident window while nothing is volatile confirms nothing.
  SlidingWindowTranscript empty;
  empty.update(0.9f, "x", true, " ", 12.0, 10.0, logger);
  EXPECT_EQ(empty.confirmed, "");
  EXPECT_EQ(empty.volatileText, "x");
  // Japanese: no separator.
  SlidingWindowTranscript japanese{"", "今日", std::nullopt};
  japanese.update(0.5f, "は", false, "", 4.0, 10.0, logger);
  EXPECT_EQ(japanese.volatileText, "今日は");
}

TEST(SlidingWindowTranscript, ASplitWordIsFinishedByTheNextWindow) {
  SlidingWindowTranscript t{"", "we like straw", std::nullopt};
  EXPECT_EQ(t.mergeSplitWord("berries too", "berries too", "straw"), "too");
  EXPECT_EQ(t.volatileText, "we like strawberries");
  // The transcript ends in another form of the word: only the trailing punctuation goes on.
  SlidingWindowTranscript other{"", "we like Strawbs", std::nullopt};
  EXPECT_EQ(other.mergeSplitWord("berries, too", "berries, too", "straw"), "too");
  EXPECT_EQ(other.volatileText, "we like Strawbs,");
  // Nothing to join onto, or a first word the decode did not give: unchanged.
  SlidingWindowTranscript none;
  EXPECT_EQ(none.mergeSplitWord("berries too", "berries too", "straw"), "berries too");
  EXPECT_EQ(t.mergeSplitWord("Berry x", "berry x", "straw"), "Berry x");
}

TEST(SlidingWindowTranscript, ReDecodedTrailingTextIsTakenOff) {
  SlidingWindowTranscript t{"", "the river", std::nullopt};
  t.removeDroppedText("river", false);
  EXPECT_EQ(t.volatileText, "the");
  SlidingWindowTranscript exact{"", "river", std::nullopt};
  exact.removeDroppedText("river", false);
  EXPECT_EQ(exact.volatileText, "");
  // The confirmed text is tried when the volatile one does not end with it; then the last rendered word.
  SlidingWindowTranscript confirmed{"by the river", "", std::string("River")};
  confirmed.removeDroppedText("banks", false);
  EXPECT_EQ(confirmed.confirmed, "by the river");
  confirmed.removeDroppedText("river", false);
  EXPECT_EQ(confirmed.confirmed, "by the");
  SlidingWindowTranscript japanese{"", "今日は", std::nullopt};
  japanese.removeDroppedText("は", true);
  EXPECT_EQ(japanese.volatileText, "今日");
}

}  // namespace
}  // namespace sonwick
