// The compressed take recorder's order of work: the microphone first, the file behind it.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/audio/AudioFile.h"
#include "platform/audio/CompressedRecorder.h"
#include "platform/audio/FakeAudioInput.h"
#include "platform/files/PrivateTempDir.h"
#include "tests/support/SmallFileSystem.h"

namespace quillory::audio {
namespace {

struct Finished {
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<std::pair<bool, std::string>> outcome;

  TakeRecorder::FinishHandler handler() {
    return [this](bool success, const std::string& failure) {
      std::lock_guard lock(mutex);
      outcome = {success, failure};
      changed.notify_all();
    };
  }
  bool wait() {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10), [this] { return outcome.has_value(); });
  }
};

TEST(CompressedRecorderTest, TheMicrophoneRunsBeforeTheFileIsMadeAndWhatItHeardMeanwhileIsKept) {
  FakeAudioInput input;
  files::PrivateTempDir dir;
  Finished finished;
  CompressedRecorder recorder(input, dir.path() / "take.m4a", EncoderSettings::compressedTake(), finished.handler());
  ASSERT_TRUE(recorder.record());
  EXPECT_TRUE(input.streamRunning());
  // Straight after the start, whether or not the encoder is ready yet.
  ASSERT_TRUE(input.push(std::vector<float>(48000, 0.25f)));
  recorder.stop();
  ASSERT_TRUE(finished.wait());
  EXPECT_TRUE(finished.outcome->first) << finished.outcome->second;
  EXPECT_NEAR(readAudioFile(dir.path() / "take.m4a").duration(), 1.0, 0.05);
}

TEST(CompressedRecorderTest, AFileThatCannotBeMadeEndsTheTakeThroughTheFinishHandler) {
  FakeAudioInput input;
  files::PrivateTempDir dir;
  Finished finished;
  CompressedRecorder recorder(input, dir.path() / "missing" / "take.m4a", EncoderSettings::compressedTake(),
                              finished.handler());
  EXPECT_TRUE(recorder.record());  // the device was opened first
  ASSERT_TRUE(finished.wait());
  EXPECT_FALSE(finished.outcome->first);
  EXPECT_NE(finished.outcome->second.find("could not be created"), std::string::npos) << finished.outcome->second;
}

// A take whose folder's disk is full from the start, or fills two seconds in, or has room for the
// journal but not for the completed file, goes on in memory: every second is in the file the
// recorder names, the disk refusal is said, and nothing of it is left on the full disk.
TEST(CompressedRecorderTest, ATakeTheDiskRefusesIsKeptInMemory) {
  struct Case {
    const char* name;
    std::uint64_t freeAtStart;
    int fillsAfterSecond;      // -1: never; 4: just before the stop, leaving a few KiB
    const char* refused;       // which write the disk refused
  };
  for (const Case& c : {Case{"full from the start", 0, -1, "cannot write the sound"},
                        Case{"fills two seconds in", 1 << 20, 2, "cannot write the sound"},
                        Case{"no room for the completed file", 1 << 20, 4, "cannot complete the file"}}) {
    SCOPED_TRACE(c.name);
    testing::SmallFileSystem disk(testing::SmallFileSystem::Kind::tmpfs, 2 << 20);
    testing::SmallFileSystem memory(testing::SmallFileSystem::Kind::tmpfs, 8 << 20);
    if (!disk.mounted() || !memory.mounted()) GTEST_SKIP() << disk.skipReason() << memory.skipReason();
    disk.leaveFree(c.freeAtStart);
    FakeAudioInput input;
    Finished finished;
    const auto file = disk.path() / "take.m4a";
    CompressedRecorder recorder(input, file, EncoderSettings::compressedTake(), finished.handler(), memory.path());
    ASSERT_TRUE(recorder.record());
    for (int second = 0; second <= 4; ++second) {
      if (second == c.fillsAfterSecond) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));  // what came before is on the disk
        disk.leaveFree(second == 4 ? 8 << 10 : 0);
      }
      if (second == 4) break;
      for (int part = 0; part < 10; ++part) ASSERT_TRUE(input.push(std::vector<float>(4800, 0.25f)));
    }
    recorder.stop();
    ASSERT_TRUE(finished.wait());
    EXPECT_TRUE(finished.outcome->first) << finished.outcome->second;
    EXPECT_EQ(recorder.recording().filename(), "take.m4a");
    EXPECT_EQ(recorder.recording().parent_path().parent_path(), memory.path());
    EXPECT_NE(recorder.keptInMemoryBecause().find("No space left on device"), std::string::npos)
        << recorder.keptInMemoryBecause();
    EXPECT_NE(recorder.keptInMemoryBecause().find(c.refused), std::string::npos) << recorder.keptInMemoryBecause();
    EXPECT_NEAR(readAudioFile(recorder.recording()).duration(), 4.0, 0.05);
    for (const auto& entry : std::filesystem::directory_iterator(disk.path())) {
      EXPECT_EQ(entry.path().filename(), ".filler");
    }
    std::vector<std::string> inMemory;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(memory.path())) {
      if (entry.is_regular_file()) inMemory.push_back(entry.path().filename());
    }
    EXPECT_EQ(inMemory, std::vector<std::string>{"take.m4a"});
  }
}

// With the folder in memory full too, the take that the disk refuses two seconds in ends, saying
// why, and what the disk took stays readable.
TEST(CompressedRecorderTest, WithNoRoomInMemoryEitherTheTakeEndsSayingWhy) {
  testing::SmallFileSystem disk(testing::SmallFileSystem::Kind::tmpfs, 2 << 20);
  testing::SmallFileSystem memory(testing::SmallFileSystem::Kind::tmpfs, 1 << 20);
  if (!disk.mounted() || !memory.mounted()) GTEST_SKIP() << disk.skipReason() << memory.skipReason();
  memory.leaveFree(0);
  FakeAudioInput input;
  Finished finished;
  CompressedRecorder recorder(input, disk.path() / "take.m4a", EncoderSettings::compressedTake(), finished.handler(),
                              memory.path());
  ASSERT_TRUE(recorder.record());
  for (int part = 0; part < 20; ++part) ASSERT_TRUE(input.push(std::vector<float>(4800, 0.25f)));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  disk.leaveFree(0);
  for (int part = 0; part < 20; ++part) input.push(std::vector<float>(4800, 0.25f));
  ASSERT_TRUE(finished.wait());
  EXPECT_FALSE(finished.outcome->first);
  EXPECT_NE(finished.outcome->second.find("No space left on device"), std::string::npos) << finished.outcome->second;
  EXPECT_EQ(recorder.recording(), disk.path() / "take.m4a");
  EXPECT_EQ(recorder.keptInMemoryBecause(), "");
}

}  // namespace
}  // namespace quillory::audio
