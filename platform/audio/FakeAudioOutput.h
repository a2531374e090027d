#pragma once
// Test double of AudioOutput: records what it was asked to play; the test moves the position and
// ends the queue.
#include <memory>

#include "platform/audio/AudioOutput.h"

namespace quillory::audio {

class FakeAudioOutput final : public AudioOutput {
 public:
  struct QueueState {
    std::vector<std::filesystem::path> files;
    PlaybackQueue::Position position;
    std::function<void()> onFinished;
    bool stopped = false;
  };

  std::unique_ptr<PlaybackQueue> play(std::vector<std::filesystem::path> files,
                                      std::function<void()> onFinished) override;
  void playSound(const DecodedAudio& sound) override { ++soundsPlayed; }

  // Every queue made so far, in order.
  std::vector<std::shared_ptr<QueueState>> queues;
  int soundsPlayed = 0;
};

}  // namespace quillory::audio
