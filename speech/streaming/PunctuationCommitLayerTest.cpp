/*
 * Drives the commit layer through partials, commits and resets, and checks both the returned
 * update and the ones handed to the callback. Time comes from a virtual scheduler, so pauses
 * elapse only when a test advances the clock and the timer results are exact. Most tests use the
 * `Layer` fixture, which records every update; counting the records shows whether a timer reported
 * anything.
 */
#include "speech/streaming/PunctuationCommitLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/clock/VirtualScheduler.h"

namespace sonwick {
namespace {

using quillory::Seconds;
using Kind = CommitReason::Kind;

// The commit layer is declared last and so destroyed first, while the clock and the list it refers
// to still exist. The callback captures `this`, so a fixture must stay at one address.
struct Layer {
  quillory::VirtualScheduler clock;
  std::vector<CommitLayerUpdate> updates;
  std::unique_ptr<PunctuationCommitLayer> layer;

  explicit Layer(bool commitOnTimeout = true) {
    // The pause of 0.8 seconds is the figure behind the clock steps in the tests below.
    layer = std::make_unique<PunctuationCommitLayer>(clock, 0.8, std::set<std::string>{".", "?", "!"}, commitOnTimeout);
    layer->setUpdateCallback([this](const CommitLayerUpdate& update) { updates.push_back(update); });
  }
};

void expectWhole(const CommitLayerUpdate& update) {
  EXPECT_EQ(update.totalText, update.committedText + update.ghostText);
}

TEST(PunctuationCommitLayer, PartialCases) {
  // An empty `mark` means that no commit is expected.
  struct Case {
    std::string partial, committed, ghost, mark;
  } cases[] = {
      {"It works. Then we", "It works. ", "Then we", "."},
      {"Really?No", "Really? ", "No", "?"},
      {"Done.", "Done. ", "", "."},
      {"one. two. three", "one. two. ", "three", "."},
      {"so.\n  next", "so.\n  ", "next", "."},
      {"wow!  ", "wow!  ", "", "!"},
      {"no mark", "", "no mark", ""},
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    // A new fixture for each case, since committed text would otherwise carry over into the next.
    Layer l;
    const auto update = l.layer->processPartialText(c.partial);
    EXPECT_EQ(update.committedText, c.committed) << c.partial;
    EXPECT_EQ(update.ghostText, c.ghost) << c.partial;
    expectWhole(update);
    if (c.mark.empty()) {
      EXPECT_FALSE(update.lastCommitReason.has_value());
    } else {
      EXPECT_EQ(update.lastCommitReason, CommitReason::punctuation(c.mark)) << c.partial;
    }
    EXPECT_EQ(update.timestamp, l.clock.wallNow());
    // One call gives exactly one report. The check is fatal because the next line reads the first
    // element.
    ASSERT_EQ(l.updates.size(), 1u);
    EXPECT_EQ(l.updates[0].totalText, update.totalText);
  }
}

TEST(PunctuationCommitLayer, MarksCompareByCanonicalEquivalence) {
  quillory::VirtualScheduler clock;
  // A precomposed mark in the set matches its decomposed form in the text.
  PunctuationCommitLayer layer(clock, 1.0, {"\xC3\xA9"}, true);
  const auto update = layer.processPartialText("caf" "e\xCC\x81" "rest");
  // The committed text keeps the decomposed bytes of the partial, while the reason below carries
  // the mark in composed form.
  EXPECT_EQ(update.committedText, "cafe\xCC\x81 ");
  EXPECT_EQ(update.ghostText, "rest");
  EXPECT_EQ(update.lastCommitReason, CommitReason::punctuation("\xC3\xA9"));
}

TEST(PunctuationCommitLayer, CommitsJoinWithOneSpace) {
  Layer l;
  l.layer->processPartialText("It works");
  // A commit on request adds no trailing space, so the next commit has to supply the separator.
  EXPECT_EQ(l.layer->manualCommit().committedText, "It works");
  // A punctuation commit after it is separated like a pause commit, not run together.
  const auto update = l.layer->processPartialText("how are you.");
  EXPECT_EQ(update.committedText, "It works how are you. ");
  l.layer->processPartialText("fine");
  const auto eou = l.layer->processEOU();
  // The punctuation commit already ended in a space, so "fine" follows without a second one.
  EXPECT_EQ(eou.committedText, "It works how are you. fine");
  EXPECT_EQ(eou.lastCommitReason, CommitReason::endOfUtterance());
  expectWhole(eou);

  Layer pause;
  pause.layer->processPartialText("It works");
  pause.layer->processEOU();
  pause.layer->processPartialText("how are you");
  // Advancing by exactly the pause is enough for the timer to fire.
  pause.clock.advance(Seconds(0.8));
  ASSERT_FALSE(pause.updates.empty());
  ASSERT_EQ(pause.updates.back().lastCommitReason, CommitReason::debounceTimeout());
  EXPECT_EQ(pause.updates.back().committedText, "It works how are you");
  EXPECT_EQ(pause.updates.back().ghostText, "");
}

TEST(PunctuationCommitLayer, PauseTimerInVirtualTime) {
  Layer l;
  l.layer->processPartialText("hello");
  l.clock.advance(Seconds(0.5));
  l.layer->processPartialText("hello there");  // re-arms: the first timer must do nothing
  l.clock.advance(Seconds(0.5));
  // At 1.0 s the first timer, due at 0.8 s, would have fired; only the two partials have been
  // reported. The second one is due at 0.5 + 0.8 = 1.3 s, which the next step reaches.
  ASSERT_EQ(l.updates.size(), 2u);
  l.clock.advance(Seconds(0.3));
  ASSERT_EQ(l.updates.size(), 3u);
  EXPECT_EQ(l.updates[2].committedText, "hello there");
  EXPECT_EQ(l.updates[2].lastCommitReason, CommitReason::debounceTimeout());
  EXPECT_EQ(l.updates[2].timestamp, l.clock.wallNow());

  // Later operations disarm the timer; an expired timer with empty ghost text reports nothing.
  l.layer->processPartialText("next");
  l.layer->manualCommit();
  l.layer->processPartialText("");
  l.clock.advance(Seconds(5));
  // The three earlier updates plus "next", the commit and the empty partial make six; the timer
  // that expired over empty ghost text added none.
  EXPECT_EQ(l.updates.size(), 6u);
  EXPECT_EQ(l.clock.pendingCount(), 0u);

  // A punctuation commit leaves its remainder without a timer.
  l.layer->processPartialText("Yes. and");
  EXPECT_EQ(l.clock.pendingCount(), 0u);
}

TEST(PunctuationCommitLayer, EmptyCommitsAndReset) {
  Layer l;
  // Committing nothing still reports the reason, so a caller sees each end of utterance.
  const auto eou = l.layer->processEOU();
  EXPECT_EQ(eou.lastCommitReason, CommitReason::endOfUtterance());
  EXPECT_EQ(eou.committedText, "");
  EXPECT_EQ(l.layer->manualCommit().lastCommitReason, CommitReason::manualCommit());
  ASSERT_EQ(l.updates.size(), 2u);

  // Leaves "A. " committed, then "c" as ghost text with an armed timer, so the reset has all three
  // kinds of state to clear.
  l.layer->processPartialText("A. b");
  l.layer->processPartialText("c");
  l.layer->reset();
  const auto& last = l.updates.back();
  // The joined string is empty only if each of the three parts is.
  EXPECT_EQ(last.committedText + last.ghostText + last.totalText, "");
  EXPECT_FALSE(last.lastCommitReason.has_value());
  l.clock.advance(Seconds(5));
  // Fetched anew, because a further update could have moved the vector's elements and left `last`
  // dangling.
  EXPECT_EQ(l.updates.back().totalText, "");  // the timer of "c" was disarmed
}

TEST(PunctuationCommitLayer, WithoutCommitOnTimeoutAPauseNeverCommits) {
  Layer l(false);
  l.layer->processPartialText("waiting");
  EXPECT_EQ(l.clock.pendingCount(), 1u);  // armed as usual
  l.clock.advance(Seconds(2));
  // The one update is the partial's own; the expired timer reported nothing.
  EXPECT_EQ(l.updates.size(), 1u);
  // The text was kept as ghost text and can still be committed on request.
  EXPECT_EQ(l.layer->manualCommit().committedText, "waiting");
}

TEST(PunctuationCommitLayer, ATimerOutlivingTheLayerDoesNothing) {
  quillory::VirtualScheduler clock;
  int calls = 0;
  {
    PunctuationCommitLayer layer(clock, 0.5, {"."}, true);
    layer.setUpdateCallback([&](const CommitLayerUpdate&) { ++calls; });
    // The layer is destroyed at the end of this block with its timer still pending. The clock and
    // the counter live outside it, so a late callback would show as a second call.
    layer.processPartialText("pending");
  }
  clock.advance(Seconds(1));
  EXPECT_EQ(calls, 1);
}

TEST(PunctuationCommitLayer, RefusesInvalidSettings) {
  quillory::VirtualScheduler clock;
  // The negative value is finite and is refused by the range test; infinity and NaN are refused by
  // the finiteness test.
  for (const double timeout : {-1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
    EXPECT_THROW(PunctuationCommitLayer(clock, timeout, {"."}, true), std::invalid_argument);
  }
  EXPECT_THROW(PunctuationCommitLayer(clock, 1.0, {".."}, true), std::invalid_argument);
  EXPECT_NO_THROW(PunctuationCommitLayer(clock, 0.0, {"."}, true));  // no pause at all is allowed
}

}  // namespace
}  // namespace sonwick
