#pragma once
#include <memory>
#include <string>

#include "platform/audio/AudioOutput.h"

namespace quillory::audio {

// Playback through libpulse, one stream per queue, fed from its own thread.
class PulseAudioOutput final : public AudioOutput {
 public:
  explicit PulseAudioOutput(std::string applicationName = "Quillory");
  ~PulseAudioOutput() override;

  std::unique_ptr<PlaybackQueue> play(std::vector<std::filesystem::path> files,
                                      std::function<void()> onFinished) override;
  void playSound(const DecodedAudio& sound) override;

 private:
  std::string applicationName_;
  std::unique_ptr<PlaybackQueue> sound_;
};

}  // namespace quillory::audio
