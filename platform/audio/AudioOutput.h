#pragma once
// Sound output: a queue of files played one after another, and short sounds played from memory.
// The Linux backend is PulseAudioOutput; FakeAudioOutput is the test double.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/AudioFile.h"

namespace quillory::audio {

class PlaybackQueue {
 public:
  struct Position {
    std::size_t remainingItems = 0;  // items not yet played through, the playing one included
    double secondsInItem = 0;        // position within the playing item
  };
  virtual ~PlaybackQueue() = default;  // stops
  // Where playback stands; may be called from any thread.
  virtual Position position() const = 0;
  virtual void stop() = 0;
};

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Plays the files in order, starting at once. `onFinished` runs on the backend's thread when
  // the last file has played to its end (not after stop()). A file that cannot be decoded is
  // skipped.
  virtual std::unique_ptr<PlaybackQueue> play(std::vector<std::filesystem::path> files,
                                              std::function<void()> onFinished) = 0;
  // Plays a short sound from memory without waiting; a sound already playing through this call
  // is cut off first.
  virtual void playSound(const DecodedAudio& sound) = 0;
};

}  // namespace quillory::audio
