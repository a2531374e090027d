#pragma once
// Captures a take that is streamed while the user speaks: every captured buffer is converted to
// 16-bit signed little-endian mono PCM at 24000 Hz, written to the take's ".wav" file and handed,
// chunk by chunk, to a handler. All state lives on one serial queue. The file is handed each
// chunk as it comes and locked (files::FileLock) until the stop, so that a killed program leaves
// a take the next start can read and complete.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/audio/AudioError.h"
#include "platform/audio/AudioFileWriter.h"
#include "platform/audio/AudioInput.h"
#include "platform/audio/Resampler.h"
#include "platform/concurrency/SerialQueue.h"
#include "platform/files/FileLock.h"

namespace quillory {

// Converts captured buffers to 24000 Hz mono 16-bit samples, keeping the filter state from one
// chunk to the next.
class LivePCMConverter {
 public:
  static constexpr int kRate = 24000;
  // Fails with its own message for an input format it cannot convert.
  static std::variant<std::unique_ptr<LivePCMConverter>, AudioError> make(audio::CaptureFormat input);
  std::vector<std::int16_t> convert(const float* samples, std::size_t frames);

 private:
  explicit LivePCMConverter(audio::CaptureFormat input);
  audio::Resampler resampler_;
};

class LiveAudioCapture {
 public:
  using ChunkHandler = std::function<void(std::vector<std::uint8_t> chunk)>;
  struct Snapshot {
    float level = 0;
    double seconds = 0;
  };

  LiveAudioCapture(audio::AudioInput& input, std::filesystem::path url, ChunkHandler onAudio);
  ~LiveAudioCapture();

  // Opens the device, the converter and the file, and starts capturing. Waits.
  std::optional<AudioError> start();
  // Drops captured buffers until resume(); does not wait.
  void pause();
  // Restarts the device when it stopped; false (and the take stays paused) when it cannot.
  bool resume();
  Snapshot snapshot();
  // Ends capturing, completes the file and answers the seconds of converted audio, or the first
  // failure met while capturing. Every buffer captured before the stop is processed first.
  std::variant<double, AudioError> stop();

  const std::filesystem::path& url() const { return url_; }

 private:
  void process(std::vector<float> samples, std::size_t frames);

  audio::AudioInput& input_;
  std::filesystem::path url_;
  ChunkHandler onAudio_;
  std::unique_ptr<SerialQueue> queue_;
  // On the queue:
  std::unique_ptr<audio::CaptureStream> engine_;
  int channels_ = 1;  // set before the device starts
  std::unique_ptr<files::FileLock> fileLock_;
  std::unique_ptr<audio::AudioFileWriter> file_;
  std::unique_ptr<LivePCMConverter> converter_;
  bool paused_ = false;
  bool stopped_ = false;
  std::optional<AudioError> storedError_;
  std::int64_t frames_ = 0;
  float level_ = 0;
};

}  // namespace quillory
