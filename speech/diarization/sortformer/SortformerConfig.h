#pragma once
// The Sortformer diarizer's shared values: the configuration (model, chunk geometry, memory
// sizes, cache-compression tuning, published variant and precision) with its eight presets, the
// streaming state of speaker cache and FIFO, the result of one state update and the family's
// error.
//
// Units: a mel frame is 10 ms; an encoder frame is `subsamplingFactor` mel frames (80 ms) and
// counts chunk lengths, contexts, FIFO and cache sizes; the model emits one row of speaker
// probabilities per encoder frame. Arrays are frame-major.
//
// Plain values; whoever holds one serialises its changes.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "speech/models/ModelNames.h"

namespace sonwick {

class SortformerError : public std::runtime_error {
 public:
  enum class Kind {
    modelLoadFailed,
    preprocessorFailed,
    inferenceFailed,
    invalidState,
    configurationError,
    insufficientChunkLength,
    insufficientPredsLength,
    notInitialized,
    invalidAudioData
  };
  static SortformerError modelLoadFailed(const std::string& m) { return {Kind::modelLoadFailed, "Failed to load Sortformer model: " + m}; }
  static SortformerError preprocessorFailed(const std::string& m) { return {Kind::preprocessorFailed, "Preprocessor failed: " + m}; }
  static SortformerError inferenceFailed(const std::string& m) { return {Kind::inferenceFailed, "Inference failed: " + m}; }
  static SortformerError invalidState(const std::string& m) { return {Kind::invalidState, "Invalid state: " + m}; }
  static SortformerError configurationError(const std::string& m) { return {Kind::configurationError, "Configuration error: " + m}; }
  static SortformerError insufficientChunkLength(const std::string& m) {
    return {Kind::insufficientChunkLength, "Insufficient chunk length: " + m};
  }
  static SortformerError insufficientPredsLength(const std::string& m) {
    return {Kind::insufficientPredsLength, "Insufficient preds length: " + m};
  }
  static SortformerError notInitialized() {
    return {Kind::notInitialized, "Sortformer diarizer not initialized. Call initialize() first."};
  }
  static SortformerError invalidAudioData() { return {Kind::invalidAudioData, "Invalid audio data provided."}; }
  Kind kind() const { return kind_; }

 private:
  SortformerError(Kind kind, const std::string& text) : std::runtime_error(text), kind_(kind) {}
  Kind kind_;
};

class SortformerConfig {
 public:
  using Variant = ModelNames::Sortformer::Variant;
  using Precision = ModelNames::Sortformer::ModelPrecision;

  struct Arguments {
    std::optional<Variant> modelVariant = Variant::fastV2_1;
    Precision precision = Precision::fp16;
    std::int64_t chunkLen = 6;
    std::int64_t chunkLeftContext = 1;
    std::int64_t chunkRightContext = 7;
    std::int64_t fifoLen = 40;
    std::int64_t spkcacheLen = 188;
    std::int64_t spkcacheUpdatePeriod = 31;
    float silenceThreshold = 0.2f;
    std::int64_t spkcacheSilFramesPerSpk = 3;
    float predScoreThreshold = 0.25f;
    float scoresBoostLatest = 0.05f;
    float strongBoostRate = 0.75f;
    float weakBoostRate = 1.5f;
    float minPosScoresRate = 0.5f;
    bool debugMode = false;
  };

  // Stores the arguments with the chunk at least 1 frame, a cache with room for the reserved
  // silence frames plus one per speaker, and an update period between the chunk and FIFO +
  // chunk. The same holds for every later change of those fields.
  SortformerConfig();
  explicit SortformerConfig(const Arguments& arguments);

  static const SortformerConfig& defaultPreset();  // the same value as fastV2_1
  static const SortformerConfig& fastV2();
  static const SortformerConfig& fastV2_1();
  static const SortformerConfig& balancedV2();
  static const SortformerConfig& balancedV2_1();
  static const SortformerConfig& highContextV2();
  static const SortformerConfig& highContextV2_1();
  static const SortformerConfig& efficientV2_1();

  static constexpr std::int64_t numSpeakers = 4;
  static constexpr std::int64_t preEncoderDims = 512;
  static constexpr std::int64_t subsamplingFactor = 8;
  static constexpr std::int64_t sampleRate = 16000;
  static constexpr std::int64_t melWindow = 400;
  static constexpr std::int64_t melStride = 160;
  static constexpr std::int64_t melFeatures = 128;
  static constexpr std::int64_t maxIndex = 99999;

  std::optional<Variant> modelVariant() const { return modelVariant_; }
  Precision precision = Precision::fp16;
  std::int64_t chunkLen() const { return chunkLen_; }
  void setChunkLen(std::int64_t value);
  std::int64_t chunkLeftContext = 1;
  std::int64_t chunkRightContext = 7;
  std::int64_t fifoLen() const { return fifoLen_; }
  void setFifoLen(std::int64_t value);
  std::int64_t spkcacheLen() const { return spkcacheLen_; }
  void setSpkcacheLen(std::int64_t value);
  std::int64_t spkcacheUpdatePeriod() const { return spkcacheUpdatePeriod_; }
  void setSpkcacheUpdatePeriod(std::int64_t value);
  std::int64_t spkcacheSilFramesPerSpk() const { return spkcacheSilFramesPerSpk_; }
  void setSpkcacheSilFramesPerSpk(std::int64_t value);
  bool debugMode = false;
  float silenceThreshold = 0.2f;
  float predScoreThreshold = 0.25f;
  float scoresBoostLatest = 0.05f;
  float strongBoostRate = 0.75f;
  float weakBoostRate = 1.5f;
  float minPosScoresRate = 0.5f;

  float frameDurationSeconds() const { return float(melStride) * float(subsamplingFactor) / float(sampleRate); }
  std::int64_t chunkMelFrames() const { return (chunkLen_ + chunkLeftContext + chunkRightContext) * subsamplingFactor; }
  std::int64_t coreFrames() const { return chunkLen_ * subsamplingFactor; }

  // Whether both can feed the same compiled model: equal mel frames per chunk, FIFO and cache.
  bool isCompatible(const SortformerConfig& other) const;
  ModelNames::Sortformer::Configuration namesConfiguration() const;

 private:
  void adjust();

  std::optional<Variant> modelVariant_;
  std::int64_t chunkLen_ = 6;
  std::int64_t fifoLen_ = 40;
  std::int64_t spkcacheLen_ = 188;
  std::int64_t spkcacheUpdatePeriod_ = 31;
  std::int64_t spkcacheSilFramesPerSpk_ = 3;
};

// The two memories of a session: a speaker cache of representative frames and a FIFO of the
// latest frames, both as pre-encoder embeddings holding exactly their valid frames, with the
// running mean of embeddings judged silent.
struct SortformerStreamingState {
  explicit SortformerStreamingState(const SortformerConfig& config);
  // Releases every array; a cleaned state is replaced by a new one before it is updated again.
  void cleanup();

  std::vector<float> spkcache;
  std::int64_t spkcacheLength = 0;
  std::optional<std::vector<float>> spkcachePreds;
  std::vector<float> fifo;
  std::int64_t fifoLength = 0;
  std::optional<std::vector<float>> fifoPreds;
  std::vector<float> meanSilenceEmbedding;
  std::int64_t silenceFrameCount = 0;
};

// The probabilities of one chunk: of its core frames (final) and of its right context (which
// the next chunk predicts again).
struct StreamingUpdateResult {
  std::vector<float> confirmed;
  std::vector<float> tentative;
  std::int64_t numSpeakers = SortformerConfig::numSpeakers;
  std::int64_t confirmedFrameCount() const { return std::int64_t(confirmed.size()) / numSpeakers; }
  std::int64_t tentativeFrameCount() const { return std::int64_t(tentative.size()) / numSpeakers; }
};

}  // namespace sonwick
