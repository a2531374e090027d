// The compressed take recorder's order of work: the microphone first, the file behind it.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/audio/AudioFile.h"
#include "platform/audio/CompressedRecorder.h"
#include "platform/audio/FakeAudioInput.h"
#include "platform/files/PrivateTempDir.h"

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

}  // namespace
}  // namespace quillory::audio
