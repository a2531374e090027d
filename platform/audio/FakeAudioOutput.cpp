/*
 * Records each playback request without making a sound. play() puts the files and the finish
 * callback in a state shared by the returned queue and the `queues` list, so a test can still read
 * it after the queue is gone.
 */
#include "platform/audio/FakeAudioOutput.h"

namespace quillory::audio {

namespace {
class FakeQueue final : public PlaybackQueue {
 public:
  explicit FakeQueue(std::shared_ptr<FakeAudioOutput::QueueState> state) : state_(std::move(state)) {}
  // Dropping a queue marks it stopped but does not call onFinished.
  ~FakeQueue() override { stop(); }
  Position position() const override { return state_->position; }
  void stop() override { state_->stopped = true; }

 private:
  std::shared_ptr<FakeAudioOutput::QueueState> state_;
};
}  // namespace

std::unique_ptr<PlaybackQueue> FakeAudioOutput::play(std::vector<std::filesystem::path> files,
                                                     std::function<void()> onFinished) {
  auto state = std::make_shared<QueueState>();
  // Counted before the files are moved away.
  state->position.remainingItems = files.size();
  state->files = std::move(files);
  state->onFinished = std::move(onFinished);
  queues.push_back(state);
  return std::make_unique<FakeQueue>(state);
}

}  // namespace quillory::audio
