#pragma once
// Audio input of the Whisper package. The type-level operations turn audio files of any rate and
// channel layout into 16 kHz mono float samples (read in bounded blocks, the channels combined
// as the channel mode says), cut or pad a window for the feature extractor and measure energy.
// An instance captures the microphone through the platform's capture stream: every buffer is
// converted to 16 kHz mono, appended to the take with one energy record, and handed to a
// callback or a stream. Captured buffers arrive on the capture thread; the take's samples and
// energy records are guarded by a lock, so other threads may read and purge them meanwhile.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/audio/AudioInput.h"
#include "platform/ml/MultiArray.h"
#include "whisper/audio/AudioInputConfig.h"

namespace quillory::audio {
class Resampler;
}

namespace murmel {

struct AudioEnergy {
  float rel = 0;
  float avg = 0;
  float max = 0;
  float min = 0;
};

struct AudioDevice {
  std::uint32_t id = 0;
  std::string name;
  bool operator==(const AudioDevice&) const = default;
};

// A stream of captured buffers that the capture fills and a consumer drains; it ends when the
// consumer closes it or the capture finishes it (possibly with an error).
class SampleStream {
 public:
  void yield(std::vector<float> buffer);
  void finish(std::exception_ptr error = nullptr);
  // The next buffer; none once the stream has ended (rethrows its error then).
  std::optional<std::vector<float>> next();
  // Ends the stream from the consumer's side; runs the termination handler once.
  void close();
  void setTermination(std::function<void()> handler);
  bool finished() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::vector<float>> buffers_;
  bool finished_ = false;
  std::exception_ptr error_;
  std::function<void()> termination_;
};

using AudioBufferCallback = std::function<void(const std::vector<float>&)>;

class AudioProcessing {
 public:
  virtual ~AudioProcessing() = default;
  virtual std::vector<float> audioSamples() const = 0;
  virtual void purgeAudioSamples(std::int64_t keepingLast) = 0;
  virtual std::vector<float> relativeEnergy() const = 0;
  virtual int relativeEnergyWindow() const = 0;
  virtual void setRelativeEnergyWindow(int window) = 0;
  virtual void startRecordingLive(std::optional<std::uint32_t> inputDeviceID = std::nullopt,
                                  AudioBufferCallback callback = {}) = 0;
  virtual std::shared_ptr<SampleStream> startStreamingRecordingLive(std::optional<std::uint32_t> inputDeviceID = std::nullopt) = 0;
  virtual void pauseRecording() = 0;
  virtual void stopRecording() = 0;
  virtual void resumeRecordingLive(std::optional<std::uint32_t> inputDeviceID = std::nullopt,
                                   AudioBufferCallback callback = {}) = 0;
  // Writes the samples from `startAt` into `into` (the feature extractor's input, [length]
  // float32), cut or padded with zeros to its length, so that one array serves every window;
  // false (and `into` untouched) when the start lies outside the samples.
  virtual bool padOrTrim(std::span<const float> samples, std::int64_t startAt, const quillory::ml::MultiArray& into) const = 0;
};

class AudioProcessor : public AudioProcessing {
 public:
  // `input` is the platform capture the live operations record from; without one they fail
  // with WhisperError.microphoneUnavailable.
  explicit AudioProcessor(std::shared_ptr<quillory::audio::AudioInput> input = nullptr);
  ~AudioProcessor() override;

  // ---- files ----
  // 16 kHz mono samples of [startTime, endTime) of the file (end: the file's end). Throws
  // WhisperError.loadAudioFailed ("Resource path does not exist ...") for a missing file and the
  // media layer's error for one that cannot be opened or decoded.
  static std::vector<float> loadAudio(const std::filesystem::path& path, const ChannelMode& mode = SumChannels{},
                                      double startTime = 0, std::optional<double> endTime = std::nullopt,
                                      std::optional<std::uint32_t> maxReadFrameSize = std::nullopt);
  static std::vector<float> loadAudioAsFloatArray(const std::filesystem::path& path, const ChannelMode& mode = SumChannels{},
                                                  double startTime = 0, std::optional<double> endTime = std::nullopt);
  // Every path at once (one thread each); one entry per path in input order.
  static std::vector<std::variant<std::vector<float>, std::exception_ptr>> loadAudio(
      const std::vector<std::filesystem::path>& paths, const ChannelMode& mode = SumChannels{});
  // Interleaved frames to one channel as the mode says (a single channel is returned as is).
  static std::vector<float> convertToMono(std::span<const float> interleaved, int channels, const ChannelMode& mode);

  // The same into a new array of `length`; none when the start lies outside the samples.
  static std::optional<quillory::ml::MultiArray> padOrTrimAudio(std::span<const float> samples, std::int64_t startAt,
                                                                std::int64_t length);
  static bool padOrTrimAudio(std::span<const float> samples, std::int64_t startAt, const quillory::ml::MultiArray& into);
  bool padOrTrim(std::span<const float> samples, std::int64_t startAt, const quillory::ml::MultiArray& into) const override;

  static float calculateAverageEnergy(std::span<const float> samples);
  static AudioEnergy calculateEnergy(std::span<const float> samples);  // rel stays 0
  static float calculateRelativeEnergy(std::span<const float> samples, std::optional<float> reference = std::nullopt);
  static bool isVoiceDetected(const std::vector<float>& energies, float nextBufferInSeconds, float silenceThreshold);
  static std::vector<std::pair<std::int64_t, std::int64_t>> calculateNonSilentChunks(std::span<const float> samples);
  static std::vector<bool> calculateVoiceActivityInChunks(std::span<const float> samples, std::int64_t chunkCount,
                                                          std::int64_t frameLengthSamples, std::int64_t frameOverlapSamples,
                                                          float energyThreshold);

  // ---- microphone ----
  std::vector<float> audioSamples() const override;
  std::vector<AudioEnergy> audioEnergy() const;
  void purgeAudioSamples(std::int64_t keepingLast) override;
  std::vector<float> relativeEnergy() const override;
  int relativeEnergyWindow() const override;
  void setRelativeEnergyWindow(int window) override;
  int minBufferLength() const { return minBufferLength_; }
  void setMinBufferLength(int frames);
  bool isInputSuppressed() const;
  void setInputSuppressed(bool suppressed);

  void startRecordingLive(std::optional<std::uint32_t> inputDeviceID = std::nullopt, AudioBufferCallback callback = {}) override;
  std::shared_ptr<SampleStream> startStreamingRecordingLive(std::optional<std::uint32_t> inputDeviceID = std::nullopt) override;
  void pauseRecording() override;
  void stopRecording() override;
  void resumeRecordingLive(std::optional<std::uint32_t> inputDeviceID = std::nullopt, AudioBufferCallback callback = {}) override;
  // Stores one buffer of 16 kHz mono samples with its energy record and hands it on.
  void processBuffer(std::vector<float> buffer);

  std::vector<AudioDevice> getAudioDevices() const;
  // Linux asks no permission of an unconfined program: true.
  static bool requestRecordPermission();

 private:
  struct Take;
  std::unique_ptr<Take> setupEngine(std::optional<std::uint32_t> inputDeviceID);
  void onCaptured(Take& take, const float* samples, std::size_t frames);

  std::shared_ptr<quillory::audio::AudioInput> input_;
  mutable std::mutex mutex_;
  std::vector<float> samples_;
  std::vector<AudioEnergy> energy_;
  int relativeEnergyWindow_ = 20;
  int minBufferLength_ = 1600;
  bool suppressed_ = false;
  AudioBufferCallback callback_;
  std::optional<std::uint32_t> lastInputDevice_;
  std::unique_ptr<Take> engine_;
  std::weak_ptr<SampleStream> stream_;  // the stream of the streaming take, told when the processor ends
};

}  // namespace murmel
