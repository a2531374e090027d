#pragma once
// Speech in 16 kHz mono audio, found with a Silero-style voice activity model: one speech
// probability per 4,096-sample chunk, with the last 64 samples of the previous chunk as context
// and the model's LSTM state carried from chunk to chunk. On top of that: offline segmentation
// into padded speech segments (long speech split at the best pause) and a streaming detector
// with speech-start and speech-end events.
//
// Public operations run one at a time (the manager serialises them).
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ml/Model.h"
#include "speech/audio/AudioConverter.h"
#include "speech/runtime/ANEMemoryUtils.h"
#include "speech/runtime/AppLogger.h"
#include "speech/runtime/ComputeUnits.h"
#include "speech/runtime/DownloadConfig.h"

namespace sonwick {

struct VadConfig {
  float defaultThreshold = 0.85f;
  bool debugMode = false;  // carried; the detector does not consult it
  ComputeUnits computeUnits = ComputeUnits::cpuAndNeuralEngine;
};

struct VadState {
  static constexpr int contextLength = 64;
  std::vector<float> hiddenState = std::vector<float>(128, 0.0f);
  std::vector<float> cellState = std::vector<float>(128, 0.0f);
  std::vector<float> context = std::vector<float>(contextLength, 0.0f);
  static VadState initial() { return VadState{}; }
};

struct VadResult {
  float probability = 0;
  bool isVoiceActive = false;
  double processingTime = 0;
  VadState outputState;
};

class VadError : public std::runtime_error {
 public:
  enum class Kind { modelProcessingFailed, notInitialized, modelLoadingFailed };
  static VadError modelProcessingFailed(const std::string& message) {
    return VadError(Kind::modelProcessingFailed, "Model processing failed: " + message);
  }
  static VadError notInitialized() { return VadError(Kind::notInitialized, "VAD system not initialized"); }
  static VadError modelLoadingFailed() { return VadError(Kind::modelLoadingFailed, "Failed to load VAD model"); }
  Kind kind() const { return kind_; }

 private:
  VadError(Kind kind, std::string text) : std::runtime_error(std::move(text)), kind_(kind) {}
  Kind kind_;
};

// Durations in seconds. The constructor checks its preconditions and throws
// std::invalid_argument on a violation (NaN fails every one).
struct VadSegmentationConfig {
  double minSpeechDuration = 0.15;
  double minSilenceDuration = 0.75;
  double maxSpeechDuration = 14.0;  // infinity: no limit
  double speechPadding = 0.1;
  float silenceThresholdForSplit = 0.3f;
  std::optional<float> negativeThreshold;
  float negativeThresholdOffset = 0.15f;
  double minSilenceAtMaxSpeech = 0.098;
  bool useMaxPossibleSilenceAtMaxSpeech = true;

  // max(0.01, base - offset) unless a negative threshold is given.
  float effectiveNegativeThreshold(float baseThreshold) const;
  // Throws std::invalid_argument when a field is out of range.
  void validate() const;
};

struct VadSegment {
  double startTime = 0;
  double endTime = 0;
  double duration() const { return endTime - startTime; }
  std::int64_t startSample(double sampleRate) const { return static_cast<std::int64_t>(startTime * sampleRate); }
  std::int64_t endSample(double sampleRate) const { return static_cast<std::int64_t>(endTime * sampleRate); }
  std::int64_t sampleCount(double sampleRate) const { return endSample(sampleRate) - startSample(sampleRate); }
  bool operator==(const VadSegment&) const = default;
};

struct VadStreamState {
  VadState modelState;
  bool triggered = false;
  std::optional<std::int64_t> tempEndSample;
  std::int64_t processedSamples = 0;
  static VadStreamState initial() { return VadStreamState{}; }
};

struct VadStreamEvent {
  enum class Kind { speechStart, speechEnd };
  Kind kind;
  std::int64_t sampleIndex = 0;
  std::optional<double> time;
  bool isStart() const { return kind == Kind::speechStart; }
  bool isEnd() const { return kind == Kind::speechEnd; }
};

struct VadStreamResult {
  VadStreamState state;
  std::optional<VadStreamEvent> event;
  float probability = 0;
};

class VadManager {
 public:
  static constexpr int sampleRate = 16000;
  static constexpr int chunkSize = 4096;

  // Downloads when needed and loads the model from <base>/Models/silero-vad, base being
  // `modelDirectory` or <data home>/Sonwick. Errors of the download layer pass through.
  static std::unique_ptr<VadManager> load(VadConfig config, const ProgressHandler& progressHandler = {},
                                          std::optional<std::filesystem::path> modelDirectory = std::nullopt,
                                          const quillory::ml::ModelLoader& loader = quillory::ml::onnxLoader());
  static std::filesystem::path defaultBaseDirectory();

  // Around a model the caller already loaded; available at once.
  VadManager(VadConfig config, std::shared_ptr<quillory::ml::Model> vadModel);

  bool isAvailable() const;
  VadConfig currentConfig() const { return config_; }

  std::vector<VadResult> process(const std::filesystem::path& audioFile);
  std::vector<VadResult> process(const AudioPcmBuffer& buffer);
  std::vector<VadResult> process(std::span<const float> samples);

  VadResult processChunk(std::span<const float> chunk, std::optional<VadState> state = std::nullopt);
  std::vector<VadResult> processAudioChunks(std::span<const float> samples);

  std::vector<VadSegment> segmentSpeech(std::span<const float> samples, const VadSegmentationConfig& config);
  std::vector<VadSegment> segmentSpeech(const std::vector<VadResult>& results, std::int64_t totalSamples,
                                        const VadSegmentationConfig& config) const;
  std::vector<std::vector<float>> segmentSpeechAudio(std::span<const float> samples, const VadSegmentationConfig& config);

  VadStreamState makeStreamState() const { return VadStreamState::initial(); }
  VadStreamResult processStreamingChunk(std::span<const float> chunk, const VadStreamState& state,
                                        const VadSegmentationConfig& config, bool returnSeconds = false,
                                        int timeResolution = 1);

 private:
  explicit VadManager(VadConfig config);
  VadResult processChunkLocked(std::span<const float> chunk, const std::optional<VadState>& state);
  std::vector<VadResult> processAudioChunksLocked(std::span<const float> samples);
  struct Prediction {
    float probability;
    std::vector<float> hidden, cell;
  };
  Prediction predict(std::span<const float> chunk, const VadState& state);

  AppLogger logger_{"VadManager"};
  VadConfig config_;
  AudioConverter audioConverter_;
  ANEMemoryOptimizer memoryOptimizer_;
  std::shared_ptr<quillory::ml::Model> vadModel_;
  mutable std::recursive_mutex mutex_;
};

}  // namespace sonwick
