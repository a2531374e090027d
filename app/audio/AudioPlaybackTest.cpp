/*
 * Checks playback against a fake output, a virtual clock and posted work that the tests run
 * themselves. Lengths come from a map keyed by file name, so no audio is read. The tests toggle
 * notes, wait for the fake output to receive a queue and, where progress matters, set that queue's
 * position and advance the clock by one tick.
 */
#include "app/audio/AudioPlayback.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "app/audio/AudioTestSupport.h"
#include "platform/audio/FakeAudioOutput.h"
#include "platform/clock/VirtualScheduler.h"

namespace quillory {
namespace {

class PlaybackTest : public ::testing::Test {
 protected:
  void waitForQueues(std::size_t count) {
    // Lengths are measured on a worker thread, so a queue exists only once the posted result has
    // been run here.
    ASSERT_TRUE(work.runUntil([&] { return output.queues.size() >= count; }));
  }
  std::map<std::string, double> lengths{{"a", 10}, {"b", 20}, {"c", 30}, {"nan", NAN}};
  audio::FakeAudioOutput output;
  VirtualScheduler scheduler;
  testing::PostedWork work;
  Uuid noteA = Uuid::random();
  Uuid noteB = Uuid::random();
  AudioPlayback playback{output, scheduler, work.poster(), [this](const std::filesystem::path& file) {
                           return lengths.at(file.string());
                         }};
};

TEST_F(PlaybackTest, ProgressRunsOverAllRecordingsOfTheNote) {
  playback.toggle({"a", "b", "c"}, noteA);
  EXPECT_EQ(playback.noteId(), noteA);
  EXPECT_FALSE(playback.isPlaying());  // measuring
  waitForQueues(1);
  EXPECT_TRUE(playback.isPlaying());
  auto& queue = *output.queues[0];
  EXPECT_EQ(queue.files.size(), 3u);

  // The position holds the items remaining and the seconds in the current one: 6 of 60 s is 0.1.
  queue.position = {3, 6};  // 6 s into the first
  scheduler.advance(Seconds(0.1));
  EXPECT_DOUBLE_EQ(playback.progress(), 0.1);
  queue.position = {2, 5};  // 5 s into the second
  scheduler.advance(Seconds(0.1));
  EXPECT_DOUBLE_EQ(playback.progress(), 0.25);

  // The end of the last recording stops playback without a call from the view.
  queue.onFinished();
  // onFinished() only posts the stop, so the posted work has to run before the state changes.
  work.drain();
  EXPECT_FALSE(playback.isPlaying());
  EXPECT_EQ(playback.progress(), 0);
  EXPECT_FALSE(playback.noteId());
}

TEST_F(PlaybackTest, ToggleStopsTheSameNoteAndSwitchesToAnother) {
  playback.toggle({"a"}, noteA);
  waitForQueues(1);
  playback.toggle({"b"}, noteB);
  EXPECT_TRUE(output.queues[0]->stopped);
  waitForQueues(2);
  EXPECT_EQ(playback.noteId(), noteB);
  playback.toggle({"b"}, noteB);
  EXPECT_FALSE(playback.isPlaying());
  EXPECT_FALSE(playback.noteId());
  EXPECT_TRUE(output.queues[1]->stopped);

  playback.toggle({}, noteA);  // nothing to play: starts nothing
  EXPECT_FALSE(playback.noteId());
  EXPECT_EQ(output.queues.size(), 2u);
}

TEST_F(PlaybackTest, AStartOvertakenWhileMeasuringNeverPlays) {
  playback.toggle({"a"}, noteA);
  playback.toggle({"b"}, noteB);  // before A's lengths arrive
  ASSERT_TRUE(work.runUntil([&] { return playback.isPlaying(); }));
  // The condition is never true: this just allows 100 ms for a late start of A to show itself as a
  // second queue.
  work.runUntil([] { return false; }, std::chrono::milliseconds(100));
  ASSERT_EQ(output.queues.size(), 1u);
  EXPECT_EQ(output.queues[0]->files, std::vector<std::filesystem::path>{"b"});
}

TEST_F(PlaybackTest, UnknownLengthsCountAsZero) {
  playback.toggle({"nan", "a"}, noteA);
  waitForQueues(1);
  // One of two items remains, and the finished one counts as 0 s, so progress is 5 / 10.
  output.queues[0]->position = {1, 5};
  scheduler.advance(Seconds(0.1));
  EXPECT_DOUBLE_EQ(playback.progress(), 0.5);
}

}  // namespace
}  // namespace quillory
