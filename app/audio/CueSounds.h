#pragma once
// The two short sounds played when a recording starts and when a take ends. Each is made on first
// use; playing one cuts off a cue still sounding and starts from the beginning.
#include <optional>

#include "platform/audio/AudioOutput.h"

namespace quillory {

class CueSounds {
 public:
  explicit CueSounds(audio::AudioOutput& output) : output_(output) {}
  void playStart();
  void playStop();

  // The sounds themselves: a short rising blip to start, a lower, longer one to stop.
  static audio::DecodedAudio makeStartCue();
  static audio::DecodedAudio makeStopCue();

 private:
  audio::AudioOutput& output_;
  std::optional<audio::DecodedAudio> startCue_;
  std::optional<audio::DecodedAudio> stopCue_;
};

}  // namespace quillory
