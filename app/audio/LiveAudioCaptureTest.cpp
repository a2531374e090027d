#include "app/audio/LiveAudioCapture.h"

#include <gtest/gtest.h>

#include <mutex>

#include "app/audio/AudioTestSupport.h"
#include "platform/audio/FakeAudioInput.h"
#include "platform/files/PrivateTempDir.h"

namespace quillory {
namespace {

TEST(LiveAudioCapture, AWriteFailureStopsTheChunksAndFailsTheStop) {
  files::PrivateTempDir dir;
  auto url = dir.path() / "take.wav";
  // Every write to this file fails for want of space; each chunk is handed to the file at once.
  std::filesystem::create_symlink("/dev/full", url);
  audio::FakeAudioInput input;
  std::mutex mutex;
  std::size_t bytes = 0;
  LiveAudioCapture capture(input, url, [&](std::vector<std::uint8_t> chunk) {
    std::lock_guard lock(mutex);
    bytes += chunk.size();
  });
  ASSERT_FALSE(capture.start());
  auto tone = testing::sine(48000, 0.0853);  // one 4096-frame buffer
  for (int i = 0; i < 60; ++i) input.push(tone);
  auto outcome = capture.stop();
  ASSERT_TRUE(std::holds_alternative<AudioError>(outcome));
  EXPECT_EQ(std::get<AudioError>(outcome).description(), "The recording could not be written.");
  std::lock_guard lock(mutex);
  EXPECT_EQ(bytes, 0u);  // nothing after the failure reached the handler
  EXPECT_DOUBLE_EQ(capture.snapshot().seconds, double(bytes) / 48000);
}

}  // namespace
}  // namespace quillory
